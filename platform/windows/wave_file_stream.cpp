#include "wave_file_stream.h"

#include <algorithm>

#include "wave_file.h"

namespace mirtel {

TWaveFileStream::TWaveFileStream(TWavHeader::TReadAt readAt, TWavHeader header)
    : ReadAt(std::move(readAt)), Header(std::move(header))
{
    // About a fifth of a second in whole blocks, and at least one block.
    const std::uint64_t blocks = std::max<std::uint64_t>(1, Header.ByteRate / 5 / Header.BlockAlign);
    Chunk = static_cast<std::size_t>(std::min<std::uint64_t>(blocks, (1u << 20) / Header.BlockAlign + 1) *
                                     Header.BlockAlign);
}

std::vector<std::uint8_t> TWaveFileStream::Format() const { return TWaveFile::FormatBlock(Header); }

std::size_t TWaveFileStream::Read(std::uint8_t* out, std::size_t bytes)
{
    const std::uint64_t left = Header.DataBytes - Done;
    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, left));
    wanted -= wanted % Header.BlockAlign;
    if (wanted == 0)
        return 0;
    std::size_t got = ReadAt(Header.DataAt + Done, out, wanted);
    // A file that shrank while it played ends with its last whole block.
    got -= got % Header.BlockAlign;
    Done = got < wanted ? Header.DataBytes : Done + got;
    return got;
}

}  // namespace mirtel
