/*
 * Runs the clock core against a faked clock, player and view and checks what its runs and clicks
 * do to them. A test fills Settings, moves the clock, runs or clicks, then reads the view's texts,
 * the sounds played and the core's state. Much of it concerns what happens between two runs:
 * sounds that overlap, long gaps, a clock set back, a hide that ends unseen. Runs in a row come
 * 200 ms apart, and the expected instants of sounds rest on that step. The last suite asks the
 * core when it next wants to run and compares the answer to the millisecond.
 */
#include <cctype>

#include "core_fixture.h"

namespace mirtel::test {
namespace {

using Tick = CoreFixture;

struct TextCase {
    int Year, Month, Day, Hour, Minute, Second;
    bool FourDigits;
    const char* Date;
    const char* Time;
};

// GoogleTest finds PrintTo through the parameter's type and uses it in failure messages; without
// it a struct is shown as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.Date << ' ' << c.Time << (c.FourDigits ? " four" : ""); }

class TickTexts : public CoreFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TickTexts, DateAndTimeWhateverTheLocale)
{
    const TextCase& c = GetParam();
    Settings.FourDigitYear = c.FourDigits;
    // Millisecond 999 shows that the fraction is cut off, not rounded: 9:05:07.999 still reads
    // 9:05:07.
    TickAt(LocalMs(c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second, 999));
    EXPECT_EQ(View.Label1, c.Date);
    EXPECT_EQ(View.Label2, c.Time);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TickTexts,
    ::testing::Values(TextCase{2024, 3, 5, 9, 5, 7, false, "24/03/05", "9:05:07"},
                      TextCase{2024, 3, 5, 9, 5, 7, true, "2024/03/05", "9:05:07"},
                      TextCase{2005, 1, 9, 0, 0, 0, false, "05/01/09", "0:00:00"},
                      TextCase{2000, 12, 31, 23, 59, 59, false, "00/12/31", "23:59:59"},
                      TextCase{2026, 12, 16, 10, 30, 0, true, "2026/12/16", "10:30:00"}));

TEST_F(Tick, ThreeReadingsOfTheClockInOrder)
{
    // Date, time and the sample each read the clock afresh; a sound never moves the sample.
    struct SteppingClock : IClock {
        // Every call hands out the next reading. There are three, so a run that read the clock a
        // fourth time would index past the end of the vector.
        std::int64_t NowMs() const override { return Readings[Next++]; }
        std::int64_t BootMs() const override { return 0; }
        std::vector<std::int64_t> Readings;
        mutable std::size_t Next = 0;
    } clock;
    clock.Readings = {LocalMs(2024, 3, 5, 23, 59, 59, 999), LocalMs(2024, 3, 6, 0, 0, 0, 0),
                      LocalMs(2024, 3, 6, 0, 0, 1, 5)};
    // The constructor must not read the clock either: it would use up the first reading, and the
    // date would come from the 6th.
    TClockCore core(clock, Sound, View, Settings);
    core.Timer1Timer();
    // The date comes from 23:59:59.999 on the 5th, the time from midnight and the sample from
    // 0:00:01.005, so for one run the two labels can belong to different days.
    EXPECT_EQ(View.Label1, "24/03/05");
    EXPECT_EQ(View.Label2, "0:00:00");
    EXPECT_EQ(core.State().TickTime, (TClockTime{0, 0, 1, 5}));
    EXPECT_EQ(core.State().LastSampled, clock.Readings[2]);
}

struct ChimeCase {
    std::uint8_t Mode;
    std::vector<std::string> Heard;  // over one hour from 12:00:00
};

void PrintTo(const ChimeCase& c, std::ostream* os) { *os << "mode " << int(c.Mode); }

class Chimes : public CoreFixture, public ::testing::WithParamInterface<ChimeCase> {};

TEST_P(Chimes, ModeSelectsTheSlots)
{
    Settings.ChimeMode = GetParam().Mode;
    Settings.Sounds = {"00", "15", "30", "45", "t1", "t2", "t3", "cd"};
    // The range takes in both 12:00:00 and 13:00:00, so a mode that chimes on the hour is heard at
    // both ends, while the silent mode has nothing to add.
    RunTicks(LocalMs(2026, 5, 1, 11, 59, 59, 100), LocalMs(2026, 5, 1, 13, 0, 0, 900));
    std::vector<std::string> expected = GetParam().Heard;
    if (!expected.empty())
        expected.push_back("00");  // 13:00:00 again
    EXPECT_EQ(Sound.Paths(), expected);
}

// The values 4 and 255 chime in the same slots as cmHalfHourly, so an unknown mode neither falls
// silent nor fails.
INSTANTIATE_TEST_SUITE_P(Table, Chimes,
                         ::testing::Values(ChimeCase{cmNone, {}}, ChimeCase{cmHourly, {"00"}},
                                           ChimeCase{cmHalfHourly, {"00", "30"}},
                                           ChimeCase{cmQuarterHourly, {"00", "15", "30", "45"}},
                                           ChimeCase{255, {"00", "30"}}, ChimeCase{4, {"00", "30"}}));

TEST_F(Tick, ShortChimeSoundsOnceInItsSecond)
{
    Settings.ChimeMode = cmHourly;
    Settings.Sounds[ssChime00] = "hour.wav";
    // Started at 12:00:00.100, the chime is over before the run at .300, which still lies in the
    // same second. A free player alone must therefore not make the core sound the slot again.
    Sound.LengthMs["hour.wav"] = 100;
    RunTicks(LocalMs(2026, 5, 1, 11, 59, 59, 100), LocalMs(2026, 5, 1, 12, 0, 1, 900));
    ASSERT_EQ(Sound.Plays.size(), 1u);
    EXPECT_EQ(Sound.Plays[0].AtMs, LocalMs(2026, 5, 1, 12, 0, 0, 100));
    EXPECT_EQ(Sound.Plays[0].Mode, TPlayMode::Waiting);
}

TEST_F(Tick, AlarmOfTheSameSecondFollowsTheChime)
{
    Settings.ChimeMode = cmHourly;
    Settings.Alarms[0] = {12, 0, 0, true};
    Settings.Sounds[ssChime00] = "hour.wav";
    Settings.Sounds[ssTimer1] = "alarm1.wav";
    Sound.LengthMs["hour.wav"] = 1500;
    // The chime sounds from .100 to 1.600, so the alarm of the same second has to wait. The first
    // run after that comes at 12:00:01.700, more than a second past the alarm's own time.
    TickAt(LocalMs(2026, 5, 1, 12, 0, 0, 100));
    EXPECT_EQ(Sound.Paths(), std::vector<std::string>{"hour.wav"});
    RunTicks(LocalMs(2026, 5, 1, 12, 0, 0, 300), LocalMs(2026, 5, 1, 12, 0, 2, 0));
    ASSERT_EQ(Sound.Paths(), (std::vector<std::string>{"hour.wav", "alarm1.wav"}));
    EXPECT_EQ(Sound.Plays[1].AtMs, LocalMs(2026, 5, 1, 12, 0, 1, 700));
    // The core holds the alarm back itself; it does not offer it to a busy player and try again.
    EXPECT_EQ(Sound.Refused, 0);
}

TEST_F(Tick, TheClockGoesOnWhileASoundPlays)
{
    // A 2 s chime at noon: every second is shown while it sounds, and a click is taken at once.
    Settings.ChimeMode = cmHourly;
    Settings.Sounds[ssChime00] = "hour.wav";
    Settings.Countdowns[0] = {3, 0};
    Sound.LengthMs["hour.wav"] = 2000;
    std::vector<std::string> shown;
    // Starting at .002 in steps of 200 ms brings a run at exactly 12:00:00.602, the instant tested
    // below. Another start or step could miss it, and the click would never be made.
    for (std::int64_t t = LocalMs(2026, 5, 1, 11, 59, 59, 2); t < LocalMs(2026, 5, 1, 12, 0, 3); t += 200) {
        TickAt(t);
        if (shown.empty() || shown.back() != View.Label2)
            shown.push_back(View.Label2);
        if (t == LocalMs(2026, 5, 1, 12, 0, 0, 602))
            ClickAt(t + 50, SpeedButton1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"11:59:59", "12:00:00", "12:00:01", "12:00:02"}));
    EXPECT_EQ(Core.CountdownState().StartBootMs, LocalMs(2026, 5, 1, 12, 0, 0, 652));
    // The last run is at 12:00:02.802, 2150 ms after the click at .652. Two whole seconds have
    // gone from 3:00, which leaves 02:58.
    EXPECT_EQ(View.Panel1, "02:58");
    EXPECT_EQ(Sound.Paths(), std::vector<std::string>{"hour.wav"});
}

