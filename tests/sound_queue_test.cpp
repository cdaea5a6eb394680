#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound_queue.h"

// The rules of the clock's sounds, with an output and a reader that record what they are
// asked. Both sound players are built on this queue; their own tests hear real devices.
namespace mirtel::test {
namespace {

// The boot clock, moved by the test while the queue's threads read it.
class SharedClock : public IClock {
public:
    std::int64_t NowMs() const override { return Now; }
    std::int64_t BootMs() const override { return Now; }
    std::atomic<std::int64_t> Now{1000000};
};

// A gate that a reading thread waits at until the test opens it.
class Gate {
public:
    void Wait()
    {
        std::unique_lock lock(Mutex);
        ++Waiting;
        Changed.notify_all();
        Opened.wait(lock, [&] { return IsOpen; });
    }
    void Open()
    {
        std::lock_guard lock(Mutex);
        IsOpen = true;
        Opened.notify_all();
    }
    int Waiters()
    {
        std::lock_guard lock(Mutex);
        return Waiting;
    }

private:
    std::mutex Mutex;
    std::condition_variable Opened, Changed;
    bool IsOpen = false;
    int Waiting = 0;
};

struct FakeFile {
    std::int64_t LengthMs = 1000;
    std::size_t Bytes = 300;
    // Opening waits at the gate.
    bool SlowOpen = false;
    // The read after this many chunks waits at the gate.
    int StallAfterChunks = -1;
};

// Files by name: each sound's format block is its name, so the output tells which one began.
class FakeReader : public ISoundReader {
public:
    static constexpr std::size_t Chunk = 100;

    class Stream : public ISoundStream {
    public:
        Stream(const FakeReader& reader, std::string name, FakeFile file)
            : Reader(reader), Name(std::move(name)), File(file)
        {
        }
        std::vector<std::uint8_t> Format() const override { return {Name.begin(), Name.end()}; }
        std::int64_t LengthMs() const override { return File.LengthMs; }
        std::size_t ChunkBytes() const override { return Chunk; }
        std::size_t Read(std::uint8_t* out, std::size_t bytes) override
        {
            if (Chunks++ == File.StallAfterChunks)
                Reader.Stuck->Wait();
            const std::size_t n = std::min(bytes, File.Bytes - Done);
            std::fill(out, out + n, std::uint8_t{7});
            Done += n;
            Reader.BytesRead += n;
            return n;
        }

    private:
        const FakeReader& Reader;
        std::string Name;
        FakeFile File;
        std::size_t Done = 0;
        int Chunks = 0;
    };

    std::unique_ptr<ISoundStream> Open(const std::string& path) const override
    {
        FakeFile file;
        {
            std::lock_guard lock(Mutex);
            Opened.push_back(path);
            const auto found = Files.find(path);
            if (found == Files.end())
                return nullptr;
            file = found->second;
        }
        if (file.SlowOpen)
            Stuck->Wait();
        return std::make_unique<Stream>(*this, path, file);
    }

    std::vector<std::string> OpenedPaths() const
    {
        std::lock_guard lock(Mutex);
        return Opened;
    }

    mutable std::mutex Mutex;
    std::map<std::string, FakeFile> Files;
    mutable std::vector<std::string> Opened;
    std::shared_ptr<Gate> Stuck = std::make_shared<Gate>();
    mutable std::atomic<std::size_t> BytesRead{0};
};

// Records the calls that shape a sound (samples are counted, not listed), and plays a sound
// out only when the test says so.
class FakeOutput : public ISoundOutput {
public:
    bool Prepare() override
    {
        Note("prepare");
        return Accepts;
    }
    bool Begin(const std::vector<std::uint8_t>& format, std::size_t) override
    {
        Note("begin " + std::string(format.begin(), format.end()));
        Sounding = Accepts.load();
        return Accepts;
    }
    std::size_t Room() const override { return RoomBytes; }
    void Write(const std::uint8_t*, std::size_t bytes) override
    {
        BytesWritten += bytes;
        RoomBytes -= std::min<std::size_t>(RoomBytes, bytes);
    }
    void End() override { Note("end"); }
    bool Done() const override { return !Sounding; }
    void Cut() override
    {
        Note("cut");
        Sounding = false;
    }
    void Release() override { Note("release"); }

