// Stands in for a running clock of the session under Wine, for a second start to meet:
//   session_holder answers|silent|windowless SECONDS
// It takes the clock's mutex, then with `answers` makes the clock's window and answers the
// request to show itself ("presented" on stdout), with `silent` makes the window and never
// reads its messages (a hung clock), with `windowless` makes no window. It says "ready" on
// stdout once it holds the session, and ends by itself after SECONDS.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The clock's names, as app/windows and frontend/win32 give them.
const wchar_t* const Mutex = L"Local\\MIRTEL.Clock";
const wchar_t* const ClassName = L"MIRTEL.TimerProject";
const wchar_t* const PresentMessage = L"MIRTEL.Present";

UINT PresentId = 0;

LRESULT CALLBACK Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PresentId) {
        std::puts("presented");
        std::fflush(stdout);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const char* mode = argv[1];
    const DWORD lifetimeMs = static_cast<DWORD>(std::atoi(argv[2])) * 1000;

    // A holder of the row before may still be going away.
    HANDLE mutex = nullptr;
    for (int attempt = 0; attempt < 100; ++attempt) {
        mutex = CreateMutexW(nullptr, FALSE, Mutex);
        if (mutex && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
        if (mutex)
            CloseHandle(mutex);
        mutex = nullptr;
        Sleep(50);
    }
    if (!mutex) {
        std::fputs("session_holder: another program holds the clock's mutex\n", stderr);
        return 3;
    }

    HWND window = nullptr;
    if (std::strcmp(mode, "windowless") != 0) {
        PresentId = RegisterWindowMessageW(PresentMessage);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = Answer;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = ClassName;
        RegisterClassExW(&windowClass);
        window = CreateWindowExW(WS_EX_TOOLWINDOW, ClassName, L"holder", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        if (!window)
            return 4;
    }
    std::puts("ready");
    std::fflush(stdout);

    if (std::strcmp(mode, "answers") == 0) {
        SetTimer(window, 1, lifetimeMs, nullptr);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != WM_TIMER)
            DispatchMessageW(&message);
    } else {
        Sleep(lifetimeMs);
    }
    if (window)
        DestroyWindow(window);
    CloseHandle(mutex);
    return 0;
}
