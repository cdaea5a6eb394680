#pragma once

#include <memory>
#include <string>

#include "sound_stream.h"

namespace mirtel {

// Opens sound files. It may block on the file, and may be called on a thread that outlives
// the player: it keeps no state that the player's end takes away.
class ISoundReader {
public:
    virtual ~ISoundReader() = default;
    // Null when the file cannot be played or holds no samples.
    virtual std::unique_ptr<ISoundStream> Open(const std::string& path) const = 0;
    // A thread that opened and read sounds ends: what the decoder keeps for it may go.
    virtual void ThreadEnding() const {}
};

}  // namespace mirtel
