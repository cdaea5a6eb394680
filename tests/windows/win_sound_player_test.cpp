#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>
#include <psapi.h>

#include <cstdio>
#include <thread>

#include "core_fakes.h"
#include "temp_folder.h"
#include "wave_sounds.h"
#include "win_sound_player.h"
#include "win_system_clock.h"
#include "win_wave_output.h"
#include "wide_text.h"

// The Windows player with its own output and reader; the rules it plays by are the sound
// queue's, tested on their own.
namespace mirtel::test {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes, std::uint64_t size = 0)
{
    FILE* out = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    if (size > bytes.size())
        std::filesystem::resize_file(path, size);
}

// Wine keeps no count of private bytes; the working set it does keep.
std::size_t WorkingSetBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return counters.WorkingSetSize;
}

template <typename F>
bool Within(int ms, F condition)
{
    for (int i = 0; i < ms / 5 && !condition(); ++i)
        Sleep(5);
    return condition();
}

class WinSoundPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (waveOutGetNumDevs() == 0)
            GTEST_SKIP() << "no wave output";
    }

    std::string Path(const wchar_t* name) const { return Utf8FromWide((Dir.Path / name).wstring()); }

    TempFolder Dir;
    TWinSystemClock Clock;
    TWinWaveOutput Output;
};

TEST_F(WinSoundPlayer, PlaysAFileToItsEnd)
{
    WriteFile(Dir.Path / L"\u6642\u5831.wav", PcmWave(300));
    TWinSoundPlayer player(Output, Clock);
    player.Play(Path(L"\u6642\u5831.wav"), TPlayMode::Waiting);
    EXPECT_TRUE(player.Playing());
    ASSERT_TRUE(Within(5000, [&] { return player.Settled(); }));
    EXPECT_TRUE(player.Audible());
    EXPECT_TRUE(Within(5000, [&] { return !player.Playing(); }));
}

// Ten minutes of sound, 106 MB, plays from a few buffers at a time: the process grows by
// far less than the file while it plays.
TEST_F(WinSoundPlayer, TenMinuteSoundPlaysInBoundedMemory)
{
    std::string wav = PcmWave(1000);
    const std::uint32_t bytes = 600u * 44100 * 4;
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // 44.1 kHz 16-bit stereo.
    wav[22] = 2;
    put32(24, 44100);
    put32(28, 44100 * 4);
    wav[32] = 4;
    put32(40, bytes);
    WriteFile(Dir.Path / L"long.wav", wav, 44ull + bytes);
    TWinSoundPlayer player(Output, Clock);
    const std::size_t before = WorkingSetBytes();
    player.Play(Path(L"long.wav"), TPlayMode::Waiting);
    ASSERT_TRUE(Within(5000, [&] { return player.Settled(); }));
    EXPECT_TRUE(player.Playing());
    std::size_t peak = 0;
    for (int i = 0; i < 10; ++i) {
        Sleep(50);
        peak = std::max(peak, WorkingSetBytes());
    }
    EXPECT_TRUE(player.Playing());
    std::printf("ten-minute sound: the process grew by %zu KiB\n", (peak - before) / 1024);
    EXPECT_LT(peak - before, std::size_t{16} << 20);
}

// sox's float stereo sound with a block align of 256 in place of 8: a decoder that believes
// it writes past its buffer. It is refused before a sample is read, and the next sound plays.
TEST_F(WinSoundPlayer, AFormatWhoseFieldsDisagreeIsRefusedAndTheNextPlays)
{
    WriteFile(Dir.Path / L"bad.wav", FloatStereoWave(200, 0x0100));
    WriteFile(Dir.Path / L"good.wav", PcmWave(200));
    TWinSoundPlayer player(Output, Clock);
    player.Play(Path(L"bad.wav"), TPlayMode::Waiting);
    ASSERT_TRUE(Within(5000, [&] { return player.Settled(); }));
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(player.Audible());
    player.Play(Path(L"good.wav"), TPlayMode::Waiting);
    ASSERT_TRUE(Within(5000, [&] { return player.Settled(); }));
    EXPECT_TRUE(player.Audible());
}

}  // namespace
}  // namespace mirtel::test
