#include "second_start.h"
#include "settings_store.h"
#include "win32_clock_window.h"
#include "win_data_files.h"
#include "win_power_requests.h"
#include "win_registry_backend.h"
#include "win_sound_player.h"
#include "win_system_clock.h"
#include "win_wave_output.h"

// After the clock's headers: <windows.h> defines ExitWindows as a macro, which would rewrite
// the menu commands' method of that name.
#include <windows.h>
#include <commctrl.h>

namespace {

// One clock per session: a second start brings the running clock forward and ends.
bool AnotherClockRuns(HANDLE& mutex)
{
    mutex = CreateMutexW(nullptr, FALSE, L"Local\\MIRTEL.Clock");
    if (!mutex || GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    if (const HWND running = FindWindowW(mirtel::TWin32ClockWindow::ClassName, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(running, &process);
        // This process has just been started by the user and may hand the foreground on.
        AllowSetForegroundWindow(process);
        PostMessageW(running, RegisterWindowMessageW(mirtel::TWin32ClockWindow::PresentMessage), 0, 0);
    }
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    HANDLE mutex = nullptr;
    using TFound = mirtel::TSecondStart::TFound;
    if (const auto exitCode = mirtel::TSecondStart::ExitCode(AnotherClockRuns(mutex) ? TFound::Answered : TFound::None))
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
