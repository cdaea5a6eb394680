/*
 * Checks that TBoxPlacement::CentredOn centres a box on its owner, moves it inside the work area
 * where needed and keeps its size.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "box_placement.h"

namespace mirtel {
namespace {

struct TPlaceCase {
    const char* Name;
    TRect Owner;
    int Width, Height;
    int X, Y;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure.
void PrintTo(const TPlaceCase& c, std::ostream* os) { *os << c.Name; }

class BoxPlacement : public ::testing::TestWithParam<TPlaceCase> {};

// On a 1920 x 1040 work area below a 40-pixel panel.
TEST_P(BoxPlacement, CentredOnItsWindowAndWhollyOnTheScreen)
{
    const TPlaceCase& c = GetParam();
    const TRect placed = TBoxPlacement::CentredOn(c.Owner, c.Width, c.Height, {0, 40, 1920, 1040});
    EXPECT_EQ(placed.X, c.X);
    EXPECT_EQ(placed.Y, c.Y);
    EXPECT_EQ(placed.Width, c.Width);
    EXPECT_EQ(placed.Height, c.Height);
}

// The first X is 243 + (159 - 300) / 2 = 173, with the half rounded towards zero. At the bottom
// right, 1691 is held to 1920 - 300 = 1620. A box too large for the area starts at its top-left
// corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxPlacement,
    ::testing::Values(TPlaceCase{"OverTheClock", {243, 481, 159, 58}, 300, 120, 173, 450},
                      TPlaceCase{"OverTheDialog", {700, 300, 429, 305}, 300, 120, 764, 392},
                      TPlaceCase{"ClockAtTheTopLeft", {0, 40, 159, 58}, 300, 120, 0, 40},
                      TPlaceCase{"ClockAtTheBottomRight", {1761, 1022, 159, 58}, 300, 120, 1620, 960},
                      TPlaceCase{"ClockOffTheScreen", {INT_MAX, INT_MIN, 159, 58}, 300, 120, 1620, 40},
                      TPlaceCase{"BoxLargerThanTheScreen", {800, 500, 159, 58}, 2000, 1200, 0, 40}),
    [](const ::testing::TestParamInfo<TPlaceCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace mirtel
