#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "clock.h"
#include "sound_output.h"
#include "sound_player.h"
#include "sound_reader.h"

namespace mirtel {

// The rules of the clock's sounds, whatever plays them. Every play returns at once and
// touches neither the file nor the device: a thread of the queue's own opens the device, and
// each sound is read on a thread of its own a little ahead of the output, so a sound of any
// length costs the same memory. The clock's own sounds are never cut, and cut a sound being
// tried out, but only when they have something to play; only the latest sound to try out is
// opened. A stalled output silences the clock only for the sound's length and two seconds
// more, and a file that stops answering is given up after a bound: the thread stuck in its
// read is left behind, so neither later sounds nor the queue's end wait for it.
class TSoundQueue {
public:
    struct TBounds {
        // How long a file may keep the sound waiting, at its start or between two reads.
        std::int64_t ReadMs = 2000;
        // How often the queue looks at a sound that plays, for its end and for room.
        std::int64_t LookMs = 20;
    };

    // The boot clock measures the bounds. The reader outlives the queue on the threads that
    // read, should they be stuck.
    TSoundQueue(ISoundOutput& output, std::shared_ptr<const ISoundReader> reader, const IClock& clock,
                TBounds bounds);
    TSoundQueue(ISoundOutput& output, std::shared_ptr<const ISoundReader> reader, const IClock& clock)
        : TSoundQueue(output, std::move(reader), clock, TBounds{})
    {
    }
    ~TSoundQueue();
    TSoundQueue(const TSoundQueue&) = delete;
    TSoundQueue& operator=(const TSoundQueue&) = delete;

    // A play of the waiting mode counts as playing from the call on, until its file turned out
    // unplayable or the sound has been heard.
    void Play(const std::string& path, TPlayMode mode);
    // A sound of the waiting mode is still being heard.
    bool Playing() const;
    // A sound of the clock's may come within the given seconds: the device is made ready and
    // kept so until then.
    void ExpectWithin(int seconds);

    // Any sound of ours, of either mode, is still being heard.
    bool Audible() const;
    // Every play asked for has been started or refused.
    bool Settled() const;

private:
    struct TRequest {
        std::string Path;
        TPlayMode Mode;
    };
    struct TFeed;

    // These expect the mutex held.
    bool AudibleLocked() const;
    bool WaitingSoundHeard() const;
    bool PlayingLocked() const;

    void Work();
    // Each returns with the mutex held, having let it go while it called the output.
    void Open(std::unique_lock<std::mutex>& lock);
    void StartOpened(std::unique_lock<std::mutex>& lock);
    void Feed(std::unique_lock<std::mutex>& lock);
    void Abandon(std::shared_ptr<TFeed>& feed);
    static void Produce(std::shared_ptr<TFeed> feed, std::shared_ptr<const ISoundReader> reader, std::string path);

    ISoundOutput& Output;
    std::shared_ptr<const ISoundReader> Reader;
    const IClock& Clock;
    TBounds Bounds;

    // Shared with the reading threads, which may outlive the queue.
    std::shared_ptr<std::mutex> Mutex;
    std::shared_ptr<std::condition_variable> Wake;
    std::thread Worker;
    bool Stopping = false;
    std::deque<TRequest> Requests;
    bool WaitingRequested = false;
    // The request whose file is being opened, and since when.
    std::shared_ptr<TFeed> Opening;
    TPlayMode OpeningMode = TPlayMode::Waiting;
    std::int64_t OpeningSinceMs = 0;
    // The sound that plays, and the reading that feeds it.
    std::shared_ptr<TFeed> Current;
    bool SoundOn = false;
    TPlayMode Mode = TPlayMode::Waiting;
    std::int64_t DeadlineMs = 0;
    std::int64_t LastChunkMs = 0;
    // The device is kept ready until then.
    std::int64_t ReadyUntilMs = 0;
    bool PrepareAsked = false;
    std::int64_t RetryPrepareAtMs = 0;
    bool Prepared = false;
};

}  // namespace mirtel
