#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>
#include <optional>
#include <sstream>
#include <thread>

#include "sdl_sound_player.h"
#include "temp_folder.h"

// Every heap block of the process, counted while a test watches: the C++ allocator here, SDL's
// through its memory functions.
namespace heap {
std::atomic<long long> Live{0};
std::atomic<long long> Peak{0};

void* Counted(void* p)
{
    if (p) {
        const long long now = Live += static_cast<long long>(malloc_usable_size(p));
        for (long long seen = Peak; now > seen && !Peak.compare_exchange_weak(seen, now);) {
        }
    }
    return p;
}
void Release(void* p)
{
    if (p)
        Live -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
}  // namespace heap

void* operator new(std::size_t n)
{
    if (void* p = heap::Counted(std::malloc(n ? n : 1)))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { heap::Release(p); }
void operator delete[](void* p) noexcept { heap::Release(p); }
void operator delete(void* p, std::size_t) noexcept { heap::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { heap::Release(p); }

// One path watched: which threads looked at it or opened it, and, when asked, a FIFO put in
// its place right after the first look, as a hostile user swapping files would.
namespace watch {
std::mutex Mutex;
std::string Path;
std::string SwapIn;
std::vector<std::thread::id> Threads;

void Note(const char* path, bool look)
{
    if (!path)
        return;
    std::lock_guard lock(Mutex);
    if (Path.empty() || Path != path)
        return;
    Threads.push_back(std::this_thread::get_id());
    if (look && !SwapIn.empty()) {
        std::rename(SwapIn.c_str(), Path.c_str());
        SwapIn.clear();
    }
}

template <typename F>
F Real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace watch

extern "C" {
int stat(const char* path, struct stat* st)
{
    static const auto real = watch::Real<int (*)(const char*, struct stat*)>("stat");
    const int result = real(path, st);
    watch::Note(path, true);
    return result;
}
int lstat(const char* path, struct stat* st)
{
    static const auto real = watch::Real<int (*)(const char*, struct stat*)>("lstat");
    const int result = real(path, st);
    watch::Note(path, true);
    return result;
}
int access(const char* path, int mode)
{
    static const auto real = watch::Real<int (*)(const char*, int)>("access");
    const int result = real(path, mode);
    watch::Note(path, true);
    return result;
}
int open(const char* path, int flags, ...)
{
    static const auto real = watch::Real<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    watch::Note(path, false);
    return real(path, flags, mode);
}
}

namespace mirtel::test {
namespace {

using Samples = std::vector<std::int16_t>;

// A 16-bit stereo 44.1 kHz WAV: the device's own format, so what is played is the file's
// samples exactly. The header may declare a data size other than what follows.
void WriteWav(const std::filesystem::path& path, const Samples& samples, std::optional<std::uint32_t> declared = {})
{
    const auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    o.write("RIFF", 4);
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 2);
    u32(o, 44100);
    u32(o, 44100 * 4);
    u16(o, 4);
    u16(o, 16);
    o.write("data", 4);
    u32(o, declared.value_or(bytes));
    o.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// Never zero, so a sound is told from the device's silence; the sign tells two sounds apart.
Samples Pattern(double seconds, int sign)
{
    Samples s(static_cast<std::size_t>(seconds * 44100) * 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(sign * static_cast<int>(1 + i % 997));
    return s;
}

// Records the largest block SDL asks for while it lives.
class LargestAllocation {
public:
    LargestAllocation()
    {
        SDL_GetMemoryFunctions(&Malloc, &Calloc, &Realloc, &Free);
        Largest = 0;
        SDL_SetMemoryFunctions(
            [](size_t n) { return Malloc(Note(n)); }, [](size_t n, size_t size) { return Calloc(n, Note(n * size)); },
            [](void* p, size_t n) { return Realloc(p, Note(n)); }, Free);
    }
    ~LargestAllocation() { SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free); }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t Bytes() const { return Largest; }

private:
    static size_t Note(size_t n)
    {
        for (std::size_t seen = Largest; n > seen && !Largest.compare_exchange_weak(seen, n);) {
        }
        return n;
    }

    static inline SDL_malloc_func Malloc = nullptr;
    static inline SDL_calloc_func Calloc = nullptr;
    static inline SDL_realloc_func Realloc = nullptr;
    static inline SDL_free_func Free = nullptr;
    static inline std::atomic<std::size_t> Largest{0};
};

class Sound : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", Output().c_str(), 1);
        // Two milliseconds a buffer instead of twelve: the device runs six times faster.
        setenv("SDL_DISKAUDIODELAY", "2", 1);
        const char* wavs = std::getenv("MIRTEL_TEST_WAVS");
        ASSERT_NE(wavs, nullptr) << "MIRTEL_TEST_WAVS names the folder of test sounds";
        Wavs = wavs;
    }

    std::filesystem::path Output() const { return Dir.Path / "out.raw"; }

    // Everything the device was given, once the player has closed it.
    Samples Played()
    {
        std::ifstream in(Output(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        Samples samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    static Samples Trimmed(const Samples& s)
    {
        const auto first = std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; });
        const auto last = std::find_if(s.rbegin(), s.rend(), [](std::int16_t v) { return v != 0; }).base();
        return first < last ? Samples(first, last) : Samples();
    }

    static void WaitSettled(const TSdlSoundPlayer& player)
    {
        for (int i = 0; i < 10000 && !player.Settled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(player.Settled());
    }

    static void WaitQuiet(const TSdlSoundPlayer& player)
    {
        WaitSettled(player);
        // Bounded: the device runs on its own; nothing here asserts how long it takes.
        for (int i = 0; i < 10000 && player.Audible(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(player.Audible());
    }

    static void WaitForFrames(const TSdlSoundPlayer& player, std::uint64_t frames)
    {
        for (int i = 0; i < 10000 && player.FramesPlayed() < frames; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(player.FramesPlayed(), frames);
    }

    // The output is the start of `first`, cut at some point, then the whole of `second`.
    void ExpectCutThenWhole(const Samples& first, const Samples& second)
    {
        const Samples heard = Trimmed(Played());
        ASSERT_GT(heard.size(), second.size());
        const std::size_t cut = heard.size() - second.size();
        EXPECT_LT(cut, first.size());
        EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + static_cast<long>(cut), first.begin()));
        EXPECT_TRUE(std::equal(heard.begin() + static_cast<long>(cut), heard.end(), second.begin()));
    }

    TempFolder Dir;
    std::filesystem::path Wavs;
};

TEST_F(Sound, WaitingPlayReturnsAtOnceAndReportsTheEnd)
{
    const Samples tone = Pattern(1.0, +1);
    WriteWav(Dir.Path / "one.wav", tone);
    {
        TSdlSoundPlayer player;
        player.Play((Dir.Path / "one.wav").string(), TPlayMode::Waiting);
        EXPECT_LT(player.FramesPlayed(), 44100u);
        EXPECT_TRUE(player.Playing());
        WaitQuiet(player);
        EXPECT_FALSE(player.Playing());
        EXPECT_EQ(player.FramesPlayed(), 44100u);
    }
    EXPECT_EQ(Trimmed(Played()), tone);
}

// The rules of which sound cuts which are the sound queue's, tested in its table; here, what
// the device was given when one sound cut another: the start of the first, then the whole
// second, with nothing of the first after the cut.
TEST_F(Sound, ACutSoundGivesWayAtOnceToTheWholeOfTheNext)
{
    const Samples test = Pattern(1.0, +1);
    const Samples next = Pattern(0.3, -1);
    WriteWav(Dir.Path / "test.wav", test);
    WriteWav(Dir.Path / "next.wav", next);
    {
        TSdlSoundPlayer player;
        player.Play((Dir.Path / "test.wav").string(), TPlayMode::Background);
        WaitSettled(player);
        EXPECT_TRUE(player.Audible());
        WaitForFrames(player, 4410);
        player.Play((Dir.Path / "next.wav").string(), TPlayMode::Waiting);
        EXPECT_TRUE(player.Playing());
        WaitQuiet(player);
    }
    ExpectCutThenWhole(test, next);
}

class SoundFormats : public Sound, public ::testing::WithParamInterface<std::string> {};

TEST_P(SoundFormats, PlayForTheirFullLength)
{
    std::filesystem::path file = GetParam();
    if (file.is_relative())
        file = Wavs / file;
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << file << " is not installed";

    // The length the file declares, from SDL's own reading of its header.
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(file.c_str(), &wav, &data, &length), nullptr) << SDL_GetError();
    SDL_FreeWAV(data);
    const double seconds = static_cast<double>(length) / (SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels) / wav.freq;

    std::uint64_t frames = 0;
    {
        TSdlSoundPlayer player;
        player.Play(file.string(), TPlayMode::Waiting);
        WaitQuiet(player);
        frames = player.FramesPlayed();
    }
    EXPECT_NEAR(static_cast<double>(frames), seconds * 44100, 44100 * 0.01);
    EXPECT_FALSE(Trimmed(Played()).empty());
}

INSTANTIATE_TEST_SUITE_P(Sox, SoundFormats,
                         ::testing::Values("pcm_u8.wav", "pcm_s16.wav", "pcm_s24.wav", "pcm_s32.wav",
                                           "float32.wav", "ima_adpcm.wav", "ms_adpcm.wav", "mulaw.wav",
                                           "alaw.wav", "extensible.wav"));

INSTANTIATE_TEST_SUITE_P(Alsa, SoundFormats,
                         ::testing::Values("/usr/share/sounds/alsa/Front_Center.wav",
                                           "/usr/share/sounds/alsa/Noise.wav",
                                           "/usr/share/sounds/alsa/Rear_Left.wav"));

TEST_F(Sound, BadFilesPlayNothing)
{
    TSdlSoundPlayer player;
    // sox's float stereo sound with bytes 33-34 set to 0x0100: a block align of 256, not 8.
    std::filesystem::copy_file(Wavs / "float32.wav", Dir.Path / "block_align.wav");
    {
        std::fstream f(Dir.Path / "block_align.wav", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(32);
        f.write("\x00\x01", 2);
    }
    for (const std::string name : {"", "missing.wav", "text.wav", "empty.wav", "directory.wav",
                                   "one_hz.wav", "float64.wav", "block_align.wav"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = name == "block_align.wav" ? Dir.Path / name : Wavs / name;
        const std::string path = name.empty() ? "" : file.string();
        player.Play(path, TPlayMode::Waiting);
        WaitSettled(player);
        player.Play(path, TPlayMode::Background);
        WaitSettled(player);
        EXPECT_FALSE(player.Audible());
        EXPECT_EQ(player.FramesPlayed(), 0u);
    }
    // A truncated file plays what is there.
    player.Play((Wavs / "truncated.wav").string(), TPlayMode::Waiting);
    WaitQuiet(player);
    EXPECT_GT(player.FramesPlayed(), 4000u);
    EXPECT_LT(player.FramesPlayed(), 22050u);
}

// A recorder writing to a pipe cannot seek back to fill in the size and declares 0x7FFFFFFF;
// "unknown" is 0xFFFFFFFF. Such a file plays what it holds, and SDL is never asked for the
// gigabytes its header claims.
TEST_F(Sound, HeaderDeclaringMoreThanTheFileHoldsPlaysWhatItHolds)
{
    const Samples tone = Pattern(0.5, +1);
    for (const std::uint32_t declared : {0x7FFFFFFFu, 0xFFFFFFFFu, static_cast<std::uint32_t>(tone.size() * 2 + 4)}) {
        SCOPED_TRACE(declared);
        WriteWav(Dir.Path / "piped.wav", tone, declared);
        const LargestAllocation allocations;
        {
            TSdlSoundPlayer player;
            player.Play((Dir.Path / "piped.wav").string(), TPlayMode::Waiting);
            WaitQuiet(player);
            EXPECT_EQ(player.FramesPlayed(), 22050u);
        }
        EXPECT_EQ(Trimmed(Played()), tone);
        EXPECT_LT(allocations.Bytes(), 4u << 20);
    }
    // A hundred bytes of 8 kHz silence declaring two gigabytes: what they hold, a sliver.
    const LargestAllocation allocations;
    TSdlSoundPlayer player;
    player.Play((Wavs / "huge_declared.wav").string(), TPlayMode::Waiting);
    WaitQuiet(player);
    EXPECT_NEAR(static_cast<double>(player.FramesPlayed()), 100 * 44100 / 8000.0, 10);
    EXPECT_LT(allocations.Bytes(), 4u << 20);
}

TEST_F(Sound, NoDeviceIsSilenceAndALaterPlayTriesAgain)
{
    const Samples tone = Pattern(0.1, +1);
    WriteWav(Dir.Path / "t.wav", tone);
    TSdlSoundPlayer player;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    player.Play((Dir.Path / "t.wav").string(), TPlayMode::Waiting);
    EXPECT_EQ(player.FramesPlayed(), 0u);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    player.Play((Dir.Path / "t.wav").string(), TPlayMode::Waiting);
    WaitQuiet(player);
    EXPECT_EQ(player.FramesPlayed(), tone.size() / 2);
}

// A device that could not be opened, or that the sound server took away, is opened again at
// the next sound: the disk driver fails to open in a missing folder, and loses its device
// when a write fails.
TEST_F(Sound, AFailedOrLostDeviceIsOpenedAgainAtTheNextSound)
{
    const Samples tone = Pattern(0.3, +1);
    WriteWav(Dir.Path / "t.wav", tone);
    TSdlSoundPlayer player;
    setenv("SDL_DISKAUDIOFILE", (Dir.Path / "missing" / "out.raw").c_str(), 1);
    player.Play((Dir.Path / "t.wav").string(), TPlayMode::Waiting);
    WaitSettled(player);
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(player.FramesPlayed(), 0u);

    setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
    player.Play((Dir.Path / "t.wav").string(), TPlayMode::Waiting);
    WaitSettled(player);
    // SDL goes on taking samples from a lost device, and throws them away.
    WaitQuiet(player);
    const std::uint64_t lost = player.FramesPlayed();

    // Heard only if the device was opened again, on the file named now.
    setenv("SDL_DISKAUDIOFILE", Output().c_str(), 1);
    player.Play((Dir.Path / "t.wav").string(), TPlayMode::Waiting);
    WaitQuiet(player);
    EXPECT_EQ(player.FramesPlayed() - lost, tone.size() / 2);
    EXPECT_EQ(Trimmed(Played()), tone);
}

// Ten minutes of sound, 106 MB, plays from a few seconds of samples held at a time: the
// process grows by far less than the file while it plays.
TEST_F(Sound, TenMinuteSoundPlaysInBoundedMemory)
{
    const std::filesystem::path path = Dir.Path / "long.wav";
    const Samples start = Pattern(1.0, +1);
    WriteWav(path, start, 600u * 44100 * 4);
    std::filesystem::resize_file(path, 44 + 600ull * 44100 * 4);

    SDL_malloc_func sdlMalloc = nullptr;
    SDL_calloc_func sdlCalloc = nullptr;
    SDL_realloc_func sdlRealloc = nullptr;
    SDL_free_func sdlFree = nullptr;
    SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    SDL_SetMemoryFunctions([](size_t n) { return heap::Counted(std::malloc(n)); },
                           [](size_t n, size_t size) { return heap::Counted(std::calloc(n, size)); },
                           [](void* p, size_t n) {
                               if (p)
                                   heap::Live -= static_cast<long long>(malloc_usable_size(p));
                               return heap::Counted(std::realloc(p, n));
                           },
                           heap::Release);
    {
        TSdlSoundPlayer player;
        player.Play("", TPlayMode::Background);
        const long long before = heap::Live;
        heap::Peak = before;
        player.Play(path.string(), TPlayMode::Waiting);
        EXPECT_TRUE(player.Playing());
        WaitForFrames(player, 3 * 44100);
        EXPECT_TRUE(player.Playing());
        EXPECT_LT(heap::Peak - before, 16ll << 20);
    }
    SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
}

struct PathCase {
    const char* Name;
    bool FifoFromTheStart;
    bool FifoAfterALook;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.Name; }

class SoundFile : public Sound, public ::testing::WithParamInterface<PathCase> {};

// The caller's thread neither looks at nor opens the sound, and a FIFO in the sound's place,
// there from the start or put there between a check and an open, holds up nobody.
TEST_P(SoundFile, IsOpenedOffTheCallersThreadAndAFifoHoldsNobody)
{
    const std::string path = (Dir.Path / "chime.wav").string();
    const std::string fifo = (Dir.Path / "fifo").string();
    WriteWav(path, Pattern(0.2, +1));
    if (GetParam().FifoFromTheStart) {
        ASSERT_EQ(::unlink(path.c_str()), 0);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    if (GetParam().FifoAfterALook)
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    TSdlSoundPlayer player;
    player.Play("", TPlayMode::Background);
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    // Should the player block in opening the FIFO, a writer lets it go, so that the test ends.
    std::thread watchdog([&] {
        for (int i = 0; i < 10000 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!done) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            released = fd >= 0;
            if (fd >= 0)
                ::close(fd);
        }
    });
    {
        std::lock_guard lock(watch::Mutex);
        watch::Path = path;
        watch::SwapIn = GetParam().FifoAfterALook ? fifo : "";
        watch::Threads.clear();
    }
    player.Play(path, TPlayMode::Waiting);
    WaitQuiet(player);
    done = true;
    watchdog.join();
    std::vector<std::thread::id> threads;
    {
        std::lock_guard lock(watch::Mutex);
        threads = watch::Threads;
        watch::Path.clear();
        watch::SwapIn.clear();
    }
    EXPECT_FALSE(released) << "the player was held by a FIFO";
    EXPECT_FALSE(threads.empty());
    EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), 0);
    EXPECT_FALSE(player.Playing());
    if (GetParam().FifoFromTheStart)
        EXPECT_EQ(player.FramesPlayed(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, SoundFile,
                         ::testing::Values(PathCase{"RegularFile", false, false},
                                           PathCase{"FifoFromTheStart", true, false},
                                           PathCase{"FifoAfterALook", false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace mirtel::test
