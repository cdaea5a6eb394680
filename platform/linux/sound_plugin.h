#pragma once

#include "sound_player.h"

namespace mirtel {

// The one function a sound backend loaded at run time exports: a new player, owned by the
// caller, or null when the backend cannot make one. The function has C linkage, so that its
// symbol is the plain name below wherever it is declared.
extern "C" {
using TMakeSoundPlayer = ISoundPlayer* (*)();
}

inline constexpr const char* MakeSoundPlayerSymbol = "mirtel_make_sound_player";

}  // namespace mirtel
