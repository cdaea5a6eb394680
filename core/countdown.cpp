#include "countdown.h"

#include <algorithm>
#include <cstdio>

namespace mirtel {

void TCountdown::Click(std::int64_t clickMs, std::int64_t clickBootMs)
{
    Countdown.Start = DecodeLocal(clickMs).Time;
    Countdown.StartBootMs = SecondStartOnBootClock(clickMs, clickBootMs);
    // A new count, or none: the end of an earlier one no longer releases anything.
    Countdown.Sounding = false;
}

void TCountdown::Update(std::int64_t bootMs, bool soundHeard, const TClockSettings& settings,
                        TSpeedButtons& buttons, ISoundPlayer& sound, TViewCache& view)
{
    const int button = buttons.CountdownDown();
    if (button < 0)
        return;

    // The button stays down, and 00:00 on the panel, until the end's sound has been heard.
    if (Countdown.Sounding) {
        if (soundHeard)
            return;
        Countdown.Sounding = false;
        buttons.Release(static_cast<TButtonId>(button));
        return;
    }

    Countdown.Elapsed = std::max<std::int64_t>(0, WholeSeconds(bootMs - Countdown.StartBootMs));
    const TCountdownPreset& preset = settings.Countdowns[button];
    Countdown.Duration = static_cast<std::uint16_t>(preset.Minutes * 60 + preset.Seconds);
    Countdown.Remaining = Countdown.Duration - Countdown.Elapsed;

    if (Countdown.Remaining < 0) {
        // A sound never cuts another of the clock's: the end sounds after it.
        if (sound.Playing())
            return;
        sound.Play(settings.Sounds[ssCountdown], TPlayMode::Waiting);
        if (sound.Playing())
            Countdown.Sounding = true;
        else
            buttons.Release(static_cast<TButtonId>(button));
        return;
    }

    Countdown.ShownMinutes = static_cast<std::uint16_t>(Countdown.Remaining / 60);
    Countdown.ShownSeconds = static_cast<std::uint8_t>(Countdown.Remaining % 60);
    char text[16];
    std::snprintf(text, sizeof text, "%.2d:%.2d", Countdown.ShownMinutes, Countdown.ShownSeconds);
    view.SetPanel1Text(text);
}

}  // namespace mirtel
