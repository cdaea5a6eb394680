#pragma once

#include <cstdint>
#include <functional>

namespace mirtel {

// Runs the clock's tick at the fifths of each wall-clock second.
class ITickSource {
public:
    virtual ~ITickSource() = default;
    // What each tick runs; given once, before the first aim.
    virtual void SetTick(std::function<void()> tick) = 0;
    // Runs the tick once, at the first fifth of a second after the run that started at
    // startedMs (wall time, as the clock read it; nowMs is its reading now): at once if that
    // has passed, and at once when the wall clock is set meanwhile where that can be seen.
    virtual void Aim(std::int64_t startedMs, std::int64_t nowMs) = 0;
};

}  // namespace mirtel
