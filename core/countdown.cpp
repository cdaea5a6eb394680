#include "countdown.h"

#include <algorithm>
#include <cstdio>

namespace mirtel {

void TCountdown::Click(std::int64_t clickBootMs)
{
    Countdown.StartBootMs = clickBootMs;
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

    Countdown.Elapsed = std::max<std::int64_t>(0, bootMs - Countdown.StartBootMs);
    const TCountdownPreset& preset = settings.Countdowns[button];
    Countdown.Duration = static_cast<std::uint16_t>(preset.Minutes * 60 + preset.Seconds);
    Countdown.Remaining = Countdown.Duration * std::int64_t{1000} - Countdown.Elapsed;

    const std::int64_t toGo = Countdown.Remaining > 0 ? (Countdown.Remaining + 999) / 1000 : 0;
    Countdown.ShownMinutes = static_cast<std::uint16_t>(toGo / 60);
    Countdown.ShownSeconds = static_cast<std::uint8_t>(toGo % 60);
    char text[16];
    std::snprintf(text, sizeof text, "%.2d:%.2d", Countdown.ShownMinutes, Countdown.ShownSeconds);
    view.SetPanel1Text(text);

    if (Countdown.Remaining > 0)
        return;
    // A sound never cuts another of the clock's: the end sounds after it.
    if (sound.Playing())
        return;
    sound.Play(settings.Sounds[ssCountdown], TPlayMode::Waiting);
    if (sound.Playing())
        Countdown.Sounding = true;
    else
        buttons.Release(static_cast<TButtonId>(button));
}

std::optional<std::int64_t> TCountdown::NextChangeBootMs(std::int64_t bootMs, const TSpeedButtons& buttons) const
{
    // While the end's sound plays, or waits for another sound, the run after the sound
    // carries on.
    if (buttons.CountdownDown() < 0 || Countdown.Sounding || Countdown.Remaining <= 0)
        return std::nullopt;
    const std::int64_t elapsed = std::max<std::int64_t>(0, bootMs - Countdown.StartBootMs);
    // The panel turns, and the end falls, on whole seconds from the click.
    return Countdown.StartBootMs + (elapsed / 1000 + 1) * 1000;
}

}  // namespace mirtel
