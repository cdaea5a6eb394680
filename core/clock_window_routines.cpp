#include "clock_window_routines.h"

#include "window_metrics.h"

namespace mirtel {

void TClockWindowRoutines::FormCreate()
{
    TClockState& state = Core.State();
    state.BaseWidth = TWindowMetrics::BaseWidthOf(TWindowMetrics::DesignedOuterWidth);
    state.BaseHeight = TWindowMetrics::BaseHeightOf(TWindowMetrics::DesignedOuterHeight);
    Window.Collapse();
    Window.MoveTo(TWindowMetrics::DesignedLeft, TWindowMetrics::DesignedTop);
    // A load that failed leaves the window as designed until the dialog next closes.
    if (Window.LoadAtStartup())
        ApplyWindowOptions();
    KeepReachable();
}

void TClockWindowRoutines::ApplyWindowOptions() { Window.ApplyWindowOptions(Settings.StayOnTop, Settings.FixedPosition); }

void TClockWindowRoutines::KeepReachable()
{
    const IClockWindow::TOnScreen at = Window.OnScreen();
    const int mustShow = at.Frameless ? at.Window.Height : at.TitleBarHeight;
    const TRect placed = TWindowMetrics::PlaceOnScreen(at.Window, mustShow, at.Screens, at.Primary);
    if (!(placed == at.Window))
        Window.MoveTo(placed.X, placed.Y);
}

void TClockWindowRoutines::Command(TMenuCommand command)
{
    switch (command) {
    case TMenuCommand::Settings: SetteiClick(); return;
    case TMenuCommand::PowerOff:
    case TMenuCommand::Reboot:
    case TMenuCommand::LogOff:
        // Nothing is saved: the position stays as the last quit or "保存終了" left it.
        TMenuCommands(Window, Power).EndSession(command, Settings);
        return;
    case TMenuCommand::Quit: Window.Close(); return;
    }
}

void TClockWindowRoutines::SetteiClick()
{
    // Modal: the window takes no input meanwhile, and its tick goes on in the dialog's loop.
    if (Window.ShowSettingsDialog())
        DialogClosed();
}

void TClockWindowRoutines::DialogClosed()
{
    if (Window.ReloadSettings())
        ApplyWindowOptions();
    // The settings may change what the next run shows.
    Core.RunSoon();
    Window.AimTick();
}

bool TClockWindowRoutines::Closing()
{
    Window.SaveWindowPosition();
    return true;
}

void TClockWindowRoutines::Present()
{
    if (!Window.Visible())
        Window.Reappear();
    Core.RunSoon();
    Window.AimTick();
    Window.BringToFront();
}

}  // namespace mirtel
