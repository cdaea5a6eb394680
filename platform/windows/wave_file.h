#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sound_stream.h"
#include "wav_header.h"

namespace mirtel {

// WAV files judged by the header's rule and read for the wave output: a format block (a
// WAVEFORMATEX with whatever follows it), which the wave mapper converts from when the device
// cannot play it, so compressed formats with a codec on the system play too. Nothing here calls
// the system, so the same code is fuzzed natively.
class TWaveFile {
public:
    // The format block for waveOutOpen: the header's fields, then as much of what follows
    // them as the header says and the chunk holds.
    static std::vector<std::uint8_t> FormatBlock(const TWavHeader& header);
    // A sound read from any bytes that can be read at an offset; null when the file is not a
    // WAV file or has nothing to play. A data chunk that claims more than the file holds gives
    // what is there. `readAt` is kept, with what it holds, until the stream goes.
    static std::unique_ptr<ISoundStream> Stream(TWavHeader::TReadAt readAt, std::uint64_t fileBytes);
};

}  // namespace mirtel
