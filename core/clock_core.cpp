#include "clock_core.h"

namespace mirtel {

TClockCore::TClockCore(const IClock& clock, ISoundPlayer& sound, IClockView& view,
                       const TClockSettings& settings)
    : Clock(clock), Sound(sound), View(view), Settings(settings)
{
}

void TClockCore::Timer1Timer()
{
    View.SetLabel1Text(DateText(Local.Decode(Clock.NowMs()), Settings.FourDigitYear));
    View.SetLabel2Text(TimeText(Local.Decode(Clock.NowMs())));

    const std::int64_t sampled = Clock.NowMs();
    ClockState.LastSampled = sampled;
    ClockState.TickTime = Local.Decode(sampled).Time;
    const std::int64_t now = EpochSecondOf(sampled);

    // Every second since the last one tested is tested once, in order: a second that passed
    // during a waiting sound is not lost, and a second seen by several runs sounds once.
    std::int64_t first = now;
    if (ClockState.LastTestedSecond) {
        const std::int64_t gap = now - *ClockState.LastTestedSecond;
        if (gap == 0)
            first = now + 1;
        else if (gap > 0 && gap <= MaxCatchUpSeconds)
            first = *ClockState.LastTestedSecond + 1;
    }
    ClockState.LastTestedSecond = now;

    // Seconds of the minute seen by this run, for the reappear check: the current one always,
    // since reappearing is no event that could sound twice.
    std::uint64_t secondsSeen = std::uint64_t{1} << ClockState.TickTime.Sec;
    for (std::int64_t s = first; s <= now; ++s) {
        const TClockTime t = s == now ? ClockState.TickTime : Local.Decode(s * 1000).Time;
        secondsSeen |= std::uint64_t{1} << t.Sec;
        PlayDue(t);
    }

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

void TClockCore::PlayDue(const TClockTime& t)
{
    if (t.Sec == 0) {
        const std::uint8_t mode = Settings.ChimeMode;
        if (t.Min == 0 && mode >= cmHourly)
            Sound.Play(Settings.Sounds[ssChime00], TPlayMode::Waiting);
        if (t.Min == 15 && mode == cmQuarterHourly)
            Sound.Play(Settings.Sounds[ssChime15], TPlayMode::Waiting);
        if (t.Min == 30 && mode >= cmHalfHourly)
            Sound.Play(Settings.Sounds[ssChime30], TPlayMode::Waiting);
        if (t.Min == 45 && mode == cmQuarterHourly)
            Sound.Play(Settings.Sounds[ssChime45], TPlayMode::Waiting);
    }
    for (int i = 0; i < 3; ++i) {
        const TDailyAlarm& alarm = Settings.Alarms[i];
        if (alarm.Enabled && t.Hour == alarm.Hour && t.Min == alarm.Minute && t.Sec == alarm.Second)
            Sound.Play(Settings.Sounds[ssTimer1 + i], TPlayMode::Waiting);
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
    ClockState.LastSampled = Clock.NowMs();
    Countdown_.Click(ClockState.LastSampled);
}

void TClockCore::SpeedButton4Click()
{
    ClockState.LastSampled = Clock.NowMs();
    Stopwatch_.Click4(ClockState.LastSampled, Buttons_, View);
}

void TClockCore::SpeedButton5Click() { Stopwatch_.Click5(Buttons_, View); }

void TClockCore::UpdateCountdown()
{
    Countdown_.Update(ClockState.NowSeconds, Settings, Buttons_, Sound, View);
}

void TClockCore::UpdateStopwatch() { Stopwatch_.Update(ClockState.NowSeconds, Buttons_, View); }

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
