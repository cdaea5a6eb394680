#include "tick_aim.h"

#include <algorithm>

std::int64_t TTickAim::NextBoundaryMs(std::int64_t startedMs)
{
    // Floor division, so that a time before 1970 has its boundary after it too.
    std::int64_t periods = startedMs / PeriodMs;
    if (startedMs % PeriodMs < 0)
        --periods;
    return (periods + 1) * PeriodMs;
}

int TTickAim::DelayMs(std::int64_t startedMs, std::int64_t nowMs)
{
    const std::int64_t delay = NextBoundaryMs(startedMs) + MarginMs - nowMs;
    return static_cast<int>(std::clamp<std::int64_t>(delay, 0, PeriodMs + MarginMs));
}

std::int64_t TTickAim::ExpiryNs(std::int64_t startedMs, std::int64_t nowMs, std::int64_t systemNowNs)
{
    constexpr std::int64_t NsPerMs = 1000000;
    const std::int64_t boundary = NextBoundaryMs(startedMs);
    const std::int64_t apart = systemNowNs / NsPerMs - nowMs;
    if (apart >= -AgreementMs && apart <= AgreementMs)
        return boundary * NsPerMs;
    return systemNowNs + std::clamp<std::int64_t>(boundary - nowMs, 0, PeriodMs) * NsPerMs;
}
