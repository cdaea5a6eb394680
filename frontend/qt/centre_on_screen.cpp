/*
 * Centres a window by halving the space left over in the work area.
 */
#include "centre_on_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace mirtel {

void CentreOnOwnersScreen(QWidget& window)
{
    const QWidget* owner = window.parentWidget();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize outer = window.frameGeometry().size().expandedTo(window.size());
    const QRect area = screen->availableGeometry();
    // With an area 1920 wide from x = 0, a window 423 wide goes to 748.
    window.move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

}  // namespace mirtel
