/*
 * Turns a WAV header into the format block for the wave output, and joins header and reader in a
 * stream that calls back here for that block.
 */
#include "wave_file.h"

#include <algorithm>
#include <cstring>

#include "wave_file_stream.h"

namespace mirtel {

namespace {

// The size of a WAVEFORMATEX without what follows it.
constexpr std::size_t FormatHeader = 18;
constexpr std::uint16_t TagPcm = 0x0001;

}  // namespace

std::vector<std::uint8_t> TWaveFile::FormatBlock(const TWavHeader& header)
{
    const std::vector<std::uint8_t>& format = header.Format;
    // A compressed format of 50 bytes whose size field says 40 gives min(40, 50 - 18) = 32; PCM
    // gives 0.
    const std::size_t extra =
        format.size() >= FormatHeader && header.Tag != TagPcm
            ? std::min<std::size_t>(static_cast<std::size_t>(format[16] | format[17] << 8), format.size() - FormatHeader)
            : 0;
    std::vector<std::uint8_t> block(format.begin(), format.begin() + 16);
    block.resize(FormatHeader + extra);
    // The size is written anew, low byte first, so that the block never claims more than it
    // carries.
    block[16] = static_cast<std::uint8_t>(extra & 0xFF);
    block[17] = static_cast<std::uint8_t>(extra >> 8);
    std::copy(format.begin() + FormatHeader, format.begin() + FormatHeader + extra, block.begin() + FormatHeader);
    return block;
}

std::unique_ptr<ISoundStream> TWaveFile::Stream(TWavHeader::TReadAt readAt, std::uint64_t fileBytes)
{
    std::optional<TWavHeader> header = TWavHeader::Read(readAt, fileBytes);
    if (!header)
        return nullptr;
    return std::make_unique<TWaveFileStream>(std::move(readAt), std::move(*header));
}

}  // namespace mirtel
