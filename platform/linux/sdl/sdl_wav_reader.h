#pragma once

#include <SDL.h>

#include "sound_reader.h"

namespace mirtel {

// WAV files decoded by SDL and converted to the device's format as they are read.
class TSdlWavReader : public ISoundReader {
public:
    explicit TSdlWavReader(const SDL_AudioSpec& device) : Device(device) {}

    std::unique_ptr<ISoundStream> Open(const std::string& path) const override;
    void ThreadEnding() const override;

private:
    SDL_AudioSpec Device;
};

}  // namespace mirtel