    // The sound has been heard to its end.
    void PlayOut() { Sounding = false; }
    std::vector<std::string> Calls() const
    {
        std::lock_guard lock(Mutex);
        return Log;
    }
    bool Called(const std::string& call) const
    {
        const std::vector<std::string> calls = Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    void Forget()
    {
        std::lock_guard lock(Mutex);
        Log.clear();
    }

    std::atomic<bool> Accepts{true};
    std::atomic<bool> Sounding{false};
    std::atomic<std::size_t> RoomBytes{1 << 20};
    std::atomic<std::size_t> BytesWritten{0};

private:
    void Note(const std::string& call)
    {
        std::lock_guard lock(Mutex);
        Log.push_back(call);
    }
    mutable std::mutex Mutex;
    std::vector<std::string> Log;
};

using Calls = std::vector<std::string>;

class SoundQueue : public ::testing::Test {
protected:
    SoundQueue()
    {
        Reader->Files = {{"chime.wav", {1000, 300}},  {"test.wav", {3000, 300}},
                         {"alarm.wav", {500, 200}},   {"slow.wav", {1000, 300, true}},
                         {"stalls.wav", {1000, 300, false, 1}}};
    }
    ~SoundQueue() override
    {
        // Reads still waiting are let go, so that their threads end with the test.
        Reader->Stuck->Open();
        Queue.reset();
    }

    // The queue's threads run on their own: the test goes on once the condition holds. The
    // bound only keeps a broken queue from holding the test for ever.
    template <typename F>
    static bool Eventually(F condition)
    {
        for (int i = 0; i < 200000 && !condition(); ++i)
            std::this_thread::yield();
        return condition();
    }

    void Settle() { ASSERT_TRUE(Eventually([&] { return Queue->Settled(); })); }

    void PlayAndSettle(const std::string& path, TPlayMode mode)
    {
        Queue->Play(path, mode);
        Settle();
    }

    // The sound that began last has been written out and ended.
    void WaitEnded() { ASSERT_TRUE(Eventually([&] { return Output.Calls().back() == "end"; })); }

    // What began and was cut, without the samples.
    Calls Began() const
    {
        Calls calls;
        for (const std::string& call : Output.Calls())
            if (call.rfind("begin", 0) == 0 || call == "cut")
                calls.push_back(call);
        return calls;
    }

