#pragma once

#include <string>

namespace mirtel {

enum class TPlayMode {
    // The clock's own sounds. Plays nothing while another sound of this mode is heard, cuts a
    // background sound, and returns at once: the caller asks Playing() when it has ended.
    Waiting,
    // A sound to try out. Cuts another background sound, plays nothing while a sound of the
    // waiting mode is heard, and returns at once.
    Background,
};

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Nobody reads the outcome: a path that cannot be played is silence.
    virtual void Play(const std::string& path, TPlayMode mode) = 0;
    // A sound of the waiting mode is still being heard. Background sounds do not count.
    virtual bool Playing() const = 0;
    // A sound of the waiting mode may be asked for within `seconds`: a player whose device
    // takes a while to open readies it now, so that the sound is heard on its moment.
    virtual void ExpectWithin(int seconds) { (void)seconds; }
};

}  // namespace mirtel
