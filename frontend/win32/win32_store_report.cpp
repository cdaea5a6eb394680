/*
 * Runs a store operation through TStoreReporter and shows its messages one box after another, so
 * each waits for the one before to be closed. ShowCentred hooks the calling thread just before
 * MessageBoxW, and the hook moves the box as it is activated, then takes itself off. The owner and
 * the hook handle pass between the two in thread-local state, since a hook procedure gets no
 * argument from its installer.
 */
#include "win32_store_report.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "box_placement.h"
#include "store_reporter.h"
#include "user_texts.h"
#include "wide_text.h"

namespace mirtel {

namespace {

// The system places a message box itself; a hook on the thread moves it as it is activated.
// One box is shown at a time on the user-interface thread, so the hook's state is the thread's.
struct TCentring {
    HWND Owner = nullptr;
    HHOOK Hook = nullptr;
};
thread_local TCentring Centring;

LRESULT CALLBACK CentreOnActivation(int code, WPARAM wParam, LPARAM lParam)
{
    // Copied first, as the branch below clears Centring.Hook before the call to CallNextHookEx.
    const HHOOK hook = Centring.Hook;
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        wchar_t kind[16] = {};
        GetClassNameW(box, kind, 16);
        // The system's window class for dialogs, message boxes included. The activation of another
        // kind of window leaves the hook in place for the box still to come.
        if (std::wcscmp(kind, L"#32770") == 0) {
            RECT owner, outer;
            GetWindowRect(Centring.Owner, &owner);
            GetWindowRect(box, &outer);
            MONITORINFO screen{};
            screen.cbSize = sizeof screen;
            GetMonitorInfoW(MonitorFromWindow(Centring.Owner, MONITOR_DEFAULTTONEAREST), &screen);
            const RECT& work = screen.rcWork;
            // The rectangles go in as left, top, width and height: a work area from x 1920 to 3840
            // becomes left 1920, width 1920.
            const TRect placed = TBoxPlacement::CentredOn(
                {owner.left, owner.top, owner.right - owner.left, owner.bottom - owner.top}, outer.right - outer.left,
                outer.bottom - outer.top, {work.left, work.top, work.right - work.left, work.bottom - work.top});
            SetWindowPos(box, nullptr, placed.X, placed.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            UnhookWindowsHookEx(hook);
            Centring.Hook = nullptr;
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

int TWin32StoreReport::ShowCentred(HWND owner, const std::wstring& text, const wchar_t* caption, unsigned flags)
{
    // Without an owner there is nothing to centre on. A hook already set is kept, since
    // overwriting its handle would leave it impossible to remove.
    if (owner && !Centring.Hook) {
        Centring.Owner = owner;
        Centring.Hook = SetWindowsHookExW(WH_CBT, &CentreOnActivation, nullptr, GetCurrentThreadId());
    }
    const int answer = MessageBoxW(owner, text.c_str(), caption, flags);
    // Still set when no dialog was activated, as when MessageBoxW fails; left on, it would move
    // the thread's next dialog.
    if (Centring.Hook) {
        UnhookWindowsHookEx(Centring.Hook);
        Centring.Hook = nullptr;
    }
    return answer;
}

bool TWin32StoreReport::Run(HWND owner, TSettingsStore& store, const std::function<void()>& operation)
{
    const TStoreReporter::TOutcome outcome = TStoreReporter::Run(store, operation);
    const std::wstring caption = WideFromUtf8(TUserTexts::MessageCaption).value_or(L"");
    for (const TStoreMessage& message : outcome.Messages)
        ShowCentred(owner, WideFromUtf8(message.Text).value_or(L""), caption.c_str(),
                    MB_OK | (message.Kind == TStoreMessage::Error ? MB_ICONERROR : MB_ICONWARNING));
    return outcome.Succeeded;
}

}  // namespace mirtel
