/*
 * Turns a due instant into a timer setting, relative or absolute, keeping no state between calls.
 */
#include "tick_aim.h"

#include <algorithm>

namespace mirtel {

int TTickAim::DelayMs(std::int64_t dueMs, std::int64_t nowMs)
{
    // Due at 5000 and read at 4400 gives 602; a run 10 ms late gives -8, which the clamp makes 0.
    const std::int64_t delay = dueMs + MarginMs - nowMs;
    return static_cast<int>(std::clamp<std::int64_t>(delay, 0, LongestWaitMs + MarginMs));
}

std::int64_t TTickAim::ExpiryNs(std::int64_t dueMs, std::int64_t nowMs, std::int64_t systemNowNs)
{
    constexpr std::int64_t NsPerMs = 1000000;
    const std::int64_t apart = systemNowNs / NsPerMs - nowMs;
    if (apart >= -AgreementMs && apart <= AgreementMs)
        return std::min(dueMs, nowMs + LongestWaitMs) * NsPerMs;
    return systemNowNs + std::clamp<std::int64_t>(dueMs - nowMs, 0, LongestWaitMs) * NsPerMs;
}

}  // namespace mirtel
