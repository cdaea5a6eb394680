#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "sound_stream.h"
#include "wav_limits.h"

namespace mirtel {

// A WAV sound decoded and converted to the device's format a little at a time, as the device
// asks for it, so that a sound of any length costs the same memory. The file is decoded by
// SDL's own loader, one run of whole blocks at a time, and converted by one SDL audio stream
// that keeps the resampler's state from one run to the next.
//
// Refuses what the WAV header's rule refuses (a format whose fields disagree, sample rates
// outside 4-384 kHz, sounds longer than ten minutes) before SDL decodes a sample. A file
// holding less than its header declares plays what it holds.
class TWavStream : public ISoundStream {
public:
    static constexpr int MinRate = TWavLimits::MinRate;
    static constexpr int MaxRate = TWavLimits::MaxRate;
    static constexpr double MaxSeconds = TWavLimits::MaxSeconds;

    // Takes ownership of `source` and closes it. Null when the sound cannot be played or
    // holds no samples; the header and the first run of samples are read here.
    static std::unique_ptr<TWavStream> Open(SDL_RWops* source, const SDL_AudioSpec& device);
    ~TWavStream() override;
    TWavStream(const TWavStream&) = delete;
    TWavStream& operator=(const TWavStream&) = delete;

    // The device has one format, which the samples are converted to.
    std::vector<std::uint8_t> Format() const override { return {}; }
    std::int64_t LengthMs() const override { return static_cast<std::int64_t>(DeclaredSeconds * 1000); }
    std::size_t ChunkBytes() const override;
    // Fills `out` with up to `bytes` bytes of whole device frames; fewer only at the end.
    std::size_t Read(std::uint8_t* out, std::size_t bytes) override;

private:
    TWavStream(SDL_RWops* source, const SDL_AudioSpec& device) : Source(source), Device(device) {}
    bool ReadHeader();
    // Decodes the next run of the file into Pending; false when nothing more comes.
    bool Refill();
    bool DecodeRun();
    std::size_t DeviceFrameBytes() const { return SDL_AUDIO_BITSIZE(Device.format) / 8 * Device.channels; }

    SDL_RWops* Source;
    SDL_AudioSpec Device;
    // A WAV file of its own for each run: the file's format chunk, then a data chunk.
    std::vector<std::uint8_t> Run;
    std::size_t HeaderBytes = 0;
    std::size_t RunBytes = 0;
    std::uint64_t DataLeft = 0;
    double DeclaredSeconds = 0;

    SDL_AudioSpec Decoded{};
    SDL_AudioStream* Converter = nullptr;
    bool Resampled = false;
    std::uint64_t FramesIn = 0;
    std::uint64_t FramesOut = 0;
    bool SourceDone = false;
    bool Flushed = false;
    bool Finished = false;

    std::vector<std::uint8_t> Pending;
    std::size_t PendingAt = 0;
};

}  // namespace mirtel
