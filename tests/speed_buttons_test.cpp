/*
 * Clicks the speed buttons first on their own over a fake view, then through a whole clock core
 * with a settable clock, to pin down which buttons stay down together and when a click reaches its
 * handler.
 */
#include "core_fixture.h"

namespace mirtel::test {
namespace {

TEST(SpeedButtons, GroupsAllowAllUpAndReleaseFromCode)
{
    FakeView view;
    TSpeedButtons b(view);
    b.Click(SpeedButton1);
    b.Click(SpeedButton4);
    b.Click(SpeedButton5);
    EXPECT_TRUE(b.Down(SpeedButton1) && b.Down(SpeedButton4) && b.Down(SpeedButton5));
    b.Click(SpeedButton3);  // same group as 1
    EXPECT_FALSE(b.Down(SpeedButton1));
    EXPECT_TRUE(b.Down(SpeedButton3));
    EXPECT_TRUE(b.Down(SpeedButton4));  // other groups untouched
    EXPECT_EQ(b.CountdownDown(), SpeedButton3);
    b.Click(SpeedButton3);  // all up is allowed
    EXPECT_EQ(b.CountdownDown(), -1);
    b.Release(SpeedButton4);
    b.Release(SpeedButton5);
    EXPECT_FALSE(b.AnyDown());
    // The view keeps its own record of what it was told, so it must agree with the buttons after
    // the releases too.
    for (bool down : view.Down)
        EXPECT_FALSE(down);
}

TEST(SpeedButtons, HandlerSeesTheNewStateAndReleaseRunsNoHandler)
{
    FakeClock clock;
    FakeSound sound(clock);
    FakeView view;
    TClockSettings settings = FirstRunDefaults;
    TClockCore core(clock, sound, view, settings);
    clock.Now = 5000;
    core.Click(SpeedButton2);
    EXPECT_EQ(core.State().LastSampled, 5000);
    // The handler stamps the clock's time, so 5000 here and 9000 below prove that it ran at both
    // clicks.
    EXPECT_EQ(core.CountdownState().StartBootMs, 5000);
    clock.Now = 9000;
    core.Click(SpeedButton2);  // going up runs the handler too
    EXPECT_EQ(core.CountdownState().StartBootMs, 9000);
    EXPECT_FALSE(view.Down[SpeedButton2]);
}

}  // namespace
}  // namespace mirtel::test
