#include "window_state_guard.h"

#include <QEvent>
#include <QMoveEvent>
#include <QWidget>

namespace mirtel {

namespace {

constexpr Qt::WindowStates Unwanted = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

TWindowStateGuard::TWindowStateGuard(QWidget& window, std::function<void()> restored)
    : Window(window), Restored(std::move(restored))
{
    RetryTimer.setSingleShot(true);
    RetryTimer.setInterval(RetryMs);
    connect(&RetryTimer, &QTimer::timeout, this, &TWindowStateGuard::Retry);
    Window.installEventFilter(this);
}

void TWindowStateGuard::Shown() { Shown(Window.pos()); }

void TWindowStateGuard::Shown(QPoint place)
{
    RetryTimer.stop();
    if (Window.windowFlags() & Qt::FramelessWindowHint)
        Fixed.Fix({place.x(), place.y()});
    else
        Fixed.Release();
}

QPoint TWindowStateGuard::Place() const
{
    const TPoint p = Fixed.PlaceOr({Window.x(), Window.y()});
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
    } else if (event->type() == QEvent::Move && Window.isVisible() && !OwnMove) {
        // The clock moves a shown window only from here; every other move is news.
        SeenAt(static_cast<QMoveEvent*>(event)->pos());
    }
    return false;
}

void TWindowStateGuard::SeenAt(QPoint at)
{
    if (Fixed.Seen({at.x(), at.y()})) {
        Retries = 0;
        QTimer::singleShot(0, this, [this] { GoBack(false); });
        RetryTimer.start();
    } else {
        // Back in place, nothing fixed, or the window manager insists on its own place.
        RetryTimer.stop();
    }
}

void TWindowStateGuard::GoBack(bool again)
{
    if (!Fixed.Fixed() || !Window.isVisible())
        return;
    const TPoint p = Fixed.PlaceOr({});
    const QPoint place(p.X, p.Y);
    if (Window.pos() == place && !again)
        return;
    OwnMove = true;
    // Qt believes the window is where it last asked it to be, and asks for nothing when told
    // to go there again; a step aside makes it ask.
    if (Window.pos() == place)
        Window.move(place + QPoint(1, 0));
    Window.move(place);
    OwnMove = false;
}

void TWindowStateGuard::Retry()
{
    // No report of the window back in its place since the last move seen.
    if (++Retries > MaxRetries)
        return;
    GoBack(true);
    RetryTimer.start();
}

void TWindowStateGuard::Restore()
{
    RestorePending = false;
    const Qt::WindowStates state = Window.windowState();
    if (!(state & Unwanted) || !Window.isVisible())
        return;
    Window.setWindowState(state & ~Unwanted);
    if (Restored)
        Restored();
}

}  // namespace mirtel
