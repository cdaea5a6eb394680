#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "clock_core.h"

namespace mirtel {
namespace {

struct SteppedClock : IClock {
    std::int64_t NowMs() const override { return Now; }
    std::int64_t BootMs() const override { return Now - 1779990000000; }
    std::int64_t Now = 1780000000000;
};

struct NoSound : ISoundPlayer {
    void Play(const std::string&, TPlayMode) override {}
    bool Playing() const override { return false; }
};

struct NullView : IClockView {
    void SetLabel1Text(const std::string&) override {}
    void SetLabel2Text(const std::string&) override {}
    void SetPanel1Text(const std::string&) override {}
    void SetPanel2Text(const std::string&) override {}
    void SetButtonCaption(TButtonId, const std::string&) override {}
    void SetButtonDown(TButtonId, bool) override {}
    void Collapse() override {}
    void Expand() override {}
    bool Visible() const override { return true; }
    void Hide() override {}
    void Reappear() override {}
};

// One run of the tick, five per second of clock time, with the stopwatch and a countdown
// running so that every step does its work.
void BM_Tick(benchmark::State& state)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    SteppedClock clock;
    NoSound sound;
    NullView view;
    TClockSettings settings = FirstRunDefaults;
    settings.Countdowns[0] = {59, 59};
    TClockCore core(clock, sound, view, settings);
    core.Click(SpeedButton4);
    core.Click(SpeedButton1);
    for (auto _ : state) {
        clock.Now += 200;
        core.Timer1Timer();
        // Keep the countdown running for ever.
        if (!core.Buttons().Down(SpeedButton1))
            core.Click(SpeedButton1);
    }
}
BENCHMARK(BM_Tick);

// One run at the moment the core asked for, and the planning of the next, with the stopwatch
// and a countdown running: two runs a second of clock time.
void BM_PlannedRun(benchmark::State& state)
{
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    SteppedClock clock;
    NoSound sound;
    NullView view;
    TClockSettings settings = FirstRunDefaults;
    settings.Countdowns[0] = {59, 59};
    TClockCore core(clock, sound, view, settings);
    clock.Now += 370;
    core.Click(SpeedButton4);
    core.Click(SpeedButton1);
    core.Timer1Timer();
    for (auto _ : state) {
        clock.Now = *core.NextRunMs();
        core.Timer1Timer();
        if (!core.Buttons().Down(SpeedButton1))
            core.Click(SpeedButton1);
    }
}
BENCHMARK(BM_PlannedRun);

}  // namespace
}  // namespace mirtel

BENCHMARK_MAIN();
