#pragma once

#include <functional>

#include "settings_store.h"

struct HWND__;

namespace mirtel {

// Runs a store operation and shows what it has to say in the system's message box: its
// notices as warnings, its failure as an error.
class TWin32StoreReport {
public:
    // False when the operation failed.
    static bool Run(HWND__* owner, TSettingsStore& store, const std::function<void()>& operation);
};

}  // namespace mirtel
