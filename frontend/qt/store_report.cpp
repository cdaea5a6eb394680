/*
 * Turns a store operation's failure into message boxes and a bool; exceptions other than
 * TStoreError pass through to the caller.
 */
#include "store_report.h"

#include <QString>

#include "registry.h"

bool RunAndReport(mirtel::TSettingsStore& store, IMessageBox& messages, QWidget* owner,
                  const std::function<void()>& operation)
{
    QString error;
    try {
        operation();
    } catch (const mirtel::TStoreError& e) {
        error = QString::fromStdString(e.what());
    }
    // Reached after a caught error too, so notices show either way.
    for (const std::string& notice : store.TakeNotices())
        messages.ShowWarning(owner, QString::fromStdString(notice));
    if (error.isEmpty())
        return true;
    messages.ShowError(owner, error);
    return false;
}
