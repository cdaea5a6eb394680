#include <algorithm>
#include <iostream>
#include <iterator>
#include <set>

#include "core_fixture.h"

namespace mirtel::test {
namespace {

// A week of the clock at five runs a second, the wall clock and the boot clock driven apart:
// the clock set back and forward, a suspend, a change of zone, both daylight-saving changes.
// What is heard is held against a plain model that decodes every second shown, in the zone
// of the moment, and lists the chimes and alarms that fall on it.
class WeekSimulation : public CoreFixture {
protected:
    // Records each sound with the local time it was heard at, in the zone of that moment.
    struct LocalSound : FakeSound {
        using FakeSound::FakeSound;
        void Play(const std::string& path, TPlayMode mode) override
        {
            const std::size_t before = Plays.size();
            FakeSound::Play(path, mode);
            if (Plays.size() == before)
                return;
            if (path == "cd")
                CountdownEnds.push_back(Clock.BootMs());
            else
                Heard.insert(path + "@" + Text(Clock.Now));
        }
        std::multiset<std::string> Heard;
        std::vector<std::int64_t> CountdownEnds;
    };

    struct CountdownRun {
        TButtonId Button;
        std::int64_t StartBootMs;  // the click's second, on the boot clock
        std::int64_t LengthMs;     // the preset and the one second of 00:00
        std::int64_t ReleasedBootMs = -1;
        std::int64_t FirstRunAfterResume = -1;
    };

    void SetUp() override
    {
        CoreFixture::SetUp();
        Settings.ChimeMode = cmHalfHourly;
        Settings.Alarms[0] = {7, 0, 5, true};
        Settings.Alarms[1] = {22, 15, 0, true};
        Settings.Alarms[2] = {12, 0, 1, true};  // due while the noon chime plays
        Settings.Countdowns = {{{20, 0}, {20, 0}, {20, 0}}};
        Settings.Sounds = {"00", "15", "30", "45", "t1", "t2", "t3", "cd"};
        for (const char* chime : {"00", "30"})
            Local.LengthMs[chime] = 1500;
        for (const char* alarm : {"t1", "t2", "t3"})
            Local.LengthMs[alarm] = 1000;
        Local.LengthMs["cd"] = 500;
    }

    static std::string Text(std::int64_t ms)
    {
        const TLocalTime t = DecodeLocal(ms);
        char text[48];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day,
                      t.Time.Hour, t.Time.Min, t.Time.Sec);
        return text;
    }

    // Runs at five a second until the wall clock reaches `until`; the seconds shown, from the
    // first run's to the last's, go into the model unless `modelFrom` says where they start.
    void Run(std::int64_t until, std::optional<std::int64_t> modelFrom = {})
    {
        const std::int64_t first = Clock.Now;
        std::int64_t last = first;
        for (; Clock.Now < until; Clock.Now += 200) {
            const int down = Core.Buttons().CountdownDown();
            Core.Timer1Timer();
            if (down >= 0 && Core.Buttons().CountdownDown() < 0 && !Countdowns.empty() &&
                Countdowns.back().ReleasedBootMs < 0)
                Countdowns.back().ReleasedBootMs = Clock.BootMs();
            last = Clock.Now;
        }
        Model(modelFrom.value_or(first), last);
    }

    // The plain model: every second from `from` to `to` decoded and tested on its own.
    void Model(std::int64_t from, std::int64_t to)
    {
        for (std::int64_t s = EpochSecondOf(from); s <= EpochSecondOf(to); ++s) {
            const TLocalTime t = DecodeLocal(s * 1000);
            const TClockTime& c = t.Time;
            if (c.Sec == 0 && c.Min == 0)
                Expected.insert("00@" + Text(s * 1000));
            if (c.Sec == 0 && c.Min == 30)
                Expected.insert("30@" + Text(s * 1000));
            for (int i = 0; i < 3; ++i) {
                const TDailyAlarm& a = Settings.Alarms[i];
                if (c.Hour == a.Hour && c.Min == a.Minute && c.Sec == a.Second)
                    Expected.insert("t" + std::to_string(i + 1) + "@" + Text(s * 1000));
            }
        }
    }

    void StartCountdown(TButtonId button)
    {
        Core.Click(button);
        Countdowns.push_back({button, SecondStartOnBootClock(Clock.Now, Clock.BootMs()), 1201 * 1000});
    }

    void GoTo(std::int64_t wallMs) { Clock.Now = wallMs; }

