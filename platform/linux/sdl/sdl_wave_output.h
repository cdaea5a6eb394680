#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "sound_output.h"

namespace mirtel {

// One SDL audio device, opened when a sound is about to come and kept open: opening a stream
// per play stalls for seconds on some sound servers. A device that could not be opened, or
// was lost (the sound server ended), is opened again, with the audio driver chosen again, at
// the next sound. SDL's audio callback takes the samples from a ring of a second and marks
// the end.
class TSdlWaveOutput : public ISoundOutput {
public:
    TSdlWaveOutput();
    ~TSdlWaveOutput() override;
    TSdlWaveOutput(const TSdlWaveOutput&) = delete;
    TSdlWaveOutput& operator=(const TSdlWaveOutput&) = delete;

    bool Prepare() override;
    bool Begin(const std::vector<std::uint8_t>& format, std::size_t chunkBytes) override;
    std::size_t Room() const override;
    void Write(const std::uint8_t* samples, std::size_t bytes) override;
    void End() override;
    bool Done() const override { return !SoundPlaying.load(); }
    void Cut() override;
    // The device stays open: opening it again costs more than keeping it.
    void Release() override {}
    void ThreadEnding() override;

    // The format every sound is converted to.
    const SDL_AudioSpec& DeviceFormat() const { return Format; }
    // The device has been opened at least once.
    bool OpenedOnce() const { return Opened.load(); }
    // Frames handed to the device from sounds since the output was made.
    std::uint64_t FramesPlayed() const { return FramesHanded.load(); }

private:
    bool OpenDevice();
    void CloseDevice();
    std::size_t FrameBytes() const { return SDL_AUDIO_BITSIZE(Format.format) / 8 * Format.channels; }
    static void Feed(void* self, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);

    // Device buffers that pass after the last sample before the sound counts as heard: the
    // device still has the last buffer to play out.
    static constexpr int TailBuffers = 2;

    // Owned by the queue's thread.
    SDL_AudioSpec Format{};
    SDL_AudioDeviceID Device = 0;
    bool AudioInitialised = false;
    std::atomic<bool> Opened{false};

    // Shared with the callback.
    mutable std::mutex Mutex;
    std::vector<std::uint8_t> Ring;
    std::size_t RingRead = 0;
    std::size_t RingFill = 0;
    bool StreamEnded = false;
    int TailLeft = 0;
    std::atomic<bool> SoundPlaying{false};
    std::atomic<std::uint64_t> FramesHanded{0};
};

}  // namespace mirtel
