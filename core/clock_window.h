#pragma once

#include <vector>

#include "clock_view.h"
#include "menu_commands.h"
#include "window_metrics.h"

namespace mirtel {

// What the main window's routines ask of the window beside what the tick asks, whatever draws
// it. Its questions (IConfirmation) are asked in the window's confirmation box.
class IClockWindow : public IClockView, public IConfirmation {
public:
    // The store's operations for the main window, each run and reported to the user by the
    // window: false when one failed.
    virtual bool LoadAtStartup() = 0;
    virtual bool ReloadSettings() = 0;
    virtual bool SaveWindowPosition() = 0;

    // The window and the screens around it, as the placing rule reads them.
    struct TOnScreen {
        TRect Window;
        // The rows that must be seen for a framed window to be dragged: frame and caption.
        int TitleBarHeight = 0;
        bool Frameless = false;
        std::vector<TRect> Screens;
        TRect Primary;
    };
    virtual TOnScreen OnScreen() const = 0;
    // The outer top-left corner.
    virtual void MoveTo(int left, int top) = 0;
    // Stay on top or not; frameless, and then BaseWidth - 6 wide, or framed and BaseWidth wide.
    virtual void ApplyWindowOptions(bool stayOnTop, bool frameless) = 0;

    // Modal: returns when the dialog has closed, whichever way. False when there is no dialog
    // to show.
    virtual bool ShowSettingsDialog() = 0;
    // The window closes: it comes back through the routines' Closing.
    virtual void Close() = 0;
    // What the next tick shows may have changed: it is aimed anew.
    virtual void AimTick() = 0;
    // The window, or the modal window in front of it, comes to the front with the input.
    virtual void BringToFront() = 0;
};

}  // namespace mirtel
