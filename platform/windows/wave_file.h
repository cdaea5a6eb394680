#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wav_limits.h"

namespace mirtel {

// A WAV file as the system's wave output takes it: its format block (a WAVEFORMATEX with
// whatever follows it) and its samples. The wave mapper converts what the device cannot play,
// so compressed formats with a codec on the system play too.
struct TWaveSound {
    std::vector<std::uint8_t> Format;
    std::vector<std::uint8_t> Data;
    // How long the samples take to play, from the format's byte rate.
    std::int64_t LengthMs = 0;
};

class TWaveFile {
public:
    // Larger files are not read; a sound is at most ten minutes long, and its rate is
    // 4 to 384 kHz, so that a crafted header cannot make the device wait for days.
    static constexpr std::uint64_t MaxFileSize = 256u * 1024 * 1024;
    static constexpr std::int64_t MaxLengthMs = TWavLimits::MaxSeconds * 1000;

    // Nothing for a file that is not a WAV file or has nothing to play. A data chunk that
    // claims more than the file holds gives what is there.
    static std::optional<TWaveSound> Parse(std::string_view bytes);
    // The path is UTF-8.
    static std::optional<TWaveSound> Load(const std::string& path);
};

}  // namespace mirtel
