#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "clock.h"
#include "sound_player.h"
#include "wave_file.h"
#include "wave_output.h"

namespace mirtel {

// The clock's sounds through the system's wave output. Every play returns at once and touches
// neither the file nor the output: a thread of the player's own loads the sound and starts it,
// so a long or slow file does not hold up the clock. The output tells when a sound has been
// played out; the player then lets the output and the samples go. The clock's own sounds are
// never cut, and cut a sound being tried out; a stalled output silences the clock only for
// the sound's length and two seconds more.
class TWinSoundPlayer : public ISoundPlayer {
public:
    using TLoader = std::function<std::optional<TWaveSound>(const std::string& path)>;

    // The boot clock measures how long a sound may take.
    TWinSoundPlayer(IWaveOutput& output, const IClock& clock, TLoader loader = &TWaveFile::Load);
    ~TWinSoundPlayer() override;
    TWinSoundPlayer(const TWinSoundPlayer&) = delete;
    TWinSoundPlayer& operator=(const TWinSoundPlayer&) = delete;

    // A play of the waiting mode counts as playing from the call on, until its file turned out
    // unplayable or the sound has been heard.
    void Play(const std::string& path, TPlayMode mode) override;
    bool Playing() const override;

    // Any sound of ours, of either mode, is still being heard.
    bool Audible() const;
    // Every play asked for has been started or refused.
    bool Settled() const;

private:
    struct TRequest {
        std::string Path;
        TPlayMode Mode;
    };

    // These expect the mutex held.
    bool AudibleLocked() const;
    bool WaitingSoundHeard() const;
    bool PlayingLocked() const;
    void ReleaseIfDone() const;
    void Cut() const;

    void Work();
    void Start(std::unique_lock<std::mutex>& lock, const TRequest& request);

    IWaveOutput& Output;
    const IClock& Clock;
    TLoader Loader;

    mutable std::mutex Mutex;
    std::condition_variable Wake;
    std::thread Worker;
    bool Stopping = false;
    std::deque<TRequest> Requests;
    bool Working = false;
    bool WaitingRequested = false;
    // The samples the output reads while the sound plays; let go, with the output, as soon as
    // a query finds the sound played out.
    mutable std::optional<TWaveSound> Sound;
    TPlayMode Mode = TPlayMode::Waiting;
    std::int64_t DeadlineMs = 0;
};

}  // namespace mirtel
