#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

#include "fixed_place.h"

class QWidget;

namespace mirtel {

// Holds the main window to what the clock wants of it, whatever the window manager offers:
// it is never minimised or maximised (it has no taskbar button to come back from), and while
// it is fixed, a move it did not make itself is undone.
class TWindowStateGuard : public QObject {
    Q_OBJECT

public:
    // While a window manager drags a window it may ignore the window's own moves without a
    // word (KWin does); the move back is asked for again at this pace, this many times after
    // the last move seen, until the window manager reports the window back in its place.
    static constexpr int RetryMs = 250;
    static constexpr int MaxRetries = 20;

    // `restored` runs after a minimised window has been brought back, to say again what the
    // window manager forgot when it unmapped the window.
    TWindowStateGuard(QWidget& window, std::function<void()> restored);

    // The window is shown at the place the clock chose: keep it there while it is frameless.
    void Shown();
    // The same, for a show whose place Qt may not report yet (a change of window flags).
    void Shown(QPoint place);
    // Where the window stands for the clock: its fixed place while fixed, else where it is.
    QPoint Place() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restore();
    void SeenAt(QPoint at);
    // Again: the window manager may have ignored the last request, so make one even where Qt
    // believes the window already is.
    void GoBack(bool again);
    void Retry();

    QWidget& Window;
    std::function<void()> Restored;
    TFixedPlace Fixed;
    bool RestorePending = false;
    QTimer RetryTimer;
    int Retries = 0;
    bool OwnMove = false;
};

}  // namespace mirtel
