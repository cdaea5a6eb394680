/*
 * Checks the settings record and the field table that maps registry names to its members. The
 * tests write a number through a field's Set and read it back through Get or straight from the
 * record. Numeric fields come first in the table, up to NumericFieldCount, and the on/off flags
 * follow, so the loops depend on that order.
 */
#include <gtest/gtest.h>

#include "clock_settings.h"
#include "settings_fields.h"

namespace mirtel {
namespace {

TEST(SettingsRecord, FirstRunDefaults)
{
    const TClockSettings& d = FirstRunDefaults;
    EXPECT_EQ(d.ChimeMode, cmNone);
    for (const TDailyAlarm& a : d.Alarms)
        EXPECT_EQ(a, TDailyAlarm{});
    EXPECT_EQ(d.Countdowns[0], (TCountdownPreset{3, 0}));
    EXPECT_EQ(d.Countdowns[1], (TCountdownPreset{5, 0}));
    EXPECT_EQ(d.Countdowns[2], (TCountdownPreset{10, 0}));
    EXPECT_EQ(d.HideSeconds, 5);
    EXPECT_FALSE(d.StayOnTop || d.FixedPosition || d.NoExitConfirmation || d.HideOnClick ||
                 d.FourDigitYear);
    for (const std::string& path : d.Sounds)
        EXPECT_TRUE(path.empty());
}

// Compares text, not pointers, and throws on an unknown name, so a mistyped name fails the test.
// The result refers into the table, which therefore has to outlive the call.
const TSettingsField& Field(const char* name)
{
    for (const TSettingsField& f : SettingsFields())
        if (std::string(f.RegistryName) == name)
            return f;
    throw std::logic_error(name);
}

struct Narrowing {
    const char* Name;
    std::int32_t Stored;
    std::int32_t Loaded;  // as the record then gives it back
};

void PrintTo(const Narrowing& n, std::ostream* os) { *os << n.Name << '=' << n.Stored; }

class SettingsNarrowing : public ::testing::TestWithParam<Narrowing> {};

// Numbers keep their low byte: 300 is 256 + 44 and loads as 44, and -1 loads as 255. Flags turn
// any nonzero value in the table, such as 7 or -5, into 1.
TEST_P(SettingsNarrowing, LoadKeepsTheLowByteOrTheTruth)
{
    const Narrowing& n = GetParam();
    TClockSettings s;
    Field(n.Name).Set(s, n.Stored);
    EXPECT_EQ(Field(n.Name).Get(s), n.Loaded);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsNarrowing,
                         ::testing::Values(Narrowing{"H1", 300, 44}, Narrowing{"Jiho", -1, 255},
                                           Narrowing{"DS3", 256, 0}, Narrowing{"Hide", 0, 0},
                                           Narrowing{"M2", 59, 59}, Narrowing{"Option1", 7, 1},
                                           Narrowing{"Timer2", -5, 1}, Narrowing{"Option5", 0, 0}));

TEST(SettingsRecord, EveryFieldHasItsOwnValue)
{
    // Setting each value in turn to a distinct number must reach a distinct field.
    TClockSettings s;
    const auto& fields = SettingsFields();
    // Values from 100 up fit in a byte, so narrowing leaves them alone. Writing them all before
    // reading any back exposes two fields that share a member.
    for (std::size_t i = 0; i < NumericFieldCount; ++i)
        fields[i].Set(s, static_cast<std::int32_t>(100 + i));
    for (std::size_t i = 0; i < NumericFieldCount; ++i)
        EXPECT_EQ(fields[i].Get(s), static_cast<std::int32_t>(100 + i)) << fields[i].RegistryName;
    // Ties table positions to members: entry 5 is the second alarm's minute, so it holds 100 + 5.
    EXPECT_EQ(s.Alarms[1].Minute, 105);
    EXPECT_EQ(s.Countdowns[2].Seconds, 115);
    EXPECT_EQ(s.HideSeconds, 116);

    for (std::size_t i = NumericFieldCount; i < fields.size(); ++i) {
        // A flag cannot hold a distinct number, so each is set on a new record, and the sum of the
        // eight flags must be exactly 1.
        TClockSettings one;
        fields[i].Set(one, 1);
        int set = one.Alarms[0].Enabled + one.Alarms[1].Enabled + one.Alarms[2].Enabled +
                  one.StayOnTop + one.FixedPosition + one.NoExitConfirmation + one.HideOnClick +
                  one.FourDigitYear;
        EXPECT_EQ(set, 1) << fields[i].RegistryName;
    }
    TClockSettings flags;
    Field("Option4").Set(flags, 1);
    EXPECT_TRUE(flags.HideOnClick);
}

}  // namespace
}  // namespace mirtel
