#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "clock_core.h"
#include "core_fakes.h"

namespace mirtel::test {

// When the runs come: five a second, or only when the core says that something can change.
enum class TSchedule { FiveASecond, AsPlanned };

inline std::string LocalText(std::int64_t ms)
{
    const TLocalTime t = DecodeLocal(ms);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Time.Hour,
                  t.Time.Min, t.Time.Sec);
    return text;
}

// Everything the window is told, each on its own channel, with the wall time it was told at.
class LoggingView : public FakeView {
public:
    struct Entry {
        std::int64_t AtMs;
        std::string Value;
    };

    explicit LoggingView(const FakeClock& clock) : Clock(clock) {}

    void SetLabel1Text(const std::string& text) override { FakeView::SetLabel1Text(text); Log("Label1", text); }
    void SetLabel2Text(const std::string& text) override { FakeView::SetLabel2Text(text); Log("Label2", text); }
    void SetPanel1Text(const std::string& text) override { FakeView::SetPanel1Text(text); Log("Panel1", text); }
    void SetPanel2Text(const std::string& text) override { FakeView::SetPanel2Text(text); Log("Panel2", text); }
    void SetButtonCaption(TButtonId button, const std::string& caption) override
    {
        FakeView::SetButtonCaption(button, caption);
        Log("Caption" + std::to_string(button + 1), caption);
    }
    void SetButtonDown(TButtonId button, bool down) override
    {
        FakeView::SetButtonDown(button, down);
        Log("Down" + std::to_string(button + 1), down ? "down" : "up");
    }
    void Collapse() override { FakeView::Collapse(); Log("Height", "collapsed"); }
    void Expand() override { FakeView::Expand(); Log("Height", "expanded"); }
    void Hide() override { FakeView::Hide(); Log("Visible", "hidden"); }
    void Reappear() override { FakeView::Reappear(); Log("Visible", "shown"); }

    std::map<std::string, std::vector<Entry>> Channels;

private:
    void Log(const std::string& channel, const std::string& value) { Channels[channel].push_back({Clock.Now, value}); }
    const FakeClock& Clock;
};

// Each sound that starts, with the local time it was heard at, in the zone of that moment.
class LoggingSound : public FakeSound {
public:
    struct Heard_ {
        std::string Path;
        std::int64_t WallMs;
        std::int64_t BootMs;
        std::string Local;
    };

    using FakeSound::FakeSound;

    void Play(const std::string& path, TPlayMode mode) override
    {
        const std::size_t before = Plays.size();
        FakeSound::Play(path, mode);
        if (Plays.size() != before)
            Heard.push_back({path, Clock.Now, Clock.BootMs(), LocalText(Clock.Now)});
    }

    std::vector<Heard_> Heard;
};

// The clock driven on one of the two schedules, with everything it does logged.
struct Sim {
    explicit Sim(TSchedule schedule) : Schedule(schedule) { Settings = FirstRunDefaults; }
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    // Runs from the clock's time now until the first fifth of a second, counted from now, at
    // or after `until`, and leaves the clock there. Five a second: a run at each such step;
    // as planned: a run whenever the core asks for one, and at once after a step of the clock
    // (the timer is told of it). `afterRun` is called after each run with the time it began.
    template <typename F>
    void RunUntil(std::int64_t until, F afterRun)
    {
        const std::int64_t first = Clock.Now;
        const std::int64_t end = first + std::max<std::int64_t>(0, (until - first + 199) / 200) * 200;
        if (Schedule == TSchedule::FiveASecond) {
            for (; Clock.Now < end; Clock.Now += 200)
                RunOnce(afterRun);
            return;
        }
        for (;;) {
            const std::optional<std::int64_t> due = Core.NextRunMs();
            const std::int64_t at = !due || Stepped ? Clock.Now : std::max(*due, Clock.Now);
            Stepped = false;
            // What falls after the last run of the five a second is left to the next runs of both.
            if (at > end - 200)
                break;
            Clock.Now = at;
            RunOnce(afterRun);
        }
        Clock.Now = end;
    }
    void RunUntil(std::int64_t until) { RunUntil(until, [](std::int64_t) {}); }

    void Step(std::int64_t ms)
    {
        Clock.Step(ms);
        Stepped = true;
    }

    void ClickAt(std::int64_t ms, TButtonId button)
    {
        Clock.Now = ms;
        Core.Click(button);
    }

    template <typename F>
    void RunOnce(F afterRun)
    {
        const std::int64_t at = Clock.Now;
        Core.Timer1Timer();
        ++Runs;
        afterRun(at);
    }

    TSchedule Schedule;
    FakeClock Clock;
    LoggingSound Sound{Clock};
    LoggingView View{Clock};
    TClockSettings Settings;
    TClockCore Core{Clock, Sound, View, Settings};
    long Runs = 0;
    bool Stepped = false;
};

// The two schedules showed the same texts and played the same sounds, in the same order: the
// date, the time, the chimes and the alarms in the same second of the wall clock; what counts
// its own seconds from a click (countdown, stopwatch, hide) within a fifth of a second, the
// time by which five runs a second may be late.
inline void ExpectSameAtTheSameSeconds(const Sim& fives, const Sim& planned, const std::string& countdownPath)
{
    EXPECT_EQ(fives.View.Channels.size(), planned.View.Channels.size());
    for (const auto& [channel, entries] : fives.View.Channels) {
        SCOPED_TRACE(channel);
        const auto it = planned.View.Channels.find(channel);
        ASSERT_NE(it, planned.View.Channels.end());
        const auto& other = it->second;
        ASSERT_EQ(entries.size(), other.size());
        const bool wall = channel == "Label1" || channel == "Label2";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(entries[i].Value + " at " + LocalText(entries[i].AtMs));
            ASSERT_EQ(entries[i].Value, other[i].Value);
            if (wall)
                EXPECT_EQ(EpochSecondOf(entries[i].AtMs), EpochSecondOf(other[i].AtMs));
            else
                EXPECT_LT(std::abs(entries[i].AtMs - other[i].AtMs), 200);
        }
    }
    ASSERT_EQ(fives.Sound.Heard.size(), planned.Sound.Heard.size());
    for (std::size_t i = 0; i < fives.Sound.Heard.size(); ++i) {
        const auto& a = fives.Sound.Heard[i];
        const auto& b = planned.Sound.Heard[i];
        SCOPED_TRACE(a.Path + " at " + a.Local);
        ASSERT_EQ(a.Path, b.Path);
        if (a.Path == countdownPath)
            EXPECT_LT(std::abs(a.BootMs - b.BootMs), 200);
        else
            EXPECT_EQ(a.Local, b.Local);
    }
}

}  // namespace mirtel::test
