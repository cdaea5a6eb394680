#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sound_player.h"

namespace mirtel {

// WAV playback through one SDL audio device, opened at the first play and kept open: opening
// a stream per play stalls for seconds on some sound servers. If no device can be opened the
// play is silent, and the next play tries again. Every play returns at once; SDL's audio
// callback feeds the sound and marks its end.
class TSdlSoundPlayer : public ISoundPlayer {
public:
    TSdlSoundPlayer();
    ~TSdlSoundPlayer() override;
    TSdlSoundPlayer(const TSdlSoundPlayer&) = delete;
    TSdlSoundPlayer& operator=(const TSdlSoundPlayer&) = delete;

    void Play(const std::string& path, TPlayMode mode) override;
    bool Playing() const override;

    // Any sound of ours, of either mode, is still being heard.
    bool Audible() const;
    // Frames handed to the device from sounds since the player was made.
    std::uint64_t FramesPlayed() const { return FramesHanded.load(); }

private:
    bool OpenDevice();
    std::size_t FrameBytes() const { return SDL_AUDIO_BITSIZE(Format.format) / 8 * Format.channels; }
    static void Feed(void* self, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);

    // Device buffers that pass after the last sample before the sound counts as heard: the
    // device still has the last buffer to play out.
    static constexpr int TailBuffers = 2;

    SDL_AudioSpec Format{};
    SDL_AudioDeviceID Device = 0;
    bool AudioInitialised = false;

    mutable std::mutex Mutex;
    std::vector<std::uint8_t> Sound;
    std::size_t Position = 0;
    bool SoundPlaying = false;
    TPlayMode SoundMode = TPlayMode::Waiting;
    // A stalled device must not silence the clock for good: past this a sound no longer
    // counts as playing, and the next one replaces it.
    std::chrono::steady_clock::time_point SoundDeadline;
    int TailLeft = 0;
    std::atomic<std::uint64_t> FramesHanded{0};
};

}  // namespace mirtel
