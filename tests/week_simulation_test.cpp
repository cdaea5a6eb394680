#include <algorithm>
#include <iostream>
#include <iterator>
#include <set>

#include "sim_rig.h"

namespace mirtel::test {
namespace {

// A week of the clock, the wall clock and the boot clock driven apart: the clock set back and
// forward, a suspend, a change of zone, both daylight-saving changes; five runs a second, and
// again as planned. What is heard is held against a plain model that decodes every second
// shown, in the zone of the moment, and lists the chimes and alarms that fall on it; the two
// schedules hear and show the same at the same seconds.
class Week {
public:
    struct CountdownRun {
        std::int64_t StartBootMs;  // the click, on the boot clock
        std::int64_t LengthMs;
        std::int64_t EndBootMs = -1;
        std::int64_t ReleasedBootMs = -1;
        std::int64_t FirstRunAfterResume = -1;
    };

    explicit Week(TSchedule schedule) : S(schedule)
    {
        S.Settings.ChimeMode = cmHalfHourly;
        S.Settings.Alarms[0] = {7, 0, 5, true};
        S.Settings.Alarms[1] = {22, 15, 0, true};
        S.Settings.Alarms[2] = {12, 0, 1, true};  // due while the noon chime plays
        S.Settings.Countdowns = {{{20, 0}, {20, 0}, {20, 0}}};
        S.Settings.Sounds = {"00", "15", "30", "45", "t1", "t2", "t3", "cd"};
        for (const char* chime : {"00", "30"})
            S.Sound.LengthMs[chime] = 1500;
        for (const char* alarm : {"t1", "t2", "t3"})
            S.Sound.LengthMs[alarm] = 1000;
        S.Sound.LengthMs["cd"] = 500;
    }

    static std::int64_t Tokyo(int day, int h, int m, int s, int ms = 0) { return UtcMs(2026, 3, day, h - 9, m, s, ms); }

    // Runs until the wall clock reaches `until`; the seconds shown, from the first run's to
    // the last's, go into the model unless `modelFrom` says where they start.
    void Run(std::int64_t until, std::optional<std::int64_t> modelFrom = {})
    {
        const std::int64_t first = S.Clock.Now;
        S.RunUntil(until, [this](std::int64_t) {
            const int down = S.Core.Buttons().CountdownDown();
            if (!Countdowns.empty()) {
                CountdownRun& c = Countdowns.back();
                if (c.EndBootMs < 0 && !S.Sound.Heard.empty() && S.Sound.Heard.back().Path == "cd")
                    c.EndBootMs = S.Sound.Heard.back().BootMs;
                if (down < 0 && c.EndBootMs >= 0 && c.ReleasedBootMs < 0)
                    c.ReleasedBootMs = S.Clock.BootMs();
            }
        });
        const std::int64_t last = S.Clock.Now - 200;
        if (last >= first)
            Model(modelFrom.value_or(first), last);
    }

    // The plain model: every second from `from` to `to` decoded and tested on its own.
    void Model(std::int64_t from, std::int64_t to)
    {
        for (std::int64_t s = EpochSecondOf(from); s <= EpochSecondOf(to); ++s) {
            const TClockTime c = DecodeLocal(s * 1000).Time;
            if (c.Sec == 0 && c.Min == 0)
                Expected.insert("00@" + LocalText(s * 1000));
            if (c.Sec == 0 && c.Min == 30)
                Expected.insert("30@" + LocalText(s * 1000));
            for (int i = 0; i < 3; ++i) {
                const TDailyAlarm& a = S.Settings.Alarms[i];
                if (c.Hour == a.Hour && c.Min == a.Minute && c.Sec == a.Second)
                    Expected.insert("t" + std::to_string(i + 1) + "@" + LocalText(s * 1000));
            }
        }
    }

    void StartCountdown(TButtonId button)
    {
        S.Core.Click(button);
        Countdowns.push_back({S.Clock.BootMs(), 1200 * 1000});
    }

