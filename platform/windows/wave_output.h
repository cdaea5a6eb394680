#pragma once

#include "wave_file.h"

namespace mirtel {

// The system's wave output, one sound at a time.
class IWaveOutput {
public:
    virtual ~IWaveOutput() = default;
    // Opens the output for the sound's format and hands it the samples, which must stay
    // where they are until Stop. False when no output takes it: nothing is heard.
    virtual bool Start(const TWaveSound& sound) = 0;
    // The sound started last has been played out, or none is playing.
    virtual bool Done() const = 0;
    // Cuts the sound and lets the output go.
    virtual void Stop() = 0;
};

}  // namespace mirtel
