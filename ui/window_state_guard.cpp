/*
 * Undoes minimizing, maximizing and full screen on a window, and holds a frameless one at its
 * place. Shown() fixes or releases that place, the event filter notices changes, and zero-delay
 * timers put them right from the event loop. The filter lets every event through.
 */
#include "window_state_guard.h"

#include <QEvent>
#include <QMoveEvent>
#include <QTimer>
#include <QWidget>

namespace {

constexpr Qt::WindowStates Unwanted = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

TWindowStateGuard::TWindowStateGuard(QWidget& window, std::function<void()> restored)
    : Window(window), Restored(std::move(restored))
{
    Window.installEventFilter(this);
}

void TWindowStateGuard::Shown()
{
    if (Window.windowFlags() & Qt::FramelessWindowHint)
        Fixed.Fix({Window.x(), Window.y()});
    else
        Fixed.Release();
}

QPoint TWindowStateGuard::Place() const
{
    const mirtel::TPoint p = Fixed.PlaceOr({Window.x(), Window.y()});
    return {p.X, p.Y};
}

bool TWindowStateGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &Window)
        return false;
    if (event->type() == QEvent::WindowStateChange && (Window.windowState() & Unwanted) && !RestorePending) {
        // Undone from the event loop: the window manager has not finished its change yet.
        RestorePending = true;
        QTimer::singleShot(0, this, &TWindowStateGuard::Restore);
    } else if (event->type() == QEvent::Move && Window.isVisible()) {
        const QPoint at = static_cast<QMoveEvent*>(event)->pos();
        if (const auto back = Fixed.Seen({at.x(), at.y()}))
            QTimer::singleShot(0, this, [this, to = QPoint(back->X, back->Y)] {
                // The place may have been released, or the window moved back, since this was
                // queued.
                if (Fixed.Fixed() && Window.pos() != to)
                    Window.move(to);
            });
    }
    return false;
}

void TWindowStateGuard::Restore()
{
    // Cleared before the state is touched, so a further unwanted change can queue another restore.
    RestorePending = false;
    const Qt::WindowStates state = Window.windowState();
    if (!(state & Unwanted) || !Window.isVisible())
        return;
    // Only the unwanted bits go; others, such as the active state, are kept.
    Window.setWindowState(state & ~Unwanted);
    if (Restored)
        Restored();
}
