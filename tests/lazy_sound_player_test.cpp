#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lazy_sound_player.h"
#include "temp_folder.h"

namespace mirtel::test {
namespace {

const std::string Backend = MIRTEL_SOUND_BACKEND;
const std::string Chime = std::string(MIRTEL_SOUNDS) + "/正時の時報.wav";

// The libraries mapped into this process now.
bool SdlLoaded()
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libSDL2") != std::string::npos;
}

// SDL stays out of the process until the first play, which loads it and plays.
TEST(LazySoundPlayer, LoadsTheBackendAtTheFirstPlayOnly)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TLazySoundPlayer player({"/nonexistent/sound-sdl.so", Backend});
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(player.Loaded());
    EXPECT_FALSE(SdlLoaded());

    player.Play(Chime, TPlayMode::Waiting);
    EXPECT_TRUE(player.Loaded());
    EXPECT_TRUE(player.LoadError().empty()) << player.LoadError();
    EXPECT_TRUE(SdlLoaded());
    EXPECT_TRUE(player.Playing());
}

// Told that a sound may come, the player loads the backend then, so that the sound itself
// waits for nothing; nothing is heard until it is asked for.
TEST(LazySoundPlayer, ASoundToComeLoadsTheBackendAhead)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TLazySoundPlayer player({Backend});
    player.ExpectWithin(3);
    EXPECT_TRUE(player.Loaded());
    EXPECT_TRUE(SdlLoaded());
    EXPECT_FALSE(player.Playing());
}

struct BadBackend {
    const char* Name;
    // Written to the file tried, or null for no file.
    const char* Content;
    const char* Said;
};

class LazySoundPlayerWithout : public testing::TestWithParam<BadBackend> {};

// Without a backend every play is silence, told once, and nothing is tried again.
TEST_P(LazySoundPlayerWithout, PlaysSilenceAndSaysWhy)
{
    TempFolder folder;
    std::string file = (folder.Path / "sound-sdl.so").string();
    if (GetParam().Content)
        std::ofstream(file) << GetParam().Content;
    if (std::string(GetParam().Name) == "relative")
        file = "sound-sdl.so";
    TLazySoundPlayer player({file});
    testing::internal::CaptureStderr();
    player.Play(Chime, TPlayMode::Waiting);
    player.Play(Chime, TPlayMode::Background);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(player.Loaded());
    EXPECT_FALSE(player.Playing());
    EXPECT_NE(player.LoadError().find(GetParam().Said), std::string::npos) << player.LoadError();
    EXPECT_EQ(told, "MIRTEL: no sound: " + player.LoadError() + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LazySoundPlayerWithout,
    testing::Values(BadBackend{"missing", nullptr, "No such file"},
                    BadBackend{"not_a_library", "not a library\n", "sound-sdl.so"},
                    BadBackend{"relative", nullptr, "not a full path"}),
    [](const testing::TestParamInfo<BadBackend>& info) { return std::string(info.param.Name); });

TEST(LazySoundPlayer, LibraryWithoutTheEntryIsNoBackend)
{
    // Any shared library that is not a backend: the C library itself.
    Dl_info libc{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&std::printf), &libc), 0);
    TLazySoundPlayer player({"/nonexistent.so", libc.dli_fname});
    player.Play(Chime, TPlayMode::Waiting);
    EXPECT_FALSE(player.Loaded());
    EXPECT_NE(player.LoadError().find("not a sound backend of this program"), std::string::npos) << player.LoadError();
}

}  // namespace
}  // namespace mirtel::test
