/*
 * Checks the sound files themselves: each listed sound is read through the player's WAV reader and
 * its samples are measured for length, peak level, clipping and quiet ends. A last test compares
 * the folder's contents with the same list, so adding or renaming a sound means changing both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "sdl_wav_reader.h"

namespace mirtel::test {
namespace {

namespace fs = std::filesystem;

struct TShippedSound {
    const char* Name;
    const char* FileName;
    double Seconds;
};

void PrintTo(const TShippedSound& sound, std::ostream* out) { *out << sound.Name; }

// What the clock ships, as the generator makes it.
const TShippedSound ShippedSounds[] = {
    {"HourlyChime", "正時の時報.wav", 3.0},
    {"QuarterChime", "十五分の時報.wav", 1.5},
    {"Alarm", "アラーム.wav", 2.4},
    {"CountdownEnd", "カウントダウン終了.wav", 1.6},
};

constexpr int Rate = 44100;

std::string PrintName(const testing::TestParamInfo<TShippedSound>& info) { return info.param.Name; }

// Loaded in the sounds' own format, so that the samples are the file's, unconverted.
std::vector<std::int16_t> LoadSamples(const fs::path& path)
{
    SDL_AudioSpec device{};
    device.freq = Rate;
    device.format = AUDIO_S16SYS;
    device.channels = 1;
    // Read as the player reads it, a chunk at a time.
    const std::unique_ptr<ISoundStream> stream = TSdlWavReader(device).Open(path.string());
    if (!stream)
        return {};
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> chunk(stream->ChunkBytes());
    // Read returns 0 at the end, which stops the loop. A chunk may be partly filled, so just the
    // bytes received are appended.
    while (const std::size_t got = stream->Read(chunk.data(), chunk.size()))
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Level relative to 16-bit full scale: 16384 gives about -6 dB, and a peak of about 23198 gives
// -3. A sample of 0 gives minus infinity.
double Dbfs(int sample) { return 20 * std::log10(std::abs(sample) / 32768.0); }

class ShippedSoundTest : public testing::TestWithParam<TShippedSound> {};

TEST_P(ShippedSoundTest, LoadsAndIsPleasantAtANormalVolume)
{
    const TShippedSound& sound = GetParam();
    const auto samples = LoadSamples(fs::path(MIRTEL_SOUNDS) / sound.FileName);
    ASSERT_FALSE(samples.empty()) << sound.FileName << " does not load";

    const double seconds = static_cast<double>(samples.size()) / Rate;
    EXPECT_NEAR(seconds, sound.Seconds, 0.001) << sound.FileName;
    EXPECT_LE(seconds, 3.0) << sound.FileName;

    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // The loudest sample may be negative, so both extremes count. As int, the magnitude of -32768
    // is 32768, which 16 bits could not hold.
    const int peak = std::max(std::abs(int{*low}), std::abs(int{*high}));
    EXPECT_NEAR(Dbfs(peak), -3.0, 0.1) << sound.FileName;
    const auto clipped = std::count_if(samples.begin(), samples.end(),
                                       [](std::int16_t s) { return s == 32767 || s == -32768; });
    EXPECT_EQ(clipped, 0) << sound.FileName;

    // Soft attack and release: nearly silent at both ends, with no click into silence.
    const auto loudestIn = [&](std::size_t from, std::size_t count) {
        int loudest = 0;
        for (std::size_t i = from; i < from + count; ++i)
            loudest = std::max(loudest, std::abs(int{samples[i]}));
        return loudest;
    };
    // Integer division gives 88 samples. With a peak of 23198, the first 88 must stay below 2319
    // and the last 88 below 231, so the release is held to a stricter limit than the attack.
    const std::size_t twoMs = Rate / 500;
    EXPECT_LT(loudestIn(0, twoMs), peak / 10) << sound.FileName << ": hard attack";
    EXPECT_LT(loudestIn(samples.size() - twoMs, twoMs), peak / 100) << sound.FileName << ": hard release";
    EXPECT_EQ(samples.back(), 0) << sound.FileName;
}

INSTANTIATE_TEST_SUITE_P(Each, ShippedSoundTest, testing::ValuesIn(ShippedSounds), PrintName);

// Comparing whole sets catches a missing file as well as an extra one; a subfolder would count as
// an extra entry too.
TEST(ShippedSoundsFolder, HoldsTheShippedSoundsAndNothingElse)
{
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(MIRTEL_SOUNDS))
        found.insert(entry.path().filename().string());
    std::set<std::string> expected;
    for (const auto& sound : ShippedSounds)
        expected.insert(sound.FileName);
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace mirtel::test
