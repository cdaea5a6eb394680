#pragma once

#include <cstdint>

namespace mirtel {

// The machine's clocks, handed to the core so that tests can drive both to the millisecond.
class IClock {
public:
    virtual ~IClock() = default;
    // Wall time: milliseconds since 1970-01-01 00:00:00 UTC. It may be set forward or back.
    virtual std::int64_t NowMs() const = 0;
    // Milliseconds on a clock that runs on through suspend and is never set: durations are
    // measured on it. Its origin means nothing.
    virtual std::int64_t BootMs() const = 0;
};

}  // namespace mirtel
