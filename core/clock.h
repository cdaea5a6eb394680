#pragma once

#include <cstdint>

namespace mirtel {

// The wall clock, handed to the core so that tests can drive it to the millisecond.
class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t NowMs() const = 0;
};

}  // namespace mirtel
