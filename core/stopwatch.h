#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
    // The last click on SpeedButton4, on the boot clock: a run over midnight, a daylight-saving change, a clock
    // set forward or back, or a suspend counts the time that truly passed, and the seconds
    // turn over on the stopwatch's own, counted from the click.
    std::int64_t StartBootMs = 0;
    // Milliseconds of the current run, as the last run of the tick or click saw them.
    std::int64_t Elapsed = 0;
    TStopwatchTime Shown;
    // The time kept from earlier runs, to the millisecond, so that the parts of seconds of
    // several runs add up; Total is its whole seconds.
    std::int64_t TotalMs = 0;
    TStopwatchTime Total;
    TStopwatchTime Lap;
};

// The stopwatch behind SpeedButton4 ("start"/"stop"), SpeedButton5 ("reset"/"rap") and Panel2.
class TStopwatch {
public:
    void Click4(std::int64_t clickBootMs, TSpeedButtons& buttons, TViewCache& view);
    void Click5(std::int64_t clickBootMs, TSpeedButtons& buttons, TViewCache& view);
    // The tick's step while SpeedButton4 is down.
    void Update(std::int64_t bootMs, const TSpeedButtons& buttons, TViewCache& view);
    // When, on the boot clock, the panel next changes, for a run that saw `bootMs`; none
    // while it does not run or shows a lap.
    std::optional<std::int64_t> NextChangeBootMs(std::int64_t bootMs, const TSpeedButtons& buttons) const;

    const TStopwatchState& State() const { return Stopwatch; }

private:
    // The running time at `bootMs`, into Elapsed and Shown.
    void Reach(std::int64_t bootMs);

    TStopwatchState Stopwatch;
};

}  // namespace mirtel
