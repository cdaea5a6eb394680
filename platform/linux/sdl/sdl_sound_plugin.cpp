/*
 * Exports a C-linkage factory giving the caller a new SDL sound player.
 */
#include <new>

#include "sdl_sound_player.h"
#include "sound_plugin.h"

namespace mirtel {

extern "C" __attribute__((visibility("default"))) ISoundPlayer* mirtel_make_sound_player()
{
    return new (std::nothrow) TSdlSoundPlayer();
}

}  // namespace mirtel
