#pragma once

#include <cstdint>
#include <optional>

#include "clock_time.h"

namespace mirtel {

struct TClockState {
    // The latest reading of the clock, by the tick or by a click on a countdown or start button.
    std::int64_t LastSampled = 0;
    TClockTime TickTime;
    // The tick's reading as whole seconds since the epoch: one continuous scale, so that
    // differences of readings are true durations whatever midnight or daylight saving do.
    std::int64_t NowSeconds = 0;
    std::uint8_t ReappearSecond = 0;
    std::uint8_t BaseWidth = 0;
    std::uint8_t BaseHeight = 0;
    // The last second whose chimes and alarms were tested; none before the first run.
    std::optional<std::int64_t> LastTestedSecond;
};

}  // namespace mirtel
