#pragma once

#include <cstdint>
#include <optional>

#include "clock_settings.h"
#include "sound_player.h"
#include "speed_buttons.h"
#include "view_cache.h"

namespace mirtel {

struct TCountdownState {
    // The last click on any countdown button, on the boot clock. Counting on the boot clock keeps a countdown true across
    // midnight, daylight saving, a clock set forward or back, and a suspend; counting from the
    // click itself gives it its whole length.
    std::int64_t StartBootMs = 0;
    std::uint16_t Duration = 0;
    // Milliseconds since the click, and still to go, as the last run saw them.
    std::int64_t Elapsed = 0;
    std::int64_t Remaining = 0;
    // Whole seconds still to go, rounded up. Minutes wide enough for the longest stored
    // preset, 259 minutes.
    std::uint16_t ShownMinutes = 0;
    std::uint8_t ShownSeconds = 0;
    // The end's sound has been started; the button goes up once it has been heard.
    bool Sounding = false;
};

// The three one-touch countdowns behind SpeedButton1..SpeedButton3 and Panel1.
class TCountdown {
public:
    // Any click on the three buttons, whichever way the button went.
    void Click(std::int64_t clickBootMs);
    // The tick's step while a countdown button is down. `soundHeard` says whether a sound of
    // the clock was still heard when the run began, before it started any of its own.
    void Update(std::int64_t bootMs, bool soundHeard, const TClockSettings& settings,
                TSpeedButtons& buttons, ISoundPlayer& sound, TViewCache& view);
    // When, on the boot clock, the panel next changes or the end falls, for a run that saw
    // `bootMs`; none while no count runs.
    std::optional<std::int64_t> NextChangeBootMs(std::int64_t bootMs, const TSpeedButtons& buttons) const;

    const TCountdownState& State() const { return Countdown; }

private:
    TCountdownState Countdown;
};

}  // namespace mirtel
