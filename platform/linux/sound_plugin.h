#pragma once

#include "sound_player.h"

// The one function a sound backend loaded at run time exports: a new player, owned by the
// caller, or null when the backend cannot make one.
extern "C" {
using TMakeSoundPlayer = mirtel::ISoundPlayer* (*)();
}

namespace mirtel {
inline constexpr const char* MakeSoundPlayerSymbol = "mirtel_make_sound_player";
}
