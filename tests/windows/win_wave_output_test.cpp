#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include "wave_sounds.h"
#include "win_wave_output.h"

namespace mirtel::test {
namespace {

// The system's own output; the test runner gives Wine a sound server with a null sink.
TEST(WinWaveOutput, StartsASoundAndStopCutsIt)
{
    if (waveOutGetNumDevs() == 0)
        GTEST_SKIP() << "no wave output";
    const std::optional<TWaveSound> sound = TWaveFile::Parse(PcmWave(5000));
    ASSERT_TRUE(sound);
    TWinWaveOutput output;
    EXPECT_TRUE(output.Done());
    ASSERT_TRUE(output.Start(*sound));
    EXPECT_FALSE(output.Done());
    output.Stop();
    EXPECT_TRUE(output.Done());
    // The output is free again for the next sound.
    ASSERT_TRUE(output.Start(*sound));
    EXPECT_FALSE(output.Done());
}

TEST(WinWaveOutput, AFormatNoOutputTakesIsRefused)
{
    std::optional<TWaveSound> sound = TWaveFile::Parse(PcmWave(100));
    ASSERT_TRUE(sound);
    sound->Format[0] = 0x34;  // a format tag no codec knows
    sound->Format[1] = 0x12;
    TWinWaveOutput output;
    EXPECT_FALSE(output.Start(*sound));
    EXPECT_TRUE(output.Done());
}

}  // namespace
}  // namespace mirtel::test
