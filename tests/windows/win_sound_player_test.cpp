#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core_fakes.h"
#include "wave_sounds.h"
#include "win_sound_player.h"

namespace mirtel::test {
namespace {

// An output that records what it was given and finishes a sound when the test says so.
class FakeOutput : public IWaveOutput {
public:
    bool Start(const TWaveSound& sound) override
    {
        Calls.push_back("start " + std::to_string(sound.LengthMs));
        Playing = Accepts;
        return Accepts;
    }
    bool Done() const override { return !Playing; }
    void Stop() override
    {
        Calls.push_back("stop");
        Playing = false;
    }

    bool Accepts = true;
    bool Playing = false;
    std::vector<std::string> Calls;
};

class WinSoundPlayer : public ::testing::Test {
protected:
    std::optional<TWaveSound> Load(const std::string& path)
    {
        const auto found = Files.find(path);
        if (found == Files.end())
            return std::nullopt;
        return TWaveFile::Parse(found->second);
    }

    std::map<std::string, std::string> Files{{"chime.wav", PcmWave(1000)}, {"test.wav", PcmWave(3000)},
                                             {"alarm.wav", PcmWave(500)}};
    FakeClock Clock;
    FakeOutput Output;
    TWinSoundPlayer Player{Output, Clock, [this](const std::string& path) { return Load(path); }};
};

TEST_F(WinSoundPlayer, WaitingPlayReturnsAtOnceAndPlayingTellsWhenItEnded)
{
    Player.Play("chime.wav", TPlayMode::Waiting);
    EXPECT_EQ(Output.Calls, (std::vector<std::string>{"stop", "start 1000"}));
    EXPECT_TRUE(Player.Playing());
    Output.Playing = false;  // played out
    EXPECT_FALSE(Player.Playing());
}

TEST_F(WinSoundPlayer, TheClocksSoundIsNeverCut)
{
    Player.Play("chime.wav", TPlayMode::Waiting);
    Output.Calls.clear();
    Player.Play("alarm.wav", TPlayMode::Waiting);
    Player.Play("test.wav", TPlayMode::Background);
    Player.Play("missing.wav", TPlayMode::Background);
    EXPECT_TRUE(Output.Calls.empty());
    EXPECT_TRUE(Player.Playing());
}

TEST_F(WinSoundPlayer, TheClocksSoundCutsASoundBeingTriedOutButNotForNothing)
{
    Player.Play("test.wav", TPlayMode::Background);
    EXPECT_FALSE(Player.Playing());  // background sounds do not count
    EXPECT_TRUE(Player.Audible());
    Output.Calls.clear();
    Player.Play("missing.wav", TPlayMode::Waiting);
    EXPECT_TRUE(Output.Calls.empty());
    EXPECT_TRUE(Player.Audible());
    Player.Play("chime.wav", TPlayMode::Waiting);
    EXPECT_EQ(Output.Calls, (std::vector<std::string>{"stop", "start 1000"}));
    EXPECT_TRUE(Player.Playing());
}

TEST_F(WinSoundPlayer, ASoundBeingTriedOutGivesWayToAnotherEvenToNothing)
{
    Player.Play("test.wav", TPlayMode::Background);
    Player.Play("alarm.wav", TPlayMode::Background);
    EXPECT_EQ(Output.Calls, (std::vector<std::string>{"stop", "start 3000", "stop", "start 500"}));
    Player.Play("", TPlayMode::Background);
    EXPECT_EQ(Output.Calls.back(), "stop");
    EXPECT_FALSE(Player.Audible());
}

TEST_F(WinSoundPlayer, AStalledOutputSilencesTheClockForTheSoundsLengthAndTwoSecondsOnly)
{
    Player.Play("chime.wav", TPlayMode::Waiting);
    Clock.Now += 2999;
    EXPECT_TRUE(Player.Playing());
    Clock.Now += 1;
    EXPECT_FALSE(Player.Playing());
    Player.Play("alarm.wav", TPlayMode::Waiting);
    EXPECT_EQ(Output.Calls.back(), "start 500");
}

TEST_F(WinSoundPlayer, NoOutputIsSilenceAndTheNextPlayTriesAgain)
{
    Output.Accepts = false;
    Player.Play("chime.wav", TPlayMode::Waiting);
    EXPECT_FALSE(Player.Playing());
    Output.Accepts = true;
    Player.Play("chime.wav", TPlayMode::Waiting);
    EXPECT_TRUE(Player.Playing());
}

}  // namespace
}  // namespace mirtel::test
