/*
 * Builds small WAV files in memory, changes single header fields by byte offset and checks what
 * TWavHeader::Parse makes of them. PcmWave and FloatStereoWave supply the starting files, and
 * ImaWave and EightBitWave chain several patches to turn PcmWave's output into other formats.
 * Accepted files have their parsed fields compared; the table of refused ones expects an empty
 * optional. The offsets follow PcmWave's 44-byte header: format chunk size at 16, channels at 22,
 * rate at 24, byte rate at 28, block align at 32, bits at 34, data size at 40.
 */
#include <gtest/gtest.h>

#include <string>

#include "wav_header.h"
#include "wave_sounds.h"

// The one rule both sound players judge a WAV header by.
namespace mirtel::test {
namespace {

// `wav` with `bytes` bytes at `at` replaced by `value`.
std::string Patched(std::string wav, std::size_t at, std::uint32_t value, int bytes = 2)
{
    // Lowest byte first: 22050 (0x5622) over four bytes becomes 22 56 00 00. Indexing does not
    // grow the string, so it must already reach `at + bytes`, and `bytes` may be at most 4, the
    // width of `value`.
    for (int i = 0; i < bytes; ++i)
        wav[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return wav;
}

std::optional<TWavHeader> Parse(const std::string& bytes)
{
    return TWavHeader::Parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// IMA ADPCM, mono 22.05 kHz, as sox writes it: blocks of 512 bytes holding 1017 frames.
std::string ImaWave(std::uint16_t framesPerBlock = 1017)
{
    std::string wav = PcmWave(100);
    wav = Patched(wav, 16, 20, 4);                // format chunk of 20 bytes
    wav = Patched(wav, 20, 0x11);                 // IMA ADPCM
    wav = Patched(wav, 24, 22050, 4);             // rate
    // Multiplying first keeps the precision: 11289600 / 1017 gives 11100, while 512 / 1017 alone
    // would be 0.
    wav = Patched(wav, 28, 22050 * 512 / 1017, 4);
    wav = Patched(wav, 32, 512);                  // block align
    wav = Patched(wav, 34, 4);                    // bits
    // These four bytes bring the format chunk from 16 to the 20 declared above and push the data
    // chunk from 36 to 40. The explicit length 2 keeps the zero byte, which would otherwise end
    // the literal.
    wav.insert(36, std::string("\x02\0", 2) + static_cast<char>(framesPerBlock & 0xFF) +
                       static_cast<char>(framesPerBlock >> 8));
    return wav;
}

// Unsigned 8-bit mono at `rate` for `seconds`.
std::string EightBitWave(std::uint32_t rate, std::uint32_t seconds)
{
    std::string wav = PcmWave(0);
    wav = Patched(wav, 24, rate, 4);
    wav = Patched(wav, 28, rate, 4);
    wav = Patched(wav, 32, 1);
    wav = Patched(wav, 34, 8);
    wav = Patched(wav, 40, rate * seconds, 4);
    wav.append(rate * seconds, '\x80');
    // The RIFF size leaves out its own first 8 bytes and is taken after the samples are appended,
    // so it counts them.
    return Patched(wav, 4, static_cast<std::uint32_t>(wav.size() - 8), 4);
}

TEST(WavHeader, TenMinutesAtTheLowestRateIsTheLongestSound)
{
    const std::optional<TWavHeader> longest = Parse(EightBitWave(4000, 600));
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->LengthMs, 600000);
}

TEST(WavHeader, GivesTheFieldsAndTheLengthOfWhatTheFileHolds)
{
    const std::optional<TWavHeader> pcm = Parse(PcmWave(250));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->Rate, 8000u);
    EXPECT_EQ(pcm->DataAt, 44u);
    EXPECT_EQ(pcm->DataBytes, 4000u);
    EXPECT_EQ(pcm->LengthMs, 250);
    const std::optional<TWavHeader> floats = Parse(FloatStereoWave(100));
    ASSERT_TRUE(floats);
    // 12 bytes of RIFF header, 26 of format chunk, 12 of fact chunk and 8 of data chunk header.
    EXPECT_EQ(floats->DataAt, 58u);
    EXPECT_EQ(floats->Frames, 4410u);
    const std::optional<TWavHeader> ima = Parse(ImaWave());
    ASSERT_TRUE(ima);
    EXPECT_EQ(ima->FramesPerBlock, 1017);
}

TEST(WavHeader, ADataChunkLargerThanTheFileIsWhatIsThereInWholeBlocks)
{
    // As a recorder writing to a pipe leaves it: the data size unknown.
    const std::optional<TWavHeader> open = Parse(Patched(PcmWave(100), 40, 0xFFFFFFFF, 4));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->DataBytes, 1600u);
    const std::optional<TWavHeader> cut = Parse(PcmWave(100).substr(0, 44 + 1001));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->DataBytes, 1000u);
    // 1000 bytes are 500 frames, 62.5 ms at 8 kHz, rounded down.
    EXPECT_EQ(cut->LengthMs, 62);
}

struct Refused {
    const char* Name;
    std::string Bytes;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.Name; }

class WavHeaderRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(WavHeaderRefused, BeforeASampleIsRead) { EXPECT_FALSE(Parse(GetParam().Bytes)); }

// Each Name becomes the test's suffix, so it must be unique and made of letters and digits. The
// 601-second entry is one second past the longest sound accepted above.
INSTANTIATE_TEST_SUITE_P(
    Files, WavHeaderRefused,
    ::testing::Values(
        Refused{"Empty", ""}, Refused{"NotWave", Patched(PcmWave(10), 8, 0x20495641, 4)},
        Refused{"NoData", PcmWave(10).substr(0, 36)}, Refused{"EmptyData", PcmWave(0)},
        Refused{"LessThanOneBlock", PcmWave(10).substr(0, 45)},
        Refused{"ShortFormat", Patched(PcmWave(10), 16, 8, 4)},
        Refused{"NoChannels", Patched(PcmWave(10), 22, 0)},
        Refused{"RateOneHertz", Patched(PcmWave(10), 24, 1, 4)},
        Refused{"RateTooHigh", Patched(PcmWave(10), 24, 400000, 4)},
        // sox's float stereo WAV with bytes 33-34 set to 0x0100: a block of 256 bytes, not 8.
        Refused{"FloatBlockAlignNotTheFrame", FloatStereoWave(100, 0x0100)},
        Refused{"PcmBlockAlignNotTheFrame", Patched(PcmWave(10), 32, 4)},
        Refused{"ZeroBlockAlign", Patched(PcmWave(10), 32, 0)},
        Refused{"ByteRateNotRateTimesBlock", Patched(PcmWave(10), 28, 8000 * 2 + 1, 4)},
        Refused{"ZeroByteRate", Patched(PcmWave(10), 28, 0, 4)},
        Refused{"BitsNotWholeBytes", Patched(PcmWave(10), 34, 12)},
        Refused{"NoBits", Patched(PcmWave(10), 34, 0)},
        Refused{"FloatOfSixteenBits", Patched(Patched(FloatStereoWave(10), 34, 16), 32, 4)},
        Refused{"AdpcmFramesPerBlockNotTheBlock", ImaWave(1000)},
        Refused{"AdpcmBlockSmallerThanItsHeader", Patched(ImaWave(1), 32, 2)},
        Refused{"LongerThanTenMinutes", EightBitWave(4000, 601)}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace mirtel::test
