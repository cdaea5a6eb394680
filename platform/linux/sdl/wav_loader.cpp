/*
 * Opens a path without blocking, judges the opened descriptor and hands it on as a blocking SDL
 * stream.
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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    // SDL_TRUE makes closing the stream close the FILE and its descriptor; if no stream is made,
    // both are still closed here.
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (!source)
        std::fclose(file);
    return source;
}

}  // namespace mirtel
