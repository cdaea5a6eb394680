/*
 * Gives wall time in milliseconds since 1970 and the uptime in milliseconds, each from one system
 * call.
 */
#include "win_system_clock.h"

#include <windows.h>

namespace mirtel {

std::int64_t TWinSystemClock::NowMs() const
{
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    // 100-nanosecond steps since 1601-01-01.
    const std::int64_t ticks = static_cast<std::int64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
    constexpr std::int64_t From1601To1970 = 116444736000000000LL;
    // Ten thousand steps make a millisecond: 116444736000010000 ticks give 1.
    return (ticks - From1601To1970) / 10000;
}

std::int64_t TWinSystemClock::BootMs() const { return static_cast<std::int64_t>(GetTickCount64()); }

}  // namespace mirtel
