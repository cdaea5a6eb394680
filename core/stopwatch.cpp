#include "stopwatch.h"

#include <algorithm>
#include <cstdio>

namespace mirtel {

namespace {

std::int64_t TotalSeconds(const TStopwatchTime& t)
{
    return static_cast<std::int64_t>(t.Hours) * 3600 + t.Minutes * 60 + t.Seconds;
}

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

void TStopwatch::Click4(std::int64_t clickMs, std::int64_t clickBootMs, TSpeedButtons& buttons,
                        TViewCache& view)
{
    Stopwatch.Start = DecodeLocal(clickMs).Time;
    Stopwatch.StartBootMs = SecondStartOnBootClock(clickMs, clickBootMs);
    if (buttons.Down(SpeedButton4)) {
        view.SetButtonCaption(SpeedButton4, "stop");
        view.SetButtonCaption(SpeedButton5, "rap");
    } else {
        view.SetButtonCaption(SpeedButton4, "start");
        Stopwatch.Total = Stopwatch.Shown;
        view.SetButtonCaption(SpeedButton5, buttons.Down(SpeedButton5) ? "rap" : "reset");
    }
}

void TStopwatch::Click5(TSpeedButtons& buttons, TViewCache& view)
{
    if (!buttons.Down(SpeedButton4) && buttons.Down(SpeedButton5)) {
        // The shown time too: a start and a stop before the next tick would bring it back.
        Stopwatch.Total = {};
        Stopwatch.Shown = {};
        buttons.Release(SpeedButton5);
    }
    if (buttons.Down(SpeedButton4))
        Stopwatch.Lap = Stopwatch.Shown;
    if (!buttons.Down(SpeedButton4) && !buttons.Down(SpeedButton5)) {
        view.SetPanel2Text(StopwatchText(Stopwatch.Total));
        view.SetButtonCaption(SpeedButton5, "reset");
    }
}

void TStopwatch::Update(std::int64_t bootMs, const TSpeedButtons& buttons, TViewCache& view)
{
    Stopwatch.Elapsed = std::max<std::int64_t>(0, WholeSeconds(bootMs - Stopwatch.StartBootMs));
    Stopwatch.Shown = Split(TotalSeconds(Stopwatch.Total) + Stopwatch.Elapsed);
    view.SetPanel2Text(StopwatchText(buttons.Down(SpeedButton5) ? Stopwatch.Lap : Stopwatch.Shown));
}

}  // namespace mirtel
