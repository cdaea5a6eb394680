/*
 * Collects a store failure first, then shows the notices, one box each, whether or not the
 * operation failed, and the error last.
 */
#include "win32_store_report.h"

#include <windows.h>

#include <optional>
#include <string>

#include "registry.h"
#include "wide_text.h"

namespace mirtel {

bool TWin32StoreReport::Run(HWND owner, TSettingsStore& store, const std::function<void()>& operation)
{
    std::optional<std::wstring> error;
    try {
        operation();
    } catch (const TStoreError& e) {
        // Text that cannot be decoded still counts as a failure, with an empty message.
        error = WideFromUtf8(e.what()).value_or(L"");
    }
    for (const std::string& notice : store.TakeNotices())
        MessageBoxW(owner, WideFromUtf8(notice).value_or(L"").c_str(), L"MIRTEL", MB_OK | MB_ICONWARNING);
    if (!error)
        return true;
    MessageBoxW(owner, error->c_str(), L"MIRTEL", MB_OK | MB_ICONERROR);
    return false;
}

}  // namespace mirtel
