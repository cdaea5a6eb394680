#include <gtest/gtest.h>

#include "window_metrics.h"

namespace mirtel {
namespace {

struct HeightCase {
    int Outer;
    int Base;
    int Collapsed;
    int Expanded;
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << "outer " << c.Outer; }

class BaseHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(BaseHeight, FromTheOuterHeightAtCreation)
{
    const HeightCase& c = GetParam();
    const std::uint8_t base = TWindowMetrics::BaseHeightOf(c.Outer);
    EXPECT_EQ(base, c.Base);
    EXPECT_EQ(TWindowMetrics::CollapsedHeight(base), c.Collapsed);
    EXPECT_EQ(TWindowMetrics::ExpandedHeight(base), c.Expanded);
}

INSTANTIATE_TEST_SUITE_P(Table, BaseHeight,
                         ::testing::Values(HeightCase{57, 62, 32, 57}, HeightCase{59, 64, 34, 59},
                                           HeightCase{60, 60, 30, 55}, HeightCase{63, 63, 33, 58},
                                           HeightCase{57 + 256, 62, 32, 57}));

TEST(WindowMetrics, DesignedWindowGivesTheDesignedClientWidth)
{
    const std::uint8_t base = TWindowMetrics::BaseWidthOf(TWindowMetrics::DesignedOuterWidth);
    EXPECT_EQ(TWindowMetrics::FramedWidth(base) - TWindowMetrics::DesignedFrameWidth, 153);
    EXPECT_EQ(TWindowMetrics::FramelessWidth(base), 153);
}

struct PlaceCase {
    TRect Window;
    int MustShow;
    TRect Expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.Window.X << ',' << c.Window.Y << " show " << c.MustShow; }

class PlaceOnScreen : public ::testing::TestWithParam<PlaceCase> {};

// A window stays where it was put while the screens show its whole title bar (a frameless
// one: all of it); otherwise it goes wholly onto the nearest screen.
TEST_P(PlaceOnScreen, OnlyAWindowWhoseTitleBarIsNotWhollyShownIsMoved)
{
    // A primary screen and a second one to its left.
    const TRect primary{0, 0, 1920, 1080};
    const std::vector<TRect> screens{primary, {-1280, 0, 1280, 1024}};
    EXPECT_EQ(TWindowMetrics::PlaceOnScreen(GetParam().Window, GetParam().MustShow, screens, primary),
              GetParam().Expected);
}

constexpr int Bar = TWindowMetrics::DesignedTitleBarHeight;

INSTANTIATE_TEST_SUITE_P(
    Table, PlaceOnScreen,
    ::testing::Values(PlaceCase{{243, 481, 159, 57}, Bar, {243, 481, 159, 57}},
                      PlaceCase{{-600, 300, 159, 57}, Bar, {-600, 300, 159, 57}},  // on the left screen
                      PlaceCase{{-80, 100, 159, 57}, Bar, {-80, 100, 159, 57}},    // across both
                      PlaceCase{{500, 1050, 159, 57}, Bar, {500, 1050, 159, 57}},  // the bar shown whole
                      PlaceCase{{500, 1050, 153, 32}, 32, {500, 1048, 153, 32}},   // frameless, cut
                      PlaceCase{{500, 1070, 159, 57}, Bar, {500, 1023, 159, 57}},  // bar cut at the bottom
                      PlaceCase{{1900, 1070, 159, 57}, Bar, {1761, 1023, 159, 57}},
                      PlaceCase{{1800, 500, 159, 57}, Bar, {1761, 500, 159, 57}},  // bar cut at the right
                      PlaceCase{{3000, 500, 159, 57}, Bar, {1761, 500, 159, 57}},
                      PlaceCase{{500, -400, 159, 57}, Bar, {500, 0, 159, 57}},
                      PlaceCase{{500, -10, 159, 57}, Bar, {500, 0, 159, 57}},
                      PlaceCase{{-2000, 2000, 159, 57}, Bar, {-1280, 967, 159, 57}},  // nearer the left
                      PlaceCase{{-600, 1500, 159, 57}, Bar, {-600, 967, 159, 57}},
                      // The far ends of a stored Top and Left land as any far-off place does.
                      PlaceCase{{2147483647, 2147483647, 159, 57}, Bar, {1761, 1023, 159, 57}},
                      PlaceCase{{2147483647, 500, 153, 32}, 32, {1767, 500, 153, 32}},
                      PlaceCase{{500, 2147483647, 159, 57}, Bar, {500, 1023, 159, 57}},
                      PlaceCase{{-2147483647 - 1, -2147483647 - 1, 159, 57}, Bar, {-1280, 0, 159, 57}},
                      PlaceCase{{2147483647, -2147483647 - 1, 159, 57}, Bar, {1761, 0, 159, 57}}));

// One 1280x1024 screen, Top 1020 and Left 1270: nothing of the window would be seen.
TEST(PlaceOnOneScreen, WindowInTheCornerComesBackWhole)
{
    const TRect screen{0, 0, 1280, 1024};
    EXPECT_EQ(TWindowMetrics::PlaceOnScreen({1270, 1020, 159, 57}, TWindowMetrics::DesignedTitleBarHeight, {screen}, screen),
              (TRect{1121, 967, 159, 57}));
}

}  // namespace
}  // namespace mirtel
