#include "core_fixture.h"

namespace mirtel::test {
namespace {

class Stopwatch : public CoreFixture {
protected:
    std::int64_t At(int h, int m, int s, int ms = 0) { return LocalMs(2026, 5, 1, h, m, s, ms); }
    void ExpectCaptions(const char* four, const char* five)
    {
        EXPECT_EQ(View.Caption4, four);
        EXPECT_EQ(View.Caption5, five);
    }
};

TEST_F(Stopwatch, StartsAtZeroWithItsCaptions)
{
    TickAt(At(10, 0, 0));
    EXPECT_EQ(View.Panel2, "00:00:00");
    ExpectCaptions("start", "reset");
}

class StopwatchFromTheClick : public Stopwatch, public ::testing::WithParamInterface<int> {};

// Started anywhere in a second, the stopwatch turns on its own seconds, counted from the click.
TEST_P(StopwatchFromTheClick, ShowsWholeSecondsSinceTheStart)
{
    const std::int64_t start = At(10, 0, 0, GetParam());
    ClickAt(start, SpeedButton4);
    ExpectCaptions("stop", "rap");
    const std::pair<int, const char*> shown[] = {{50, "00:00:00"},     {999, "00:00:00"},    {1000, "00:00:01"},
                                                 {59999, "00:00:59"}, {60000, "00:01:00"}, {3600000, "01:00:00"}};
    for (const auto& [after, text] : shown) {
        TickAt(start + after);
        EXPECT_EQ(View.Panel2, text) << after << " ms after the start";
    }
    // The next run: its next second, or the wall clock's if that comes first.
    const std::int64_t run = start + 3600000;
    EXPECT_EQ(Core.NextRunMs(), std::min(run + 1000 + 1, (EpochSecondOf(run) + 1) * 1000));
}

INSTANTIATE_TEST_SUITE_P(Table, StopwatchFromTheClick, ::testing::Values(0, 370, 900, 999));

// A lap holds the time at its click, even when no run came since the last turn of a second.
TEST_F(Stopwatch, LapHoldsTheTimeAtItsClick)
{
    ClickAt(At(10, 0, 0, 300), SpeedButton4);
    TickAt(At(10, 0, 12, 300));
    EXPECT_EQ(View.Panel2, "00:00:12");
    ClickAt(At(10, 0, 13, 400), SpeedButton5);
    TickAt(At(10, 0, 13, 500));
    EXPECT_EQ(View.Panel2, "00:00:13");
    TickAt(At(10, 0, 20, 300));
    EXPECT_EQ(View.Panel2, "00:00:13");
    // So does a stop: it keeps, and shows, the time at its click.
    ClickAt(At(10, 0, 21, 300), SpeedButton5);
    ClickAt(At(10, 0, 22, 350), SpeedButton4);
    EXPECT_EQ(View.Panel2, "00:00:22");
    EXPECT_EQ(Core.StopwatchState().Total, (TStopwatchTime{0, 0, 22}));
}

// The parts of seconds of several runs add up, as on a wristwatch.
TEST_F(Stopwatch, PartsOfSecondsOfSeveralRunsAddUp)
{
    for (int run = 0; run < 4; ++run) {
        ClickAt(At(10, run, 0), SpeedButton4);
        ClickAt(At(10, run, 0, 600), SpeedButton4);
    }
    EXPECT_EQ(View.Panel2, "00:00:02");
    EXPECT_EQ(Core.StopwatchState().TotalMs, 2400);
}

TEST_F(Stopwatch, RunsAddUp)
{
    ClickAt(At(10, 0, 0), SpeedButton4);
    TickAt(At(10, 0, 50));
    ClickAt(At(10, 0, 50, 500), SpeedButton4);
    ExpectCaptions("start", "reset");
    EXPECT_EQ(View.Panel2, "00:00:50");
    TickAt(At(10, 5, 0));
    EXPECT_EQ(View.Panel2, "00:00:50");  // stopped: the tick leaves it
    ClickAt(At(11, 0, 0), SpeedButton4);
    TickAt(At(11, 0, 20));
    EXPECT_EQ(View.Panel2, "00:01:10");
}

TEST_F(Stopwatch, LapStopOnLapAndTwoClickReset)
{
    ClickAt(At(10, 0, 0), SpeedButton4);
    TickAt(At(10, 0, 12));
    ClickAt(At(10, 0, 12, 500), SpeedButton5);  // hold the lap
    TickAt(At(10, 0, 18));
    EXPECT_EQ(View.Panel2, "00:00:12");
    ExpectCaptions("stop", "rap");
    ClickAt(At(10, 0, 18, 500), SpeedButton5);  // let go
    TickAt(At(10, 0, 20));
    EXPECT_EQ(View.Panel2, "00:00:20");

    ClickAt(At(10, 0, 25), SpeedButton5);  // lap 00:00:25, the time at the click
    TickAt(At(10, 0, 30));
    ClickAt(At(10, 0, 30, 500), SpeedButton4);  // stop on the lap
    ExpectCaptions("start", "rap");
    EXPECT_EQ(View.Panel2, "00:00:25");
    EXPECT_EQ(Core.StopwatchState().Total, (TStopwatchTime{0, 0, 30}));

    ClickAt(At(10, 1, 0), SpeedButton5);  // shows the time at the stop
    EXPECT_EQ(View.Panel2, "00:00:30");
    ExpectCaptions("start", "reset");
    ClickAt(At(10, 1, 1), SpeedButton5);  // reset
    EXPECT_EQ(View.Panel2, "00:00:00");
    EXPECT_FALSE(Core.Buttons().Down(SpeedButton5));
    EXPECT_EQ(Core.StopwatchState().Total, TStopwatchTime{});
    TickAt(At(10, 1, 2));
    EXPECT_EQ(View.Expanded, false);

    ClickAt(At(10, 2, 0), SpeedButton4);
    TickAt(At(10, 2, 3));
    EXPECT_EQ(View.Panel2, "00:00:03");
}

TEST_F(Stopwatch, ResetClearsTheShownTimeBeforeAnyTick)
{
    ClickAt(At(10, 0, 0), SpeedButton4);
    TickAt(At(10, 0, 50));
    ClickAt(At(10, 0, 50, 500), SpeedButton4);  // stopped at 00:00:50
    ClickAt(At(10, 0, 51), SpeedButton5);       // reset
    ClickAt(At(10, 0, 52), SpeedButton4);       // start and stop with no tick between
    ClickAt(At(10, 0, 52, 500), SpeedButton4);
    EXPECT_EQ(Core.StopwatchState().Total, TStopwatchTime{});
    ClickAt(At(10, 1, 0), SpeedButton4);
    TickAt(At(10, 1, 3));
    EXPECT_EQ(View.Panel2, "00:00:03");
}

TEST_F(Stopwatch, CountsTrueTimeWhateverTheWallClockDoes)
{
    ClickAt(At(10, 0, 0), SpeedButton4);
    TickAt(At(10, 0, 10));
    Clock.Step(-3600 * 1000);  // set back an hour
    TickAt(Clock.Now + 5000);
    EXPECT_EQ(View.Panel2, "00:00:15");
    Clock.Step(2 * 3600 * 1000);  // set forward two hours
    TickAt(Clock.Now + 5000);
    EXPECT_EQ(View.Panel2, "00:00:20");
    Clock.Suspend(2 * 3600 * 1000);  // asleep two hours: they count, as on a wristwatch
    TickAt(Clock.Now + 1000);
    EXPECT_EQ(View.Panel2, "02:00:21");
}

TEST_F(Stopwatch, RestartFromStoppedOnLapKeepsShowingTheLap)
{
    ClickAt(At(10, 0, 0), SpeedButton4);
    TickAt(At(10, 0, 5));
    ClickAt(At(10, 0, 5, 100), SpeedButton5);
    ClickAt(At(10, 0, 6), SpeedButton4);  // stopped on lap, total 00:00:06
    TickAt(At(10, 0, 6, 100));
    ClickAt(At(10, 0, 10), SpeedButton4);  // runs on from the total
    ExpectCaptions("stop", "rap");
    TickAt(At(10, 0, 20));
    EXPECT_EQ(View.Panel2, "00:00:05");
    ClickAt(At(10, 0, 20, 100), SpeedButton5);
    TickAt(At(10, 0, 21));
    EXPECT_EQ(View.Panel2, "00:00:17");
}

TEST_F(Stopwatch, AcrossMidnightBesideACountdown)
{
    ClickAt(At(23, 59, 50), SpeedButton4);
    TickAt(LocalMs(2026, 5, 2, 0, 0, 5));
    EXPECT_EQ(View.Panel2, "00:00:15");

    ClickAt(LocalMs(2026, 5, 2, 0, 0, 6), SpeedButton4);
    ClickAt(LocalMs(2026, 5, 2, 0, 0, 7), SpeedButton5);  // reset
    Settings.Countdowns[0] = {5, 0};
    ClickAt(At(23, 59, 0), SpeedButton1);
    ClickAt(LocalMs(2026, 5, 2, 0, 0, 10), SpeedButton4);
    TickAt(LocalMs(2026, 5, 2, 0, 0, 20));
    EXPECT_EQ(View.Panel2, "00:00:10");
    EXPECT_EQ(View.Panel1, "03:40");
}

TEST_F(Stopwatch, NothingWraps)
{
    // Over two midnights and past 18 h 12 min 16 s in one run, then past 255 hours.
    ClickAt(At(22, 0, 0), SpeedButton4);
    TickAt(LocalMs(2026, 5, 3, 1, 0, 1));
    EXPECT_EQ(View.Panel2, "27:00:01");
    TickAt(LocalMs(2026, 5, 14, 10, 0, 0));
    EXPECT_EQ(View.Panel2, "300:00:00");
}

TEST_F(Stopwatch, KeptTimeOverNinetyNineHours)
{
    ClickAt(At(0, 0, 0), SpeedButton4);
    TickAt(At(0, 0, 0) + (99 * 3600 + 59 * 60 + 50) * 1000LL);
    ClickAt(Clock.Now, SpeedButton4);
    ClickAt(Clock.Now + 1000, SpeedButton4);
    TickAt(Clock.Now + 20000);
    EXPECT_EQ(View.Panel2, "100:00:10");
}

TEST(StopwatchDst, CountsTrueSecondsOverBothChanges)
{
    TzGuard tz("America/New_York");
    FakeClock clock;
    FakeSound sound(clock);
    FakeView view;
    TClockSettings settings = FirstRunDefaults;
    TClockCore core(clock, sound, view, settings);
    clock.Now = UtcMs(2026, 3, 8, 6, 30, 0);  // 01:30 EST
    core.Click(SpeedButton4);
    clock.Now = UtcMs(2026, 3, 8, 7, 30, 0);  // 03:30 EDT, one hour later
    core.Timer1Timer();
    EXPECT_EQ(view.Panel2, "01:00:00");
    clock.Now = UtcMs(2026, 11, 1, 6, 30, 0);  // 01:30 EST, the second time
    core.Timer1Timer();
    EXPECT_EQ(view.Panel2, "5712:00:00");
}

}  // namespace
}  // namespace mirtel::test
