#include "system_clock.h"

#include <chrono>
#include <ctime>

#include "clock_time.h"

namespace mirtel {

std::int64_t TSystemClock::NowMs() const
{
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::int64_t second = EpochSecondOf(now);
    if (second != ZoneCheckedSecond) {
        // With TZ unset this re-reads the zone file if it changed; with TZ set it keeps the zone
        // TZ names, as it should.
        tzset();
        ZoneCheckedSecond = second;
    }
    return now;
}

std::int64_t TSystemClock::BootMs() const
{
    // Runs on through suspend and is never set, unlike the wall clock.
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace mirtel
