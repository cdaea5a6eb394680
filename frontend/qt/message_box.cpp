#include "message_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include "box_placement.h"
#include "user_texts.h"

namespace mirtel {

namespace {

void Show(QWidget* owner, QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QString::fromUtf8(TUserTexts::MessageCaption), text, QMessageBox::Ok, owner);
    if (owner) {
        // On the window the box belongs to, shown yet or not (a load at its opening), rather
        // than wherever the window manager puts a box whose parent is not yet mapped.
        const QWidget* window = owner->window();
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        box.adjustSize();
        if (screen) {
            const QRect frame = window->frameGeometry();
            const QRect area = screen->availableGeometry();
            const TRect placed = TBoxPlacement::CentredOn(
                {frame.x(), frame.y(), frame.width(), frame.height()}, box.width(), box.height(),
                {area.x(), area.y(), area.width(), area.height()});
            box.move(placed.X, placed.Y);
        }
    }
    box.exec();
}

}  // namespace

void TMessageBox::ShowError(QWidget* owner, const QString& text) { Show(owner, QMessageBox::Critical, text); }

void TMessageBox::ShowWarning(QWidget* owner, const QString& text) { Show(owner, QMessageBox::Warning, text); }

}  // namespace mirtel
