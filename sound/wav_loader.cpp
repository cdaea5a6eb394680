#include "wav_loader.h"

#include <climits>
#include <cstring>
#include <sys/stat.h>

namespace mirtel {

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
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &spec, &data, &length))
        return std::nullopt;

    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    const bool sane = spec.freq >= MinRate && spec.freq <= MaxRate && frameBytes > 0 && length > 0 &&
                      static_cast<double>(length) / frameBytes / spec.freq <= MaxSeconds;
    if (!sane) {
        SDL_FreeWAV(data);
        return std::nullopt;
    }

    SDL_AudioCVT cvt{};
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, Device.format,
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
