/*
 * Checks that TWaveFile turns the bytes of a WAV file into a stream with a format block, samples
 * and a length, and gives a null pointer for files it will not play. Waves are built in memory,
 * changed at fixed header offsets and passed through Opened, whose callback serves the reads;
 * ReadAll then drains the stream. One test goes through TWinWaveReader and a real file instead.
 * The offsets rest on PcmWave's layout, where the data chunk's header starts at byte 36 and the
 * samples at 44.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstring>

#include "temp_folder.h"
#include "wave_file.h"
#include "wave_sounds.h"
#include "wide_text.h"
#include "win_wave_reader.h"

namespace mirtel::test {
namespace {

// `wav` with the four bytes at `at` replaced by `value`.
std::string Patched(std::string wav, std::size_t at, std::uint32_t value, int bytes = 4)
{
    // Low byte first, as WAV stores numbers: 256 in two bytes becomes 00 01. The caller keeps `at
    // + bytes` within the string.
    for (int i = 0; i < bytes; ++i)
        wav[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return wav;
}

// Everything a stream gives, read in its own chunks.
std::string ReadAll(ISoundStream& stream)
{
    std::string all;
    std::string chunk(stream.ChunkBytes(), '\0');
    // A read of zero bytes ends the loop. A short read adds only the bytes it got, not the rest of
    // the chunk.
    while (const std::size_t got = stream.Read(reinterpret_cast<std::uint8_t*>(chunk.data()), chunk.size()))
        all.append(chunk, 0, got);
    return all;
}

// The stream the wave output reads, over the bytes of a file.
std::unique_ptr<ISoundStream> Opened(std::string wav)
{
    // The callback shares ownership of the bytes, so they outlive this call for as long as the
    // stream keeps the callback.
    const auto bytes = std::make_shared<std::string>(std::move(wav));
    return TWaveFile::Stream(
        [bytes](std::uint64_t at, std::uint8_t* out, std::size_t count) -> std::size_t {
            // The check comes first because the subtraction is unsigned and would wrap for an
            // offset past the end.
            const std::size_t n =
                at >= bytes->size() ? 0 : std::min<std::size_t>(count, bytes->size() - static_cast<std::size_t>(at));
            std::memcpy(out, bytes->data() + at, n);
            return n;
        },
        bytes->size());
}

TEST(WaveFile, PcmGivesItsFormatSamplesAndLength)
{
    const std::unique_ptr<ISoundStream> sound = Opened(PcmWave(250));
    ASSERT_TRUE(sound);
    const std::vector<std::uint8_t> block = sound->Format();
    // Checked before the cast below, which needs a whole WAVEFORMATEX. The file's block has 16
    // bytes; the stream's has cbSize added as zero.
    ASSERT_EQ(block.size(), 18u);
    const auto* format = reinterpret_cast<const WAVEFORMATEX*>(block.data());
    EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format->nSamplesPerSec, 8000u);
    EXPECT_EQ(format->cbSize, 0);
    // 250 ms at 8000 frames a second is 2000 frames of two bytes.
    EXPECT_EQ(ReadAll(*sound).size(), 4000u);
    EXPECT_EQ(sound->LengthMs(), 250);
}

TEST(WaveFile, ChunksBeforeTheDataAndAnOversizedDataChunkAreTaken)
{
    std::string wav = PcmWave(100);
    // The chunk states 3 bytes but takes 4 after its 8-byte header. Skipping only 3 would land on
    // the pad byte and miss the data chunk. The explicit length keeps the zeros in the string.
    wav.insert(36, std::string("LIST\x03\0\0\0abc\0", 12));  // odd size, padded
    const std::unique_ptr<ISoundStream> listed = Opened(wav);
    ASSERT_TRUE(listed);
    EXPECT_EQ(ReadAll(*listed).size(), 1600u);
    // As a recorder writing to a pipe leaves it: the data size unknown.
    const std::unique_ptr<ISoundStream> open = Opened(Patched(PcmWave(100), 40, 0xFFFFFFFF));
    ASSERT_TRUE(open);
    EXPECT_EQ(ReadAll(*open).size(), 1600u);
    // Cut off within a frame: the whole frames play.
    const std::unique_ptr<ISoundStream> cut = Opened(PcmWave(100).substr(0, 44 + 1001));
    ASSERT_TRUE(cut);
    EXPECT_EQ(ReadAll(*cut).size(), 1000u);
}

// Name becomes the end of the test's name, so it must be unique and hold only letters and digits.
struct Refused {
    const char* Name;
    std::string Bytes;
};

class WaveFileRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(WaveFileRefused, HasNothingToPlay) { EXPECT_FALSE(Opened(GetParam().Bytes)); }

// Channels and block align are patched with two bytes: four zeros at 22 would clear part of the
// rate too. In the ten-minute case 16000 data bytes at one a second make 16000 seconds.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveFileRefused,
    ::testing::Values(Refused{"Empty", ""}, Refused{"Text", "hello, this is not a sound at all"},
                      Refused{"NotWave", Patched(PcmWave(10), 8, 0x20495641)},  // "AVI "
                      Refused{"NoData", PcmWave(10).substr(0, 36)},
                      Refused{"EmptyData", PcmWave(0)},
                      Refused{"RateOneHertz", Patched(PcmWave(10), 24, 1)},
                      Refused{"RateTooHigh", Patched(PcmWave(10), 24, 400000)},
                      Refused{"NoChannels", Patched(PcmWave(10), 22, 0, 2)},
                      Refused{"ZeroBlockAlign", Patched(PcmWave(10), 32, 0, 2)},
                      Refused{"ZeroByteRate", Patched(PcmWave(10), 28, 0)},
                      // A 1-second file claiming one byte a second lasts over ten minutes.
                      Refused{"LongerThanTenMinutes", Patched(PcmWave(1000), 28, 1)},
                      Refused{"ShortFormat", Patched(PcmWave(10), 16, 8)},
                      // sox's float stereo WAV with bytes 33-34 set to 0x0100 crashed the
                      // wave mapper's conversion.
                      Refused{"FloatBlockAlignNotTheFrame", FloatStereoWave(100, 0x0100)}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WaveFile, CompressedFormatKeepsWhatFollowsItsHeader)
{
    // IMA ADPCM's format block carries two bytes more: the samples per block.
    // Blocks of 256 bytes holding 505 frames of mono 22.05 kHz, as sox writes them.
    std::string wav = PcmWave(100);
    wav.replace(16, 4, std::string("\x14\0\0\0", 4));
    wav.replace(20, 2, std::string("\x11\0", 2));
    wav = Patched(wav, 24, 22050);
    wav = Patched(wav, 28, 22050 * 256 / 505);
    wav = Patched(wav, 32, 256, 2);
    wav = Patched(wav, 34, 4, 2);
    // Inserted last, so the offsets patched above still hold. The first two bytes are cbSize, 2;
    // the others are 505, low byte first.
    wav.insert(36, std::string("\x02\0\xf9\x01", 4));
    const std::unique_ptr<ISoundStream> sound = Opened(wav);
    ASSERT_TRUE(sound);
    const std::vector<std::uint8_t> block = sound->Format();
    ASSERT_EQ(block.size(), 20u);
    EXPECT_EQ(block[16], 2);
    EXPECT_EQ(block[18], 0xf9);
    EXPECT_EQ(block[19], 0x01);
}

TEST(WaveFile, ReadsFromAUnicodePathAndNotFromAFolderOrNothing)
{
    TempFolder dir;
    const std::filesystem::path file = dir.Path / L"\u6642\u5831\u306e\u97f3.wav";
    const std::string wav = PcmWave(500);
    FILE* out = _wfopen(file.c_str(), L"wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(wav.data(), 1, wav.size(), out);
    // Closing writes out what is still buffered before the reader opens the file.
    std::fclose(out);
    const std::string utf8 = Utf8FromWide(file.wstring());
    const TWinWaveReader reader;
    const std::unique_ptr<ISoundStream> stream = reader.Open(utf8);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->LengthMs(), 500);
    EXPECT_EQ(stream->Format(), Opened(wav)->Format());
    // A fifth of a second a read.
    EXPECT_EQ(stream->ChunkBytes(), 3200u);
    // 8000 sample bytes take three reads, the last one short.
    EXPECT_EQ(ReadAll(*stream), wav.substr(44));
    EXPECT_FALSE(reader.Open(Utf8FromWide(dir.Path.wstring())));
    EXPECT_FALSE(reader.Open(utf8 + ".missing"));
    EXPECT_FALSE(reader.Open(""));
}

TEST(WaveFile, StreamOfAFileThatShrankEndsWithItsLastWholeBlock)
{
    std::string wav = PcmWave(100);
    std::size_t size = wav.size();
    // Captured by reference, so that `size` can change under the open stream; both variables are
    // declared before it and outlive it.
    const std::unique_ptr<ISoundStream> stream = TWaveFile::Stream(
        [&](std::uint64_t at, std::uint8_t* out, std::size_t bytes) -> std::size_t {
            const std::size_t n = at >= size ? 0 : std::min<std::size_t>(bytes, size - static_cast<std::size_t>(at));
            std::memcpy(out, wav.data() + at, n);
            return n;
        },
        wav.size());
    ASSERT_TRUE(stream);
    // Shrunk only after the stream was made with the full length. Of the 1001 bytes left, the odd
    // one is half a frame and is dropped.
    size = 44 + 1001;
    EXPECT_EQ(ReadAll(*stream).size(), 1000u);
}

}  // namespace
}  // namespace mirtel::test
