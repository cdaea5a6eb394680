#include "store_report.h"

#include <QString>

#include "store_reporter.h"

bool RunAndReport(mirtel::TSettingsStore& store, IMessageBox& messages, QWidget* owner,
                  const std::function<void()>& operation)
{
    const mirtel::TStoreReporter::TOutcome outcome = mirtel::TStoreReporter::Run(store, operation);
    for (const mirtel::TStoreMessage& message : outcome.Messages) {
        const QString text = QString::fromStdString(message.Text);
        if (message.Kind == mirtel::TStoreMessage::Error)
            messages.ShowError(owner, text);
        else
            messages.ShowWarning(owner, text);
    }
    return outcome.Succeeded;
}
