#include "core_fixture.h"

namespace mirtel::test {
namespace {

// Whole days at five runs a second, with sounds that last as long as real ones.
class DaySimulation : public CoreFixture {
protected:
    void Configure()
    {
        Settings.Sounds = {"00", "15", "30", "45", "t1", "t2", "t3", "cd"};
        for (const char* chime : {"00", "15", "30", "45"})
            Sound.LengthMs[chime] = 2500;
        for (const char* alarm : {"t1", "t2", "t3"})
            Sound.LengthMs[alarm] = 1200;
    }

    long Count(const std::string& path) const
    {
        const std::vector<std::string> paths = Sound.Paths();
        return std::count(paths.begin(), paths.end(), path);
    }

    // Each play, as the wall time of the second it sounded for.
    std::multiset<std::string> Heard() const
    {
        std::multiset<std::string> heard;
        for (const auto& p : Sound.Plays) {
            const TLocalTime t = DecodeLocal(p.AtMs);
            char text[40];
            std::snprintf(text, sizeof text, "%s@%02d:%02d:%02d", p.Path.c_str(), t.Time.Hour,
                          t.Time.Min, t.Time.Sec);
            heard.insert(text);
        }
        return heard;
    }
};

TEST_F(DaySimulation, EveryChimeAndAlarmOnceAtItsSecond)
{
    Configure();
    Settings.ChimeMode = cmQuarterHourly;
    Settings.Alarms[0] = {6, 30, 0, true};    // together with the half-hour chime
    Settings.Alarms[1] = {12, 0, 1, true};    // passes during the hourly chime
    Settings.Alarms[2] = {23, 59, 59, true};
    RunTicks(LocalMs(2026, 6, 1, 0, 0, 0, 37), LocalMs(2026, 6, 1, 23, 59, 59, 999));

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
    EXPECT_EQ(Heard(), expected);
    EXPECT_EQ(Sound.Plays.size(), 99u);
    EXPECT_EQ(Sound.Refused, 0);
}

TEST_F(DaySimulation, AutumnChangeHasTwoOneOClocksAndCountsTrueTime)
{
    TzGuard tz("America/New_York");
    Configure();
    Settings.ChimeMode = cmHourly;
    Settings.Countdowns[0] = {59, 59};
    const std::int64_t dayStart = LocalMs(2026, 11, 1, 0, 0, 0);
    const std::int64_t dayEnd = LocalMs(2026, 11, 2, 0, 0, 0);
    ASSERT_EQ(dayEnd - dayStart, 25 * 3600 * 1000LL);

    ClickAt(dayStart + 100, SpeedButton4);
    ClickAt(UtcMs(2026, 11, 1, 5, 30, 0, 500), SpeedButton1);  // 01:30 EDT
    std::int64_t countdownEnd = 0;
    Clock.Now = dayStart + 150;
    while (Clock.Now < dayEnd) {
        const std::int64_t before = Clock.Now;
        const bool running = Core.Buttons().Down(SpeedButton1);
        Core.Timer1Timer();
        if (running && !Core.Buttons().Down(SpeedButton1))
            countdownEnd = before;
        Clock.Now = std::max(Clock.Now, before + 200);
    }
    // 59:59 then one more second of 00:00: the sound comes 3600 true seconds after the click.
    EXPECT_EQ(EpochSecondOf(countdownEnd) - EpochSecondOf(UtcMs(2026, 11, 1, 5, 30, 0)), 3600);
    EXPECT_EQ(Count("00"), 25);
    EXPECT_EQ(Count("cd"), 1);
    EXPECT_EQ(View.Panel2, "24:59:59");
}

TEST_F(DaySimulation, SpringChangeHasTwentyThreeHours)
{
    TzGuard tz("America/New_York");
    Configure();
    Settings.ChimeMode = cmHourly;
    Settings.Countdowns[1] = {10, 0};
    const std::int64_t dayStart = LocalMs(2026, 3, 8, 0, 0, 0);
    const std::int64_t dayEnd = LocalMs(2026, 3, 9, 0, 0, 0);
    ClickAt(dayStart + 100, SpeedButton4);
    ClickAt(UtcMs(2026, 3, 8, 6, 55, 0), SpeedButton2);  // 01:55 EST
    RunTicks(dayStart + 150, UtcMs(2026, 3, 8, 7, 0, 0, 200));  // 03:00 EDT
    EXPECT_EQ(View.Panel1, "05:00");
    RunTicks(Clock.Now, dayEnd - 1);
    EXPECT_EQ(Count("00"), 23);
    EXPECT_EQ(Count("cd"), 1);
    EXPECT_EQ(View.Panel2, "22:59:59");
}

}  // namespace
}  // namespace mirtel::test
