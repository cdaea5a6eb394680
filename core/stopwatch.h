#pragma once

#include <cstdint>
#include <string>

#include "clock_time.h"
#include "speed_buttons.h"
#include "view_cache.h"

namespace mirtel {

// Hours are not bounded to a byte, so 300 hours read 300:00:00.
struct TStopwatchTime {
    std::uint32_t Hours = 0;
    std::uint8_t Minutes = 0;
    std::uint8_t Seconds = 0;
    bool operator==(const TStopwatchTime&) const = default;
};

std::string StopwatchText(const TStopwatchTime& t);

struct TStopwatchState {
    // Time of day of the last click on SpeedButton4; its milliseconds are not used.
    TClockTime Start;
    // That click on the boot clock, moved back to the start of its wall-clock second: a run
    // over midnight, a daylight-saving change, a clock set forward or back, or a suspend
    // counts the time that truly passed.
    std::int64_t StartBootMs = 0;
    std::int64_t Elapsed = 0;
    TStopwatchTime Shown;
    TStopwatchTime Total;
    TStopwatchTime Lap;
};

// The stopwatch behind SpeedButton4 ("start"/"stop"), SpeedButton5 ("reset"/"rap") and Panel2.
class TStopwatch {
public:
    void Click4(std::int64_t clickMs, std::int64_t clickBootMs, TSpeedButtons& buttons,
                TViewCache& view);
    void Click5(TSpeedButtons& buttons, TViewCache& view);
    // The tick's step while SpeedButton4 is down.
    void Update(std::int64_t bootMs, const TSpeedButtons& buttons, TViewCache& view);

    const TStopwatchState& State() const { return Stopwatch; }

private:
    TStopwatchState Stopwatch;
};

}  // namespace mirtel
