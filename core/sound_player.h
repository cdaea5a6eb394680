#pragma once

#include <string>

namespace mirtel {

enum class TPlayMode {
    // Returns at once if a sound of ours still plays; otherwise plays to the end, then returns.
    Waiting,
    // Stops any sound of ours, starts this one and returns at once.
    Background,
};

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Nobody reads the outcome: a path that cannot be played is silence.
    virtual void Play(const std::string& path, TPlayMode mode) = 0;
};

}  // namespace mirtel
