#pragma once

#include <cstdint>
#include <string>

namespace mirtel::test {

// A WAV file of 16-bit mono PCM at 8 kHz holding `ms` milliseconds of a square wave.
inline std::string PcmWave(int ms)
{
    const std::uint32_t rate = 8000, frames = rate * static_cast<std::uint32_t>(ms) / 1000;
    std::string wav;
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto put16 = [&](std::uint16_t v) {
        wav += static_cast<char>(v & 0xFF);
        wav += static_cast<char>(v >> 8);
    };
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

}  // namespace mirtel::test
