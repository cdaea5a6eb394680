#pragma once

#include "clock_core.h"
#include "clock_settings.h"
#include "clock_window.h"
#include "menu_commands.h"
#include "power_requests.h"

namespace mirtel {

// The main window's routines: its creation, the menu's commands, what follows the settings
// dialog, closing, and a second start. The window draws; these decide.
class TClockWindowRoutines {
public:
    TClockWindowRoutines(IClockWindow& window, TClockCore& core, const TClockSettings& settings,
                         IPowerRequests& power)
        : Window(window), Core(core), Settings(settings), Power(power)
    {
    }

    // Creation: the base sizes from the designed window, the designed place, the stored
    // settings and position, the window options, and back onto a screen if it stands off all.
    void FormCreate();
    // The window options of the settings in effect.
    void ApplyWindowOptions();
    // A window whose title bar (frameless: all of it) the screens do not show whole comes back
    // onto the nearest screen.
    void KeepReachable();

    void Command(TMenuCommand command);
    // "設定": the dialog, then what follows it.
    void SetteiClick();
    // Whichever way the dialog closed: every setting but the position is read again and the
    // window options follow it, unless that read failed.
    void DialogClosed();
    // Every way of closing saves the position first; one that cannot be saved has been
    // reported, and the clock ends all the same. True: the window may close.
    bool Closing();
    // A second start in the same session: the clock comes to the front, back from
    // click-to-hide if it was hidden.
    void Present();

private:
    IClockWindow& Window;
    TClockCore& Core;
    const TClockSettings& Settings;
    IPowerRequests& Power;
};

}  // namespace mirtel
