#pragma once

namespace mirtel {

// What any of the clock's sound players refuses to play: a crafted header declaring a very low
// sample rate converts to gigabytes, and no chime or alarm needs more than ten minutes.
struct TWavLimits {
    static constexpr int MinRate = 4000;
    static constexpr int MaxRate = 384000;
    static constexpr int MaxSeconds = 600;
};

}  // namespace mirtel
