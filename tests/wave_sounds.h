#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace mirtel::test {

// Appends the low `bytes` bytes of `v`, lowest first, as a WAV file stores its numbers.
inline void PutLittleEndian(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A WAV file of 16-bit mono PCM at 8 kHz holding `ms` milliseconds of a square wave.
inline std::string PcmWave(int ms)
{
    const std::uint32_t rate = 8000, frames = rate * static_cast<std::uint32_t>(ms) / 1000;
    std::string wav;
    const auto put32 = [&](std::uint32_t v) { PutLittleEndian(wav, v, 4); };
    const auto put16 = [&](std::uint16_t v) { PutLittleEndian(wav, v, 2); };
    wav += "RIFF";
    put32(36 + frames * 2);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    wav += "data";
    put32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        put16((i / 10) % 2 ? 0x2000 : 0xE000);
    return wav;
}

// sox's float stereo WAV at 44.1 kHz (a format chunk of 18 bytes, then a fact chunk) holding
// `ms` milliseconds of a tone, with the block align written as `blockAlign`: 8 is right.
inline std::string FloatStereoWave(int ms, std::uint16_t blockAlign = 8)
{
    const std::uint32_t rate = 44100, frames = rate * static_cast<std::uint32_t>(ms) / 1000;
    std::string wav;
    const auto put32 = [&](std::uint32_t v) { PutLittleEndian(wav, v, 4); };
    const auto put16 = [&](std::uint16_t v) { PutLittleEndian(wav, v, 2); };
    wav += "RIFF";
    put32(4 + 26 + 12 + 8 + frames * 8);
    wav += "WAVEfmt ";
    put32(18);
    put16(3);
    put16(2);
    put32(rate);
    put32(rate * 8);
    put16(blockAlign);
    put16(32);
    put16(0);
    wav += "fact";
    put32(4);
    put32(frames);
    wav += "data";
    put32(frames * 8);
    for (std::uint32_t i = 0; i < frames * 2; ++i) {
        const float v = (i / 100) % 2 ? 0.25f : -0.25f;
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof v);
        std::memcpy(&bits, &v, sizeof v);
        put32(bits);
    }
    return wav;
}

}  // namespace mirtel::test
