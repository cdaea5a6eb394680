#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sound_player.h"

namespace mirtel {

// WAV playback through one SDL audio device, opened at the first play and kept open: opening
// a stream per play stalls for seconds on some sound servers. If no device can be opened the
// play is silent, and the next play tries again.
class TSdlSoundPlayer : public ISoundPlayer {
public:
    TSdlSoundPlayer();
    ~TSdlSoundPlayer() override;
    TSdlSoundPlayer(const TSdlSoundPlayer&) = delete;
    TSdlSoundPlayer& operator=(const TSdlSoundPlayer&) = delete;

    void Play(const std::string& path, TPlayMode mode) override;

    // A sound of ours is still being heard.
    bool Playing() const;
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
    std::condition_variable Finished;
    std::vector<std::uint8_t> Sound;
    std::size_t Position = 0;
    bool SoundPlaying = false;
    int TailLeft = 0;
    std::atomic<std::uint64_t> FramesHanded{0};
};

}  // namespace mirtel
