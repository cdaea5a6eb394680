#include "sound_queue.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace mirtel {

namespace {

// Chunks read ahead of the output: one being written, one on its way.
constexpr std::size_t ChunksAhead = 2;

}  // namespace

// One sound's reading, shared by the queue and the thread that reads it. The thread holds
// it to the end, so a queue that gave it up or ended leaves nothing behind that it uses.
struct TSoundQueue::TFeed {
    std::shared_ptr<std::mutex> Mutex;
    std::shared_ptr<std::condition_variable> Wake;
    std::condition_variable Room;
    bool Opened = false;
    bool Ended = false;
    bool Abandoned = false;
    std::vector<std::uint8_t> Format;
    std::int64_t LengthMs = 0;
    std::size_t ChunkBytes = 0;
    std::deque<std::vector<std::uint8_t>> Chunks;

    bool Ready() const { return Opened && (Ended || !Chunks.empty()); }
};

TSoundQueue::TSoundQueue(ISoundOutput& output, std::shared_ptr<const ISoundReader> reader, const IClock& clock,
                         TBounds bounds)
    : Output(output), Reader(std::move(reader)), Clock(clock), Bounds(bounds),
      Mutex(std::make_shared<std::mutex>()), Wake(std::make_shared<std::condition_variable>())
{
}

TSoundQueue::~TSoundQueue()
{
    {
        std::lock_guard lock(*Mutex);
        Stopping = true;
        Abandon(Opening);
        Abandon(Current);
    }
    Wake->notify_all();
    if (Worker.joinable())
        Worker.join();
    Output.Cut();
    Output.Release();
}

bool TSoundQueue::AudibleLocked() const { return SoundOn && !Output.Done() && Clock.BootMs() < DeadlineMs; }

bool TSoundQueue::WaitingSoundHeard() const { return Mode == TPlayMode::Waiting && AudibleLocked(); }

bool TSoundQueue::PlayingLocked() const { return WaitingRequested || WaitingSoundHeard(); }

bool TSoundQueue::Playing() const
{
    std::lock_guard lock(*Mutex);
    return PlayingLocked();
}

bool TSoundQueue::Audible() const
{
    std::lock_guard lock(*Mutex);
    return AudibleLocked();
}

bool TSoundQueue::Settled() const
{
    std::lock_guard lock(*Mutex);
    return Requests.empty() && !Opening;
}

void TSoundQueue::Play(const std::string& path, TPlayMode mode)
{
    std::lock_guard lock(*Mutex);
    // The clock's own sounds are never cut: not by another, nor by a sound to try out.
    if (PlayingLocked())
        return;
    // Only the latest sound to try out is worth opening.
    if (mode == TPlayMode::Background && !Requests.empty() && Requests.back().Mode == TPlayMode::Background)
        Requests.back().Path = path;
    else
        Requests.push_back({path, mode});
    if (mode == TPlayMode::Waiting)
        WaitingRequested = true;
    if (!Worker.joinable())
        Worker = std::thread(&TSoundQueue::Work, this);
    Wake->notify_all();
}

void TSoundQueue::ExpectWithin(int seconds)
{
    std::lock_guard lock(*Mutex);
    const std::int64_t now = Clock.BootMs();
    // Kept a little past the moment, which the clock knows only to the second.
    ReadyUntilMs = std::max(ReadyUntilMs, now + std::int64_t{seconds} * 1000 + 2000);
    if (Prepared || PrepareAsked || now < RetryPrepareAtMs)
        return;
    PrepareAsked = true;
    if (!Worker.joinable())
        Worker = std::thread(&TSoundQueue::Work, this);
    Wake->notify_all();
}

void TSoundQueue::Work()
{
    std::unique_lock lock(*Mutex);
    for (;;) {
        const auto due = [&] {
            return Stopping || PrepareAsked || (!Opening && !Requests.empty()) || (Opening && Opening->Ready());
        };
        if (Opening || SoundOn || Current || Prepared)
            Wake->wait_for(lock, std::chrono::milliseconds(Bounds.LookMs), due);
        else
            Wake->wait(lock, due);
        if (Stopping)
            break;
        if (PrepareAsked) {
            PrepareAsked = false;
            lock.unlock();
            const bool ready = Output.Prepare();
            lock.lock();
            Prepared = Prepared || ready;
            if (!ready)
                RetryPrepareAtMs = Clock.BootMs() + 5000;
        }
        if (Opening && Opening->Ready()) {
            StartOpened(lock);
        } else if (Opening && Clock.BootMs() - OpeningSinceMs >= Bounds.ReadMs) {
            // The file did not answer: this play is given up, as if it were unplayable.
            Abandon(Opening);
            if (OpeningMode == TPlayMode::Waiting)
                WaitingRequested = false;
        }
        if (!Opening && !Requests.empty())
            Open(lock);
        Feed(lock);
        if (SoundOn && !Current && Output.Done())
            SoundOn = false;
        if (!SoundOn && !Current && !Opening && Requests.empty() && Prepared && Clock.BootMs() >= ReadyUntilMs) {
            Prepared = false;
            lock.unlock();
            Output.Release();
            lock.lock();
        }
    }
    lock.unlock();
    Output.ThreadEnding();
}

