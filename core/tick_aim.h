#pragma once

#include <cstdint>

// Where the next tick falls. Ticks fall on the fifths of each wall-clock second, so that a new
// second shows, and its chime starts, as the second begins. A run that outlasted its period
// is followed at once by one more, never by a queue.
class TTickAim {
public:
    static constexpr std::int64_t PeriodMs = 200;

    // The first fifth of a second after startedMs.
    static std::int64_t NextBoundaryMs(std::int64_t startedMs);

    // For a timer that counts whole milliseconds from now and may fire up to a millisecond
    // early: a little past the boundary, so that the tick never runs before it.
    static int DelayMs(std::int64_t startedMs, std::int64_t nowMs);

    // For a timer on the system's wall clock that fires at an absolute instant, in
    // nanoseconds of that clock (systemNowNs is its reading now): the boundary itself. When
    // the clock the tick reads and the system's disagree by more than a second (a clock
    // faked for the program), the boundary is reached after the same delay on the system's.
    static std::int64_t ExpiryNs(std::int64_t startedMs, std::int64_t nowMs, std::int64_t systemNowNs);

private:
    static constexpr std::int64_t MarginMs = 2;
    static constexpr std::int64_t AgreementMs = 1000;
};