    SharedClock Clock;
    FakeOutput Output;
    std::shared_ptr<FakeReader> Reader = std::make_shared<FakeReader>();
    std::unique_ptr<TSoundQueue> Queue =
        std::make_unique<TSoundQueue>(Output, Reader, Clock, TSoundQueue::TBounds{2000, 1});
};

TEST_F(SoundQueue, WaitingPlayReturnsAtOnceAndPlayingTellsWhenItEnded)
{
    PlayAndSettle("chime.wav", TPlayMode::Waiting);
    WaitEnded();
    EXPECT_EQ(Began(), Calls{"begin chime.wav"});
    EXPECT_EQ(Output.BytesWritten, 300u);
    EXPECT_TRUE(Queue->Playing());
    Output.PlayOut();
    EXPECT_FALSE(Queue->Playing());
    // The output is let go once the sound is over, not at the next play.
    EXPECT_TRUE(Eventually([&] { return Output.Called("release"); }));
}

struct CutCase {
    const char* Name;
    TPlayMode First;
    TPlayMode Second;
    const char* SecondFile;
    // What the output was asked after the first sound began.
    Calls After;
    bool Playing;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.Name; }

class SoundQueueCuts : public SoundQueue, public ::testing::WithParamInterface<CutCase> {};

// Which sound gives way to which: the clock's own sounds are never cut, and cut a sound being
// tried out only when they have something to play; a sound being tried out gives way to any
// other, even to nothing.
TEST_P(SoundQueueCuts, ASecondPlayWhileTheFirstIsHeard)
{
    PlayAndSettle("test.wav", GetParam().First);
    Output.Forget();
    PlayAndSettle(GetParam().SecondFile, GetParam().Second);
    EXPECT_EQ(Began(), GetParam().After);
    EXPECT_EQ(Queue->Playing(), GetParam().Playing);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoundQueueCuts,
    ::testing::Values(
        CutCase{"ClockSoundNotCutByAnother", TPlayMode::Waiting, TPlayMode::Waiting, "alarm.wav", {}, true},
        CutCase{"ClockSoundNotCutByASoundToTry", TPlayMode::Waiting, TPlayMode::Background, "alarm.wav", {}, true},
        CutCase{"ClockSoundNotCutByNothing", TPlayMode::Waiting, TPlayMode::Background, "missing.wav", {}, true},
        CutCase{"SoundToTryCutByTheClocks", TPlayMode::Background, TPlayMode::Waiting, "alarm.wav",
                {"cut", "begin alarm.wav"}, true},
        CutCase{"SoundToTryNotCutByAnUnplayableClockSound", TPlayMode::Background, TPlayMode::Waiting,
                "missing.wav", {}, false},
        CutCase{"SoundToTryCutByTheNext", TPlayMode::Background, TPlayMode::Background, "alarm.wav",
                {"cut", "begin alarm.wav"}, false},
        CutCase{"SoundToTryCutEvenByNothing", TPlayMode::Background, TPlayMode::Background, "", {"cut"}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SoundQueue, ASoundToTryKeepsNoClockSoundWaiting)
{
    PlayAndSettle("test.wav", TPlayMode::Background);
    EXPECT_FALSE(Queue->Playing());
    EXPECT_TRUE(Queue->Audible());
}

TEST_F(SoundQueue, AReaderThatBlocksDoesNotBlockPlay)
{
    Queue->Play("slow.wav", TPlayMode::Waiting);
    // Still opening: the clock's sound is on its way, and nothing may cut it.
    EXPECT_FALSE(Queue->Settled());
    EXPECT_TRUE(Queue->Playing());
    Queue->Play("test.wav", TPlayMode::Background);
    EXPECT_TRUE(Output.Calls().empty());
    Reader->Stuck->Open();
    Settle();
    EXPECT_EQ(Began(), Calls{"begin slow.wav"});
    EXPECT_TRUE(Queue->Playing());
}

TEST_F(SoundQueue, AWaitingPlayCountsAsPlayingUntilItsFileIsRefused)
{
    Queue->Play("slow.wav", TPlayMode::Waiting);
    EXPECT_TRUE(Queue->Playing());
    {
        std::lock_guard lock(Reader->Mutex);
        Reader->Files["slow.wav"].Bytes = 0;
    }
    Reader->Stuck->Open();
    Settle();
    EXPECT_FALSE(Queue->Playing());
    EXPECT_TRUE(Began().empty());
}

TEST_F(SoundQueue, OnlyTheLatestSoundToTryIsOpened)
{
    Queue->Play("slow.wav", TPlayMode::Background);
    ASSERT_TRUE(Eventually([&] { return Reader->Stuck->Waiters() == 1; }));
    Queue->Play("test.wav", TPlayMode::Background);
    Queue->Play("chime.wav", TPlayMode::Background);
    Queue->Play("alarm.wav", TPlayMode::Background);
    Reader->Stuck->Open();
    Settle();
    EXPECT_EQ(Reader->OpenedPaths(), (Calls{"slow.wav", "alarm.wav"}));
    EXPECT_EQ(Began(), (Calls{"begin slow.wav", "cut", "begin alarm.wav"}));
}

TEST_F(SoundQueue, AStalledOutputSilencesTheClockForTheSoundsLengthAndTwoSecondsOnly)
{
    PlayAndSettle("chime.wav", TPlayMode::Waiting);
    Clock.Now += 2999;
    EXPECT_TRUE(Queue->Playing());
    Clock.Now += 1;
    EXPECT_FALSE(Queue->Playing());
    PlayAndSettle("alarm.wav", TPlayMode::Waiting);
    EXPECT_EQ(Began(), (Calls{"begin chime.wav", "cut", "begin alarm.wav"}));
}

TEST_F(SoundQueue, NoOutputIsSilenceAndTheNextPlayTriesAgain)
{
    Output.Accepts = false;
    PlayAndSettle("chime.wav", TPlayMode::Waiting);
    EXPECT_FALSE(Queue->Playing());
    Output.Accepts = true;
    PlayAndSettle("chime.wav", TPlayMode::Waiting);
    EXPECT_TRUE(Queue->Playing());
    EXPECT_EQ(Began(), (Calls{"begin chime.wav", "begin chime.wav"}));
}

// A file on a share that stops answering: that play is given up after the bound, and later
// sounds play.
TEST_F(SoundQueue, AFileThatNeverOpensIsGivenUpAndLaterSoundsPlay)
{
    Queue->Play("slow.wav", TPlayMode::Waiting);
    ASSERT_TRUE(Eventually([&] { return Reader->Stuck->Waiters() == 1; }));
    Clock.Now += 1999;
    EXPECT_TRUE(Queue->Playing());
    EXPECT_FALSE(Queue->Settled());
    Clock.Now += 1;
    Settle();
    EXPECT_FALSE(Queue->Playing());
    PlayAndSettle("chime.wav", TPlayMode::Waiting);
    EXPECT_EQ(Began(), Calls{"begin chime.wav"});
    EXPECT_TRUE(Queue->Playing());
}

// A file that stops answering while it plays: the sound ends where its samples stopped.
TEST_F(SoundQueue, AFileThatStopsAnsweringEndsItsSound)
{
    PlayAndSettle("stalls.wav", TPlayMode::Waiting);
    ASSERT_TRUE(Eventually([&] { return Reader->Stuck->Waiters() == 1; }));
    EXPECT_TRUE(Eventually([&] { return Output.BytesWritten == 100; }));
    EXPECT_FALSE(Output.Called("end"));
    Clock.Now += 2000;
    WaitEnded();
    Output.PlayOut();
    EXPECT_FALSE(Queue->Playing());
    PlayAndSettle("alarm.wav", TPlayMode::Waiting);
    EXPECT_EQ(Began(), (Calls{"begin stalls.wav", "begin alarm.wav"}));
}

// Quitting does not wait for a read that never returns.
TEST_F(SoundQueue, TheQueueEndsAtOnceWhileAReadIsStuck)
{
    Queue->Play("slow.wav", TPlayMode::Waiting);
    ASSERT_TRUE(Eventually([&] { return Reader->Stuck->Waiters() == 1; }));
    Queue.reset();
    EXPECT_TRUE(Output.Called("cut"));
}

// A sound of any length is read no further ahead of the output than a couple of chunks.
TEST_F(SoundQueue, ReadsKeepOnlyAFewChunksAheadOfTheOutput)
{
    {
        std::lock_guard lock(Reader->Mutex);
        Reader->Files["long.wav"] = {600000, 600u * 44100 * 4};
    }
    Output.RoomBytes = 5 * FakeReader::Chunk;
    PlayAndSettle("long.wav", TPlayMode::Waiting);
    ASSERT_TRUE(Eventually([&] { return Output.BytesWritten == 5 * FakeReader::Chunk; }));
    ASSERT_TRUE(Eventually([&] { return Reader->BytesRead == 7 * FakeReader::Chunk; }));
    // Given time, nothing more is read until the output takes more.
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    EXPECT_EQ(Reader->BytesRead, 7 * FakeReader::Chunk);
    Output.RoomBytes = 3 * FakeReader::Chunk;
    EXPECT_TRUE(Eventually([&] { return Reader->BytesRead == 10 * FakeReader::Chunk; }));
    EXPECT_TRUE(Queue->Playing());
}

// A sound of the clock's due soon: the device is made ready ahead of it, and kept ready
// until the moment has passed.
TEST_F(SoundQueue, ADeviceIsMadeReadyForASoundDueSoonAndKeptUntilThen)
{
    Queue->ExpectWithin(3);
    ASSERT_TRUE(Eventually([&] { return Output.Called("prepare"); }));
    PlayAndSettle("alarm.wav", TPlayMode::Waiting);
    WaitEnded();
    Output.PlayOut();
    ASSERT_TRUE(Eventually([&] { return !Queue->Playing(); }));
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(Output.Called("release"));
    Clock.Now += 5000;
    EXPECT_TRUE(Eventually([&] { return Output.Called("release"); }));
    // Asked again within the time, it is made ready once.
    Output.Forget();
    Queue->ExpectWithin(3);
    ASSERT_TRUE(Eventually([&] { return Output.Called("prepare"); }));
    Queue->ExpectWithin(2);
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    EXPECT_EQ(Output.Calls(), Calls{"prepare"});
}

}  // namespace
}  // namespace mirtel::test
