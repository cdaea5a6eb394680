#include "clock_core.h"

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
    ClockState.TickTime = Local.Decode(sampled).Time;
    const std::int64_t now = EpochSecondOf(sampled);

    const std::uint64_t secondsSeen = AdvanceTo(now);
    PlayDue(now, SoundHeardAtRunStart);

    if (Buttons_.CountdownDown() < 0)
        View.SetPanel1Text("");

    ClockState.NowSeconds = now;
    if (Buttons_.CountdownDown() >= 0)
        UpdateCountdown();
    if (Buttons_.Down(SpeedButton4))
        UpdateStopwatch();

    if (Buttons_.AnyDown())
        View.Expand();
    else if (View.Panel2Text() == "00:00:00")
        View.Collapse();

    if (!View.Visible() && ClockState.ReappearSecond < 60 &&
        ((secondsSeen >> ClockState.ReappearSecond) & 1u))
        View.Reappear();
}

std::uint64_t TClockCore::AdvanceTo(std::int64_t now)
{
    // The reappear check counts every second passed since the last run, since reappearing is
    // no event that could happen twice.
    std::uint64_t seen = std::uint64_t{1} << ClockState.TickTime.Sec;
    std::optional<std::int64_t>& latest = ClockState.LastTestedSecond;
    if (!latest || now > *latest + MaxCatchUpSeconds || now < *latest - MaxCatchUpSeconds) {
        latest = now;
        ClockState.Due = {now, 0};
        return seen;
    }
    // A clock set back by a little tests nothing until it reaches again the seconds already
    // tested, so that no chime or alarm sounds twice.
    if (now > *latest) {
        for (std::int64_t s = *latest + 1; s < now; ++s)
            seen |= std::uint64_t{1} << Local.Decode(s * 1000).Time.Sec;
        latest = now;
    }
    if (ClockState.Due.Second < now - MaxCatchUpSeconds)
        ClockState.Due = {now - MaxCatchUpSeconds, 0};
    return seen;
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
    Countdown_.Click(ClockState.LastSampled, ClockState.BootSampled);
}

void TClockCore::SpeedButton4Click()
{
    SampleForClick();
    Stopwatch_.Click4(ClockState.LastSampled, ClockState.BootSampled, Buttons_, View);
}

void TClockCore::SampleForClick()
{
    ClockState.LastSampled = Clock.NowMs();
    ClockState.BootSampled = Clock.BootMs();
}

void TClockCore::SpeedButton5Click() { Stopwatch_.Click5(Buttons_, View); }

void TClockCore::UpdateCountdown()
{
    Countdown_.Update(ClockState.BootSampled, SoundHeardAtRunStart, Settings, Buttons_, Sound, View);
}

void TClockCore::UpdateStopwatch() { Stopwatch_.Update(ClockState.BootSampled, Buttons_, View); }

void TClockCore::MouseDown(TMouseButton button)
{
    if (button != TMouseButton::Left || !Settings.HideOnClick)
        return;
    const auto second = static_cast<std::uint8_t>(Local.Decode(ClockState.LastSampled).Time.Sec);
    // Summed in a byte, as the setting is one.
    const auto sum = static_cast<std::uint8_t>(second + Settings.HideSeconds);
    ClockState.ReappearSecond = static_cast<std::uint8_t>(sum % 60);
    View.Hide();
}

}  // namespace mirtel
