/*
 * Drives the player against a recording output, a clock moved by hand and a loader that can be
 * held back, to check which play wins, what counts as playing and when the output is stopped.
 * Plays run on the player's own thread, so a test settles it before reading what a finished play
 * did. Waiting plays stand for the clock's own sounds, background plays for sounds being tried
 * out.
 */
#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <string>
#include <thread>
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
        // A refused sound leaves Done() true, yet the attempt is still recorded.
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
    // Set by Start() and Stop(), and cleared by a test to let a sound play out; tests touch it
    // only while the player is settled.
    bool Playing = false;
    std::vector<std::string> Calls;
};

class WinSoundPlayer : public ::testing::Test {
protected:
    std::optional<TWaveSound> Load(const std::string& path)
    {
        if (path == "slow.wav")
            Slow.wait();
        // Looked up after the wait, so a test can still remove the file while its load is held.
        const auto found = Files.find(path);
        if (found == Files.end())
            return std::nullopt;
        return TWaveFile::Parse(found->second);
    }

    // Plays are handled on the player's own thread; the test goes on once it is idle.
    void Settle()
    {
        // There is no time limit: a play held at the latch settles only after the test counts it
        // down.
        while (!Player.Settled())
            std::this_thread::yield();
    }

    void PlayAndSettle(const std::string& path, TPlayMode mode)
    {
        Player.Play(path, mode);
        Settle();
    }

    std::latch Slow{1};
    std::map<std::string, std::string> Files{{"chime.wav", PcmWave(1000)}, {"test.wav", PcmWave(3000)},
                                             {"alarm.wav", PcmWave(500)}, {"slow.wav", PcmWave(1000)}};
    FakeClock Clock;
    FakeOutput Output;
    // Declared last, so it is destroyed before the output, clock, files and latch that it and its
    // loader use.
    TWinSoundPlayer Player{Output, Clock, [this](const std::string& path) { return Load(path); }};
};

TEST_F(WinSoundPlayer, WaitingPlayReturnsAtOnceAndPlayingTellsWhenItEnded)
{
    PlayAndSettle("chime.wav", TPlayMode::Waiting);
    EXPECT_EQ(Output.Calls, (std::vector<std::string>{"stop", "start 1000"}));
    EXPECT_TRUE(Player.Playing());
    Output.Playing = false;  // played out
    EXPECT_FALSE(Player.Playing());
    // The output and the samples are let go at once, not at the next play.
    EXPECT_EQ(Output.Calls, (std::vector<std::string>{"stop", "start 1000", "stop"}));
}

TEST_F(WinSoundPlayer, ALoaderThatBlocksDoesNotBlockPlay)
{
    Player.Play("slow.wav", TPlayMode::Waiting);
    // Still loading: the clock's sound is on its way, and nothing may cut it.
    EXPECT_FALSE(Player.Settled());
    EXPECT_TRUE(Player.Playing());
    // Dropped although nothing has started yet: the calls below show start 1000 but no start 3000.
    Player.Play("test.wav", TPlayMode::Background);
    EXPECT_TRUE(Output.Calls.empty());
    Slow.count_down();
    Settle();
    EXPECT_EQ(Output.Calls, (std::vector<std::string>{"stop", "start 1000"}));
    EXPECT_TRUE(Player.Playing());
}

TEST_F(WinSoundPlayer, AWaitingPlayCountsAsPlayingUntilItsFileIsRefused)
{
    Player.Play("slow.wav", TPlayMode::Waiting);
    EXPECT_TRUE(Player.Playing());
    // The load cannot get past the latch yet, so the map is not being read; once released, it
    // finds no entry.
    Files.erase("slow.wav");
    Slow.count_down();
    Settle();
    EXPECT_FALSE(Player.Playing());
    EXPECT_TRUE(Output.Calls.empty());
}

TEST_F(WinSoundPlayer, TheClocksSoundIsNeverCut)
{
    PlayAndSettle("chime.wav", TPlayMode::Waiting);
    // Cleared so that any later stop or start shows up as a cut.
    Output.Calls.clear();
    PlayAndSettle("alarm.wav", TPlayMode::Waiting);
    PlayAndSettle("test.wav", TPlayMode::Background);
    PlayAndSettle("missing.wav", TPlayMode::Background);
    EXPECT_TRUE(Output.Calls.empty());
    EXPECT_TRUE(Player.Playing());
}

TEST_F(WinSoundPlayer, TheClocksSoundCutsASoundBeingTriedOutButNotForNothing)
{
    PlayAndSettle("test.wav", TPlayMode::Background);
    EXPECT_FALSE(Player.Playing());  // background sounds do not count
    EXPECT_TRUE(Player.Audible());
    Output.Calls.clear();
    PlayAndSettle("missing.wav", TPlayMode::Waiting);
    // A waiting play that loads nothing must not even stop the output, so test.wav sounds on.
    EXPECT_TRUE(Output.Calls.empty());
    EXPECT_TRUE(Player.Audible());
    PlayAndSettle("chime.wav", TPlayMode::Waiting);
    EXPECT_EQ(Output.Calls, (std::vector<std::string>{"stop", "start 1000"}));
    EXPECT_TRUE(Player.Playing());
}

TEST_F(WinSoundPlayer, ASoundBeingTriedOutGivesWayToAnotherEvenToNothing)
{
    PlayAndSettle("test.wav", TPlayMode::Background);
    PlayAndSettle("alarm.wav", TPlayMode::Background);
    EXPECT_EQ(Output.Calls, (std::vector<std::string>{"stop", "start 3000", "stop", "start 500"}));
    PlayAndSettle("", TPlayMode::Background);
    // No start follows this stop: a background play with nothing to sound still ends the one
    // before it.
    EXPECT_EQ(Output.Calls.back(), "stop");
    EXPECT_FALSE(Player.Audible());
}

TEST_F(WinSoundPlayer, AStalledOutputSilencesTheClockForTheSoundsLengthAndTwoSecondsOnly)
{
    PlayAndSettle("chime.wav", TPlayMode::Waiting);
    // The limit is 1000 + 2000 = 3000 ms: at 2999 the sound still counts, one millisecond later it
    // does not. The output never reports it done, so only the clock ends it.
    Clock.Now += 2999;
    EXPECT_TRUE(Player.Playing());
    Clock.Now += 1;
    EXPECT_FALSE(Player.Playing());
    PlayAndSettle("alarm.wav", TPlayMode::Waiting);
    // A sound given up on no longer holds off the next one.
    EXPECT_EQ(Output.Calls.back(), "start 500");
}

TEST_F(WinSoundPlayer, NoOutputIsSilenceAndTheNextPlayTriesAgain)
{
    Output.Accepts = false;
    PlayAndSettle("chime.wav", TPlayMode::Waiting);
    EXPECT_FALSE(Player.Playing());
    Output.Accepts = true;
    PlayAndSettle("chime.wav", TPlayMode::Waiting);
    EXPECT_TRUE(Player.Playing());
}

}  // namespace
}  // namespace mirtel::test
