#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "wav_stream.h"

namespace mirtel {

// Opens sound files without waiting on anyone, and reads a whole sound at once where a check
// needs all of it; the player streams instead.
class TWavLoader {
public:
    static constexpr int MinRate = TWavStream::MinRate;
    static constexpr int MaxRate = TWavStream::MaxRate;
    static constexpr double MaxSeconds = TWavStream::MaxSeconds;

    explicit TWavLoader(const SDL_AudioSpec& device) : Device(device) {}

    // Only regular files: a directory, a FIFO, a device or a missing path opens nothing. The
    // file is opened without blocking and judged by what was opened, so a path swapped for a
    // FIFO after any check cannot hold the caller. Null when there is nothing to read.
    static SDL_RWops* OpenFile(const char* path);

    // Takes ownership of `source` and closes it. Nothing when the sound cannot be played or
    // holds no samples.
    std::optional<std::vector<std::uint8_t>> Load(SDL_RWops* source) const;
    std::optional<std::vector<std::uint8_t>> LoadFile(const char* path) const;

private:
    SDL_AudioSpec Device;
};

}  // namespace mirtel