    LocalSound Local{Clock};
    TClockCore Core{Clock, Local, View, Settings};
    std::multiset<std::string> Expected;
    std::vector<CountdownRun> Countdowns;
};

std::int64_t Tokyo(int day, int h, int m, int s, int ms = 0) { return UtcMs(2026, 3, day, h - 9, m, s, ms); }

TEST_F(WeekSimulation, EveryChimeAndAlarmOnceCountdownsAndStopwatchTrue)
{
    std::optional<TzGuard> newYork;
    GoTo(Tokyo(2, 0, 0, 0, 37));  // Monday 2 March, in Tokyo
    Core.Click(SpeedButton4);
    const std::int64_t stopwatchStart = SecondStartOnBootClock(Clock.Now, Clock.BootMs());

    // Monday: set back 3 s just after noon, while the chime plays; later set back an hour.
    Run(Tokyo(2, 11, 50, 0, 37));
    StartCountdown(SpeedButton1);
    Run(Tokyo(2, 12, 0, 0, 500));
    const std::int64_t shownUpTo = Clock.Now - 200;
    Clock.Step(-3000);
    Run(Tokyo(2, 15, 11, 0, 37), shownUpTo + 1000);
    StartCountdown(SpeedButton2);
    Run(Tokyo(2, 15, 20, 0, 37));
    Clock.Step(-3600 * 1000);  // the hour from 14:20 is shown twice: its chimes sound again
    // Tuesday: set forward 30 s over ten o'clock, later two hours over the evening.
    Run(Tokyo(3, 9, 50, 0, 37));
    StartCountdown(SpeedButton3);
    Run(Tokyo(3, 9, 59, 50, 37));
    Clock.Step(30 * 1000);
    Expected.insert("00@2026-03-03 10:00:20");  // caught up
    Run(Tokyo(3, 17, 41, 0, 37));
    StartCountdown(SpeedButton1);
    Run(Tokyo(3, 17, 50, 0, 37));
    Clock.Step(2 * 3600 * 1000);
    // Wednesday: asleep two hours over two chimes and an alarm; the countdown ends on waking.
    Run(Tokyo(4, 21, 25, 0, 37));
    StartCountdown(SpeedButton2);
    Run(Tokyo(4, 21, 30, 10, 37));
    Clock.Suspend(2 * 3600 * 1000);
    const std::int64_t resumed = Clock.BootMs();
    Countdowns.back().FirstRunAfterResume = resumed;
    // Thursday noon and a half: the machine moves from Tokyo to New York, 14 hours back.
    Run(Tokyo(5, 11, 54, 0, 37));
    StartCountdown(SpeedButton3);
    Run(Tokyo(5, 12, 0, 30, 37));
    newYork.emplace("America/New_York");
    // On to Monday 9 March in New York, over the spring change of Sunday.
    Run(LocalMs(2026, 3, 8, 1, 50, 0, 37));
    StartCountdown(SpeedButton1);
    Run(LocalMs(2026, 3, 9, 0, 0, 0, 37));
    // The laptop closed until the autumn change, then the whole of that day.
    Clock.Suspend(LocalMs(2026, 11, 1, 0, 0, 0, 37) - Clock.Now);
    Run(UtcMs(2026, 11, 1, 5, 50, 0, 37));  // 01:50 EDT
    StartCountdown(SpeedButton2);
    Run(LocalMs(2026, 11, 2, 0, 0, 0, 37));

    std::vector<std::string> unexpected, missing;
    std::set_difference(Local.Heard.begin(), Local.Heard.end(), Expected.begin(), Expected.end(),
                        std::back_inserter(unexpected));
    std::set_difference(Expected.begin(), Expected.end(), Local.Heard.begin(), Local.Heard.end(),
                        std::back_inserter(missing));
    EXPECT_EQ(unexpected, std::vector<std::string>{});
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(Local.Refused, 0);
    EXPECT_EQ(Local.Heard.count("30@2026-03-02 14:30:00"), 2u);
    EXPECT_EQ(Local.Heard.count("00@2026-03-02 12:00:00"), 1u);
    EXPECT_EQ(Local.Heard.count("00@2026-03-03 18:00:00"), 0u);
    EXPECT_EQ(Local.Heard.count("t2@2026-03-04 22:15:00"), 1u);  // in New York, not in Tokyo
    EXPECT_EQ(Local.Heard.count("00@2026-11-01 01:00:00"), 2u);
    EXPECT_EQ(Local.Heard.count("00@2026-03-08 02:00:00"), 0u);

    // Each countdown sounds after its true length, or on the first run after waking if its
    // time passed in sleep, and its button goes up once the sound has been heard.
    ASSERT_EQ(Local.CountdownEnds.size(), Countdowns.size());
    for (std::size_t i = 0; i < Countdowns.size(); ++i) {
        const CountdownRun& c = Countdowns[i];
        const std::int64_t end = Local.CountdownEnds[i];
        SCOPED_TRACE(i);
        if (c.FirstRunAfterResume >= 0) {
            EXPECT_EQ(end, c.FirstRunAfterResume);
        } else {
            EXPECT_GE(end - c.StartBootMs, c.LengthMs);
            EXPECT_LT(end - c.StartBootMs, c.LengthMs + 200);
        }
        EXPECT_GE(c.ReleasedBootMs - end, 500);
        EXPECT_LT(c.ReleasedBootMs - end, 700);
    }
    const std::int64_t elapsed = WholeSeconds(Clock.BootMs() - 200 - stopwatchStart);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(elapsed / 3600),
                  static_cast<long long>(elapsed / 60 % 60), static_cast<long long>(elapsed % 60));
    EXPECT_EQ(View.Panel2, text);

    std::multiset<std::string> chimes, alarms;
    for (const std::string& h : Local.Heard)
        (h[0] == 't' ? alarms : chimes).insert(h);
    std::cout << "week: " << chimes.size() << " chimes, " << alarms.size() << " alarms, "
              << Countdowns.size() << " countdowns, stopwatch " << View.Panel2 << "\n";
}

}  // namespace
}  // namespace mirtel::test