TEST_F(Tick, SecondsPassedDuringASoundAreStillTested)
{
    Settings.ChimeMode = cmHourly;
    Settings.Alarms[1] = {12, 0, 1, true};
    Settings.Sounds[ssChime00] = "hour.wav";
    Settings.Sounds[ssTimer2] = "alarm2.wav";
    Sound.LengthMs["hour.wav"] = 3000;
    // The chime starts at 12:00:00.100 and ends at 3.100. The alarm for 12:00:01 falls inside it
    // and is found by the first run after the sound, about two seconds late, because the seconds
    // since the last test are gone through one by one.
    RunTicks(LocalMs(2026, 5, 1, 11, 59, 59, 900), LocalMs(2026, 5, 1, 12, 0, 5, 0));
    ASSERT_EQ(Sound.Paths(), (std::vector<std::string>{"hour.wav", "alarm2.wav"}));
    EXPECT_EQ(Sound.Plays[1].AtMs, LocalMs(2026, 5, 1, 12, 0, 3, 100));
}

TEST_F(Tick, NoCatchUpAfterALongGapOrWhenTheClockGoesBack)
{
    Settings.Alarms[0] = {12, 0, 30, true};
    Settings.Alarms[2] = {11, 0, 0, true};
    Settings.Sounds[ssTimer1] = "a1";
    Settings.Sounds[ssTimer3] = "a3";
    TickAt(LocalMs(2026, 5, 1, 12, 0, 0));
    TickAt(LocalMs(2026, 5, 1, 12, 1, 1));  // 61 s later: 12:00:30 is stale
    EXPECT_TRUE(Sound.Plays.empty());

    TickAt(LocalMs(2026, 5, 1, 11, 0, 0));  // set back an hour: the current second counts
    // A second run within 11:00:00 must not sound the alarm again.
    TickAt(LocalMs(2026, 5, 1, 11, 0, 0, 500));
    EXPECT_EQ(Sound.Paths(), std::vector<std::string>{"a3"});

    TickAt(LocalMs(2026, 5, 1, 11, 0, 59));  // 59 s: caught up, nothing due in between
    EXPECT_EQ(Sound.Plays.size(), 1u);
}

