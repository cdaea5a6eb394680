#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "sound_stream.h"
#include "wav_header.h"

namespace mirtel {

// A WAV file as the system's wave output takes it: its format block (a WAVEFORMATEX with
// whatever follows it) and its samples. The wave mapper converts what the device cannot play,
// so compressed formats with a codec on the system play too.
struct TWaveSound {
    std::vector<std::uint8_t> Format;
    std::vector<std::uint8_t> Data;
    // How long the samples take to play.
    std::int64_t LengthMs = 0;
};

// WAV files judged by the header's rule and read for the wave output. Nothing here calls the
// system, so the same code is fuzzed natively.
class TWaveFile {
public:
    // Nothing for a file that is not a WAV file or has nothing to play. A data chunk that
    // claims more than the file holds gives what is there.
    static std::optional<TWaveSound> Parse(std::string_view bytes);
    // The format block for waveOutOpen: the header's fields, then as much of what follows
    // them as the header says and the chunk holds.
    static std::vector<std::uint8_t> FormatBlock(const TWavHeader& header);
    // A sound read from any bytes that can be read at an offset; null when the file has
    // nothing to play. `readAt` is kept, with what it holds, until the stream goes.
    static std::unique_ptr<ISoundStream> Stream(TWavHeader::TReadAt readAt, std::uint64_t fileBytes);
};

}  // namespace mirtel
