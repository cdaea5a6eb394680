/*
 * Times the settings store on files in a fresh temporary directory, and the file parser on text
 * built in memory. The two store benchmarks first let a store create and fill the file, one with
 * the clock's own values and the other with many extra ones besides, then repeat the operations on
 * it and delete the directory. The parsing benchmark builds its text once and hands it straight to
 * TRegFile::Parse, without a backend. Setup stays outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iterator>
#include <functional>
#include <fstream>
#include <chrono>
#include <filesystem>

#include "reg_file.h"
#include "reg_file_backend.h"
#include "settings_store.h"

namespace mirtel {
namespace {

// Holds the position in two plain integers, so the store is timed without a real window.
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
    // mkdtemp replaces the X's in place, which is why the path is kept in a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "mirtel-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    const std::filesystem::path file = dir / "mirtel" / "registry.reg";
    TRegFileBackend backend(file);
    TSettingsStore store(backend);
    Window window;
    TClockSettings live;
    // The directory is new, so this first load meets no file; the timed loads come after the save
    // below.
    store.LoadAtStartup(live, window);
    {
        TRegFileBackend writer(file);
        TSettingsStore s(writer);
        // Answers a save with values that differ by index: slot 2 gives Front_Center2.wav, and odd
        // check boxes are ticked. Whatever is set on it is discarded.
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

// A file just under the size limit, of many keys and many values of every kind: 2,048 keys of
// 60 values, then one key of 60,000 values, including long hex values over continued lines.
std::string LargeFile()
{
    std::string text = "REGEDIT4\r\n";
    const auto values = [&text](int key, int count) {
        // The size is tested before each value is added, so the last one may pass the mark; the
        // 4096 bytes held back take it up.
        for (int v = 0; v < count && text.size() < TRegFile::MaxFileSize - 4096; ++v) {
            const std::string name = "\"Value" + std::to_string(key) + "_" + std::to_string(v) + "\"=";
            switch (v % 4) {
            case 0:
                // 1000 + v % 9000 runs from 1000 to 9999 and so has four digits, which keeps the
                // dword at eight.
                text += name + "dword:0000" + std::to_string(1000 + v % 9000) + "\r\n";
                break;
            case 1:
                // The 0x5C byte has the code of a backslash but is not doubled as the path's
                // separators are.
                text += name + "\"C:\\\\Media\\\\\x95\x5C\x8E\xA6\\\\chime" + std::to_string(v) + ".wav\"\r\n";
                break;
            case 2:
                // One value on two lines: the backslash before the line end continues it.
                text += name + "hex(2):25,55,53,45,52,50,52,4f,46,49,4c,45,25,5c,61,6c,61,72,6d,\\\r\n  2e,77,61,76,00\r\n";
                break;
            default:
                text += name + "hex:01,02,03,04,05,06,07,08\r\n";
            }
        }
    };
    for (int key = 0; key < 2048; ++key) {
        text += "\r\n[HKEY_CURRENT_USER\\Software\\Vendor" + std::to_string(key) + "\\App]\r\n";
        values(key, 60);
    }
    text += "\r\n[HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL]\r\n";
    // The count is out of reach; the size test ends the loop, so this key fills what the others
    // left.
    values(-1, 1 << 30);
    return text;
}

void BM_ParseLargeFile(benchmark::State& state)
{
    const std::string text = LargeFile();
    std::size_t values = 0;
    for (auto _ : state) {
        auto parsed = TRegFile::Parse(text);
        const TRegFile* file = std::get_if<TRegFile>(&parsed);
        if (!file) {
            state.SkipWithError("the generated file does not parse");
            return;
        }
        // Reset for each pass, so the counter reports one file's values and not a sum.
        values = 0;
        for (const auto& key : file->Keys())
            values += key.Values.size();
        benchmark::DoNotOptimize(values);
    }
    state.counters["MiB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["values"] = static_cast<double>(values);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseLargeFile)->Unit(benchmark::kMillisecond);

// The clock's own key holding its 35 values and as many others as fit under the reading limit
// (about 620,000): what each store operation costs on the largest file the store reads.
void BM_OperationsOnAFileAtTheLimit(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "mirtel-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    const std::filesystem::path file = dir / "mirtel" / "registry.reg";
    Window window;
    TClockSettings live;
    struct Dialog : ISettingsDialog {
        void SetSoundPath(int, const std::string&) override {}
        std::string SoundPath(int) const override { return {}; }
        void SetChimeIndex(std::int32_t) override {}
        std::int32_t ChimeIndex() const override { return 1; }
        void SetPosition(int, std::int16_t) override {}
        std::int16_t Position(int) const override { return 1; }
        void SetChecked(int, bool) override {}
        bool Checked(int) const override { return false; }
    } dialog;
    {
        TRegFileBackend backend(file);
        TSettingsStore store(backend);
        store.LoadAtStartup(live, window);
        store.SaveDialogValues(dialog, window);
    }
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t values = 0;
    // The lines carry no key header, so they fall under the last key in the file. A line is 29
    // bytes with a six-digit number, so the text ends more than 230 bytes below the limit, which
    // leaves room for the saves timed below.
    for (; text.size() + 64 < TRegFile::MaxFileSize - 200; ++values)
        text += "\"Extra" + std::to_string(values) + "\"=dword:00000001\n";
    std::ofstream(file, std::ios::binary) << text;

    TRegFileBackend backend(file);
    TSettingsStore store(backend);
    const auto timed = [](const std::function<void()>& op) {
        const auto start = std::chrono::steady_clock::now();
        op();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    double load = 0, dialogLoad = 0, save = 0;
    for (auto _ : state) {
        // Assigned, not summed: the counters show the last of the two iterations.
        load = timed([&] { store.LoadAtStartup(live, window); });
        dialogLoad = timed([&] { store.LoadDialogValues(dialog); });
        save = timed([&] { store.SaveDialogValues(dialog, window); });
    }
    // Read after the saves and before the directory is removed, so it is the size they left.
    state.counters["MiB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    state.counters["values"] = static_cast<double>(values + 35);
    state.counters["start_ms"] = load;
    state.counters["dialog_ms"] = dialogLoad;
    state.counters["save_ms"] = save;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OperationsOnAFileAtTheLimit)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace mirtel
