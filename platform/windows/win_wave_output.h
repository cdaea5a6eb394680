#pragma once

#include <memory>

#include "sound_output.h"

namespace mirtel {

// winmm's waveOut through the wave mapper, opened in each sound's own format and fed from a
// few buffers of a fifth of a second each, so that a sound of any length costs the same
// memory. The device is closed after each sound unless one is expected soon.
class TWinWaveOutput : public ISoundOutput {
public:
    TWinWaveOutput();
    ~TWinWaveOutput() override;
    TWinWaveOutput(const TWinWaveOutput&) = delete;
    TWinWaveOutput& operator=(const TWinWaveOutput&) = delete;

    bool Prepare() override;
    bool Begin(const std::vector<std::uint8_t>& format, std::size_t chunkBytes) override;
    std::size_t Room() const override;
    void Write(const std::uint8_t* samples, std::size_t bytes) override;
    void End() override;
    bool Done() const override;
    void Cut() override;
    void Release() override;

private:
    struct TDevice;
    bool Open(const std::vector<std::uint8_t>& format);
    std::unique_ptr<TDevice> Device;
};

}  // namespace mirtel
