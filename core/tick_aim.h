#pragma once

#include <cstdint>

namespace mirtel {

// Where the timer is set for a run due at a wall-clock instant. A run that is due already comes
// at once, never as a queue; and since something is due at least once a second, a clock set
// back meanwhile never holds the tick longer than that.
class TTickAim {
public:
    static constexpr std::int64_t LongestWaitMs = 1000;

    // For a timer that counts whole milliseconds from now and may fire up to a millisecond
    // early: a little past the instant, so that the run never comes before it.
    static int DelayMs(std::int64_t dueMs, std::int64_t nowMs);

    // For a timer on the system's wall clock that fires at an absolute instant, in
    // nanoseconds of that clock (systemNowNs is its reading now): the instant itself. When
    // the clock the tick reads and the system's disagree by more than a second (a clock
    // faked for the program), the instant is reached after the same delay on the system's.
    static std::int64_t ExpiryNs(std::int64_t dueMs, std::int64_t nowMs, std::int64_t systemNowNs);

private:
    static constexpr std::int64_t MarginMs = 2;
    static constexpr std::int64_t AgreementMs = 1000;
};

}  // namespace mirtel
