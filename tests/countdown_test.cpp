#include "core_fixture.h"

namespace mirtel::test {
namespace {

using Countdown = CoreFixture;

TEST_F(Countdown, FiveSecondsFromAClickMidSecond)
{
    Settings.Countdowns[0] = {0, 5};
    Settings.Sounds[ssCountdown] = "end.wav";
    const auto at = [](int s, int ms) { return LocalMs(2026, 5, 1, 12, 0, s, ms); };
    ClickAt(at(0, 300), SpeedButton1);
    EXPECT_EQ(View.Panel1, "");  // written only by the tick

    TickAt(at(0, 500));
    EXPECT_EQ(View.Panel1, "00:05");
    TickAt(at(1, 100));
    EXPECT_EQ(View.Panel1, "00:04");
    TickAt(at(5, 900));
    EXPECT_EQ(View.Panel1, "00:00");
    EXPECT_TRUE(Sound.Plays.empty());

    TickAt(at(6, 100));
    ASSERT_EQ(Sound.Paths(), std::vector<std::string>{"end.wav"});
    EXPECT_EQ(Sound.Plays[0].Mode, TPlayMode::Waiting);
    EXPECT_FALSE(Core.Buttons().Down(SpeedButton1));
    EXPECT_EQ(View.Panel1, "00:00");
    TickAt(at(6, 300));
    EXPECT_EQ(View.Panel1, "");
    EXPECT_EQ(Sound.Plays.size(), 1u);
}

TEST_F(Countdown, ButtonStaysDownWhileTheSoundPlays)
{
    Settings.Countdowns[1] = {0, 0};
    struct Watching : ISoundPlayer {
        void Play(const std::string&, TPlayMode) override { DownDuringSound = Core->Buttons().Down(SpeedButton2); }
        TClockCore* Core = nullptr;
        bool DownDuringSound = false;
    } sound;
    TClockCore core(Clock, sound, View, Settings);
    sound.Core = &core;
    Clock.Now = LocalMs(2026, 5, 1, 12, 0, 0);
    core.Click(SpeedButton2);
    Clock.Now += 1000;
    core.Timer1Timer();
    EXPECT_TRUE(sound.DownDuringSound);
    EXPECT_FALSE(core.Buttons().Down(SpeedButton2));
}

TEST_F(Countdown, AcrossMidnight)
{
    Settings.Countdowns[2] = {0, 5};
    ClickAt(LocalMs(2026, 5, 1, 23, 59, 58), SpeedButton3);
    TickAt(LocalMs(2026, 5, 2, 0, 0, 1));
    EXPECT_EQ(View.Panel1, "00:02");
    TickAt(LocalMs(2026, 5, 2, 0, 0, 3));
    EXPECT_EQ(View.Panel1, "00:00");
    EXPECT_TRUE(Sound.Plays.empty());
    TickAt(LocalMs(2026, 5, 2, 0, 0, 4));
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
    EXPECT_EQ(View.Panel1, "03:15");  // 259 minutes shown in a byte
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

TEST_F(Countdown, ClockSetBackDoesNotLengthenIt)
{
    Settings.Countdowns[0] = {0, 30};
    const std::int64_t t0 = LocalMs(2026, 5, 1, 12, 0, 0);
    ClickAt(t0, SpeedButton1);
    TickAt(t0 - 3600 * 1000);
    EXPECT_EQ(View.Panel1, "00:30");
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
