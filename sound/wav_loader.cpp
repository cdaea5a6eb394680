/*
 * Loads a WAV file and converts it to the format in Device, giving raw samples in whole frames or
 * nothing on failure. LoadFile admits regular files and passes the open stream to Load. Load first
 * has Plausible measure the headers, then lets SDL decode, checks the decoded result against the
 * same limits, converts it and trims the end.
 */
#include "wav_loader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <sys/stat.h>

namespace mirtel {

namespace {

// The top byte is made unsigned before its shift: as an int, 0x80 << 24 would not fit.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Looks at the RIFF chunks before SDL decodes anything: SDL sizes its buffers from the header,
// so a small file that declares a 1 Hz rate or enormous ADPCM blocks would cost gigabytes.
// Leaves the stream where it was.
bool Plausible(SDL_RWops* source)
{
    const Sint64 start = SDL_RWtell(source);
    const Sint64 size = SDL_RWsize(source);
    std::uint8_t head[12];
    bool ok = false;
    if (start >= 0 && size > 0 && SDL_RWread(source, head, 1, 12) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
        std::memcmp(head + 8, "WAVE", 4) == 0) {
        std::uint8_t fmt[40] = {};
        bool haveFormat = false;
        Sint64 dataBytes = -1;
        std::uint8_t chunk[8];
        while (dataBytes < 0 && SDL_RWread(source, chunk, 1, 8) == 8) {
            const Sint64 at = SDL_RWtell(source);
            const std::uint32_t declared = Le32(chunk + 4);
            // Clipped to what is left of the file, so the seek below stays near its end however
            // large the declared size.
            const Sint64 length = std::min<Sint64>(declared, size - at);
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                // The first 16 bytes are required; fields beyond what was read stay zero from the
                // initialiser.
                haveFormat = SDL_RWread(source, fmt, 1, static_cast<size_t>(std::min<Sint64>(length, sizeof fmt))) >= 16;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                // SDL reserves what the header declares, even for a truncated file; only the
                // streaming writers' "unknown" size means "to the end of the file".
                dataBytes = declared == 0xFFFFFFFFu ? length : declared;
            }
            // Counted from the chunk's start, so it does not matter how much of it was read.
            // Chunks are padded to even length: one of 5 bytes moves on by 6.
            if (SDL_RWseek(source, at + length + (length & 1), RW_SEEK_SET) < 0)
                break;
        }
        if (haveFormat && dataBytes >= 0) {
            const std::uint16_t tag = Le16(fmt);
            const std::uint32_t rate = Le32(fmt + 4);
            const std::uint16_t blockAlign = Le16(fmt + 12);
            const bool adpcm = tag == 0x0002 || tag == 0x0011;
            double frames = 0;
            // One block more than the data holds, times the samples per block: 10240 bytes in
            // blocks of 1024 with 2036 samples each count as 11 * 2036 = 22396 frames.
            if (adpcm && blockAlign > 0)
                frames = (static_cast<double>(dataBytes) / blockAlign + 1) * Le16(fmt + 18);
            else if (blockAlign > 0)
                frames = static_cast<double>(dataBytes) / blockAlign;
            ok = rate >= TWavLoader::MinRate && rate <= TWavLoader::MaxRate &&
                 frames <= TWavLoader::MaxSeconds * rate;
        }
    }
    SDL_RWseek(source, start, RW_SEEK_SET);
    return ok;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> TWavLoader::LoadFile(const char* path) const
{
    struct stat st {};
    // Checked before opening, since opening a pipe could block and a directory is no sound.
    if (!path || !*path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    SDL_RWops* source = SDL_RWFromFile(path, "rb");
    if (!source)
        return std::nullopt;
    return Load(source);
}

std::optional<std::vector<std::uint8_t>> TWavLoader::Load(SDL_RWops* source) const
{
    // Load takes over the stream and closes it on every path: here by hand, below through SDL's
    // own flag, which closes it on failure too.
    if (!Plausible(source)) {
        SDL_RWclose(source);
        return std::nullopt;
    }
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &wav, &data, &length))
        return std::nullopt;

    // The header was judged before decoding; this judges what SDL made of it. The frame size is
    // tested before it divides.
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    const bool sane = wav.freq >= MinRate && wav.freq <= MaxRate && frameBytes > 0 && length > 0 &&
                      static_cast<double>(length) / frameBytes / wav.freq <= MaxSeconds;
    if (!sane) {
        SDL_FreeWAV(data);
        return std::nullopt;
    }

    SDL_AudioCVT cvt{};
    const int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, Device.format,
                                        Device.channels, Device.freq);
    // SDL counts the buffer in int. 600000000 bytes that may grow fourfold would need 2400000000,
    // over the limit, and are refused.
    if (built < 0 || static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(cvt.len_mult) > INT_MAX) {
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate step, not just
    // for the input.
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(pcm.data(), data, length);
    SDL_FreeWAV(data);
    // Zero means the formats already match and the bytes go through as they are.
    if (built > 0) {
        cvt.buf = pcm.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0)
            return std::nullopt;
        pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        pcm.resize(length);
    }
    // A partial frame at the end would shift every later sound's channels.
    const std::size_t deviceFrame = SDL_AUDIO_BITSIZE(Device.format) / 8 * Device.channels;
    // With frames of 4 bytes, 1002 bytes become 1000.
    pcm.resize(pcm.size() - pcm.size() % deviceFrame);
    if (pcm.empty())
        return std::nullopt;
    pcm.shrink_to_fit();
    return pcm;
}

}  // namespace mirtel
