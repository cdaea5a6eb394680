/*
 * Checks TUpDownModel, the state behind a number field, by driving a fresh model in each test and
 * comparing the number it holds with the text it shows. Tables of named cases feed the
 * parameterised tests for stepping, typing, leaving the field and the typing limit; two single
 * tests cover what a table row does not express. The usual order is range first, then a starting
 * position, then the action. Position and text are checked apart because they may differ while the
 * user is typing.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "up_down_model.h"

namespace mirtel {
namespace {

struct TStepCase {
    const char* Name;
    std::int16_t Min, Max;
    bool Wrap;
    std::int16_t Start;
    int Delta;
    std::int16_t Result;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TStepCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const TStepCase& c, std::ostream* out) { *out << c.Name; }

class UpDownStep : public testing::TestWithParam<TStepCase> {};

TEST_P(UpDownStep, StepsWrapsAndStops)
{
    const TStepCase& c = GetParam();
    TUpDownModel m;
    m.SetRange(c.Min, c.Max);
    m.SetWrap(c.Wrap);
    // Start may lie outside the range and has to be kept as it is: from 300 in 0 to 59, a step
    // down must give 59, whereas a value clamped on loading would give 58.
    m.SetPosition(c.Start);
    m.Step(c.Delta);
    EXPECT_EQ(m.Position(), c.Result);
    EXPECT_EQ(m.Text(), std::to_string(c.Result));
}

// With wrapping on, a step up that ends outside the range lands on Min and a step down on Max,
// whichever side it started from: -5 + 1 = -4 gives 1, and 300 - 1 = 299 gives 59. The last case
// also needs a sum wider than 16 bits, as -32768 - 1 does not fit in one. The lambda turns Name
// into the test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpDownStep,
    testing::Values(TStepCase{"Up", 0, 59, true, 5, 1, 6}, TStepCase{"Down", 0, 59, true, 5, -1, 4},
                    TStepCase{"UpWrapsToMin", 0, 59, true, 59, 1, 0},
                    TStepCase{"DownWrapsToMax", 0, 23, true, 0, -1, 23},
                    TStepCase{"UpStopsWithoutWrap", 0, 59, false, 59, 1, 59},
                    TStepCase{"DownStopsWithoutWrap", 1, 10, false, 1, -1, 1},
                    TStepCase{"HideFieldWraps", 1, 10, true, 10, 1, 1},
                    TStepCase{"StoredAboveRangeStepsUpToMin", 0, 59, true, 300, 1, 0},
                    TStepCase{"StoredAboveRangeStepsDownIntoIt", 0, 59, true, 300, -1, 59},
                    TStepCase{"StoredBelowRangeStepsUpIntoIt", 1, 10, true, -5, 1, 1},
                    TStepCase{"NegativeSixteenBitStored", 0, 59, true, -32768, -1, 59}),
    [](const testing::TestParamInfo<TStepCase>& info) { return std::string(info.param.Name); });

struct TTypingCase {
    const char* Name;
    // Typed one after the other, each the field's whole text.
    std::vector<std::string> Typings;
    std::int16_t Position;
};

void PrintTo(const TTypingCase& c, std::ostream* out) { *out << c.Name; }

class UpDownTyping : public testing::TestWithParam<TTypingCase> {};

// The minute field held 34 from the last load; typed text counts only as a whole number in range.
TEST_P(UpDownTyping, TypedTextCountsOnlyAsAWholeNumberInRange)
{
    TUpDownModel m;
    m.SetRange(0, 59);
    m.SetPosition(34);
    for (const std::string& text : GetParam().Typings)
        m.Typed(text);
    // Text that does not count falls back to the loaded value, not to the last good typing: "30"
    // and then "75" gives 34.
    EXPECT_EQ(m.Position(), GetParam().Position);
    // The text stays as typed even when it does not count, so "75" is still shown while the
    // position is 34. Typings must hold at least one entry, since back() on an empty vector is
    // undefined.
    EXPECT_EQ(m.Text(), GetParam().Typings.back());
}

// A full-width digit takes three bytes in UTF-8, and CutDigit holds just the first two of them.
// Full-width digits count, also mixed with plain ones, but a full-width minus does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpDownTyping,
    testing::Values(TTypingCase{"InRange", {"7"}, 7}, TTypingCase{"LeadingZero", {"07"}, 7},
                    TTypingCase{"OutOfRange", {"75"}, 34}, TTypingCase{"InRangeThenOut", {"30", "75"}, 34},
                    TTypingCase{"Empty", {""}, 34}, TTypingCase{"Letters", {"5a"}, 34},
                    TTypingCase{"Negative", {"-1"}, 34}, TTypingCase{"MinusZero", {"-0"}, 0},
                    TTypingCase{"PlusSign", {"+5"}, 5}, TTypingCase{"BlanksAround", {" 5\t"}, 5},
                    TTypingCase{"BlankInside", {"- 5"}, 34}, TTypingCase{"FullWidthDigit", {"７"}, 7},
                    TTypingCase{"FullWidthDigits", {"５９"}, 59}, TTypingCase{"MixedWidths", {"1５"}, 15},
                    TTypingCase{"FullWidthOutOfRange", {"９９"}, 34}, TTypingCase{"FullWidthSign", {"－５"}, 34},
                    TTypingCase{"FullWidthMinusZero", {"-０"}, 0}, TTypingCase{"CutDigit", {"\xEF\xBC"}, 34},
                    TTypingCase{"Decimal", {"5.0"}, 34}, TTypingCase{"Hex", {"0x5"}, 34},
                    TTypingCase{"BeyondInt", {"99999999999"}, 34}, TTypingCase{"SignAlone", {"-"}, 34}),
    [](const testing::TestParamInfo<TTypingCase>& info) { return std::string(info.param.Name); });

struct TLeftCase {
    const char* Name;
    std::int16_t Min, Max;
    std::int16_t Loaded;
    std::string Typed;
    // What the field shows once left, and what is saved.
    std::string Shown;
    std::int16_t Position;
};

void PrintTo(const TLeftCase& c, std::ostream* out) { *out << c.Name; }

class UpDownLeft : public testing::TestWithParam<TLeftCase> {};

// What the field shows after the user has left it is what will be saved.
TEST_P(UpDownLeft, ShowsWhatWillBeSaved)
{
    const TLeftCase& c = GetParam();
    TUpDownModel m;
    m.SetRange(c.Min, c.Max);
    m.SetPosition(c.Loaded);
    m.Typed(c.Typed);
    // Asked before Left(), so the answer has to be worked out from the typed text; the same string
    // is then expected as the real text afterwards.
    EXPECT_EQ(m.TextWhenLeft(), c.Shown);
    m.Left();
    EXPECT_EQ(m.Text(), c.Shown);
    EXPECT_EQ(m.Position(), c.Position);
    int shown = 0;
    // Reads the shown text back as a number, tying what the user sees to the position; the
    // assertion ends the test if parsing fails, so an unset result is not compared.
    ASSERT_TRUE(TUpDownModel::WholeNumber(m.Text(), shown));
    EXPECT_EQ(shown, c.Position);
}

// Accepted text is rewritten in plain form, so "0010" becomes "10". A stored 300 survives a typed
// "300" although that is out of range, because the fallback is the loaded value itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpDownLeft,
    testing::Values(TLeftCase{"NinetyNineInMinutes", 0, 59, 34, "99", "34", 34},
                    TLeftCase{"Letters", 0, 59, 34, "ab", "34", 34},
                    TLeftCase{"Decimal", 0, 59, 34, "1.5", "34", 34},
                    TLeftCase{"DecimalCutToTwo", 0, 59, 34, "1.", "34", 34},
                    TLeftCase{"Negative", 0, 59, 34, "-5", "34", 34},
                    TLeftCase{"Emptied", 0, 59, 34, "", "34", 34},
                    TLeftCase{"FullWidthSeven", 0, 59, 34, "７", "7", 7},
                    TLeftCase{"InRange", 0, 59, 34, "7", "7", 7},
                    TLeftCase{"LeadingZero", 0, 59, 34, "07", "7", 7},
                    TLeftCase{"BlanksAround", 0, 59, 34, " 5 ", "5", 5},
                    TLeftCase{"HourTwentyFour", 0, 23, 12, "24", "12", 12},
                    TLeftCase{"HideZero", 1, 10, 5, "0", "5", 5},
                    TLeftCase{"HideLongInRange", 1, 10, 5, "0010", "10", 10},
                    TLeftCase{"StoredOutsideRangeUntouched", 0, 59, 300, "300", "300", 300},
                    TLeftCase{"StoredOutsideRangeThenLetters", 0, 59, 300, "x", "300", 300}),
    [](const testing::TestParamInfo<TLeftCase>& info) { return std::string(info.param.Name); });

// Once left, the field stands for what it showed: later text that does not count falls back to
// that, not to the value loaded before.
TEST(UpDownModel, LeavingKeepsTheShownValueForLaterTyping)
{
    TUpDownModel m;
    m.SetRange(0, 59);
    m.SetPosition(34);
    m.Typed("30");
    // This call makes 30 the new fallback; without it, the same two typings end at 34, as the
    // InRangeThenOut case shows.
    m.Left();
    m.Typed("75");
    EXPECT_EQ(m.Position(), 30);
    EXPECT_EQ(m.TextWhenLeft(), "30");
}

struct TLimitCase {
    const char* Name;
    int Limit;
    std::string Text;
    bool Allowed;
};

void PrintTo(const TLimitCase& c, std::ostream* out) { *out << c.Name; }

class UpDownTypingLimit : public testing::TestWithParam<TLimitCase> {};

TEST_P(UpDownTypingLimit, CountsCharacters)
{
    TUpDownModel m;
    m.SetMaxLength(GetParam().Limit);
    EXPECT_EQ(m.MayType(GetParam().Text), GetParam().Allowed);
}

// The limit counts characters, not bytes: the two wide digits take six bytes in UTF-8 and still
// pass a limit of 2. A limit of 0 lets any of the lengths tried here through.
INSTANTIATE_TEST_SUITE_P(Cases, UpDownTypingLimit,
                         testing::Values(TLimitCase{"TwoDigits", 2, "59", true},
                                         TLimitCase{"ThreeDigits", 2, "590", false},
                                         TLimitCase{"TwoWideCharacters", 2, "５９", true},
                                         TLimitCase{"NoLimit", 0, "12345", true}),
                         [](const testing::TestParamInfo<TLimitCase>& info) { return std::string(info.param.Name); });

// A value set from code is shown in full, whatever the typing limit: a stored 300 is not 30.
TEST(UpDownModel, PositionSetFromCodeIsShownInFull)
{
    TUpDownModel m;
    m.SetRange(0, 59);
    // Set before the position, so that the limit is already in force when 300 arrives.
    m.SetMaxLength(2);
    m.SetPosition(300);
    EXPECT_EQ(m.Text(), "300");
    EXPECT_EQ(m.Position(), 300);
}

}  // namespace
}  // namespace mirtel