struct BackCase {
    std::int64_t BackMs;
    std::size_t Heard;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.BackMs << " ms back"; }

class StepBack : public CoreFixture, public ::testing::WithParamInterface<BackCase> {};

// A clock set back just after the hour: by up to a minute, the chime is not heard again.
TEST_P(StepBack, ChimeOncePerOccurrence)
{
    Settings.ChimeMode = cmHourly;
    Settings.Sounds[ssChime00] = "hour.wav";
    RunTicks(LocalMs(2026, 5, 1, 11, 59, 58, 50), LocalMs(2026, 5, 1, 12, 0, 0, 450));
    // The chime was heard at 12:00:00.050 and the clock stands at .450. Set back by 60000 ms it
    // shows 11:59:00.450 and passes noon again in silence; set back by 61000 ms it counts as a new
    // stretch of time, and noon chimes once more.
    Clock.Step(-GetParam().BackMs);
    RunTicks(Clock.Now + 200, LocalMs(2026, 5, 1, 12, 0, 5));
    EXPECT_EQ(Sound.Plays.size(), GetParam().Heard);
}

// The last case goes back 3590 s and not a full hour: it lands at 11:00:10.450, past the chime of
// eleven, so noon's is the only one that can be added.
INSTANTIATE_TEST_SUITE_P(Table, StepBack,
                         ::testing::Values(BackCase{1000, 1}, BackCase{3000, 1}, BackCase{60000, 1},
                                           BackCase{61000, 2}, BackCase{3590 * 1000, 2}));

