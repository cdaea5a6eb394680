#include "core_fixture.h"

// The tick tells the player of a sound due within the next seconds, so that its device is
// ready on the moment.
namespace mirtel::test {
namespace {

struct HintCase {
    const char* Name;
    int SecondsBefore;
    bool Told;
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.Name; }

class SoundHint : public CoreFixture, public ::testing::WithParamInterface<HintCase> {};

TEST_P(SoundHint, BeforeAChime)
{
    Settings.ChimeMode = cmHourly;
    Settings.Sounds[ssChime00] = "hour.wav";
    TickAt(LocalMs(2026, 5, 1, 12, 59, 60 - GetParam().SecondsBefore, 100));
    EXPECT_EQ(!Sound.Expected.empty(), GetParam().Told);
    EXPECT_TRUE(Sound.Plays.empty());
}

TEST_P(SoundHint, BeforeADailyAlarm)
{
    Settings.Alarms[1] = {7, 30, 0, true};
    Settings.Sounds[ssTimer2] = "alarm.wav";
    TickAt(LocalMs(2026, 5, 1, 7, 29, 60 - GetParam().SecondsBefore, 100));
    EXPECT_EQ(!Sound.Expected.empty(), GetParam().Told);
}

TEST_P(SoundHint, BeforeACountdownsEnd)
{
    Settings.Countdowns[0] = {2, 0};
    Settings.Sounds[ssCountdown] = "end.wav";
    const std::int64_t click = LocalMs(2026, 5, 1, 12, 0, 0, 500);
    ClickAt(click, SpeedButton1);
    TickAt(click + (120 - GetParam().SecondsBefore) * 1000);
    EXPECT_EQ(!Sound.Expected.empty(), GetParam().Told);
    EXPECT_TRUE(Sound.Plays.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SoundHint,
                         ::testing::Values(HintCase{"OneSecond", 1, true}, HintCase{"ThreeSeconds", 3, true},
                                           HintCase{"FourSeconds", 4, false}, HintCase{"AMinute", 60, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

using SoundHintTick = CoreFixture;

TEST_F(SoundHintTick, NothingDueTellsThePlayerNothing)
{
    Settings.ChimeMode = cmNone;
    Settings.Sounds[ssChime00] = "hour.wav";
    RunTicks(LocalMs(2026, 5, 1, 12, 59, 50), LocalMs(2026, 5, 1, 13, 0, 10));
    EXPECT_TRUE(Sound.Expected.empty());
}

// As on a first start, before any file is chosen: nothing will be heard, so no device is made
// ready for the chime, the alarm or the countdown's end.
TEST_F(SoundHintTick, ASlotWithoutAFileTellsThePlayerNothing)
{
    Settings.ChimeMode = cmHourly;
    Settings.Alarms[0] = {13, 0, 30, true};
    Settings.Countdowns[0] = {0, 3};
    Settings.Sounds = {};
    RunTicks(LocalMs(2026, 5, 1, 12, 59, 50), LocalMs(2026, 5, 1, 12, 59, 58));
    ClickAt(LocalMs(2026, 5, 1, 12, 59, 58, 100), SpeedButton1);
    RunTicks(LocalMs(2026, 5, 1, 12, 59, 58, 200), LocalMs(2026, 5, 1, 13, 0, 40));
    EXPECT_TRUE(Sound.Expected.empty());
    // The three came due all the same: the clock asked for each, with no file to play.
    EXPECT_EQ(Sound.Plays.size(), 3u);
}

}  // namespace
}  // namespace mirtel::test
