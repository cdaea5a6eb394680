#pragma once

#include <cstdint>

#include "clock_settings.h"
#include "clock_time.h"
#include "sound_player.h"
#include "speed_buttons.h"
#include "view_cache.h"

namespace mirtel {

struct TCountdownState {
    // Time of day of the last click on any countdown button; its milliseconds are not used.
    TClockTime Start;
    // Seconds since the epoch of that click. Counting on this continuous scale keeps a
    // countdown right across midnight and daylight-saving changes.
    std::int64_t StartSeconds = 0;
    std::uint16_t Duration = 0;
    std::int64_t Elapsed = 0;
    std::int64_t Remaining = 0;
    std::uint8_t ShownMinutes = 0;
    std::uint8_t ShownSeconds = 0;
};

// The three one-touch countdowns behind SpeedButton1..SpeedButton3 and Panel1.
class TCountdown {
public:
    // Any click on the three buttons, whichever way the button went.
    void Click(std::int64_t clickMs);
    // The tick's step while a countdown button is down.
    void Update(std::int64_t nowSeconds, const TClockSettings& settings, TSpeedButtons& buttons,
                ISoundPlayer& sound, TViewCache& view);

    const TCountdownState& State() const { return Countdown; }

private:
    TCountdownState Countdown;
};

}  // namespace mirtel
