/*
 * Exercises the settings dialog's state without a window: number fields, the boxes that enable
 * them, the chime choice and the sound paths. Each test builds its own model, drives it through
 * the calls a user's actions would cause, then reads the result back. Typed text is settled by
 * LeaveFields, and the sound buttons work on paths put in beforehand with SetSoundPath.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "settings_dialog_model.h"

namespace mirtel {
namespace {

using TModel = TSettingsDialogModel;

// Fields are numbered from 1, the array from 0. Fields 10, 12 and 14 start at 3, 5 and 10, and
// field 16 at 5; the others start at 0. Field 16 alone has a MaxLength of 0, and its range starts
// at 1 rather than 0.
TEST(SettingsDialogModel, FieldsStartAsDesigned)
{
    const TModel m;
    const std::int16_t initial[TModel::UpDownCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 5, 0, 10, 0, 5};
    for (int n = 1; n <= TModel::UpDownCount; ++n) {
        EXPECT_EQ(m.Position(n), initial[n - 1]) << n;
        EXPECT_TRUE(m.UpDown(n).Wrap()) << n;
        EXPECT_EQ(m.UpDown(n).MaxLength(), n == 16 ? 0 : 2) << n;
    }
    EXPECT_EQ(m.ChimeIndex(), 0);
    EXPECT_EQ(m.UpDown(1).Max(), 23);
    EXPECT_EQ(m.UpDown(2).Max(), 59);
    EXPECT_EQ(m.UpDown(16).Min(), 1);
    EXPECT_EQ(m.UpDown(16).Max(), 10);
}

// Fields lists the numbers in ascending order, because the test compares the whole vector with
// GovernedFields.
struct TEnablingCase {
    const char* Name;
    int Box;
    std::vector<int> Fields;
};

void PrintTo(const TEnablingCase& c, std::ostream* out) { *out << c.Name; }

class Enabling : public testing::TestWithParam<TEnablingCase> {};

// Each enabling box turns its fields on and off, and no others.
TEST_P(Enabling, BoxGovernsItsFieldsAlone)
{
    const TEnablingCase& c = GetParam();
    EXPECT_EQ(TModel::GovernedFields(c.Box), c.Fields);
    for (bool on : {false, true}) {
        TModel m;
        // All enabling boxes are first set the opposite way, so a field that follows the wrong box
        // shows up in both rounds.
        for (int box : TModel::EnablingBoxes())
            m.SetChecked(box, !on);
        m.SetChecked(c.Box, on);
        for (int n = 1; n <= TModel::UpDownCount; ++n) {
            const bool governed = std::find(c.Fields.begin(), c.Fields.end(), n) != c.Fields.end();
            // No box governs fields 10 to 15, so they stay enabled in both rounds.
            const bool ungoverned = n >= 10 && n <= 15;
            // For box 1 switched on, fields 1 to 3 are enabled, 4 to 9 and 16 are disabled by
            // their own unchecked boxes, and 10 to 15 are enabled. Switched off, only 1 to 3 are
            // disabled.
            EXPECT_EQ(m.FieldEnabled(n), governed ? on : ungoverned || !on) << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Enabling,
                         testing::Values(TEnablingCase{"Alarm1", 1, {1, 2, 3}}, TEnablingCase{"Alarm2", 2, {4, 5, 6}},
                                         TEnablingCase{"Alarm3", 3, {7, 8, 9}},
                                         TEnablingCase{"HideOnClick", 7, {16}}),
                         [](const testing::TestParamInfo<TEnablingCase>& info) { return std::string(info.param.Name); });

TEST(SettingsDialogModel, OtherBoxesGovernNothing)
{
    for (int box : {4, 5, 6, 8})
        EXPECT_TRUE(TModel::GovernedFields(box).empty()) << box;
}

// Before a save every field shows what is saved: text that does not count gives way to the
// position, and a whole number in range stays what it stood for.
TEST(SettingsDialogModel, LeavingFieldsShowsWhatIsSaved)
{
    TModel m;
    m.SetPosition(2, 34);
    // 99 is past this field's maximum of 59, so it does not count and 34 comes back.
    m.UpDown(2).Typed("99");
    m.SetPosition(10, 3);
    // A full-width digit counts as a number; the text is then rewritten with the plain digit and
    // the position moves from 3 to 7.
    m.UpDown(10).Typed("７");
    m.SetPosition(16, 5);
    m.UpDown(16).Typed("abc");
    m.LeaveFields();
    EXPECT_EQ(m.UpDown(2).Text(), "34");
    EXPECT_EQ(m.Position(2), 34);
    EXPECT_EQ(m.UpDown(10).Text(), "7");
    EXPECT_EQ(m.Position(10), 7);
    EXPECT_EQ(m.UpDown(16).Text(), "5");
    EXPECT_EQ(m.Position(16), 5);
}

struct TRowCase {
    int Row;
    int Slot;
};

// The sound list's rows 0 to 7 are the slots in order. No selection (-1) and a row past the end
// (8) both give -1.
class Rows : public testing::TestWithParam<TRowCase> {};

TEST_P(Rows, RowIsItsSlot) { EXPECT_EQ(TModel::SlotOfRow(GetParam().Row), GetParam().Slot); }

INSTANTIATE_TEST_SUITE_P(Cases, Rows,
                         testing::Values(TRowCase{-1, -1}, TRowCase{0, ssChime00}, TRowCase{3, ssChime45},
                                         TRowCase{4, ssTimer1}, TRowCase{7, ssCountdown}, TRowCase{8, -1}));

struct TChimeCase {
    std::int32_t Set;
    std::int32_t Read;
};

class ChimeItems : public testing::TestWithParam<TChimeCase> {};

// A new model starts at 0, so reading -1 after setting 4 shows that a value outside 0 to 3 clears
// the choice; it is neither clamped to 3 nor ignored.
TEST_P(ChimeItems, OnlyTheFourItemsAreAChoice)
{
    TModel m;
    m.SetChimeIndex(GetParam().Set);
    EXPECT_EQ(m.ChimeIndex(), GetParam().Read);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChimeItems,
                         testing::Values(TChimeCase{0, 0}, TChimeCase{3, 3}, TChimeCase{-1, -1}, TChimeCase{4, -1}));

// The sound page's buttons act on the dialog's own copy of the paths, for the selected row.
struct TSoundCase {
    const char* Name;
    // 'c' chooses "/chosen.wav", 'x' clears ("設定解除"), 't' tries ("Ｔｅｓｔ"), each with its row.
    std::vector<std::pair<char, int>> Actions;
    // The path each 't' returned, in order; an empty string stands for a try that plays nothing.
    std::vector<std::string> Played;
    // What slot 2 holds once all the actions are done.
    std::string Slot2;
};

void PrintTo(const TSoundCase& c, std::ostream* out) { *out << c.Name; }

class SoundPage : public testing::TestWithParam<TSoundCase> {};

TEST_P(SoundPage, ButtonsActOnTheDialogsCopy)
{
    TModel m;
    // Every slot gets a path of its own, so a button that acts on the wrong row is noticed.
    for (int slot = 0; slot < SoundSlotCount; ++slot)
        m.SetSoundPath(slot, "/s" + std::to_string(slot) + ".wav");
    std::vector<std::string> played;
    for (const auto& [action, row] : GetParam().Actions) {
        if (action == 'c')
            m.Choose(row, "/chosen.wav");
        else if (action == 'x')
            m.Clear(row);
        else
            played.push_back(m.Test(row));
    }
    EXPECT_EQ(played, GetParam().Played);
    EXPECT_EQ(m.SoundPath(2), GetParam().Slot2);
    // Each try replaces the remembered path, even with an empty one; before the first try it is
    // empty.
    EXPECT_EQ(m.LastTestedPath(), played.empty() ? std::string() : played.back());
}

// Without a row, Test repeats the last path tried: row 5 and then -1 give "/s5.wav" twice. Choose
// and Clear without a row leave slot 2 alone. The names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundPage,
    testing::Values(TSoundCase{"TestPlaysTheRow", {{'t', 2}}, {"/s2.wav"}, "/s2.wav"},
                    TSoundCase{"TestWithoutRowBeforeAnyIsSilence", {{'t', -1}}, {""}, "/s2.wav"},
                    TSoundCase{"TestWithoutRowRepeatsTheLast", {{'t', 5}, {'t', -1}}, {"/s5.wav", "/s5.wav"}, "/s2.wav"},
                    TSoundCase{"ChosenFileGoesToTheRow", {{'c', 2}, {'t', 2}}, {"/chosen.wav"}, "/chosen.wav"},
                    TSoundCase{"ChosenWithoutRowChangesNothing", {{'c', -1}}, {}, "/s2.wav"},
                    TSoundCase{"ClearEmptiesTheRow", {{'x', 2}, {'t', 2}}, {""}, ""},
                    TSoundCase{"ClearWithoutRowChangesNothing", {{'x', -1}}, {}, "/s2.wav"}),
    [](const testing::TestParamInfo<TSoundCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace mirtel
