#pragma once

#include <functional>
#include <string>

struct HWND__;

namespace mirtel {

class TSettingsStore;

// Runs a store operation and shows what it has to say in the system's message box, centred on
// the window it belongs to: what could not be read as a warning, a failure as an error.
class TWin32StoreReport {
public:
    // False when the operation failed.
    static bool Run(HWND__* owner, TSettingsStore& store, const std::function<void()>& operation);
    // MessageBoxW over the middle of `owner`, kept on its screen's work area.
    static int ShowCentred(HWND__* owner, const std::wstring& text, const wchar_t* caption, unsigned flags);
};

}  // namespace mirtel
