#pragma once

#include "sound_reader.h"

namespace mirtel {

// WAV files on disk, read a block run at a time as the sound plays; the path is UTF-8. A pipe
// or device is no sound file: it has no size, and reading it could wait for ever.
class TWinWaveReader : public ISoundReader {
public:
    std::unique_ptr<ISoundStream> Open(const std::string& path) const override;
};

}  // namespace mirtel
