#include "lazy_sound_player.h"

#include <dlfcn.h>

#include <cstdio>

#include "sound_plugin.h"

namespace mirtel {

TLazySoundPlayer::~TLazySoundPlayer()
{
    // The player goes first, while its code is loaded; the backend is never unloaded, since
    // audio libraries may leave threads and handlers behind.
    Player.reset();
}

void TLazySoundPlayer::Play(const std::string& path, TPlayMode mode)
{
    if (!Player && !Tried && !Load())
        std::fprintf(stderr, "MIRTEL: no sound: %s\n", Error.c_str());
    if (Player)
        Player->Play(path, mode);
}

void TLazySoundPlayer::ExpectWithin(int seconds)
{
    if (!Player && !Tried && !Load())
        std::fprintf(stderr, "MIRTEL: no sound: %s\n", Error.c_str());
    if (Player)
        Player->ExpectWithin(seconds);
}

bool TLazySoundPlayer::Load()
{
    Tried = true;
    Error.clear();
    for (const std::string& file : BackendFiles) {
        // Only full paths: a bare name would be looked for along the library path.
        if (file.empty() || file.front() != '/') {
            Error += "\n  " + file + ": not a full path";
            continue;
        }
        void* backend = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!backend) {
            const char* why = dlerror();
            Error += "\n  " + std::string(why ? why : file + ": cannot be loaded");
            continue;
        }
        const auto make = reinterpret_cast<TMakeSoundPlayer>(dlsym(backend, MakeSoundPlayerSymbol));
        if (!make) {
            Error += "\n  " + file + ": not a sound backend of this program";
            dlclose(backend);
            continue;
        }
        Player.reset(make());
        if (Player) {
            Error.clear();
            return true;
        }
        Error += "\n  " + file + ": made no player";
    }
    Error = "the sound backend could not be loaded:" + (Error.empty() ? std::string("\n  no file to try") : Error);
    return false;
}

}  // namespace mirtel
