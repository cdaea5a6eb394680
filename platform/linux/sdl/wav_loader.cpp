#include "wav_loader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <sys/stat.h>

namespace mirtel {

namespace {

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Where the data chunk's size lies in the file, and the size to read there instead.
struct TDataSize {
    Sint64 At = -1;
    std::uint32_t Present = 0;
};

// Looks at the RIFF chunks before SDL decodes anything: SDL sizes its buffers from the header,
// so a small file that declares a 1 Hz rate, enormous ADPCM blocks or a huge data chunk would
// cost gigabytes. A sound is judged by the data the file holds, the smaller of what its header
// declares and what is there: a recorder writing to a pipe cannot know the size and declares
// 0x7FFFFFFF. Leaves the stream where it was; nothing when the sound is not to be loaded.
std::optional<TDataSize> Plausible(SDL_RWops* source)
{
    const Sint64 start = SDL_RWtell(source);
    const Sint64 size = SDL_RWsize(source);
    std::uint8_t head[12];
    std::optional<TDataSize> result;
    if (start >= 0 && size > 0 && SDL_RWread(source, head, 1, 12) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
        std::memcmp(head + 8, "WAVE", 4) == 0) {
        std::uint8_t fmt[40] = {};
        bool haveFormat = false;
        Sint64 dataBytes = -1;
        TDataSize dataSize;
        std::uint8_t chunk[8];
        while (dataBytes < 0 && SDL_RWread(source, chunk, 1, 8) == 8) {
            const Sint64 at = SDL_RWtell(source);
            const std::uint32_t declared = Le32(chunk + 4);
            const Sint64 length = std::min<Sint64>(declared, size - at);
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                haveFormat = SDL_RWread(source, fmt, 1, static_cast<size_t>(std::min<Sint64>(length, sizeof fmt))) >= 16;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                dataBytes = length;
                if (length < declared)
                    dataSize = {at - 4, static_cast<std::uint32_t>(length)};
            }
            if (SDL_RWseek(source, at + length + (length & 1), RW_SEEK_SET) < 0)
                break;
        }
        if (haveFormat && dataBytes >= 0) {
            const std::uint16_t tag = Le16(fmt);
            const std::uint32_t rate = Le32(fmt + 4);
            const std::uint16_t blockAlign = Le16(fmt + 12);
            const bool adpcm = tag == 0x0002 || tag == 0x0011;
            double frames = 0;
            if (adpcm && blockAlign > 0)
                frames = (static_cast<double>(dataBytes) / blockAlign + 1) * Le16(fmt + 18);
            else if (blockAlign > 0)
                frames = static_cast<double>(dataBytes) / blockAlign;
            if (rate >= TWavLoader::MinRate && rate <= TWavLoader::MaxRate && frames <= TWavLoader::MaxSeconds * rate)
                result = dataSize;
        }
    }
    SDL_RWseek(source, start, RW_SEEK_SET);
    return result;
}

// A stream that reads as its source but for the four bytes of the data chunk's size, so that
// SDL reserves what the file holds rather than what its header declares. Owns the source.
struct TPatchedSize {
    SDL_RWops* Source;
    TDataSize Size;

    static TPatchedSize& Of(SDL_RWops* rw) { return *static_cast<TPatchedSize*>(rw->hidden.unknown.data1); }

    static SDL_RWops* Wrap(SDL_RWops* source, TDataSize size)
    {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) {
            SDL_RWclose(source);
            return nullptr;
        }
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = new TPatchedSize{source, size};
        rw->size = [](SDL_RWops* self) { return SDL_RWsize(Of(self).Source); };
        rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) { return SDL_RWseek(Of(self).Source, offset, whence); };
        rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
        rw->read = [](SDL_RWops* self, void* buffer, size_t size, size_t count) -> size_t {
            const TPatchedSize& p = Of(self);
            const Sint64 at = SDL_RWtell(p.Source);
            const size_t read = size == 0 ? 0 : SDL_RWread(p.Source, buffer, size, count);
            std::uint8_t patch[4];
            for (int i = 0; i < 4; ++i)
                patch[i] = static_cast<std::uint8_t>(p.Size.Present >> (8 * i));
            const Sint64 end = at + static_cast<Sint64>(read * size);
            for (Sint64 b = std::max(at, p.Size.At); at >= 0 && b < std::min(end, p.Size.At + 4); ++b)
                static_cast<std::uint8_t*>(buffer)[b - at] = patch[b - p.Size.At];
            return read;
        };
        rw->close = [](SDL_RWops* self) {
            TPatchedSize* p = &Of(self);
            const int closed = SDL_RWclose(p->Source);
            delete p;
            SDL_FreeRW(self);
            return closed;
        };
        return rw;
    }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> TWavLoader::LoadFile(const char* path) const
{
    struct stat st {};
    if (!path || !*path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    SDL_RWops* source = SDL_RWFromFile(path, "rb");
    if (!source)
        return std::nullopt;
    return Load(source);
}

std::optional<std::vector<std::uint8_t>> TWavLoader::Load(SDL_RWops* source) const
{
    const std::optional<TDataSize> dataSize = Plausible(source);
    if (!dataSize) {
        SDL_RWclose(source);
        return std::nullopt;
    }
    if (dataSize->At >= 0 && !(source = TPatchedSize::Wrap(source, *dataSize)))
        return std::nullopt;
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &wav, &data, &length))
        return std::nullopt;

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
    if (built < 0 || static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(cvt.len_mult) > INT_MAX) {
        SDL_FreeWAV(data);
        return std::nullopt;
    }
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(pcm.data(), data, length);
    SDL_FreeWAV(data);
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
    pcm.resize(pcm.size() - pcm.size() % deviceFrame);
    if (pcm.empty())
        return std::nullopt;
    pcm.shrink_to_fit();
    return pcm;
}

}  // namespace mirtel
