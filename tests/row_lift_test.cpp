/*
 * Checks two tables of cases: where a window goes when it grows taller, and where it returns when
 * it shrinks again. Expanded takes the small rectangle, the height to come and the work areas, and
 * gives the new top left corner. Collapsed picks between the window's own place and where it
 * stands now. The cases share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "row_lift.h"

namespace mirtel {
namespace {

struct LiftCase {
    std::string Name;
    TRect Collapsed;
    int ExpandedHeight;
    std::vector<TRect> WorkAreas;
    TPoint Expected;
};

// The names hold spaces and colons, which a test name may not, so they reach the output through
// this printer instead.
void PrintTo(const LiftCase& c, std::ostream* os) { *os << c.Name; }

class RowLift : public ::testing::TestWithParam<LiftCase> {};

TEST_P(RowLift, RisesJustEnoughToShowTheWholeRow)
{
    const LiftCase& c = GetParam();
    EXPECT_EQ(TRowLift::Expanded(c.Collapsed, c.ExpandedHeight, c.WorkAreas), c.Expected);
}

// Left, top, width and height, not right and bottom: RightScreen covers columns 1280 to 3199.
const TRect Screen{0, 0, 1280, 1024};
// A panel of 30 rows along the bottom.
const TRect AbovePanel{0, 0, 1280, 994};
const TRect RightScreen{1280, 0, 1920, 1080};

// A row that would pass the area's bottom rises to bottom minus expanded height: 992 + 57 = 1049
// is past 1024, so the top becomes 967. The rise stops at the area's top: 40 - 57 = -17 gives 0.
// At column 1270 only 10 of 153 columns lie on Screen, so RightScreen's bottom of 1080 counts and
// 1000 + 57 fits.
INSTANTIATE_TEST_SUITE_P(
    Table, RowLift,
    ::testing::Values(
        LiftCase{"room below: stays", {243, 481, 159, 57}, 82, {Screen}, {243, 481}},
        LiftCase{"row would end on the last row: stays", {243, 942, 159, 57}, 82, {Screen}, {243, 942}},
        LiftCase{"one row short: rises one", {243, 943, 159, 57}, 82, {Screen}, {243, 942}},
        LiftCase{"on the bottom edge, frameless", {500, 992, 153, 32}, 57, {Screen}, {500, 967}},
        LiftCase{"above a panel: the work area's bottom counts", {500, 960, 153, 32}, 57, {AbovePanel}, {500, 937}},
        LiftCase{"partly below the screen: all of it comes up", {500, 1010, 153, 32}, 57, {Screen}, {500, 967}},
        LiftCase{"taller than the work area: its top at the area's top", {10, 5, 153, 32}, 57, {{0, 0, 1280, 40}}, {10, 0}},
        LiftCase{"above the area's top already: never lowered", {10, -20, 153, 32}, 57, {{0, 0, 1280, 40}}, {10, -20}},
        LiftCase{"the screen it is on, not the primary", {1500, 1040, 153, 32}, 57, {Screen, RightScreen}, {1500, 1023}},
        LiftCase{"mostly on the right screen", {1270, 1000, 153, 32}, 57, {Screen, RightScreen}, {1270, 1000}},
        LiftCase{"off every screen: stays", {3000, 3000, 153, 32}, 57, {Screen, RightScreen}, {3000, 3000}},
        LiftCase{"no screens known: stays", {500, 1000, 153, 32}, 57, {}, {500, 1000}}));

struct BackCase {
    std::string Name;
    TPoint Own;
    TPoint LiftedTo;
    TPoint Now;
    TPoint Expected;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.Name; }

class RowLiftBack : public ::testing::TestWithParam<BackCase> {};

TEST_P(RowLiftBack, ReturnsToTheUsersOwnPlace)
{
    const BackCase& c = GetParam();
    EXPECT_EQ(TRowLift::Collapsed(c.Own, c.LiftedTo, c.Now), c.Expected);
}

// The own place is restored only while Now still equals LiftedTo; at any other position, such as
// {300, 200}, Now wins.
INSTANTIATE_TEST_SUITE_P(Table, RowLiftBack,
                         ::testing::Values(BackCase{"lifted: back down", {500, 992}, {500, 967}, {500, 967}, {500, 992}},
                                           BackCase{"not lifted: stays", {243, 481}, {243, 481}, {243, 481}, {243, 481}},
                                           BackCase{"moved by the user meanwhile: stays where put",
                                                    {500, 992},
                                                    {500, 967},
                                                    {300, 200},
                                                    {300, 200}}));

}  // namespace
}  // namespace mirtel
