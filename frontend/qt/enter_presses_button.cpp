/*
 * Puts one shared filter on a window's push buttons and turns Enter into a click.
 */
#include "enter_presses_button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace mirtel {

void TEnterPressesButton::Install(QWidget& window)
{
    // The window owns the filter and deletes it with its other children.
    auto* filter = new TEnterPressesButton(&window);
    for (QPushButton* button : window.findChildren<QPushButton*>())
        button->installEventFilter(filter);
}

bool TEnterPressesButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier, so that one is ignored.
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!enter || !button || !button->isEnabled())
        return QObject::eventFilter(watched, event);
    // A held key is swallowed without clicking again.
    if (!key->isAutoRepeat())
        button->animateClick();
    return true;
}

}  // namespace mirtel
