/*
 * Turns button states and boot-clock times into the stopwatch's panel text and captions. A run is
 * not accumulated tick by tick: Reach recomputes it from the start click, and a stop folds it into
 * TotalMs. The click methods expect Down to be toggled already. Update belongs to a running
 * stopwatch only, since Reach would count stopped time too.
 */
#include "stopwatch.h"

#include <algorithm>
#include <cstdio>

#include "user_texts.h"

namespace mirtel {

namespace {

TStopwatchTime Split(std::int64_t seconds)
{
    TStopwatchTime t;
    t.Hours = static_cast<std::uint32_t>(seconds / 3600);
    t.Minutes = static_cast<std::uint8_t>((seconds / 60) % 60);
    t.Seconds = static_cast<std::uint8_t>(seconds % 60);
    return t;
}

}  // namespace

std::string StopwatchText(const TStopwatchTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2u:%.2d:%.2d", t.Hours, t.Minutes, t.Seconds);
    return text;
}

void TStopwatch::Click4(std::int64_t clickBootMs, TSpeedButtons& buttons, TViewCache& view)
{
    if (buttons.Down(SpeedButton4)) {
        view.SetButtonCaption(SpeedButton4, TUserTexts::StopwatchStop);
        view.SetButtonCaption(SpeedButton5, TUserTexts::StopwatchLap);
    } else {
        // The time kept is the time at the click, and the panel shows it at once.
        Reach(clickBootMs);
        view.SetButtonCaption(SpeedButton4, TUserTexts::StopwatchStart);
        Stopwatch.TotalMs += Stopwatch.Elapsed;
        Stopwatch.Total = Stopwatch.Shown;
        if (!buttons.Down(SpeedButton5))
            view.SetPanel2Text(StopwatchText(Stopwatch.Total));
        // A lap held through the stop stays on the panel; the next click on SpeedButton5 lets it
        // go, and Click5 then shows the total.
        view.SetButtonCaption(SpeedButton5, buttons.Down(SpeedButton5) ? TUserTexts::StopwatchLap : TUserTexts::StopwatchReset);
    }
    Stopwatch.StartBootMs = clickBootMs;
}

void TStopwatch::Click5(std::int64_t clickBootMs, TSpeedButtons& buttons, TViewCache& view)
{
    if (!buttons.Down(SpeedButton4) && buttons.Down(SpeedButton5)) {
        // The shown time too: a start and a stop before the next tick would bring it back.
        Stopwatch.TotalMs = 0;
        Stopwatch.Total = {};
        Stopwatch.Shown = {};
        // With the button up again, the last block below also runs and puts 00:00:00 on the panel.
        buttons.Release(SpeedButton5);
    }
    if (buttons.Down(SpeedButton4)) {
        // A lap holds the time at the click.
        Reach(clickBootMs);
        Stopwatch.Lap = Stopwatch.Shown;
    }
    if (!buttons.Down(SpeedButton4) && !buttons.Down(SpeedButton5)) {
        view.SetPanel2Text(StopwatchText(Stopwatch.Total));
        view.SetButtonCaption(SpeedButton5, TUserTexts::StopwatchReset);
    }
}

void TStopwatch::Update(std::int64_t bootMs, const TSpeedButtons& buttons, TViewCache& view)
{
    Reach(bootMs);
    view.SetPanel2Text(StopwatchText(buttons.Down(SpeedButton5) ? Stopwatch.Lap : Stopwatch.Shown));
}

void TStopwatch::Reach(std::int64_t bootMs)
{
    // A time before the start click counts as zero, not as a negative run.
    Stopwatch.Elapsed = std::max<std::int64_t>(0, bootMs - Stopwatch.StartBootMs);
    // Added before dividing, so two runs of 600 ms show 1 second, not 0.
    Stopwatch.Shown = Split((Stopwatch.TotalMs + Stopwatch.Elapsed) / 1000);
}

std::optional<std::int64_t> TStopwatch::NextChangeBootMs(std::int64_t bootMs, const TSpeedButtons& buttons) const
{
    if (!buttons.Down(SpeedButton4) || buttons.Down(SpeedButton5))
        return std::nullopt;
    const std::int64_t elapsed = std::max<std::int64_t>(0, bootMs - Stopwatch.StartBootMs);
    const std::int64_t shown = (Stopwatch.TotalMs + elapsed) / 1000;
    // With StartBootMs 10000, TotalMs 1400 and bootMs 10900, shown is 2, and 3 is due at 10000 +
    // 3000 - 1400 = 11600.
    return Stopwatch.StartBootMs + (shown + 1) * 1000 - Stopwatch.TotalMs;
}

}  // namespace mirtel
