#pragma once

#include <cstdint>
#include <optional>

#include "clock_time.h"

namespace mirtel {

// How far the chimes and alarms have got: every rule of the seconds before `Second`, and the
// rules before `Rule` of `Second` itself, have been heard or found not due. The rules of a
// second are numbered as the sound slots they play (ssChime00..ssTimer3).
struct TDueCursor {
    std::int64_t Second = 0;
    int Rule = 0;
};

struct TClockState {
    // The latest reading of the clock, by the tick or by a click.
    std::int64_t LastSampled = 0;
    // The boot clock, read together with LastSampled.
    std::int64_t BootSampled = 0;
    TClockTime TickTime;
    // The last run's readings of the wall and boot clocks; none before the first run.
    std::optional<std::int64_t> RunWallMs;
    std::int64_t RunBootMs = 0;
    // The latest click or other event since the last run, on the wall clock: the next run
    // follows it at the next fifth of a second.
    std::optional<std::int64_t> EventWallMs;
    // Click-to-hide: the window comes back once the boot clock reaches this.
    std::optional<std::int64_t> ReappearBootMs;
    std::uint8_t BaseWidth = 0;
    std::uint8_t BaseHeight = 0;
    // The latest second that a run has read; none before the first run. A clock set back by a
    // little does not lower it, so that no second is tested twice.
    std::optional<std::int64_t> LastTestedSecond;
    TDueCursor Due;
};

}  // namespace mirtel
