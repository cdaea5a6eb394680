#include "countdown.h"

#include <algorithm>
#include <cstdio>

namespace mirtel {

void TCountdown::Click(std::int64_t clickMs)
{
    Countdown.Start = DecodeLocal(clickMs).Time;
    Countdown.StartSeconds = EpochSecondOf(clickMs);
}

void TCountdown::Update(std::int64_t nowSeconds, const TClockSettings& settings,
                        TSpeedButtons& buttons, ISoundPlayer& sound, TViewCache& view)
{
    const int button = buttons.CountdownDown();
    if (button < 0)
        return;

    // A clock set back before the click must not lengthen the countdown.
    Countdown.Elapsed = std::max<std::int64_t>(0, nowSeconds - Countdown.StartSeconds);
    const TCountdownPreset& preset = settings.Countdowns[button];
    Countdown.Duration = static_cast<std::uint16_t>(preset.Minutes * 60 + preset.Seconds);
    Countdown.Remaining = Countdown.Duration - Countdown.Elapsed;

    if (Countdown.Remaining < 0) {
        // The button stays down while the sound plays, and 00:00 stays on the panel.
        sound.Play(settings.Sounds[ssCountdown], TPlayMode::Waiting);
        buttons.Release(static_cast<TButtonId>(button));
        return;
    }

    Countdown.ShownMinutes = static_cast<std::uint8_t>(Countdown.Remaining / 60);
    Countdown.ShownSeconds = static_cast<std::uint8_t>(Countdown.Remaining % 60);
    char text[16];
    std::snprintf(text, sizeof text, "%.2d:%.2d", Countdown.ShownMinutes, Countdown.ShownSeconds);
    view.SetPanel1Text(text);
}

}  // namespace mirtel
