#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "wav_limits.h"

namespace mirtel {

// The header of a WAV file, read and checked before any sample is: every field of the format
// agrees with the others and with the file, or the file is refused. Both sound players judge
// files by it.
struct TWavHeader {
    // Larger format chunks are no format a player decodes.
    static constexpr std::size_t MaxFormatBytes = 4096;

    // Reads up to `bytes` bytes at `offset`; how many it read.
    using TReadAt = std::function<std::size_t(std::uint64_t offset, std::uint8_t* out, std::size_t bytes)>;

    // Nothing for a file that is not a WAV file, declares a format whose fields disagree, a
    // rate outside the limits, more than ten minutes, or holds no whole block of samples. A data
    // chunk that claims more than the file holds is taken as what is there.
    static std::optional<TWavHeader> Read(const TReadAt& readAt, std::uint64_t fileBytes);
    static std::optional<TWavHeader> Parse(const std::uint8_t* bytes, std::size_t size);

    // The format chunk as the file gives it.
    std::vector<std::uint8_t> Format;
    std::uint16_t Tag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t Rate = 0;
    std::uint32_t ByteRate = 0;
    std::uint16_t BlockAlign = 0;
    std::uint16_t BitsPerSample = 0;
    // Frames in each block: 1 but for ADPCM.
    std::uint16_t FramesPerBlock = 1;
    // Where the samples start, and how many bytes of whole blocks the file holds.
    std::uint64_t DataAt = 0;
    std::uint64_t DataBytes = 0;
    std::uint64_t Frames = 0;
    std::int64_t LengthMs = 0;
};

}  // namespace mirtel
