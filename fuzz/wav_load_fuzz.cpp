#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "wav_loader.h"

// Any bytes load cleanly or not at all, and what loads stays within ten minutes of sound.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SDL_AudioSpec device{};
    device.freq = 44100;
    device.format = AUDIO_S16SYS;
    device.channels = 2;
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!source)
        return 0;
    const auto pcm = mirtel::TWavLoader(device).Load(source);
    if (pcm && pcm->size() > static_cast<std::size_t>(mirtel::TWavLoader::MaxSeconds * 44100 * 4) + 4096)
        __builtin_trap();
    return 0;
}