TEST_F(Tick, ChimesKeptWaitingAreHeardAtMostAMinuteLate)
{
    // A ten-minute alarm at 11:59:30: the quarter chimes that fell while it played are
    // dropped, save those of the last minute.
    Settings.ChimeMode = cmQuarterHourly;
    Settings.Alarms[0] = {11, 59, 30, true};
    Settings.Alarms[1] = {12, 9, 0, true};
    Settings.Alarms[2] = {12, 8, 0, true};
    Settings.Sounds = {"00", "15", "30", "45", "t1", "t2", "t3", "cd"};
    Sound.LengthMs["t1"] = 10 * 60 * 1000;
    // The first alarm sounds from 11:59:30.100 to 12:09:30.100. By then the noon chime is over
    // nine minutes late and the 12:08 alarm 90 s late, and both are dropped; the 12:09 alarm is 30
    // s late and is heard.
    RunTicks(LocalMs(2026, 5, 1, 11, 59, 29, 100), LocalMs(2026, 5, 1, 12, 10, 0));
    EXPECT_EQ(Sound.Paths(), (std::vector<std::string>{"t1", "t2"}));
    EXPECT_EQ(Sound.Plays[1].AtMs, LocalMs(2026, 5, 1, 12, 9, 30, 100));
}

struct TestSoundCase {
    const char* Name;
    TClockTime DueAt;  // the due sound comes on the first run of this second
    const char* Path;
};

void PrintTo(const TestSoundCase& c, std::ostream* os) { *os << c.Name; }

class TestSoundGivesWay : public CoreFixture, public ::testing::WithParamInterface<TestSoundCase> {};

// A sound being tried out, ten minutes long, is cut by the chime, the alarm or the countdown's
// end that falls due while it plays; it could never cut them in turn.
TEST_P(TestSoundGivesWay, ToTheClocksOwnSound)
{
    Settings.ChimeMode = cmHourly;
    Settings.Alarms[1] = {12, 30, 0, true};
    Settings.Countdowns[2] = {0, 30};
    Settings.Sounds = {"00", "15", "30", "45", "t1", "t2", "t3", "cd"};
    Sound.LengthMs["test.wav"] = 10 * 60 * 1000;
    const TClockTime& due = GetParam().DueAt;
    const std::int64_t at = LocalMs(2026, 5, 1, due.Hour, due.Min, due.Sec);
    // Compared as a std::string because == on two char pointers would compare addresses. The click
    // comes 29.9 s before the due second, so the 30 s countdown ends 100 ms into it, just when the
    // first run of that second comes.
    if (GetParam().Path == std::string("cd"))
        ClickAt(at - 29900, SpeedButton3);
    // The clock is moved before Play so that the trial sound starts 20 s ahead of the due one and
    // is still sounding when that falls due.
    Clock.Now = at - 20000;
    Sound.Play("test.wav", TPlayMode::Background);
    RunTicks(at - 19900, at + 1000);
    ASSERT_EQ(Sound.Paths(), (std::vector<std::string>{"test.wav", GetParam().Path}));
    EXPECT_EQ(Sound.Plays[1].AtMs, at + 100);
    EXPECT_EQ(Sound.Cut, 1);
    Sound.Play("test2.wav", TPlayMode::Background);
    // The count covers the whole case: neither the due sound nor the new trial after it was turned
    // away.
    EXPECT_EQ(Sound.Refused, 0);
}