void TSoundQueue::Open(std::unique_lock<std::mutex>&)
{
    const TRequest request = std::move(Requests.front());
    Requests.pop_front();
    if (WaitingSoundHeard()) {
        if (request.Mode == TPlayMode::Waiting)
            WaitingRequested = false;
        return;
    }
    auto feed = std::make_shared<TFeed>();
    feed->Mutex = Mutex;
    feed->Wake = Wake;
    Opening = feed;
    OpeningMode = request.Mode;
    OpeningSinceMs = Clock.BootMs();
    std::thread(&TSoundQueue::Produce, std::move(feed), Reader, request.Path).detach();
}

void TSoundQueue::StartOpened(std::unique_lock<std::mutex>& lock)
{
    // Kept as the opening one until the end, so that the play counts as not yet settled.
    std::shared_ptr<TFeed> feed = Opening;
    const TPlayMode mode = OpeningMode;
    const bool something = !feed->Chunks.empty();
    // A sound being tried out gives way to any play; to one of the clock's only if it has
    // something to play.
    if ((mode == TPlayMode::Background || something) && (SoundOn || Current)) {
        SoundOn = false;
        Abandon(Current);
        lock.unlock();
        Output.Cut();
        lock.lock();
    }
    bool begun = false;
    if (something) {
        const std::vector<std::uint8_t> format = feed->Format;
        const std::size_t chunkBytes = feed->ChunkBytes;
        lock.unlock();
        begun = Output.Begin(format, chunkBytes);
        lock.lock();
    }
    if (begun) {
        Prepared = true;
        Current = feed;
        SoundOn = true;
        Mode = mode;
        LastChunkMs = Clock.BootMs();
        DeadlineMs = LastChunkMs + feed->LengthMs + 2000;
        Feed(lock);
    } else {
        Abandon(feed);
    }
    Opening.reset();
    if (mode == TPlayMode::Waiting)
        WaitingRequested = false;
}

void TSoundQueue::Feed(std::unique_lock<std::mutex>& lock)
{
    while (Current && !Current->Chunks.empty() && Current->Chunks.front().size() <= Output.Room()) {
        const std::shared_ptr<TFeed> feed = Current;
        std::vector<std::uint8_t> chunk = std::move(feed->Chunks.front());
        feed->Chunks.pop_front();
        feed->Room.notify_all();
        LastChunkMs = Clock.BootMs();
        lock.unlock();
        Output.Write(chunk.data(), chunk.size());
        lock.lock();
    }
    if (!Current || !Current->Chunks.empty())
        return;
    // A file that stopped answering ends the sound where it stopped.
    const bool stalled = !Current->Ended && Clock.BootMs() - LastChunkMs >= Bounds.ReadMs;
    if (Current->Ended || stalled) {
        Abandon(Current);
        lock.unlock();
        Output.End();
        lock.lock();
    }
}

void TSoundQueue::Abandon(std::shared_ptr<TFeed>& feed)
{
    if (!feed)
        return;
    feed->Abandoned = true;
    feed->Room.notify_all();
    feed.reset();
}

void TSoundQueue::Produce(std::shared_ptr<TFeed> feed, std::shared_ptr<const ISoundReader> reader, std::string path)
{
    std::unique_ptr<ISoundStream> stream = reader->Open(path);
    std::unique_lock lock(*feed->Mutex);
    feed->Opened = true;
    if (stream && !feed->Abandoned) {
        feed->Format = stream->Format();
        feed->LengthMs = stream->LengthMs();
        feed->ChunkBytes = std::max<std::size_t>(1, stream->ChunkBytes());
    } else {
        feed->Ended = true;
    }
    while (!feed->Ended && !feed->Abandoned) {
        if (feed->Chunks.size() >= ChunksAhead) {
            feed->Room.wait(lock);
            continue;
        }
        const std::size_t wanted = feed->ChunkBytes;
        lock.unlock();
        std::vector<std::uint8_t> chunk(wanted);
        const std::size_t got = stream->Read(chunk.data(), wanted);
        chunk.resize(got);
        lock.lock();
        if (got > 0)
            feed->Chunks.push_back(std::move(chunk));
        if (got < wanted)
            feed->Ended = true;
        feed->Wake->notify_all();
    }
    feed->Wake->notify_all();
    lock.unlock();
    // The file is closed here, on the thread that read it.
    stream.reset();
    reader->ThreadEnding();
}

}  // namespace mirtel
