#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirtel {

// A platform's sound device, one sound at a time, fed by the sound queue. Every call but
// Done comes from the queue's own thread, never from the window's, or from the queue's end
// once that thread has gone; Done is cheap and may be asked from any thread.
class ISoundOutput {
public:
    virtual ~ISoundOutput() = default;
    // Makes the device ready for a sound to come, so that its first sample is as prompt as
    // any later one. False when there is no device now.
    virtual bool Prepare() = 0;
    // Readies the device for a sound of the stream's format, read in chunks of at most
    // `chunkBytes`, opening it again if it was lost. False when no device takes it: nothing is
    // heard.
    virtual bool Begin(const std::vector<std::uint8_t>& format, std::size_t chunkBytes) = 0;
    // How many bytes Write takes now.
    virtual std::size_t Room() const = 0;
    virtual void Write(const std::uint8_t* samples, std::size_t bytes) = 0;
    // Nothing more comes for this sound: it ends when what was written has been played out.
    virtual void End() = 0;
    // The sound begun last has been played out or cut, or none was begun.
    virtual bool Done() const = 0;
    // Cuts the sound at once.
    virtual void Cut() = 0;
    // No sound is expected: a device that costs something while open may go.
    virtual void Release() = 0;
    // The queue's thread ends: what the device's library keeps for that thread may go.
    virtual void ThreadEnding() {}
};

}  // namespace mirtel
