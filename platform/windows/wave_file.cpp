/*
 * Turns the bytes of a RIFF/WAVE file into a format block and whole sample blocks. Load reads the
 * file into memory and passes it to Parse, which walks the chunks, checks the format's fields,
 * rebuilds the format with a size field of its own and measures the playing time. Whatever fails
 * on the way gives an empty result, with no reason attached.
 */
#include "wave_file.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>

#include "wide_text.h"

namespace mirtel {

namespace {

// The caller makes sure that four bytes exist at `at`. Each goes through uint8_t first, since a
// signed char of 0x80 or more would otherwise spread its sign over the higher bits.
std::uint32_t Le32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t Le16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// The size of a WAVEFORMATEX without what follows it.
constexpr std::size_t FormatHeader = 18;

}  // namespace

std::optional<TWaveSound> TWaveFile::Parse(std::string_view bytes)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;
    std::string_view format, data;
    bool haveFormat = false, haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size() && !haveData;) {
        const std::string_view id = bytes.substr(at, 4);
        // Held in 64 bits so that adding the pad byte to a size of 0xFFFFFFFF cannot wrap to zero.
        const std::uint64_t size = Le32(bytes, at + 4);
        const std::string_view body = bytes.substr(at + 8, static_cast<std::size_t>(
                                                                std::min<std::uint64_t>(size, bytes.size() - at - 8)));
        // The first format chunk counts, and a data chunk ahead of it is passed over like an
        // unknown one.
        if (id == "fmt " && !haveFormat) {
            format = body;
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            data = body;
            haveData = true;
        }
        // Chunks start on even offsets: a size of 5 moves on by 8 + 6 = 14 bytes. The cap keeps a
        // huge declared size from overflowing the offset and still ends the loop.
        at += 8 + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), bytes.size()));
    }
    if (!haveData || format.size() < 16)
        return std::nullopt;

    const std::uint16_t tag = Le16(format, 0);
    const std::uint16_t channels = Le16(format, 2);
    const std::uint32_t rate = Le32(format, 4);
    const std::uint32_t byteRate = Le32(format, 8);
    const std::uint16_t blockAlign = Le16(format, 12);
    if (channels == 0 || rate < TWavLimits::MinRate || rate > TWavLimits::MaxRate || byteRate == 0 || blockAlign == 0)
        return std::nullopt;
    // What follows the header, as much as the header says and the chunk holds.
    const std::size_t extra = format.size() >= FormatHeader && tag != WAVE_FORMAT_PCM
                                  ? std::min<std::size_t>(Le16(format, 16), format.size() - FormatHeader)
                                  : 0;

    TWaveSound sound;
    // The first 16 bytes are copied and the rest is built anew: a 16-byte PCM chunk becomes 18
    // bytes whose last two, the count of extra bytes, are zero. A count larger than the chunk
    // holds is replaced by what is there.
    sound.Format.assign(format.begin(), format.begin() + std::min<std::size_t>(format.size(), 16));
    sound.Format.resize(FormatHeader + extra);
    sound.Format[16] = static_cast<std::uint8_t>(extra & 0xFF);
    sound.Format[17] = static_cast<std::uint8_t>(extra >> 8);
    if (extra > 0)
        std::copy(format.begin() + FormatHeader, format.begin() + FormatHeader + extra,
                  sound.Format.begin() + FormatHeader);

    // A trailing partial block is dropped: 1003 bytes in blocks of 4 leave 1000.
    const std::size_t whole = data.size() - data.size() % blockAlign;
    if (whole == 0)
        return std::nullopt;
    // Multiplied before dividing to keep the milliseconds: 88200 bytes at 176400 a second give
    // 500.
    sound.LengthMs = static_cast<std::int64_t>(static_cast<std::uint64_t>(whole) * 1000 / byteRate);
    if (sound.LengthMs > MaxLengthMs)
        return std::nullopt;
    sound.Data.assign(data.begin(), data.begin() + whole);
    return sound;
}

std::optional<TWaveSound> TWaveFile::Load(const std::string& path)
{
    const std::optional<std::wstring> wide = WideFromUtf8(path);
    if (!wide || wide->empty())
        return std::nullopt;
    const HANDLE file = CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::string bytes;
    LARGE_INTEGER size{};
    // A pipe or device has no size: read no more than a file may hold.
    const bool sized = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size);
    // When the size is unknown or too large, bytes stays empty and Parse returns nothing.
    if (sized && static_cast<std::uint64_t>(size.QuadPart) <= MaxFileSize) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t got = 0;
        DWORD read = 0;
        // Reads at most 16 MiB a call. An error or an early end stops the loop, and the resize
        // below keeps only the bytes that arrived.
        while (got < bytes.size() &&
               ReadFile(file, bytes.data() + got,
                        static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 24)), &read, nullptr) &&
               read > 0)
            got += read;
        bytes.resize(got);
    }
    CloseHandle(file);
    return Parse(bytes);
}

}  // namespace mirtel
