/*
 * Play only queues a request under the mutex, and the worker thread, started by the first play,
 * takes the requests in order, loads each sound and starts it on the output. The queries take the
 * same mutex and, on their way, release a sound that has played out. A waiting play is tracked
 * first by WaitingRequested and, once started, by Sound and Mode.
 */
#include "win_sound_player.h"

#include <utility>

namespace mirtel {

TWinSoundPlayer::TWinSoundPlayer(IWaveOutput& output, const IClock& clock, TLoader loader)
    : Output(output), Clock(clock), Loader(std::move(loader))
{
}

TWinSoundPlayer::~TWinSoundPlayer()
{
    {
        std::lock_guard lock(Mutex);
        Stopping = true;
    }
    Wake.notify_all();
    if (Worker.joinable())
        Worker.join();
    // Only after the join: a worker still loading could otherwise start its sound after this stop.
    Output.Stop();
}

bool TWinSoundPlayer::AudibleLocked() const
{
    return Sound && !Output.Done() && Clock.BootMs() < DeadlineMs;
}

bool TWinSoundPlayer::WaitingSoundHeard() const { return Mode == TPlayMode::Waiting && AudibleLocked(); }

bool TWinSoundPlayer::PlayingLocked() const { return WaitingRequested || WaitingSoundHeard(); }

void TWinSoundPlayer::ReleaseIfDone() const
{
    if (Sound && Output.Done())
        Cut();
}

void TWinSoundPlayer::Cut() const
{
    // The output reads the samples in Sound, so it must stop before they are freed.
    Output.Stop();
    Sound.reset();
}

bool TWinSoundPlayer::Playing() const
{
    std::lock_guard lock(Mutex);
    ReleaseIfDone();
    return PlayingLocked();
}

bool TWinSoundPlayer::Audible() const
{
    std::lock_guard lock(Mutex);
    ReleaseIfDone();
    return AudibleLocked();
}

bool TWinSoundPlayer::Settled() const
{
    std::lock_guard lock(Mutex);
    return Requests.empty() && !Working;
}

void TWinSoundPlayer::Play(const std::string& path, TPlayMode mode)
{
    std::lock_guard lock(Mutex);
    ReleaseIfDone();
    // The clock's own sounds are never cut: not by another, nor by a sound to try out.
    if (PlayingLocked())
        return;
    // Only the latest sound to try out is worth loading.
    if (mode == TPlayMode::Background && !Requests.empty() && Requests.back().Mode == TPlayMode::Background)
        Requests.back().Path = path;
    else
        Requests.push_back({path, mode});
    if (mode == TPlayMode::Waiting)
        WaitingRequested = true;
    if (!Worker.joinable())
        Worker = std::thread(&TWinSoundPlayer::Work, this);
    Wake.notify_one();
}

void TWinSoundPlayer::Work()
{
    std::unique_lock lock(Mutex);
    for (;;) {
        Wake.wait(lock, [&] { return Stopping || !Requests.empty(); });
        if (Stopping)
            break;
        const TRequest request = std::move(Requests.front());
        Requests.pop_front();
        Working = true;
        Start(lock, request);
        Working = false;
        if (request.Mode == TPlayMode::Waiting)
            WaitingRequested = false;
    }
}

void TWinSoundPlayer::Start(std::unique_lock<std::mutex>& lock, const TRequest& request)
{
    ReleaseIfDone();
    if (WaitingSoundHeard())
        return;
    // Loading runs without the mutex, so Play and the queries do not wait for the file. A query
    // may release the old sound meanwhile.
    lock.unlock();
    std::optional<TWaveSound> sound = Loader(request.Path);
    lock.lock();
    // A sound being tried out gives way to any play; to one of the clock's only if it has
    // something to play.
    if (request.Mode == TPlayMode::Background || sound)
        Cut();
    if (!sound)
        return;
    Sound = std::move(sound);
    Mode = request.Mode;
    // A 3000 ms sound started at 10000 stops counting as audible at 15000, even if the output
    // never reports it done.
    DeadlineMs = Clock.BootMs() + Sound->LengthMs + 2000;
    // Sound is filled before this call because the output plays from its buffer, not from a copy.
    if (!Output.Start(*Sound))
        Sound.reset();
}

}  // namespace mirtel
