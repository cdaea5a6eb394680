#include "win_sound_player.h"

namespace mirtel {

TWinSoundPlayer::TWinSoundPlayer(IWaveOutput& output, const IClock& clock, TLoader loader)
    : Output(output), Clock(clock), Loader(std::move(loader))
{
}

TWinSoundPlayer::~TWinSoundPlayer() { Output.Stop(); }

bool TWinSoundPlayer::Audible() const
{
    return Sound && !Output.Done() && Clock.BootMs() < DeadlineMs;
}

bool TWinSoundPlayer::Playing() const { return Mode == TPlayMode::Waiting && Audible(); }

void TWinSoundPlayer::Cut()
{
    Output.Stop();
    Sound.reset();
}

void TWinSoundPlayer::Play(const std::string& path, TPlayMode mode)
{
    if (Playing())
        return;
    std::optional<TWaveSound> sound = Loader(path);
    // A sound being tried out gives way to any play; to one of the clock's only if it has
    // something to play.
    if (mode == TPlayMode::Background || sound)
        Cut();
    if (!sound)
        return;
    Sound = std::move(sound);
    Mode = mode;
    DeadlineMs = Clock.BootMs() + Sound->LengthMs + 2000;
    if (!Output.Start(*Sound))
        Sound.reset();
}

}  // namespace mirtel
