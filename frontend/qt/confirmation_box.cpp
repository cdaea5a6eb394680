/*
 * Builds a two-button question, runs it modally and reduces the outcome to a bool; centring waits
 * for the show event.
 */
#include "confirmation_box.h"

#include <QPushButton>

#include "centre_on_screen.h"

TConfirmationBox::TConfirmationBox(QWidget* owner, const QString& question)
    : QMessageBox(QMessageBox::Question, QStringLiteral("確認"), question, QMessageBox::NoButton, owner)
{
    Yes = addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    // Enter therefore answers yes, while Escape answers no.
    setDefaultButton(Yes);
    setEscapeButton(no);
}

bool TConfirmationBox::Ask(QWidget* owner, const QString& question)
{
    TConfirmationBox box(owner, question);
    box.exec();
    // With custom buttons exec() returns an opaque value, so the clicked button itself is
    // compared.
    return box.clickedButton() == box.Yes;
}

void TConfirmationBox::showEvent(QShowEvent* event)
{
    // The box has its final size here, and is not on the screen yet.
    QMessageBox::showEvent(event);
    CentreOnOwnersScreen(*this);
}
