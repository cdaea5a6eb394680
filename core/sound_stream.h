#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirtel {

// One opened sound, read a little at a time in the form its output takes. Reads may block on
// the file; the sound queue calls them on a thread it can leave behind.
class ISoundStream {
public:
    virtual ~ISoundStream() = default;
    // What the output needs to know of the samples before the first of them (a wave format
    // block, say); empty when the output has one format of its own.
    virtual std::vector<std::uint8_t> Format() const = 0;
    // The length the header promises, for a bound on how long the sound may take.
    virtual std::int64_t LengthMs() const = 0;
    // How much one read should ask for: whole frames, about a fifth of a second.
    virtual std::size_t ChunkBytes() const = 0;
    // Fills `out` with up to `bytes` bytes of whole frames; fewer only at the end.
    virtual std::size_t Read(std::uint8_t* out, std::size_t bytes) = 0;
};

}  // namespace mirtel
