/*
 * Checks the settings record and the table that describes it. Each table entry ties a registry
 * value name to a place in TClockSettings, through Set and Get, and to a control of the dialog
 * with its limits. The tests walk that table, so a new entry is covered by the loops but also
 * shifts the fixed numbers and counts they expect. The last tests compare each dialog page's tab
 * order, written out as text, with the designed one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(d.Countdowns[0], (TCountdownPreset{3, 0}));
    EXPECT_EQ(d.Countdowns[1], (TCountdownPreset{5, 0}));
    EXPECT_EQ(d.Countdowns[2], (TCountdownPreset{10, 0}));
    EXPECT_EQ(d.HideSeconds, 5);
    EXPECT_FALSE(d.StayOnTop || d.FixedPosition || d.NoExitConfirmation || d.HideOnClick ||
                 d.FourDigitYear);
    for (const std::string& path : d.Sounds)
        EXPECT_TRUE(path.empty());
}

// Finds an entry by its exact registry name. An unknown name throws, so a misspelt case fails
// instead of testing nothing. The reference is to the table's own entry.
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

// Writes the stored number through Set and reads it back through Get, so what the record cannot
// hold is lost in between.
TEST_P(SettingsNarrowing, LoadKeepsTheLowByteOrTheTruth)
{
    const Narrowing& n = GetParam();
    TClockSettings s;
    Field(n.Name).Set(s, n.Stored);
    EXPECT_EQ(Field(n.Name).Get(s), n.Loaded);
}

// Numbers keep their low byte: 300 - 256 = 44, -1 becomes 255 and 256 becomes 0. Flags turn any
// value but 0 into 1, so 7 and -5 both read 1. No dialog limit applies here: Hide keeps 0 although
// its field in the dialog starts at 1.
INSTANTIATE_TEST_SUITE_P(Table, SettingsNarrowing,
                         ::testing::Values(Narrowing{"H1", 300, 44}, Narrowing{"Jiho", -1, 255},
                                           Narrowing{"DS3", 256, 0}, Narrowing{"Hide", 0, 0},
                                           Narrowing{"M2", 59, 59}, Narrowing{"Option1", 7, 1},
                                           Narrowing{"Timer2", -5, 1}, Narrowing{"Option5", 0, 0}));

TEST(SettingsRecord, EveryFieldHasItsOwnValue)
{
    // Setting each value in turn to a distinct number must reach a distinct field.
    TClockSettings s;
    // The numbers run from 100 to 116, all below 256, so the narrowing to a byte leaves them
    // distinct.
    std::int32_t next = 100;
    for (const TSettingsField& f : SettingsFields())
        if (f.Kind == TSettingsField::Chime || f.Kind == TSettingsField::Number)
            f.Set(s, next++);
    // Reading starts only after everything is written: if two entries shared a field, the earlier
    // one would now read the later one's number.
    next = 100;
    for (const TSettingsField& f : SettingsFields())
        if (f.Kind == TSettingsField::Chime || f.Kind == TSettingsField::Number)
            EXPECT_EQ(f.Get(s), next++) << f.RegistryName;
    // These fixed spots tie the table's order to the record's members; without them, two swapped
    // entries would still read back what they wrote.
    EXPECT_EQ(s.Alarms[1].Minute, 105);
    EXPECT_EQ(s.Countdowns[2].Seconds, 115);
    EXPECT_EQ(s.HideSeconds, 116);

    int flags = 0;
    for (const TSettingsField& f : SettingsFields()) {
        if (f.Kind != TSettingsField::Flag)
            continue;
        ++flags;
        // A fresh record for each flag, so the sum counts only what this one entry switched on.
        TClockSettings one;
        f.Set(one, 1);
        // Each bool adds 0 or 1: a sum of 0 means the entry set none of the eight, and 2 or more
        // that it set others too.
        int set = one.Alarms[0].Enabled + one.Alarms[1].Enabled + one.Alarms[2].Enabled +
                  one.StayOnTop + one.FixedPosition + one.NoExitConfirmation + one.HideOnClick +
                  one.FourDigitYear;
        EXPECT_EQ(set, 1) << f.RegistryName;
    }
    EXPECT_EQ(flags, 8);
    TClockSettings options;
    // The sum does not tell which member was set, so this one is checked by name.
    Field("Option4").Set(options, 1);
    EXPECT_TRUE(options.HideOnClick);
}

// Each control of the dialog carries one setting, and each setting one control.
TEST(SettingsTable, EachControlOnce)
{
    using C = TDialogControl;
    std::vector<C> seen;
    int sounds = 0;
    for (const TSettingsField& f : SettingsFields()) {
        // All sound entries share one list box, so they are told apart by slot and kept out of the
        // check for repeated controls.
        if (f.Kind == TSettingsField::Sound) {
            // The rows of the sound list, in the order of the slots.
            EXPECT_EQ(f.Control, (C{C::ListBox, 1})) << f.RegistryName;
            EXPECT_EQ(f.Slot, sounds++) << f.RegistryName;
            // Addresses are compared, so the lookup must return this very entry and not an equal
            // copy.
            EXPECT_EQ(&SoundField(f.Slot), &f) << f.RegistryName;
            continue;
        }
        // Looked up before it is added, so a count above 0 means an earlier entry already uses the
        // control.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), f.Control), 0) << f.RegistryName;
        seen.push_back(f.Control);
        EXPECT_EQ(FieldOfControl(f.Control), &f) << f.RegistryName;
    }
    EXPECT_EQ(sounds, 8);
    for (int n = 1; n <= 16; ++n) {
        // ASSERT leaves the test at once, so the lookups of Edit 16 and CheckBox 7 below are not
        // dereferenced when null.
        ASSERT_NE(FieldOfControl({C::Edit, n}), nullptr) << n;
        // An edit and the up-down of the same number stand for one setting, so both lead to the
        // same entry.
        EXPECT_EQ(FieldOfControl({C::UpDown, n}), FieldOfControl({C::Edit, n})) << n;
    }
    for (int n = 1; n <= 8; ++n) {
        ASSERT_NE(FieldOfControl({C::CheckBox, n}), nullptr) << n;
        // Slots count from 0, value names from 1: slot 0 is "Sound1".
        EXPECT_STREQ(SoundValueName(n - 1), ("Sound" + std::to_string(n)).c_str());
    }
    EXPECT_EQ(FieldOfControl({C::Edit, 17}), nullptr);
    EXPECT_STREQ(FieldOfControl({C::RadioGroup, 1})->RegistryName, "Jiho");
    EXPECT_STREQ(FieldOfControl({C::Edit, 16})->RegistryName, "Hide");
    EXPECT_STREQ(FieldOfControl({C::CheckBox, 7})->RegistryName, "Option4");
}

// The hide field alone is stepped by the arrow keys and takes more than two digits.
TEST(SettingsTable, DialogLimits)
{
    for (const TSettingsField& f : SettingsFields()) {
        if (f.Kind != TSettingsField::Number)
            continue;
        const bool hide = std::string(f.RegistryName) == "Hide";
        // Hide also begins with H and has to be excluded, or it would be expected to reach 23
        // instead of 10.
        const bool hour = f.RegistryName[0] == 'H' && !hide;
        EXPECT_EQ(f.ArrowKeys, hide) << f.RegistryName;
        EXPECT_EQ(f.MaxLength, hide ? 0 : 2) << f.RegistryName;
        EXPECT_TRUE(f.Wrap) << f.RegistryName;
        EXPECT_EQ(f.Min, hide ? 1 : 0) << f.RegistryName;
        EXPECT_EQ(f.Max, hide ? 10 : hour ? 23 : 59) << f.RegistryName;
    }
}

// Writes an order as one line of text, so a mismatch shows both orders in full: {Edit, 16} becomes
// "Edit16", with one space between controls.
std::string Names(const std::vector<TDialogControl>& order)
{
    // Indexed by Kind, so the names must stand in the order of the enumeration's values. The page
    // control is written without a number.
    static const char* const kinds[] = {"?", "RadioGroup", "Edit", "UpDown", "CheckBox", "ListBox", "Button", "Settei_Tab"};
    std::string names;
    for (const TDialogControl& c : order) {
        if (!names.empty())
            names += ' ';
        names += kinds[c.Kind];
        if (c.Kind != TDialogControl::PageControl)
            names += std::to_string(c.Number);
    }
    return names;
}

struct TabCase {
    TDialogPage Page;
    const char* Order;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << "page " << c.Page; }

class DialogTabOrder : public ::testing::TestWithParam<TabCase> {};

TEST_P(DialogTabOrder, ButtonsThenPagesThenTheDesignedOrder)
{
    // The qualified name reaches the function; unqualified, it would mean the test class of the
    // same name.
    EXPECT_EQ(Names(mirtel::DialogTabOrder(GetParam().Page)), GetParam().Order);
}

// Every page begins with the three buttons and the tab control; pgVersion has nothing more. The
// rest follows no common rule: the edits come before the up-downs on pgJihoTimer but after them on
// pgCountdown, and on pgOption field 16 sits between CheckBox7 and CheckBox8.
INSTANTIATE_TEST_SUITE_P(
    Pages, DialogTabOrder,
    ::testing::Values(
        TabCase{pgWaveFile, "Button1 Button2 Button3 Settei_Tab ListBox1 Button4 Button5 Button6"},
        TabCase{pgJihoTimer, "Button1 Button2 Button3 Settei_Tab RadioGroup1 Edit1 Edit2 Edit3 Edit4 Edit5 Edit6 "
                             "Edit7 Edit8 Edit9 UpDown1 UpDown2 UpDown3 UpDown4 UpDown5 UpDown6 UpDown7 UpDown8 "
                             "UpDown9 CheckBox1 CheckBox2 CheckBox3"},
        TabCase{pgCountdown, "Button1 Button2 Button3 Settei_Tab UpDown10 UpDown11 UpDown12 UpDown13 UpDown14 "
                             "UpDown15 Edit10 Edit11 Edit12 Edit13 Edit14 Edit15"},
        TabCase{pgOption, "Button1 Button2 Button3 Settei_Tab CheckBox4 CheckBox5 CheckBox6 CheckBox7 Edit16 "
                          "UpDown16 CheckBox8"},
        TabCase{pgVersion, "Button1 Button2 Button3 Settei_Tab"}));

}  // namespace
}  // namespace mirtel
