#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wav_limits.h"
#include "wave_file.h"

// The Windows player's file reading and what it hands waveOut, built natively. Any bytes give
// no sound, or a format block and chunks that a decoder trusting the format's fields reads
// and writes within its buffers.
namespace {

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }

// As the wave mapper converts PCM and float to 16 bits: a buffer sized by the block align,
// filled sample by sample.
void Convert(const std::vector<std::uint8_t>& format, const std::uint8_t* samples, std::size_t bytes)
{
    const std::uint16_t tag = Le16(format.data());
    const std::uint16_t channels = Le16(format.data() + 2);
    const std::uint16_t blockAlign = Le16(format.data() + 12);
    const std::uint16_t bits = Le16(format.data() + 14);
    if ((tag != 1 && tag != 3) || bits < 8)
        return;
    std::vector<std::int16_t> out(bytes / blockAlign * channels);
    const std::size_t sampleBytes = bits / 8;
    for (std::size_t in = 0, at = 0; in + sampleBytes <= bytes; in += sampleBytes, ++at) {
        std::int16_t v = 0;
        // The top two bytes of each sample, or the one byte of an 8-bit sample.
        if (sampleBytes >= 2)
            std::memcpy(&v, samples + in + sampleBytes - 2, 2);
        else
            v = static_cast<std::int16_t>((samples[in] - 128) << 8);
        out.at(at) = v;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto readAt = [&](std::uint64_t offset, std::uint8_t* out, std::size_t bytes) -> std::size_t {
        if (offset >= size || bytes == 0)
            return 0;
        const std::size_t n = bytes < size - offset ? bytes : static_cast<std::size_t>(size - offset);
        std::memcpy(out, data + offset, n);
        return n;
    };
    const auto stream = mirtel::TWaveFile::Stream(readAt, size);
    if (!stream)
        return 0;
    const std::vector<std::uint8_t> format = stream->Format();
    // waveOutOpen reads a WAVEFORMATEX and the cbSize bytes after it.
    if (format.size() < 18 || format.size() != 18u + Le16(format.data() + 16))
        __builtin_trap();
    const std::uint16_t blockAlign = Le16(format.data() + 12);
    const std::uint32_t byteRate = Le32(format.data() + 8);
    if (blockAlign == 0 || byteRate == 0 || stream->LengthMs() > mirtel::TWavLimits::MaxSeconds * 1000)
        __builtin_trap();
    const std::size_t chunk = stream->ChunkBytes();
    if (chunk == 0 || chunk % blockAlign != 0 || chunk > (2u << 20))
        __builtin_trap();
    std::vector<std::uint8_t> buffer(chunk);
    std::size_t total = 0;
    while (const std::size_t got = stream->Read(buffer.data(), buffer.size())) {
        if (got > chunk || got % blockAlign != 0)
            __builtin_trap();
        Convert(format, buffer.data(), got);
        total += got;
    }
    if (total > size)
        __builtin_trap();
    return 0;
}
