/*
 * Asks a two-button question modally and compares the button that closed the box with the stored
 * yes button.
 */
#include "confirmation_box.h"

#include <QPushButton>

#include "centre_on_screen.h"
#include "user_texts.h"

namespace mirtel {

TConfirmationBox::TConfirmationBox(QWidget* owner, const QString& question)
    : QMessageBox(QMessageBox::Question, QString::fromUtf8(TUserTexts::ConfirmationCaption), question,
                  QMessageBox::NoButton, owner)
{
    Yes = addButton(QString::fromUtf8(TUserTexts::ConfirmationYes), QMessageBox::YesRole);
    QPushButton* no = addButton(QString::fromUtf8(TUserTexts::ConfirmationNo), QMessageBox::NoRole);
    setDefaultButton(Yes);
    // Escape and the close box count as a click on this button, so clickedButton() is not Yes and
    // Ask returns false.
    setEscapeButton(no);
}

bool TConfirmationBox::Ask(QWidget* owner, const QString& question)
{
    TConfirmationBox box(owner, question);
    box.exec();
    return box.clickedButton() == box.Yes;
}

void TConfirmationBox::showEvent(QShowEvent* event)
{
    // The box has its final size here, and is not on the screen yet.
    QMessageBox::showEvent(event);
    CentreOnOwnersScreen(*this);
}

}  // namespace mirtel
