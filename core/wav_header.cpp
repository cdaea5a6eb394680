/*
 * Walks the chunks of a RIFF file through a read callback until it meets a data chunk that follows
 * a format chunk, then decodes the format, checks it and works out the playing time. Parse wraps a
 * memory buffer in such a callback, so it applies the same checks as Read. FormatAgrees also sets
 * FramesPerBlock, so it must run before the length is computed.
 */
#include "wav_header.h"

#include <algorithm>
#include <cstring>

namespace mirtel {

namespace {

// Bytes are promoted to int, so the top one is cast first: 0x80 shifted by 24 would not fit a
// signed int.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr std::uint16_t TagPcm = 0x0001;
constexpr std::uint16_t TagMsAdpcm = 0x0002;
constexpr std::uint16_t TagFloat = 0x0003;
constexpr std::uint16_t TagALaw = 0x0006;
constexpr std::uint16_t TagMuLaw = 0x0007;
constexpr std::uint16_t TagImaAdpcm = 0x0011;
constexpr std::uint16_t TagExtensible = 0xFFFE;

// The fields of the format that tell how samples are laid out, checked against each other:
// a block align that is not the frame's size makes a decoder write past its buffer.
bool FormatAgrees(TWavHeader& h)
{
    const std::vector<std::uint8_t>& f = h.Format;
    std::uint16_t tag = h.Tag;
    if (tag == TagExtensible) {
        // The container's bits, the valid bits within them, and the real format in the
        // sub-format's first two bytes.
        if (f.size() < 40 || Le16(f.data() + 16) < 22 || Le16(f.data() + 18) > h.BitsPerSample)
            return false;
        // Only the local tag changes; h.Tag keeps the extensible value from the file.
        tag = Le16(f.data() + 24);
        if (tag != TagPcm && tag != TagFloat)
            return false;
    }
    const auto framed = [&](std::initializer_list<int> bits) {
        if (std::find(bits.begin(), bits.end(), h.BitsPerSample) == bits.end())
            return false;
        // 16-bit stereo at 44100 needs a block align of 4 and a byte rate of 176400. The product
        // is taken in 64 bits so that a wrapped value cannot match.
        return h.BlockAlign == h.Channels * (h.BitsPerSample / 8) &&
               h.ByteRate == static_cast<std::uint64_t>(h.Rate) * h.BlockAlign;
    };
    // ADPCM packs a set number of frames in each block; the byte rate is rounded by writers.
    const auto adpcm = [&](unsigned headerBytesPerChannel, unsigned extraFrames) {
        if (h.BitsPerSample != 4 || f.size() < 20 || h.BlockAlign < headerBytesPerChannel * h.Channels)
            return false;
        h.FramesPerBlock = Le16(f.data() + 18);
        // After the block's header each byte holds two 4-bit samples, and extraFrames counts the
        // frames kept in the header itself. Mono with 256-byte blocks and a 4-byte header gives
        // (256 - 4) * 2 + 1 = 505.
        const unsigned expected = (h.BlockAlign - headerBytesPerChannel * h.Channels) * 2 / h.Channels + extraFrames;
        if (h.FramesPerBlock == 0 || h.FramesPerBlock != expected)
            return false;
        const std::uint64_t exact = static_cast<std::uint64_t>(h.Rate) * h.BlockAlign;
        const std::uint64_t given = static_cast<std::uint64_t>(h.ByteRate) * h.FramesPerBlock;
        // Cross-multiplied to avoid a rounding division, with an eighth of tolerance. At rate
        // 22050 with those blocks, a byte rate of 11177 gives 5644385 against 5644800, which
        // passes. The larger is taken first because the values are unsigned.
        return (given > exact ? given - exact : exact - given) <= exact / 8;
    };
    switch (tag) {
    case TagPcm: return framed({8, 16, 24, 32});
    case TagFloat: return framed({32, 64});
    case TagALaw:
    case TagMuLaw: return framed({8});
    case TagMsAdpcm: return adpcm(7, 2);
    case TagImaAdpcm: return adpcm(4, 1);
    // A format of some codec: only its own decoder knows its blocks.
    default: h.FramesPerBlock = 0; return true;
    }
}

}  // namespace

std::optional<TWavHeader> TWavHeader::Read(const TReadAt& readAt, std::uint64_t fileBytes)
{
    std::uint8_t head[12];
    if (fileBytes < 12 || readAt(0, head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return std::nullopt;
    TWavHeader h;
    bool haveFormat = false;
    bool haveData = false;
    std::uint64_t declared = 0;
    std::uint8_t chunk[8];
    // Requiring a whole chunk header within the file also keeps fileBytes - body below from
    // wrapping.
    for (std::uint64_t at = 12; at + 8 <= fileBytes && readAt(at, chunk, 8) == 8;) {
        const std::uint64_t size = Le32(chunk + 4);
        const std::uint64_t body = at + 8;
        const std::uint64_t there = std::min(size, fileBytes - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            // Shorter ones are no format at all.
            if (there < 16)
                return std::nullopt;
            h.Format.resize(static_cast<std::size_t>(std::min<std::uint64_t>(there, MaxFormatBytes)));
            if (readAt(body, h.Format.data(), h.Format.size()) != h.Format.size())
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            h.DataAt = body;
            declared = there;
            haveData = true;
            break;
        }
        // Odd-sized chunks carry a pad byte: a body at 20 with size 5 puts the next chunk at 26.
        // The claimed size is used, so a chunk running past the file's end stops the loop.
        at = body + size + (size & 1);
    }
    if (!haveData || h.Format.size() < 16)
        return std::nullopt;

    const std::uint8_t* f = h.Format.data();
    h.Tag = Le16(f);
    h.Channels = Le16(f + 2);
    h.Rate = Le32(f + 4);
    h.ByteRate = Le32(f + 8);
    h.BlockAlign = Le16(f + 12);
    h.BitsPerSample = Le16(f + 14);
    if (h.Channels == 0 || h.BlockAlign == 0 || h.ByteRate == 0 || h.Rate < static_cast<std::uint32_t>(TWavLimits::MinRate) ||
        h.Rate > static_cast<std::uint32_t>(TWavLimits::MaxRate) || !FormatAgrees(h))
        return std::nullopt;

    // Whole blocks only: a file cut off within a block plays the blocks before it.
    h.DataBytes = declared - declared % h.BlockAlign;
    if (h.DataBytes == 0)
        return std::nullopt;
    const std::uint64_t blocks = h.DataBytes / h.BlockAlign;
    // Zero marks a codec whose blocks are not known here: Frames then stays 0 and the length comes
    // from the byte rate.
    if (h.FramesPerBlock > 0) {
        h.Frames = blocks * h.FramesPerBlock;
        if (h.Frames > static_cast<std::uint64_t>(TWavLimits::MaxSeconds) * h.Rate)
            return std::nullopt;
        h.LengthMs = static_cast<std::int64_t>(h.Frames * 1000 / h.Rate);
    } else {
        // The byte count comes from a 32-bit size field, so multiplying by 1000 fits in 64 bits.
        const std::uint64_t ms = h.DataBytes * 1000 / h.ByteRate;
        if (ms > static_cast<std::uint64_t>(TWavLimits::MaxSeconds) * 1000)
            return std::nullopt;
        h.LengthMs = static_cast<std::int64_t>(ms);
    }
    return h;
}

std::optional<TWavHeader> TWavHeader::Parse(const std::uint8_t* bytes, std::size_t size)
{
    return Read(
        [&](std::uint64_t offset, std::uint8_t* out, std::size_t n) -> std::size_t {
            // Tested first so that size - offset cannot wrap; a short count tells Read that the
            // bytes ran out.
            if (offset >= size || n == 0)
                return 0;
            const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(n, size - offset));
            std::memcpy(out, bytes + offset, got);
            return got;
        },
        size);
}

}  // namespace mirtel
