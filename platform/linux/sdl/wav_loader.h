#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace mirtel {

// Reads a WAV file and converts it to the device's format. Refuses what would be unreasonable
// to hold: sample rates outside 4-384 kHz (a tiny file declaring 1 Hz would convert to
// gigabytes) and sounds longer than ten minutes. A file holding less than its header declares
// plays what it holds.
class TWavLoader {
public:
    static constexpr int MinRate = 4000;
    static constexpr int MaxRate = 384000;
    static constexpr double MaxSeconds = 600.0;

    explicit TWavLoader(const SDL_AudioSpec& device) : Device(device) {}

    // Takes ownership of `source` and closes it. Nothing when the sound cannot be played or
    // holds no samples.
    std::optional<std::vector<std::uint8_t>> Load(SDL_RWops* source) const;
    // Only regular files; a directory or a missing path loads nothing.
    std::optional<std::vector<std::uint8_t>> LoadFile(const char* path) const;

private:
    SDL_AudioSpec Device;
};

}  // namespace mirtel
