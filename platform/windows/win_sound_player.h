#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "clock.h"
#include "sound_player.h"
#include "wave_file.h"
#include "wave_output.h"

namespace mirtel {

// The clock's sounds through the system's wave output. Every play returns at once; the
// output tells when a sound has been played out. The clock's own sounds are never cut, and
// cut a sound being tried out; a stalled output silences the clock only for the sound's
// length and two seconds more.
class TWinSoundPlayer : public ISoundPlayer {
public:
    using TLoader = std::function<std::optional<TWaveSound>(const std::string& path)>;

    // The boot clock measures how long a sound may take.
    TWinSoundPlayer(IWaveOutput& output, const IClock& clock, TLoader loader = &TWaveFile::Load);
    ~TWinSoundPlayer() override;
    TWinSoundPlayer(const TWinSoundPlayer&) = delete;
    TWinSoundPlayer& operator=(const TWinSoundPlayer&) = delete;

    void Play(const std::string& path, TPlayMode mode) override;
    bool Playing() const override;

    // Any sound of ours, of either mode, is still being heard.
    bool Audible() const;

private:
    void Cut();

    IWaveOutput& Output;
    const IClock& Clock;
    TLoader Loader;
    // The samples the output reads while the sound plays.
    std::optional<TWaveSound> Sound;
    TPlayMode Mode = TPlayMode::Waiting;
    std::int64_t DeadlineMs = 0;
};

}  // namespace mirtel