// The three instants lie far apart, so in each case one sound alone falls due. The names become
// part of the test names, where GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(Table, TestSoundGivesWay,
                         ::testing::Values(TestSoundCase{"Chime", {13, 0, 0, 0}, "00"},
                                           TestSoundCase{"Alarm", {12, 30, 0, 0}, "t2"},
                                           TestSoundCase{"CountdownEnd", {10, 20, 20, 0}, "cd"}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct AlarmCase {
    TDailyAlarm Alarm;
    bool Sounds;
};

void PrintTo(const AlarmCase& c, std::ostream* os)
{
    *os << int(c.Alarm.Hour) << ':' << int(c.Alarm.Minute) << ':' << int(c.Alarm.Second)
        << (c.Alarm.Enabled ? " on" : " off");
}

class Alarms : public CoreFixture, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(Alarms, HoldOnlyWhenEnabledAndEqual)
{
    Settings.Alarms[2] = GetParam().Alarm;
    Settings.Sounds[ssTimer3] = "a3";
    // A whole day in steps of one second: every time of day is seen once.
    Clock.Now = LocalMs(2026, 5, 1, 0, 0, 0, 300);
    for (int i = 0; i < 86400; ++i, Clock.Now += 1000)
        Core.Timer1Timer();
    EXPECT_EQ(Sound.Plays.size(), GetParam().Sounds ? 1u : 0u);
}

// The alarms at 24:00:00, 7:60:00 and 7:00:60 are compared as they stand. They are not carried
// over to 0:00:00, 8:00:00 or 7:01:00, so no second of the day equals them.
INSTANTIATE_TEST_SUITE_P(Table, Alarms,
                         ::testing::Values(AlarmCase{{7, 30, 15, true}, true},
                                           AlarmCase{{0, 0, 0, true}, true},
                                           AlarmCase{{7, 30, 15, false}, false},
                                           AlarmCase{{24, 0, 0, true}, false},
                                           AlarmCase{{7, 60, 0, true}, false},
                                           AlarmCase{{7, 0, 60, true}, false}));

TEST_F(Tick, EmptyPathIsHandedToThePlayer)
{
    Settings.Alarms[0] = {8, 0, 0, true};
    TickAt(LocalMs(2026, 5, 1, 8, 0, 0));
    ASSERT_EQ(Sound.Plays.size(), 1u);
    EXPECT_EQ(Sound.Plays[0].Path, "");
}

TEST_F(Tick, LayoutFollowsButtonsAndStopwatchPanel)
{
    const std::int64_t t0 = LocalMs(2026, 5, 1, 10, 0, 0);
    TickAt(t0);
    EXPECT_EQ(View.Expanded, false);

    ClickAt(t0 + 100, SpeedButton4);  // start
    TickAt(t0 + 2100);
    EXPECT_EQ(View.Expanded, true);
    ClickAt(t0 + 2200, SpeedButton4);  // stop at 00:00:02: the row stays
    TickAt(t0 + 3000);
    EXPECT_EQ(View.Panel2, "00:00:02");
    EXPECT_EQ(View.Expanded, true);
    ClickAt(t0 + 3100, SpeedButton5);  // reset
    // The click itself puts the panel back to zero, but the row closes only with the next run,
    // since the layout is decided there.
    EXPECT_EQ(View.Panel2, "00:00:00");
    TickAt(t0 + 3200);
    EXPECT_EQ(View.Expanded, false);
    // Passing on only changes: one collapse, one expand, one collapse.
    EXPECT_EQ(View.Calls, (std::vector<std::string>{"collapse", "expand", "collapse"}));
}

TEST_F(Tick, ExpiryCollapsesInTheSameRun)
{
    Settings.Countdowns[0] = {0, 1};
    const std::int64_t t0 = LocalMs(2026, 5, 1, 10, 0, 0, 500);
    ClickAt(t0, SpeedButton1);
    TickAt(t0 + 100);
    EXPECT_EQ(View.Panel1, "00:01");
    EXPECT_EQ(View.Expanded, true);
    // One second after the click the countdown ends: the button must come up before the layout is
    // worked out, or the row would stay open for one more run.
    TickAt(t0 + 1000);  // expired
    EXPECT_FALSE(Core.Buttons().Down(SpeedButton1));
    EXPECT_FALSE(View.Down[SpeedButton1]);
    EXPECT_EQ(View.Expanded, false);
    EXPECT_EQ(View.Panel1, "00:00");  // emptied only by the next run
    TickAt(t0 + 1200);
    EXPECT_EQ(View.Panel1, "");
}

struct HideCase {
    int ClickMs;  // into its second
    std::uint8_t HideSeconds;
};

void PrintTo(const HideCase& c, std::ostream* os) { *os << "click at ." << c.ClickMs << " hide " << int(c.HideSeconds); }

class ClickToHide : public CoreFixture, public ::testing::WithParamInterface<HideCase> {};

// Hidden for the set seconds from the click itself, wherever in its second the click falls.
TEST_P(ClickToHide, HiddenForTheSetSecondsFromTheClick)
{
    Settings.HideOnClick = true;
    Settings.HideSeconds = GetParam().HideSeconds;
    const std::int64_t click = LocalMs(2026, 5, 1, 10, 0, 57, GetParam().ClickMs);
    TickAt(LocalMs(2026, 5, 1, 10, 0, 57));
    Clock.Now = click;
    Core.MouseDown(TMouseButton::Left);
    EXPECT_FALSE(View.IsVisible);
    const std::int64_t back = click + GetParam().HideSeconds * 1000;
    TickAt(back - 1);
    EXPECT_FALSE(View.IsVisible);
    // The run is due at the end of the hide.
    EXPECT_EQ(Core.NextRunMs(), back + 1);
    TickAt(back);
    EXPECT_TRUE(View.IsVisible);
}

INSTANTIATE_TEST_SUITE_P(Table, ClickToHide,
                         ::testing::Values(HideCase{900, 1}, HideCase{80, 1}, HideCase{420, 3},
                                           HideCase{999, 5}, HideCase{500, 10}, HideCase{300, 200}));

TEST_F(Tick, HiddenWindowComesBackAtItsSecond)
{
    Settings.HideOnClick = true;
    Settings.HideSeconds = 3;
    const std::int64_t t0 = LocalMs(2026, 5, 1, 10, 0, 10, 100);
    TickAt(t0);
    Core.MouseDown(TMouseButton::Right);
    Core.MouseDown(TMouseButton::Middle);
    EXPECT_TRUE(View.IsVisible);
    Core.MouseDown(TMouseButton::Left);
    RunTicks(t0 + 200, t0 + 2900);
    EXPECT_FALSE(View.IsVisible);
    // Three seconds to the millisecond after the click at 10.100. The right and middle buttons
    // before it had no effect.
    TickAt(t0 + 3000);
    EXPECT_TRUE(View.IsVisible);
    EXPECT_EQ(View.Calls.back(), "reappear");
}

TEST_F(Tick, NoHideWhenTheOptionIsOff)
{
    TickAt(LocalMs(2026, 5, 1, 10, 0, 10));
    Core.MouseDown(TMouseButton::Left);
    EXPECT_TRUE(View.IsVisible);
}

TEST_F(Tick, HideOfZeroComesBackOnTheNextRunOfTheSameSecond)
{
    Settings.HideOnClick = true;
    Settings.HideSeconds = 0;
    TickAt(LocalMs(2026, 5, 1, 10, 0, 10, 100));
    Core.MouseDown(TMouseButton::Left);
    // With zero seconds the end of the hide is the click itself, so the next run, 200 ms later, is
    // already past it.
    TickAt(LocalMs(2026, 5, 1, 10, 0, 10, 300));
    EXPECT_TRUE(View.IsVisible);
}

TEST_F(Tick, HideEndPassedBetweenRunsStillCounts)
{
    Settings.HideOnClick = true;
    Settings.HideSeconds = 2;
    TickAt(LocalMs(2026, 5, 1, 12, 0, 0, 100));
    Core.MouseDown(TMouseButton::Left);
    // The hide ended at 12:00:02.100 and no run came near it. The core has to ask whether the end
    // has been reached, not whether this is the second of the end.
    TickAt(LocalMs(2026, 5, 1, 12, 0, 3, 100));
    EXPECT_TRUE(View.IsVisible);
}

TEST_F(Tick, SoundsGoOnWhileHidden)
{
    Settings.HideOnClick = true;
    Settings.ChimeMode = cmHourly;
    Settings.Sounds[ssChime00] = "hour.wav";
    TickAt(LocalMs(2026, 5, 1, 11, 59, 58, 100));
    Core.MouseDown(TMouseButton::Left);
    RunTicks(LocalMs(2026, 5, 1, 11, 59, 58, 300), LocalMs(2026, 5, 1, 12, 0, 1));
    EXPECT_FALSE(View.IsVisible);
    EXPECT_EQ(Sound.Paths(), std::vector<std::string>{"hour.wav"});
    // The last run is at 12:00:00.900, and its text reached the label although the window was
    // hidden.
    EXPECT_EQ(View.Label2, "12:00:00");
}

}  // namespace
}  // namespace mirtel::test

