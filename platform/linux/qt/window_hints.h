#pragma once

class QWidget;

namespace mirtel {

// What the window manager must be told beyond Qt's own window flags.
class IWindowHints {
public:
    // The buttons of a framed window's caption bar. Qt's flags alone leave some window
    // managers drawing minimise and maximise buttons that do nothing.
    enum class TCaptionButtons { None, CloseOnly };

    virtual ~IWindowHints() = default;
    // Keep the window off the taskbar, the pager and the window switcher. Some window managers
    // forget this when the window is unmapped, so it is said again after every show.
    virtual void SkipTaskbar(QWidget& window) = 0;
    // A frameless window must not be moved by the window manager either (Alt+drag).
    virtual void ForbidMove(QWidget& window) = 0;
    // Best said before the window is mapped; said later, the window manager redraws the frame.
    virtual void SetCaptionButtons(QWidget& window, TCaptionButtons buttons) = 0;
    // A window shown without taking the focus is no window asking for the user: takes back the
    // attention flag that some window managers then set.
    virtual void WithdrawAttention(QWidget& window) = 0;
};

}  // namespace mirtel
