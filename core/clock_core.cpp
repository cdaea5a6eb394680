#include "clock_core.h"

#include <algorithm>

namespace mirtel {

TClockCore::TClockCore(const IClock& clock, ISoundPlayer& sound, IClockView& view,
                       const TClockSettings& settings)
    : Clock(clock), Sound(sound), View(view), Settings(settings)
{
}

void TClockCore::Timer1Timer()
{
    SoundHeardAtRunStart = Sound.Playing();
    View.SetLabel1Text(DateText(Local.Decode(Clock.NowMs()), Settings.FourDigitYear));
    View.SetLabel2Text(TimeText(Local.Decode(Clock.NowMs())));

    const std::int64_t sampled = Clock.NowMs();
    ClockState.LastSampled = sampled;
    ClockState.BootSampled = Clock.BootMs();
    ClockState.RunWallMs = sampled;
    ClockState.RunBootMs = ClockState.BootSampled;
    ClockState.EventWallMs.reset();
    ClockState.TickTime = Local.Decode(sampled).Time;
    const std::int64_t now = EpochSecondOf(sampled);

    AdvanceTo(now);
    PlayDue(now, SoundHeardAtRunStart);

    if (Buttons_.CountdownDown() < 0)
        View.SetPanel1Text("");

    const bool counting = Buttons_.CountdownDown() >= 0;
    if (counting)
        UpdateCountdown();
    // A countdown that ended empties its panel on the next run, as after a click.
    if (counting && Buttons_.CountdownDown() < 0)
        ClockState.EventWallMs = sampled;
    if (Buttons_.Down(SpeedButton4))
        UpdateStopwatch();

    if (Buttons_.AnyDown())
        View.Expand();
    else if (View.Panel2Text() == "00:00:00")
        View.Collapse();

    if (ClockState.ReappearBootMs && ClockState.BootSampled >= *ClockState.ReappearBootMs) {
        ClockState.ReappearBootMs.reset();
        if (!View.Visible())
            View.Reappear();
    }
    ExpectSounds();
}

void TClockCore::ExpectSounds()
{
    // A slot without a file plays nothing: no device is made ready for it.
    bool soon = Buttons_.CountdownDown() >= 0 && Countdown_.State().Remaining <= SoundLeadSeconds * 1000 &&
                !Settings.Sounds[ssCountdown].empty();
    // The next seconds counted on from this run's time: a hint, which a change of the zone's
    // offset in those seconds may make wrong, at no cost but a device opened for nothing.
    const TClockTime& now = ClockState.TickTime;
    const int daySecond = (now.Hour * 60 + now.Min) * 60 + now.Sec;
    for (int ahead = 1; !soon && ahead <= SoundLeadSeconds; ++ahead) {
        const int second = (daySecond + ahead) % 86400;
        const TClockTime t{static_cast<std::uint16_t>(second / 3600), static_cast<std::uint16_t>(second / 60 % 60),
                           static_cast<std::uint16_t>(second % 60), 0};
        for (int rule = 0; rule <= ssTimer3 && !soon; ++rule)
            soon = !Settings.Sounds[rule].empty() && IsDue(t, rule);
    }
    if (soon)
        Sound.ExpectWithin(SoundLeadSeconds);
}

std::optional<std::int64_t> TClockCore::NextRunMs() const
{
    if (!ClockState.RunWallMs)
        return std::nullopt;
    const std::int64_t wall = *ClockState.RunWallMs;
    const std::int64_t boot = ClockState.RunBootMs;
    std::int64_t due = (EpochSecondOf(wall) + 1) * 1000;
    // The sound's end is not told: it is looked for five times a second, as is a sound that
    // may have started in the run.
    if (Sound.Playing())
        due = std::min(due, NextFifthMs(wall));
    if (ClockState.EventWallMs)
        due = std::min(due, NextFifthMs(*ClockState.EventWallMs));
    // An instant of the boot clock, on the wall clock. The two readings were each cut to the
    // millisecond, so one more keeps the run from coming a millisecond early.
    const auto onBoot = [&](std::optional<std::int64_t> bootMs) {
        if (bootMs)
            due = std::min(due, wall + (*bootMs - boot) + 1);
    };
    onBoot(Countdown_.NextChangeBootMs(boot, Buttons_));
    onBoot(Stopwatch_.NextChangeBootMs(boot, Buttons_));
    onBoot(ClockState.ReappearBootMs);
    return due;
}

void TClockCore::AdvanceTo(std::int64_t now)
{
    std::optional<std::int64_t>& latest = ClockState.LastTestedSecond;
    if (!latest || now > *latest + MaxCatchUpSeconds || now < *latest - MaxCatchUpSeconds) {
        latest = now;
        ClockState.Due = {now, 0};
        return;
    }
    // A clock set back by a little tests nothing until it reaches again the seconds already
    // tested, so that no chime or alarm sounds twice.
    if (now > *latest)
        latest = now;
    if (ClockState.Due.Second < now - MaxCatchUpSeconds)
        ClockState.Due = {now - MaxCatchUpSeconds, 0};
}

void TClockCore::PlayDue(std::int64_t now, bool soundHeard)
{
    // Every rule of every second is tested once, in order. A rule due while a sound is heard
    // waits, with all after it, until the sound has ended: so no sound cuts another, and a
    // second that passed while one played is not lost.
    TDueCursor& due = ClockState.Due;
    bool busy = soundHeard;
    while (!busy && due.Second <= *ClockState.LastTestedSecond) {
        const TClockTime t = due.Second == now ? ClockState.TickTime : Local.Decode(due.Second * 1000).Time;
        for (; due.Rule <= ssTimer3 && !busy; ++due.Rule)
            if (IsDue(t, due.Rule)) {
                Sound.Play(Settings.Sounds[due.Rule], TPlayMode::Waiting);
                busy = Sound.Playing();
            }
        if (due.Rule <= ssTimer3)
            break;
        due = {due.Second + 1, 0};
    }
}

bool TClockCore::IsDue(const TClockTime& t, int rule) const
{
    const std::uint8_t mode = Settings.ChimeMode;
    switch (rule) {
    case ssChime00: return t.Sec == 0 && t.Min == 0 && mode >= cmHourly;
    case ssChime15: return t.Sec == 0 && t.Min == 15 && mode == cmQuarterHourly;
    case ssChime30: return t.Sec == 0 && t.Min == 30 && mode >= cmHalfHourly;
    case ssChime45: return t.Sec == 0 && t.Min == 45 && mode == cmQuarterHourly;
    default: {
        const TDailyAlarm& alarm = Settings.Alarms[rule - ssTimer1];
        return alarm.Enabled && t.Hour == alarm.Hour && t.Min == alarm.Minute && t.Sec == alarm.Second;
    }
    }
}

void TClockCore::Click(TButtonId button)
{
    Buttons_.Click(button);
    switch (button) {
    case SpeedButton1: SpeedButton1Click(); break;
    case SpeedButton2: SpeedButton2Click(); break;
    case SpeedButton3: SpeedButton3Click(); break;
    case SpeedButton4: SpeedButton4Click(); break;
    case SpeedButton5: SpeedButton5Click(); break;
    }
}

void TClockCore::CountdownClick()
{
    SampleForClick();
    Countdown_.Click(ClockState.BootSampled);
}

void TClockCore::SpeedButton4Click()
{
    SampleForClick();
    Stopwatch_.Click4(ClockState.BootSampled, Buttons_, View);
}

void TClockCore::SampleForClick()
{
    ClockState.LastSampled = Clock.NowMs();
    ClockState.BootSampled = Clock.BootMs();
    ClockState.EventWallMs = ClockState.LastSampled;
}

void TClockCore::SpeedButton5Click()
{
    SampleForClick();
    Stopwatch_.Click5(ClockState.BootSampled, Buttons_, View);
}

void TClockCore::UpdateCountdown()
{
    Countdown_.Update(ClockState.BootSampled, SoundHeardAtRunStart, Settings, Buttons_, Sound, View);
}

void TClockCore::UpdateStopwatch() { Stopwatch_.Update(ClockState.BootSampled, Buttons_, View); }

void TClockCore::MouseDown(TMouseButton button)
{
    if (button != TMouseButton::Left || !Settings.HideOnClick)
        return;
    // Hidden for the set seconds from the click itself.
    SampleForClick();
    ClockState.ReappearBootMs = ClockState.BootSampled + Settings.HideSeconds * std::int64_t{1000};
    View.Hide();
}

void TClockCore::RunSoon() { ClockState.EventWallMs = Clock.NowMs(); }

}  // namespace mirtel
