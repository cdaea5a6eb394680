#pragma once

class QWidget;

// What the window manager must be told beyond Qt's own window flags.
class IWindowHints {
public:
    virtual ~IWindowHints() = default;
    // Keep the window off the taskbar and the pager. Some window managers forget this when
    // the window is unmapped, so it is said again after every show.
    virtual void SkipTaskbar(QWidget& window) = 0;
    // A frameless window must not be moved by the window manager either (Alt+drag).
    virtual void ForbidMove(QWidget& window) = 0;
};
