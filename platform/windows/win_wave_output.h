#pragma once

#include <memory>

#include "wave_output.h"

namespace mirtel {

// winmm's waveOut through the wave mapper, opened for each sound and closed after it. The
// output marks the sound's buffer done when its last sample has been played.
class TWinWaveOutput : public IWaveOutput {
public:
    TWinWaveOutput();
    ~TWinWaveOutput() override;
    TWinWaveOutput(const TWinWaveOutput&) = delete;
    TWinWaveOutput& operator=(const TWinWaveOutput&) = delete;

    bool Start(const TWaveSound& sound) override;
    bool Done() const override;
    void Stop() override;

private:
    struct TDevice;
    std::unique_ptr<TDevice> Device;
};

}  // namespace mirtel
