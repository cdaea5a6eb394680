#pragma once

#include <gtest/gtest.h>

#include "clock_core.h"
#include "core_fakes.h"

namespace mirtel::test {

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override { Settings = FirstRunDefaults; }

    void TickAt(std::int64_t ms)
    {
        Clock.Now = ms;
        Core.Timer1Timer();
    }

    // Five runs a second from `from` up to and including `to`, as the timer would.
    void RunTicks(std::int64_t from, std::int64_t to)
    {
        for (Clock.Now = from; Clock.Now <= to; Clock.Now += 200)
            Core.Timer1Timer();
    }

    void ClickAt(std::int64_t ms, TButtonId button)
    {
        Clock.Now = ms;
        Core.Click(button);
    }

    TzGuard Tz{"Asia/Tokyo"};
    FakeClock Clock;
    FakeSound Sound{Clock};
    FakeView View;
    TClockSettings Settings;
    TClockCore Core{Clock, Sound, View, Settings};
};

}  // namespace mirtel::test
