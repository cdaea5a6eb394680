#pragma once

#include <SDL.h>

namespace mirtel {

// Opens sound files without waiting on anyone; the player streams what it opens.
class TWavLoader {
public:
    // Only regular files: a directory, a FIFO, a device or a missing path opens nothing. The
    // file is opened without blocking and judged by what was opened, so a path swapped for a
    // FIFO after any check cannot hold the caller. Null when there is nothing to read.
    static SDL_RWops* OpenFile(const char* path);
};

}  // namespace mirtel