    void Play()
    {
        std::optional<TzGuard> newYork;
        S.Clock.Now = Tokyo(2, 0, 0, 0, 37);  // Monday 2 March, in Tokyo
        S.Core.Click(SpeedButton4);
        StopwatchStart = S.Clock.BootMs();

        // Monday: set back 3 s just after noon, while the chime plays; later set back an hour.
        Run(Tokyo(2, 11, 50, 0, 37));
        StartCountdown(SpeedButton1);
        Run(Tokyo(2, 12, 0, 0, 500));
        const std::int64_t shownUpTo = S.Clock.Now - 200;
        S.Step(-3000);
        Run(Tokyo(2, 15, 11, 0, 37), shownUpTo + 1000);
        StartCountdown(SpeedButton2);
        Run(Tokyo(2, 15, 20, 0, 37));
        S.Step(-3600 * 1000);  // the hour from 14:20 is shown twice: its chimes sound again
        // Tuesday: set forward 30 s over ten o'clock, later two hours over the evening.
        Run(Tokyo(3, 9, 50, 0, 37));
        StartCountdown(SpeedButton3);
        Run(Tokyo(3, 9, 59, 50, 37));
        S.Step(30 * 1000);
        Expected.insert("00@2026-03-03 10:00:20");  // caught up
        Run(Tokyo(3, 17, 41, 0, 37));
        StartCountdown(SpeedButton1);
        Run(Tokyo(3, 17, 50, 0, 37));
        S.Step(2 * 3600 * 1000);
        // Wednesday: asleep two hours over two chimes and an alarm; the countdown ends on waking.
        Run(Tokyo(4, 21, 25, 0, 37));
        StartCountdown(SpeedButton2);
        Run(Tokyo(4, 21, 30, 10, 37));
        S.Clock.Suspend(2 * 3600 * 1000);
        Countdowns.back().FirstRunAfterResume = S.Clock.BootMs();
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
        S.Clock.Suspend(LocalMs(2026, 11, 1, 0, 0, 0, 37) - S.Clock.Now);
        Run(UtcMs(2026, 11, 1, 5, 50, 0, 37));  // 01:50 EDT
        StartCountdown(SpeedButton2);
        Run(LocalMs(2026, 11, 2, 0, 0, 0, 37));
        for (const auto& h : S.Sound.Heard)
            if (h.Path != "cd")
                Heard.insert(h.Path + "@" + h.Local);
    }

    Sim S;
    std::multiset<std::string> Expected;
    std::multiset<std::string> Heard;
    std::vector<CountdownRun> Countdowns;
    std::int64_t StopwatchStart = 0;
};

TEST(WeekSimulation, EveryChimeAndAlarmOnceCountdownsAndStopwatchTrue)
{
    TzGuard tokyo("Asia/Tokyo");
    Week fives(TSchedule::FiveASecond), planned(TSchedule::AsPlanned);
    fives.Play();
    planned.Play();

    for (Week* week : {&fives, &planned}) {
        const bool isPlanned = week == &planned;
        SCOPED_TRACE(isPlanned ? "as planned" : "five a second");
        std::vector<std::string> unexpected, missing;
        std::set_difference(week->Heard.begin(), week->Heard.end(), week->Expected.begin(), week->Expected.end(),
                            std::back_inserter(unexpected));
        std::set_difference(week->Expected.begin(), week->Expected.end(), week->Heard.begin(), week->Heard.end(),
                            std::back_inserter(missing));
        EXPECT_EQ(unexpected, std::vector<std::string>{});
        EXPECT_EQ(missing, std::vector<std::string>{});
        EXPECT_EQ(week->S.Sound.Refused, 0);
        EXPECT_EQ(week->Heard.count("30@2026-03-02 14:30:00"), 2u);
        EXPECT_EQ(week->Heard.count("00@2026-03-02 12:00:00"), 1u);
        EXPECT_EQ(week->Heard.count("00@2026-03-03 18:00:00"), 0u);
        EXPECT_EQ(week->Heard.count("t2@2026-03-04 22:15:00"), 1u);  // in New York, not in Tokyo
        EXPECT_EQ(week->Heard.count("00@2026-11-01 01:00:00"), 2u);
        EXPECT_EQ(week->Heard.count("00@2026-03-08 02:00:00"), 0u);

        // Each countdown sounds its length after the click (five runs a second: within a fifth
        // of a second of it; as planned: on the millisecond), or on the first run after waking
        // if its time passed in sleep, and its button goes up once the sound has been heard.
        ASSERT_EQ(week->Countdowns.size(), 8u);
        for (std::size_t i = 0; i < week->Countdowns.size(); ++i) {
            const Week::CountdownRun& c = week->Countdowns[i];
            SCOPED_TRACE(i);
            if (c.FirstRunAfterResume >= 0) {
                EXPECT_EQ(c.EndBootMs, c.FirstRunAfterResume);
            } else {
                EXPECT_GE(c.EndBootMs - c.StartBootMs, c.LengthMs);
                EXPECT_LT(c.EndBootMs - c.StartBootMs, c.LengthMs + (isPlanned ? 2 : 200));
            }
            EXPECT_GE(c.ReleasedBootMs - c.EndBootMs, 500);
            EXPECT_LT(c.ReleasedBootMs - c.EndBootMs, 700);
        }
        const std::int64_t elapsed = WholeSeconds(week->S.Clock.BootMs() - 200 - week->StopwatchStart);
        char text[32];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(elapsed / 3600),
                      static_cast<long long>(elapsed / 60 % 60), static_cast<long long>(elapsed % 60));
        EXPECT_EQ(week->S.View.Panel2, text);
    }
    ExpectSameAtTheSameSeconds(fives.S, planned.S, "cd");

    std::multiset<std::string> chimes, alarms;
    for (const std::string& h : planned.Heard)
        (h[0] == 't' ? alarms : chimes).insert(h);
    std::cout << "week: " << chimes.size() << " chimes, " << alarms.size() << " alarms, "
              << planned.Countdowns.size() << " countdowns, stopwatch " << planned.S.View.Panel2 << "; "
              << fives.S.Runs << " runs five a second, " << planned.S.Runs << " as planned\n";
}

}  // namespace
}  // namespace mirtel::test
