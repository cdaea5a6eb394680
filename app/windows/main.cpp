#include <windows.h>
#include <commctrl.h>

#include <string>

#include "second_start.h"
#include "settings_store.h"
#include "win32_clock_window.h"
#include "win_data_files.h"
#include "win_power_requests.h"
#include "win_registry_backend.h"
#include "win_sound_player.h"
#include "win_system_clock.h"
#include "win_wave_output.h"
#include "wide_text.h"

namespace {

constexpr const wchar_t* SessionMutex = L"Local\\MIRTEL.Clock";
// How long a second start waits for the running clock's window and then for its answer.
constexpr DWORD AnswerMs = 2000;

using TFound = mirtel::TSecondStart::TFound;

// One clock per session: a second start brings the running clock forward and ends. A clock
// that holds the session but does not answer (hung, or still without a window) is not waited
// for longer; `problem` then says what happened instead of the answer.
TFound ClaimSession(HANDLE& mutex, std::string& problem)
{
    mutex = CreateMutexW(nullptr, FALSE, SessionMutex);
    if (!mutex || GetLastError() != ERROR_ALREADY_EXISTS)
        return TFound::None;
    // The running clock makes its window a moment after taking the mutex.
    HWND running = nullptr;
    for (const ULONGLONG until = GetTickCount64() + AnswerMs;
         !(running = FindWindowW(mirtel::TWin32ClockWindow::ClassName, nullptr)) && GetTickCount64() < until;)
        Sleep(50);
    if (!running) {
        problem = "it has no clock window";
        return TFound::NotAnswering;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    // This process has just been started by the user and may hand the foreground on.
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    SetLastError(ERROR_SUCCESS);
    if (SendMessageTimeoutW(running, RegisterWindowMessageW(mirtel::TWin32ClockWindow::PresentMessage), 0, 0,
                            SMTO_ABORTIFHUNG, AnswerMs, &answer))
        return TFound::Answered;
    const DWORD error = GetLastError();
    problem = error == ERROR_SUCCESS || error == ERROR_TIMEOUT
                  ? "the request to show itself timed out"
                  : "the request to show itself failed (error " + std::to_string(error) + ")";
    return TFound::NotAnswering;
}

// A line on the standard error, as the Linux clock writes it: a window program has none of
// its own unless the one who started it gave it one, so from a console the line goes to that
// console, and started from the desktop it goes nowhere.
void SayOnStandardError(const std::string& line)
{
    HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
    bool opened = false;
    if ((!out || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
        opened = out != INVALID_HANDLE_VALUE;
    }
    if (!out || out == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    if (opened)
        CloseHandle(out);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    HANDLE mutex = nullptr;
    std::string problem;
    const TFound found = ClaimSession(mutex, problem);
    if (found == TFound::NotAnswering)
        SayOnStandardError(mirtel::TSecondStart::NotAnsweringLine(mirtel::Utf8FromWide(SessionMutex),
                                                                  static_cast<int>(AnswerMs / 1000), problem));
    if (const auto exitCode = mirtel::TSecondStart::ExitCode(found))
        return *exitCode;

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);

    mirtel::TWinSystemClock clock;
    mirtel::TWinWaveOutput output;
    mirtel::TWinSoundPlayer sound(output, clock);
    mirtel::TWinRegistryBackend registry(HKEY_CURRENT_USER);
    mirtel::TSettingsStore store(registry);
    mirtel::TWinPowerRequests power;
    mirtel::TWinDataFiles dataFiles;
    mirtel::TWin32ClockWindow window(clock, sound, store, power, dataFiles);
    if (!window.Create())
        return 1;
    window.Show();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (mutex)
        CloseHandle(mutex);
    return static_cast<int>(message.wParam);
}
