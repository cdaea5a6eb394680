#pragma once

#include <cstdint>

#include "clock.h"
#include "clock_settings.h"
#include "clock_state.h"
#include "clock_view.h"
#include "countdown.h"
#include "sound_player.h"
#include "speed_buttons.h"
#include "stopwatch.h"
#include "view_cache.h"

namespace mirtel {

enum class TMouseButton { Left, Right, Middle };

// Everything that happens on the 200 ms tick and on the five buttons. It reads the clock only
// through IClock and reaches the window and the speaker only through their interfaces.
class TClockCore {
public:
    // After a longer gap (suspend, clock set forward or back) only the current second is
    // tested; a chime or alarm kept waiting by other sounds is heard at most this late.
    static constexpr std::int64_t MaxCatchUpSeconds = 60;
    // How far ahead the sound player is told of a sound that may come.
    static constexpr int SoundLeadSeconds = 3;

    TClockCore(const IClock& clock, ISoundPlayer& sound, IClockView& view,
               const TClockSettings& settings);

    void Timer1Timer();

    // A click by the user: the button toggles first, then its handler runs.
    void Click(TButtonId button);
    void SpeedButton1Click() { CountdownClick(); }
    void SpeedButton2Click() { CountdownClick(); }
    void SpeedButton3Click() { CountdownClick(); }
    void SpeedButton4Click();
    void SpeedButton5Click();

    void UpdateCountdown();
    void UpdateStopwatch();

    // Click-to-hide.
    void MouseDown(TMouseButton button);

    // Something outside the core that may change what a run shows (the settings dialog
    // closed, the window shown again): the next run follows at the next fifth of a second.
    void RunSoon();

    // The wall-clock instant of the next run that could change anything: the next second of
    // the wall clock, the next second of a running countdown or stopwatch, the end of a hide,
    // and the next fifth of a second after an event or while a sound of the clock is heard.
    // At once (none) before the first run.
    std::optional<std::int64_t> NextRunMs() const;

    TClockState& State() { return ClockState; }
    const TClockState& State() const { return ClockState; }
    const TSpeedButtons& Buttons() const { return Buttons_; }
    const TCountdownState& CountdownState() const { return Countdown_.State(); }
    const TStopwatchState& StopwatchState() const { return Stopwatch_.State(); }

private:
    void CountdownClick();
    // Reads the clock for a click or event; the run after it comes at the next fifth.
    void SampleForClick();
    // Moves on to the second `now`.
    void AdvanceTo(std::int64_t now);
    // Plays the chimes and alarms in turn, one at a time, as long as no sound is heard.
    void PlayDue(std::int64_t now, bool soundHeard);
    bool IsDue(const TClockTime& t, int rule) const;
    // Tells the player of a countdown's end or a chime or alarm within the next seconds.
    void ExpectSounds();

    const IClock& Clock;
    TLocalTimeDecoder Local;
    ISoundPlayer& Sound;
    TViewCache View;
    const TClockSettings& Settings;
    TSpeedButtons Buttons_{View};
    TCountdown Countdown_;
    TStopwatch Stopwatch_;
    TClockState ClockState;
    bool SoundHeardAtRunStart = false;
};

}  // namespace mirtel
