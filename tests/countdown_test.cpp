#include "core_fixture.h"

namespace mirtel::test {
namespace {

using Countdown = CoreFixture;

class CountdownFromTheClick : public CoreFixture, public ::testing::WithParamInterface<int> {};

// A 0 min 5 s preset clicked anywhere in a second: 00:05 for its first second, 00:01 for its
// last, turning on its own seconds; the sound five seconds after the click, when a run is due.
TEST_P(CountdownFromTheClick, ShowsTheSecondsToGoAndSoundsItsLength)
{
    Settings.Countdowns[0] = {0, 5};
    Settings.Sounds[ssCountdown] = "end.wav";
    const std::int64_t click = LocalMs(2026, 5, 1, 12, 0, 0, GetParam());
    ClickAt(click, SpeedButton1);
    EXPECT_EQ(View.Panel1, "");  // written only by the tick

    const std::pair<int, const char*> shown[] = {{1, "00:05"},   {999, "00:05"},  {1000, "00:04"},
                                                 {1999, "00:04"}, {4000, "00:01"}, {4999, "00:01"}};
    for (const auto& [after, text] : shown) {
        TickAt(click + after);
        EXPECT_EQ(View.Panel1, text) << after << " ms after the click";
    }
    EXPECT_TRUE(Sound.Plays.empty());
    // The next run: the end, or the wall clock's second if that comes first.
    EXPECT_EQ(Core.NextRunMs(), std::min(click + 5000 + 1, (EpochSecondOf(click + 4999) + 1) * 1000));

    TickAt(click + 5000);
    ASSERT_EQ(Sound.Paths(), std::vector<std::string>{"end.wav"});
    EXPECT_EQ(Sound.Plays[0].Mode, TPlayMode::Waiting);
    EXPECT_FALSE(Core.Buttons().Down(SpeedButton1));
    EXPECT_EQ(View.Panel1, "00:00");
    TickAt(click + 5200);
    EXPECT_EQ(View.Panel1, "");
    EXPECT_EQ(Sound.Plays.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, CountdownFromTheClick, ::testing::Values(0, 300, 800, 999));

TEST_F(Countdown, ButtonStaysDownWhileItsSoundPlaysAndTheClockGoesOn)
{
    // The end's sound, then the release and the collapse; meanwhile the time goes on being
    // shown, and a chime due during the sound comes after it.
    Settings.Countdowns[1] = {0, 0};
    Settings.ChimeMode = cmHourly;
    Settings.Sounds[ssCountdown] = "end.wav";
    Settings.Sounds[ssChime00] = "hour.wav";
    Sound.LengthMs["end.wav"] = 2000;
    ClickAt(LocalMs(2026, 5, 1, 11, 59, 58, 950), SpeedButton2);
    RunTicks(LocalMs(2026, 5, 1, 11, 59, 58, 960), LocalMs(2026, 5, 1, 12, 0, 0, 760));
    ASSERT_EQ(Sound.Paths(), std::vector<std::string>{"end.wav"});
    EXPECT_EQ(Sound.Plays[0].AtMs, LocalMs(2026, 5, 1, 11, 59, 58, 960));
    EXPECT_EQ(View.Label2, "12:00:00");
    EXPECT_TRUE(Core.Buttons().Down(SpeedButton2));
    EXPECT_EQ(View.Panel1, "00:00");
    EXPECT_EQ(View.Expanded, true);

    TickAt(LocalMs(2026, 5, 1, 12, 0, 0, 960));  // the sound has been heard
    EXPECT_FALSE(Core.Buttons().Down(SpeedButton2));
    EXPECT_EQ(View.Expanded, false);
    EXPECT_EQ(Sound.Paths(), (std::vector<std::string>{"end.wav", "hour.wav"}));
    EXPECT_EQ(Sound.Refused, 0);
}

TEST_F(Countdown, EndWaitsForASoundBeforeIt)
{
    Settings.Countdowns[0] = {0, 0};
    Settings.ChimeMode = cmHourly;
    Settings.Sounds[ssCountdown] = "end.wav";
    Settings.Sounds[ssChime00] = "hour.wav";
    Sound.LengthMs["hour.wav"] = 1500;
    ClickAt(LocalMs(2026, 5, 1, 11, 59, 59, 500), SpeedButton1);
    RunTicks(LocalMs(2026, 5, 1, 12, 0, 0, 100), LocalMs(2026, 5, 1, 12, 0, 1, 900));
    ASSERT_EQ(Sound.Paths(), (std::vector<std::string>{"hour.wav", "end.wav"}));
    EXPECT_EQ(Sound.Plays[1].AtMs, LocalMs(2026, 5, 1, 12, 0, 1, 700));
    EXPECT_FALSE(Core.Buttons().AnyDown());
    EXPECT_EQ(Sound.Refused, 0);
}

TEST_F(Countdown, AClickDuringTheEndsSoundStartsAFreshCount)
{
    Settings.Countdowns[0] = {0, 0};
    Settings.Countdowns[2] = {0, 10};
    Settings.Sounds[ssCountdown] = "end.wav";
    Sound.LengthMs["end.wav"] = 3000;
    const std::int64_t t0 = LocalMs(2026, 5, 1, 12, 0, 0);
    ClickAt(t0, SpeedButton1);
    TickAt(t0 + 1100);  // ends: the sound starts
    ClickAt(t0 + 1500, SpeedButton3);
    TickAt(t0 + 4500);  // the sound is over: nothing to release
    EXPECT_TRUE(Core.Buttons().Down(SpeedButton3));
    EXPECT_EQ(View.Panel1, "00:07");
}

TEST_F(Countdown, AcrossMidnight)
{
    Settings.Countdowns[2] = {0, 5};
    ClickAt(LocalMs(2026, 5, 1, 23, 59, 58, 500), SpeedButton3);
    TickAt(LocalMs(2026, 5, 2, 0, 0, 1));
    EXPECT_EQ(View.Panel1, "00:03");
    TickAt(LocalMs(2026, 5, 2, 0, 0, 3, 499));
    EXPECT_EQ(View.Panel1, "00:01");
    EXPECT_TRUE(Sound.Plays.empty());
    TickAt(LocalMs(2026, 5, 2, 0, 0, 3, 500));
    EXPECT_EQ(Sound.Plays.size(), 1u);
}

TEST_F(Countdown, AnotherButtonReplacesAndTheSameButtonCancels)
{
    Settings.Countdowns[0] = {0, 10};
    Settings.Countdowns[1] = {1, 0};
    const std::int64_t t0 = LocalMs(2026, 5, 1, 12, 0, 0);
    ClickAt(t0, SpeedButton1);
    TickAt(t0 + 5000);
    EXPECT_EQ(View.Panel1, "00:05");

    ClickAt(t0 + 5000, SpeedButton2);
    EXPECT_FALSE(View.Down[SpeedButton1]);
    EXPECT_TRUE(View.Down[SpeedButton2]);
    TickAt(t0 + 5100);
    EXPECT_EQ(View.Panel1, "01:00");
    TickAt(t0 + 20000);
    EXPECT_EQ(View.Panel1, "00:45");

    ClickAt(t0 + 21000, SpeedButton2);
    EXPECT_FALSE(Core.Buttons().AnyDown());
    TickAt(t0 + 21100);
    EXPECT_EQ(View.Panel1, "");
    TickAt(t0 + 200000);
    EXPECT_TRUE(Sound.Plays.empty());
}

TEST_F(Countdown, LongestDialogPresetAndWideByteRange)
{
    Settings.Countdowns[0] = {59, 59};
    Settings.Countdowns[1] = {255, 255};
    const std::int64_t t0 = LocalMs(2026, 5, 1, 12, 0, 0);
    ClickAt(t0, SpeedButton1);
    TickAt(t0 + 100);
    EXPECT_EQ(View.Panel1, "59:59");
    ClickAt(t0 + 200, SpeedButton2);
    TickAt(t0 + 300);
    EXPECT_EQ(View.Panel1, "259:15");
}

TEST_F(Countdown, PresetChangedWhileRunningAppliesOnTheNextTick)
{
    Settings.Countdowns[0] = {10, 0};
    const std::int64_t t0 = LocalMs(2026, 5, 1, 12, 0, 0);
    ClickAt(t0, SpeedButton1);
    TickAt(t0 + 60000);
    EXPECT_EQ(View.Panel1, "09:00");
    Settings.Countdowns[0] = {0, 30};
    TickAt(t0 + 60200);
    EXPECT_EQ(Sound.Plays.size(), 1u);
}

TEST_F(Countdown, LateTickEndsAnExpiredCountdown)
{
    // Nothing wraps: a tick that comes eleven hours late still ends the countdown.
    Settings.Countdowns[0] = {1, 0};
    const std::int64_t t0 = LocalMs(2026, 5, 1, 12, 0, 0);
    ClickAt(t0, SpeedButton1);
    TickAt(t0 + 40000 * 1000LL);
    EXPECT_EQ(Sound.Plays.size(), 1u);
    EXPECT_FALSE(Core.Buttons().AnyDown());
}

struct StepCase {
    const char* Name;
    std::int64_t StepMs;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.Name; }

class CountdownAcrossSteps : public CoreFixture, public ::testing::WithParamInterface<StepCase> {};

// The wall clock set forward or back ten seconds after the click, or the machine asleep:
// the countdown runs its true length all the same.
TEST_P(CountdownAcrossSteps, EndsAfterItsTrueLength)
{
    Settings.Countdowns[0] = {0, 30};
    const std::int64_t t0 = LocalMs(2026, 5, 1, 12, 0, 0);
    ClickAt(t0, SpeedButton1);
    TickAt(t0 + 10000);
    EXPECT_EQ(View.Panel1, "00:20");
    Clock.Step(GetParam().StepMs);
    const std::int64_t stepped = Clock.Now;
    TickAt(stepped + 100);
    EXPECT_EQ(View.Panel1, "00:20");
    TickAt(stepped + 19999);
    EXPECT_EQ(View.Panel1, "00:01");
    EXPECT_TRUE(Sound.Plays.empty());
    TickAt(stepped + 20000);
    EXPECT_EQ(Sound.Plays.size(), 1u);
    EXPECT_FALSE(Core.Buttons().AnyDown());
}

INSTANTIATE_TEST_SUITE_P(Table, CountdownAcrossSteps,
                         ::testing::Values(StepCase{"back1h", -3600 * 1000}, StepCase{"back3s", -3000},
                                           StepCase{"forward30s", 30 * 1000},
                                           StepCase{"forward2h", 2 * 3600 * 1000}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Countdown, SuspendEndsItAtOnceOnResumeOrOnTime)
{
    Settings.Countdowns[0] = {10, 0};
    const std::int64_t t0 = LocalMs(2026, 5, 1, 12, 0, 0);
    ClickAt(t0, SpeedButton1);
    TickAt(t0 + 1000);
    Clock.Suspend(4 * 60 * 1000);  // asleep four minutes: six are left
    TickAt(Clock.Now + 100);
    EXPECT_EQ(View.Panel1, "05:59");
    Clock.Suspend(2 * 3600 * 1000);  // asleep past its end: it sounds on the first run
    TickAt(Clock.Now + 100);
    EXPECT_EQ(Sound.Plays.size(), 1u);
    EXPECT_FALSE(Core.Buttons().AnyDown());
}

TEST(CountdownDst, DaylightSavingDoesNotEndOrStretchIt)
{
    TzGuard tz("America/New_York");
    FakeClock clock;
    FakeSound sound(clock);
    FakeView view;
    TClockSettings settings = FirstRunDefaults;
    settings.Countdowns[0] = {2, 0};
    TClockCore core(clock, sound, view, settings);

    // 2026-11-01 01:59:30 EDT; at 02:00 EDT the clock reads 01:00 EST.
    clock.Now = UtcMs(2026, 11, 1, 5, 59, 30);
    core.Click(SpeedButton1);
    clock.Now += 60 * 1000;
    core.Timer1Timer();
    EXPECT_EQ(view.Label2, "1:00:30");
    EXPECT_EQ(view.Panel1, "01:00");
    clock.Now += 61 * 1000;
    core.Timer1Timer();
    EXPECT_EQ(sound.Plays.size(), 1u);

    // 2026-03-08 01:59:30 EST; a minute later the clock reads 03:00:30 EDT.
    clock.Now = UtcMs(2026, 3, 8, 6, 59, 30);
    core.Click(SpeedButton1);
    clock.Now += 60 * 1000;
    core.Timer1Timer();
    EXPECT_EQ(view.Label2, "3:00:30");
    EXPECT_EQ(view.Panel1, "01:00");
    EXPECT_EQ(sound.Plays.size(), 1u);
}

}  // namespace
}  // namespace mirtel::test
