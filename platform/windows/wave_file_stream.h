#pragma once

#include "sound_stream.h"
#include "wav_header.h"

namespace mirtel {

// A WAV file's samples as they are, in whole blocks, for a wave output opened in the file's
// own format.
class TWaveFileStream : public ISoundStream {
public:
    TWaveFileStream(TWavHeader::TReadAt readAt, TWavHeader header);

    std::vector<std::uint8_t> Format() const override;
    std::int64_t LengthMs() const override { return Header.LengthMs; }
    std::size_t ChunkBytes() const override { return Chunk; }
    std::size_t Read(std::uint8_t* out, std::size_t bytes) override;

private:
    TWavHeader::TReadAt ReadAt;
    TWavHeader Header;
    std::size_t Chunk = 0;
    std::uint64_t Done = 0;
};

}  // namespace mirtel
