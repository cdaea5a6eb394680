#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "sdl_sound_player.h"

namespace mirtel {
namespace {

// Writes a tenth of a second of stereo at a constant level: 44100 / 10 * 2 = 8820 samples, 17640
// bytes. Integers go out in the machine's own byte order, which must be little-endian for a RIFF
// file.
std::filesystem::path ToneFile()
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "mirtel-bench-tone.wav";
    std::vector<std::int16_t> samples(44100 / 10 * 2, 1000);
    std::ofstream o(path, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    o.write("RIFF", 4);
    // RIFF's size leaves out its own first 8 bytes: 44 bytes of header less 8, plus the samples,
    // here 17676.
    u32(36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    o.write("data", 4);
    u32(bytes);
    o.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return path;
}

// From the call to the moment the device takes the sound's first samples, on SDL's dummy
// driver with the device already open.
void BM_FirstSampleLatency(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", std::getenv("MIRTEL_BENCH_AUDIODRIVER") ? std::getenv("MIRTEL_BENCH_AUDIODRIVER") : "dummy", 1);
    const std::string path = ToneFile().string();
    TSdlSoundPlayer player;
    player.Play(path, TPlayMode::Waiting);
    while (!player.Settled() || player.Audible())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    double worst = 0;
    for (auto _ : state) {
        const std::uint64_t before = player.FramesPlayed();
        const auto start = std::chrono::steady_clock::now();
        player.Play(path, TPlayMode::Background);
        while (player.FramesPlayed() == before)
            std::this_thread::yield();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
        state.PauseTiming();
        while (player.Audible())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Start the next play at a random point of the device's period.
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + (rand() % 12000)));
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_FirstSampleLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// The first sound of a player, from the call to the device's first samples: with the device
// opened at that play (0), or made ready by the tick's word seconds before (1). Set
// SDL_AUDIODRIVER to measure a real sound server; the dummy driver is the default.
void BM_FirstSoundOnset(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", std::getenv("MIRTEL_BENCH_AUDIODRIVER") ? std::getenv("MIRTEL_BENCH_AUDIODRIVER") : "dummy", 1);
    const std::string path = ToneFile().string();
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto player = std::make_unique<TSdlSoundPlayer>();
        if (state.range(0)) {
            // The tick's word comes one to three seconds before the sound.
            player->ExpectWithin(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        player->Play(path, TPlayMode::Waiting);
        while (player->FramesPlayed() == 0)
            std::this_thread::yield();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
        state.PauseTiming();
        while (player->Playing())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        player.reset();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_FirstSoundOnset)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Resident memory of this process in kB: stol skips the blanks after the six characters of
// "VmRSS:" and stops at the unit. Gives 0 when the line is not found.
long RssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Ten minutes of 44.1 kHz 16-bit stereo (106 MB), the first minute a tone, the rest sparse:
// how long the call holds its caller, and how much the process grows while the sound plays.
void BM_TenMinuteSound(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "mirtel-bench-long.wav";
    {
        const std::uint32_t bytes = 600u * 44100 * 4;
        std::ofstream o(path, std::ios::binary);
        const auto u32 = [&](std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
        o.write("RIFF", 4);
        u32(36 + bytes);
        o.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(2);
        u32(44100);
        u32(44100 * 4);
        u16(4);
        u16(16);
        o.write("data", 4);
        u32(bytes);
        std::vector<std::int16_t> minute(60u * 44100 * 2);
        // A sawtooth from -10000 to 9900 that repeats after 200 samples, or 100 stereo frames: 441
        // Hz.
        for (std::size_t i = 0; i < minute.size(); ++i)
            minute[i] = static_cast<std::int16_t>((i % 200) * 100 - 10000);
        o.write(reinterpret_cast<const char*>(minute.data()), static_cast<std::streamsize>(minute.size() * 2));
        o.close();
        // Extends the file past the written minute; the added part reads as zeros, which is
        // silence in 16-bit samples. The stream is closed before this, so that its buffered data
        // is already in the file.
        std::filesystem::resize_file(path, 44 + bytes);
    }
    double longestCall = 0;
    long grown = 0;
    for (auto _ : state) {
        TSdlSoundPlayer player;
        player.Play("", TPlayMode::Waiting);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long before = RssKb();
        const auto start = std::chrono::steady_clock::now();
        player.Play(path.string(), TPlayMode::Waiting);
        longestCall = std::max(longestCall,
                               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        long peak = 0;
        // Watches the first three seconds of play, 30 looks 100 ms apart. These sleeps are part of
        // the iteration's real time, so the figures to read are the counters.
        for (int i = 0; i < 30; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            peak = std::max(peak, RssKb());
        }
        grown = std::max(grown, peak - before);
    }
    std::filesystem::remove(path);
    state.counters["call_ms"] = longestCall;
    state.counters["grown_MiB"] = static_cast<double>(grown) / 1024;
}
BENCHMARK(BM_TenMinuteSound)->Unit(benchmark::kMillisecond)->Iterations(3);

// A file that is not a sound: how soon the call gives up.
void BM_BadFileReturns(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path bad = std::filesystem::temp_directory_path() / "mirtel-bench-text.wav";
    // The temporary stream closes at the end of this statement, before the player opens the file.
    std::ofstream(bad) << "not a sound\n";
    TSdlSoundPlayer player;
    player.Play("", TPlayMode::Waiting);
    for (auto _ : state)
        player.Play(bad.string(), TPlayMode::Waiting);
}
BENCHMARK(BM_BadFileReturns)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mirtel
