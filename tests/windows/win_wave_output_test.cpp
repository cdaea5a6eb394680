#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "wave_file.h"
#include "wave_sounds.h"
#include "win_wave_output.h"

namespace mirtel::test {
namespace {

// A PCM sound as the wave output is given it: the format block and the samples.
struct TPcmSound {
    std::vector<std::uint8_t> Format;
    std::vector<std::uint8_t> Data;
};

std::optional<TPcmSound> Pcm(const std::string& wav)
{
    const std::optional<TWavHeader> header =
        TWavHeader::Parse(reinterpret_cast<const std::uint8_t*>(wav.data()), wav.size());
    if (!header)
        return std::nullopt;
    const auto data = wav.substr(static_cast<std::size_t>(header->DataAt), static_cast<std::size_t>(header->DataBytes));
    return TPcmSound{TWaveFile::FormatBlock(*header), {data.begin(), data.end()}};
}

// The system's own output; the test runner gives Wine a sound server with a null sink.
TEST(WinWaveOutput, BeginsASoundAndCutStopsIt)
{
    if (waveOutGetNumDevs() == 0)
        GTEST_SKIP() << "no wave output";
    const std::optional<TPcmSound> sound = Pcm(PcmWave(5000));
    ASSERT_TRUE(sound);
    TWinWaveOutput output;
    EXPECT_TRUE(output.Done());
    ASSERT_TRUE(output.Begin(sound->Format, 1600));
    EXPECT_EQ(output.Room(), 4u * 1600);
    output.Write(sound->Data.data(), 1600);
    EXPECT_FALSE(output.Done());
    output.Cut();
    EXPECT_TRUE(output.Done());
    // The output is free again for the next sound.
    ASSERT_TRUE(output.Begin(sound->Format, 1600));
    output.Write(sound->Data.data(), 1600);
    EXPECT_FALSE(output.Done());
}

// The sound is over when every buffer written has been played out, and not before its end
// was told.
TEST(WinWaveOutput, IsDoneWhenWhatWasWrittenHasBeenPlayedOut)
{
    if (waveOutGetNumDevs() == 0)
        GTEST_SKIP() << "no wave output";
    const std::optional<TPcmSound> sound = Pcm(PcmWave(100));
    ASSERT_TRUE(sound);
    TWinWaveOutput output;
    ASSERT_TRUE(output.Begin(sound->Format, sound->Data.size()));
    output.Write(sound->Data.data(), sound->Data.size());
    // Bounded: the device runs on its own; nothing here asserts how long it takes.
    for (int i = 0; i < 500 && output.Room() < 4 * sound->Data.size(); ++i)
        Sleep(10);
    ASSERT_EQ(output.Room(), 4 * sound->Data.size());
    EXPECT_FALSE(output.Done());
    output.End();
    EXPECT_TRUE(output.Done());
}

TEST(WinWaveOutput, AFormatNoOutputTakesIsRefused)
{
    std::optional<TPcmSound> sound = Pcm(PcmWave(100));
    ASSERT_TRUE(sound);
    sound->Format[0] = 0x34;  // a format tag no codec knows
    sound->Format[1] = 0x12;
    TWinWaveOutput output;
    EXPECT_FALSE(output.Begin(sound->Format, 1600));
    EXPECT_TRUE(output.Done());
}

}  // namespace
}  // namespace mirtel::test
