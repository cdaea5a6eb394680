#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "reg_file_backend.h"
#include "settings_store.h"

namespace mirtel {
namespace {

struct Window : IWindowPosition {
    int Top() const override { return T; }
    int Left() const override { return L; }
    void SetTop(int top) override { T = top; }
    void SetLeft(int left) override { L = left; }
    int T = 481, L = 243;
};

// LoadAtStartup on a file that already holds all 35 values: lock, read, parse, 35 reads.
void BM_LoadAtStartup(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "mirtel-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    const std::filesystem::path file = dir / "mirtel" / "registry.reg";
    TRegFileBackend backend(file);
    TSettingsStore store(backend);
    Window window;
    TClockSettings live;
    store.LoadAtStartup(live, window);
    {
        TRegFileBackend writer(file);
        TSettingsStore s(writer);
        struct Dialog : ISettingsDialog {
            void SetSoundPath(int, const std::string&) override {}
            std::string SoundPath(int slot) const override { return "/usr/share/sounds/alsa/Front_Center" + std::to_string(slot) + ".wav"; }
            void SetChimeIndex(std::int32_t) override {}
            std::int32_t ChimeIndex() const override { return 3; }
            void SetPosition(int, std::int16_t) override {}
            std::int16_t Position(int upDown) const override { return static_cast<std::int16_t>(upDown); }
            void SetChecked(int, bool) override {}
            bool Checked(int checkBox) const override { return checkBox % 2; }
        } dialog;
        s.SaveDialogValues(dialog, window);
    }
    for (auto _ : state) {
        store.LoadAtStartup(live, window);
        benchmark::DoNotOptimize(live);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadAtStartup)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mirtel
