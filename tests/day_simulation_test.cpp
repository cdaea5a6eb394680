#include <set>

#include "sim_rig.h"

namespace mirtel::test {
namespace {

// Whole days with sounds that last as long as real ones, five runs a second and as planned:
// both hear and show the same at the same seconds.
void Configure(Sim& sim)
{
    sim.Settings.Sounds = {"00", "15", "30", "45", "t1", "t2", "t3", "cd"};
    for (const char* chime : {"00", "15", "30", "45"})
        sim.Sound.LengthMs[chime] = 2500;
    for (const char* alarm : {"t1", "t2", "t3"})
        sim.Sound.LengthMs[alarm] = 1200;
}

long Count(const Sim& sim, const std::string& path)
{
    return std::count_if(sim.Sound.Heard.begin(), sim.Sound.Heard.end(), [&](const auto& h) { return h.Path == path; });
}

// Each play, as the wall time of the second it sounded for.
std::multiset<std::string> Heard(const Sim& sim)
{
    std::multiset<std::string> heard;
    for (const auto& h : sim.Sound.Heard)
        heard.insert(h.Path + "@" + h.Local.substr(11));
    return heard;
}

void EveryChimeAndAlarm(Sim& sim)
{
    Configure(sim);
    sim.Settings.ChimeMode = cmQuarterHourly;
    sim.Settings.Alarms[0] = {6, 30, 0, true};  // together with the half-hour chime
    sim.Settings.Alarms[1] = {12, 0, 1, true};  // passes during the hourly chime
    sim.Settings.Alarms[2] = {23, 59, 59, true};
    sim.Clock.Now = LocalMs(2026, 6, 1, 0, 0, 0, 37);
    sim.RunUntil(LocalMs(2026, 6, 2, 0, 0, 0));
}

TEST(DaySimulation, EveryChimeAndAlarmOnceAtItsSecond)
{
    TzGuard tz("Asia/Tokyo");
    Sim fives(TSchedule::FiveASecond), planned(TSchedule::AsPlanned);
    EveryChimeAndAlarm(fives);
    EveryChimeAndAlarm(planned);

    std::multiset<std::string> expected;
    const char* names[] = {"00", "15", "30", "45"};
    for (int h = 0; h < 24; ++h)
        for (int q = 0; q < 4; ++q) {
            // The chime starts on the first run of its second; the run after a 2.5 s sound
            // may come a little later in the day, but never skips one.
            char text[40];
            std::snprintf(text, sizeof text, "%s@%02d:%02d:00", names[q], h, q * 15);
            expected.insert(text);
        }
    expected.insert("t1@06:30:02");  // right after the 2.5 s chime of 06:30:00
    expected.insert("t2@12:00:02");  // its second passed while the chime played
    expected.insert("t3@23:59:59");
    for (const Sim* sim : {&fives, &planned}) {
        EXPECT_EQ(Heard(*sim), expected);
        EXPECT_EQ(sim->Sound.Heard.size(), 99u);
        EXPECT_EQ(sim->Sound.Refused, 0);
    }
    ExpectSameAtTheSameSeconds(fives, planned, "cd");
    // The idle clock runs once a second, and five times a second while a sound plays.
    EXPECT_EQ(fives.Runs, 86400 * 5);
    EXPECT_LT(planned.Runs, 86400 + 99 * 15);
    std::cout << "day: " << fives.Runs << " runs five a second, " << planned.Runs << " as planned\n";
}

// 2026-11-01 in New York: the stopwatch over the whole day, a 59:59 countdown from 01:30 EDT.
void AutumnDay(Sim& sim, std::int64_t& countdownEnd)
{
    Configure(sim);
    sim.Settings.ChimeMode = cmHourly;
    sim.Settings.Countdowns[0] = {59, 59};
    const std::int64_t dayStart = LocalMs(2026, 11, 1, 0, 0, 0);
    sim.ClickAt(dayStart + 100, SpeedButton4);
    sim.Clock.Now = dayStart + 150;
    sim.RunUntil(UtcMs(2026, 11, 1, 5, 30, 0, 550));
    sim.ClickAt(UtcMs(2026, 11, 1, 5, 30, 0, 550), SpeedButton1);  // 01:30 EDT
    sim.RunUntil(LocalMs(2026, 11, 2, 0, 0, 0), [&](std::int64_t) {
        if (countdownEnd == 0 && !sim.Sound.Heard.empty() && sim.Sound.Heard.back().Path == "cd")
            countdownEnd = sim.Sound.Heard.back().WallMs;
    });
}

TEST(DaySimulation, AutumnChangeHasTwoOneOClocksAndCountsTrueTime)
{
    TzGuard tz("America/New_York");
    ASSERT_EQ(LocalMs(2026, 11, 2, 0, 0, 0) - LocalMs(2026, 11, 1, 0, 0, 0), 25 * 3600 * 1000LL);
    Sim fives(TSchedule::FiveASecond), planned(TSchedule::AsPlanned);
    std::int64_t fivesEnd = 0, plannedEnd = 0;
    AutumnDay(fives, fivesEnd);
    AutumnDay(planned, plannedEnd);
    // 59:59 from the click: five runs a second sound it within a fifth of a second of that,
    // the planned run on the millisecond.
    const std::int64_t trueEnd = UtcMs(2026, 11, 1, 5, 30, 0, 550) + 3599 * 1000;
    EXPECT_GE(fivesEnd, trueEnd);
    EXPECT_LT(fivesEnd, trueEnd + 200);
    EXPECT_GE(plannedEnd, trueEnd);
    EXPECT_LE(plannedEnd, trueEnd + 1);
    for (const Sim* sim : {&fives, &planned}) {
        EXPECT_EQ(Count(*sim, "00"), 25);
        EXPECT_EQ(Count(*sim, "cd"), 1);
        EXPECT_EQ(sim->View.Panel2, "24:59:59");
    }
    ExpectSameAtTheSameSeconds(fives, planned, "cd");
}

void SpringDay(Sim& sim, std::string& panelAtThree)
{
    Configure(sim);
    sim.Settings.ChimeMode = cmHourly;
    sim.Settings.Countdowns[1] = {10, 0};
    const std::int64_t dayStart = LocalMs(2026, 3, 8, 0, 0, 0);
    sim.ClickAt(dayStart + 100, SpeedButton4);
    sim.Clock.Now = dayStart + 150;
    sim.RunUntil(UtcMs(2026, 3, 8, 6, 55, 0, 150));
    sim.ClickAt(UtcMs(2026, 3, 8, 6, 55, 0, 150), SpeedButton2);  // 01:55 EST
    sim.RunUntil(UtcMs(2026, 3, 8, 7, 0, 0, 0));                   // 03:00 EDT
    panelAtThree = sim.View.Panel1;
    sim.RunUntil(LocalMs(2026, 3, 9, 0, 0, 0));
}

TEST(DaySimulation, SpringChangeHasTwentyThreeHours)
{
    TzGuard tz("America/New_York");
    Sim fives(TSchedule::FiveASecond), planned(TSchedule::AsPlanned);
    std::string fivesPanel, plannedPanel;
    SpringDay(fives, fivesPanel);
    SpringDay(planned, plannedPanel);
    // Not quite five minutes have passed at the last run before 03:00:00.150: a little more
    // than five are still to go.
    EXPECT_EQ(fivesPanel, "05:01");
    EXPECT_EQ(plannedPanel, "05:01");
    for (const Sim* sim : {&fives, &planned}) {
        EXPECT_EQ(Count(*sim, "00"), 23);
        EXPECT_EQ(Count(*sim, "cd"), 1);
        EXPECT_EQ(sim->View.Panel2, "22:59:59");
    }
    ExpectSameAtTheSameSeconds(fives, planned, "cd");
}

}  // namespace
}  // namespace mirtel::test
