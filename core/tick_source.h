#pragma once

#include <cstdint>
#include <functional>

namespace mirtel {

// Runs the clock's tick at the instants the clock asks for.
class ITickSource {
public:
    virtual ~ITickSource() = default;
    // What each tick runs; given once, before the first aim.
    virtual void SetTick(std::function<void()> tick) = 0;
    // Runs the tick once, at the wall-clock instant dueMs (as the clock reads the wall time;
    // nowMs is its reading now), forgetting any earlier aim: at once if that has passed, and
    // at once when the wall clock is set meanwhile where that can be seen.
    virtual void Aim(std::int64_t dueMs, std::int64_t nowMs) = 0;
};

}  // namespace mirtel
