#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include <cstdlib>

#include "window_rig.h"

namespace mirtel::test {
namespace {

// The window as it stands on the screen, drawn by the offscreen platform.
struct ShownRig : Rig {
    ShownRig()
    {
        Window->show();
        QApplication::processEvents();
    }
};

// One run of the tick in the shown window, with the repaint it causes: four runs change
// nothing on the screen, the fifth a new second.
void BM_WindowTick(benchmark::State& state)
{
    ShownRig rig;
    std::int64_t now = At(9, 0, 0);
    for (auto _ : state) {
        now += 200;
        rig.TickAt(now);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WindowTick);

// One new second in the time label and its repaint.
void BM_TimeLabelRepaint(benchmark::State& state)
{
    ShownRig rig;
    QLabel* label = rig.Child<QLabel>("Label2");
    int second = 0;
    for (auto _ : state) {
        second = (second + 1) % 60;
        const std::string text = "09:00:" + std::string(1, char('0' + second / 10)) + char('0' + second % 10);
        rig.Window->SetLabel2Text(text);
        label->repaint();
    }
}
BENCHMARK(BM_TimeLabelRepaint);

}  // namespace
}  // namespace mirtel::test

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
