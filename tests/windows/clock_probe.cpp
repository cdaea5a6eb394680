// Reads the running clock's window from outside, as a user's tools would:
//   clock_probe.exe state        client size, styles and visibility, one "name=value" a line
//   clock_probe.exe move X Y     moves the window's outer top-left corner
//   clock_probe.exe count        how many clock windows there are
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

const wchar_t* const ClassName = L"MIRTEL.TimerProject";

BOOL CALLBACK CountClock(HWND window, LPARAM count)
{
    wchar_t name[64];
    if (GetClassNameW(window, name, 64) && std::wcscmp(name, ClassName) == 0)
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"state";
    if (command == L"count") {
        int count = 0;
        EnumWindows(&CountClock, reinterpret_cast<LPARAM>(&count));
        std::printf("count=%d\n", count);
        return 0;
    }
    const HWND window = FindWindowW(ClassName, nullptr);
    if (!window) {
        std::printf("no clock window\n");
        return 1;
    }
    if (command == L"move" && argc == 4) {
        SetWindowPos(window, nullptr, _wtoi(argv[2]), _wtoi(argv[3]), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    RECT client, outer;
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
    std::printf("title=");
    for (const wchar_t* c = title; *c; ++c)
        std::printf("U+%04X ", static_cast<unsigned>(*c));
    std::printf("\nclient=%ldx%ld\nleft=%ld\ntop=%ld\n", client.right, client.bottom, outer.left, outer.top);
    std::printf("caption=%d\ntopmost=%d\ntoolwindow=%d\nvisible=%d\nsysmenu=%d\n", (style & WS_CAPTION) == WS_CAPTION,
                (exStyle & WS_EX_TOPMOST) != 0, (exStyle & WS_EX_TOOLWINDOW) != 0, IsWindowVisible(window) != 0,
                (style & WS_SYSMENU) != 0);
    return 0;
}
