#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sound_player.h"

namespace mirtel {

// Loads the sound backend, with the audio libraries it needs, at the first play: a clock that
// has not yet sounded does not carry them. The backend is the first of the given files that
// loads; when none does, every play is silence and the reason is told once on the standard
// error. The backend stays loaded until the program ends.
class TLazySoundPlayer : public ISoundPlayer {
public:
    explicit TLazySoundPlayer(std::vector<std::string> backendFiles) : BackendFiles(std::move(backendFiles)) {}
    ~TLazySoundPlayer() override;
    TLazySoundPlayer(const TLazySoundPlayer&) = delete;
    TLazySoundPlayer& operator=(const TLazySoundPlayer&) = delete;

    void Play(const std::string& path, TPlayMode mode) override;
    bool Playing() const override { return Player && Player->Playing(); }
    // Loads the backend ahead of the sound, which then readies its device on a thread of its
    // own.
    void ExpectWithin(int seconds) override;

    bool Loaded() const { return Player != nullptr; }
    // Why no backend could be loaded; empty before the first play and once one is loaded.
    const std::string& LoadError() const { return Error; }

private:
    bool Load();

    std::vector<std::string> BackendFiles;
    bool Tried = false;
    std::string Error;
    std::unique_ptr<ISoundPlayer> Player;
};

}  // namespace mirtel
