#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "wav_stream.h"

// Any bytes stream cleanly or not at all, read as the player reads them, and what streams
// stays within ten minutes of sound.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SDL_AudioSpec device{};
    device.freq = 44100;
    device.format = AUDIO_S16SYS;
    device.channels = 2;
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!source)
        return 0;
    const std::unique_ptr<mirtel::TWavStream> stream = mirtel::TWavStream::Open(source, device);
    if (!stream)
        return 0;
    std::vector<std::uint8_t> chunk(stream->ChunkBytes());
    std::size_t total = 0;
    while (const std::size_t got = stream->Read(chunk.data(), chunk.size()))
        total += got;
    if (total > static_cast<std::size_t>(mirtel::TWavStream::MaxSeconds * 44100 * 4) + 4096)
        __builtin_trap();
    return 0;
}
