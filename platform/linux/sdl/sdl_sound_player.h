#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound_player.h"

namespace mirtel {

class TWavStream;

// WAV playback through one SDL audio device, opened at the first play and kept open: opening
// a stream per play stalls for seconds on some sound servers. If no device can be opened the
// play is silent, and the next play tries again.
//
// Every play returns at once and touches neither the file nor the device: a thread of the
// player's own opens, decodes and converts the sound a little ahead of the device, so a sound
// of any length costs the same memory and a slow or strange file holds up nobody. SDL's audio
// callback takes the samples and marks the end.
class TSdlSoundPlayer : public ISoundPlayer {
public:
    TSdlSoundPlayer();
    ~TSdlSoundPlayer() override;
    TSdlSoundPlayer(const TSdlSoundPlayer&) = delete;
    TSdlSoundPlayer& operator=(const TSdlSoundPlayer&) = delete;

    // A play of the waiting mode counts as playing from the call on, until its file turned out
    // unplayable or the sound has been heard.
    void Play(const std::string& path, TPlayMode mode) override;
    bool Playing() const override;

    // Any sound of ours, of either mode, is still being heard.
    bool Audible() const;
    // Every play asked for has been started or refused.
    bool Settled() const;
    // Frames handed to the device from sounds since the player was made.
    std::uint64_t FramesPlayed() const { return FramesHanded.load(); }

private:
    struct TRequest {
        std::string Path;
        TPlayMode Mode;
    };

    bool OpenDevice();
    std::size_t FrameBytes() const { return SDL_AUDIO_BITSIZE(Format.format) / 8 * Format.channels; }
    bool WaitingSoundHeard() const;
    void Work();
    void Start(std::unique_lock<std::mutex>& lock, const TRequest& request);
    void StopSound();
    std::size_t RingFree() const { return Ring.size() - RingFill; }
    static void Feed(void* self, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);

    // Device buffers that pass after the last sample before the sound counts as heard: the
    // device still has the last buffer to play out.
    static constexpr int TailBuffers = 2;

    // Owned by the worker thread, or by Play() before it starts.
    SDL_AudioSpec Format{};
    SDL_AudioDeviceID Device = 0;
    bool AudioInitialised = false;
    std::unique_ptr<TWavStream> Stream;
    std::vector<std::uint8_t> Scratch;

    mutable std::mutex Mutex;
    std::condition_variable Wake;
    std::thread Worker;
    bool Stopping = false;
    std::deque<TRequest> Requests;
    bool Working = false;
    bool WaitingRequested = false;
    // Decoded samples on their way to the device: at most a second ahead of it.
    std::vector<std::uint8_t> Ring;
    std::size_t RingRead = 0;
    std::size_t RingFill = 0;
    bool StreamEnded = false;
    bool SoundPlaying = false;
    TPlayMode SoundMode = TPlayMode::Waiting;
    // A stalled device must not silence the clock for good: past this a sound no longer
    // counts as playing, and the next one replaces it.
    std::chrono::steady_clock::time_point SoundDeadline;
    int TailLeft = 0;
    std::atomic<std::uint64_t> FramesHanded{0};
};

}  // namespace mirtel
