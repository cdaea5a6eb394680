#include "dialog_captions.h"

#include <QDialog>
#include <QEvent>
#include <QMessageBox>

namespace mirtel {

bool TDialogCaptions::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is mapped: the frame is right from the start.
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // A message box fixes its size in its own show event, which comes after this one.
        const bool fixedSize =
            dialog && (dialog->minimumSize() == dialog->maximumSize() || qobject_cast<QMessageBox*>(dialog));
        if (fixedSize && dialog->isWindow() && !(dialog->windowFlags() & Qt::FramelessWindowHint))
            Hints.SetCaptionButtons(*dialog, IWindowHints::TCaptionButtons::CloseOnly);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace mirtel
