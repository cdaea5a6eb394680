/*
 * Turns a path into an SDL source, and can drain such a source through TWavStream into one buffer
 * of device-format samples. Ownership moves one way, from descriptor to FILE to SDL_RWops to
 * stream, and a step that fails closes what it was given.
 */
#include "wav_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace mirtel {

SDL_RWops* TWavLoader::OpenFile(const char* path)
{
    if (!path || !*path)
        return nullptr;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    // Not blocking served only the open, so the flag is cleared before stdio reads through the
    // descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (!source)
        std::fclose(file);
    return source;
}

std::optional<std::vector<std::uint8_t>> TWavLoader::LoadFile(const char* path) const
{
    SDL_RWops* source = OpenFile(path);
    if (!source)
        return std::nullopt;
    return Load(source);
}

std::optional<std::vector<std::uint8_t>> TWavLoader::Load(SDL_RWops* source) const
{
    const std::unique_ptr<TWavStream> stream = TWavStream::Open(source, Device);
    if (!stream)
        return std::nullopt;
    std::vector<std::uint8_t> pcm;
    std::uint8_t part[64 << 10];
    // Zero ends the loop at the end or at a decoding failure; samples read before a failure are
    // kept.
    while (const std::size_t got = stream->Read(part, sizeof part))
        pcm.insert(pcm.end(), part, part + got);
    if (pcm.empty())
        return std::nullopt;
    return pcm;
}

}  // namespace mirtel
