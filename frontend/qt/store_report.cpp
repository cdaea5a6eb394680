/*
 * Lets the operation finish first, then shows its messages one by one in the order the outcome
 * holds them.
 */
#include "store_report.h"

#include <QString>

#include "store_reporter.h"

namespace mirtel {

bool RunAndReport(TSettingsStore& store, IMessageBox& messages, QWidget* owner,
                  const std::function<void()>& operation)
{
    const TStoreReporter::TOutcome outcome = TStoreReporter::Run(store, operation);
    for (const TStoreMessage& message : outcome.Messages) {
        const QString text = QString::fromStdString(message.Text);
        if (message.Kind == TStoreMessage::Error)
            messages.ShowError(owner, text);
        else
            messages.ShowWarning(owner, text);
    }
    // Warnings shown above do not change this result by themselves.
    return outcome.Succeeded;
}

}  // namespace mirtel
