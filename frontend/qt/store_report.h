#pragma once

#include <functional>

#include "message_box.h"
#include "settings_store.h"

class QWidget;

namespace mirtel {

// Runs one store operation for a window and tells the user what the store had to say: its
// notices, then the error that ended the operation, if any. False when the operation failed.
bool RunAndReport(TSettingsStore& store, IMessageBox& messages, QWidget* owner,
                  const std::function<void()>& operation);

}  // namespace mirtel
