/*
 * Exports an unmangled factory for the SDL player; null when its memory cannot be had.
 */
#include <new>

#include "sdl_sound_player.h"
#include "sound_plugin.h"

extern "C" __attribute__((visibility("default"))) mirtel::ISoundPlayer* mirtel_make_sound_player()
{
    return new (std::nothrow) mirtel::TSdlSoundPlayer();
}