namespace mirtel::test {
namespace {

// What happens, in order, from 12:00:00.000: 't' a run, '1', '4', '5' a click on that button,
// 'h' a left click on the window.
struct PlanCase {
    const char* Name;
    std::vector<std::pair<char, int>> Steps;
    // Empty when the core has no instant to name yet, as before its first run.
    std::optional<int> NextRunMs;  // after 12:00:00.000
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.Name; }

class Schedule : public CoreFixture, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(Schedule, NextRunWhenSomethingCanChange)
{
    Settings.ChimeMode = cmHourly;
    Settings.Sounds[ssChime00] = "noon.wav";
    Sound.LengthMs["noon.wav"] = 1500;
    Settings.HideOnClick = true;
    Settings.HideSeconds = 1;
    const std::int64_t t0 = LocalMs(2026, 5, 1, 12, 0, 0);
    // Started a little after the chime's second, unless a case runs in it.
    Clock.Now = t0;
    for (const auto& [what, at] : GetParam().Steps) {
        Clock.Now = t0 + at;
        switch (what) {
        case 't': Core.Timer1Timer(); break;
        case 'h': Core.MouseDown(TMouseButton::Left); break;
        // The digit becomes the button's id, '1' giving 0 and '4' giving 3, so the ids must count
        // from 0 in the order of the buttons.
        default: Core.Click(static_cast<TButtonId>(what - '1')); break;
        }
    }
    const std::optional<std::int64_t> next = Core.NextRunMs();
    // Must stop the test on a mismatch, since the next lines read both values.
    ASSERT_EQ(next.has_value(), GetParam().NextRunMs.has_value());
    if (next)
        EXPECT_EQ(*next - t0, *GetParam().NextRunMs);
}

// Without anything else going on the answer is the next full second, strictly later than the run.
// A sound or a click not yet followed by a run brings it forward to the next multiple of 200 ms:
// 1450 gives 1600. A running stopwatch, a countdown or a hide adds its own instant plus 1 ms, and
// the earliest wins: started at 1370, the stopwatch turns at 2370, so 2371 comes before 3000.
INSTANTIATE_TEST_SUITE_P(
    Table, Schedule,
    ::testing::Values(
        PlanCase{"before the first run: at once", {}, std::nullopt},
        PlanCase{"idle: the next second of the wall clock", {{'t', 1037}}, 2000},
        PlanCase{"a run right on the second: the next one", {{'t', 1000}}, 2000},
        PlanCase{"a sound heard: five a second", {{'t', 0}}, 200},
        PlanCase{"the sound over: the next second again", {{'t', 0}, {'t', 1600}}, 2000},
        PlanCase{"a click: the next fifth", {{'t', 1037}, {'4', 1450}}, 1600},
        PlanCase{"a click before a due second: that second", {{'t', 1037}, {'4', 1950}}, 2000},
        PlanCase{"stopwatch: the next of its own seconds", {{'t', 1037}, {'4', 1370}, {'t', 1400}, {'t', 2000}}, 2371},
        PlanCase{"stopwatch showing a lap: the wall clock's seconds only",
                 {{'t', 1037}, {'4', 1370}, {'t', 1400}, {'5', 1500}, {'t', 1600}, {'t', 2000}}, 3000},
        PlanCase{"stopwatch stopped: the wall clock's seconds only",
                 {{'t', 1037}, {'4', 1370}, {'t', 1400}, {'4', 2500}, {'t', 2600}}, 3000},
        PlanCase{"countdown: the next of its own seconds", {{'t', 1037}, {'1', 1250}, {'t', 1400}, {'t', 2000}}, 2251},
        PlanCase{"countdown cancelled: the wall clock's seconds only",
                 {{'t', 1037}, {'1', 1250}, {'t', 1400}, {'1', 1500}, {'t', 1600}}, 2000},
        PlanCase{"hidden: the end of the hide", {{'t', 1037}, {'h', 1650}, {'t', 1800}, {'t', 2000}}, 2651},
        PlanCase{"back again: the wall clock's seconds only", {{'t', 1037}, {'h', 1650}, {'t', 2651}}, 3000}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a name, so "idle: the" becomes
        // "idle__the". Two names that differ only in other characters would collide. The cast is
        // needed because isalnum is undefined for a negative char.
        std::string name;
        for (const char* c = info.param.Name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
}  // namespace mirtel::test
