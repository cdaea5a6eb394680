/*
 * Shows errors and warnings in modal boxes that return once the user has dismissed them.
 */
#include "message_box.h"

#include <QMessageBox>

void TMessageBox::ShowError(QWidget* owner, const QString& text)
{
    QMessageBox::critical(owner, QStringLiteral("MIRTEL"), text);
}

void TMessageBox::ShowWarning(QWidget* owner, const QString& text)
{
    QMessageBox::warning(owner, QStringLiteral("MIRTEL"), text);
}
