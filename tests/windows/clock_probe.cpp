// Reads the running clock's window from outside, as a user's tools would:
//   clock_probe.exe state        client size, styles and visibility, one "name=value" a line
//   clock_probe.exe move X Y     moves the window's outer top-left corner
//   clock_probe.exe count        how many clock windows there are
//   clock_probe.exe dialog       the open settings dialog's controls, one "id.what=value" a line
//   clock_probe.exe click ID     presses the dialog's control ID as a click would
//   clock_probe.exe press ID up|down   presses an arrow of the dialog's up-down control ID
//   clock_probe.exe rect ID      the screen rectangle of the dialog's control ID: X Y WIDTH HEIGHT
//   clock_probe.exe menu         the open popup menu: shown=0|1 and its screen rectangle
//   clock_probe.exe box          the open confirmation box "確認": its buttons, default and close box
//   clock_probe.exe taborder     the ids the dialog's Tab key goes through from 保存終了, as
//                                the dialog manager finds them, on one line
//   clock_probe.exe arrowkeys ID whether the up-down control ID steps on the arrow keys: 0 or 1
//   clock_probe.exe boxes [ok]   the shown message boxes captioned MIRTEL: how many, and for each
//                                its rectangle, its owner's and its text (UTF-8); with ok, each
//                                is answered OK
//   clock_probe.exe dpi clock|dialog FROM TO   tells the window that it is now on a monitor of
//                                TO DPI, as the system does when it is moved from one of FROM DPI
//   clock_probe.exe children     the clock's buttons: "button.N=WIDTHxHEIGHT"
//   clock_probe.exe faces        the faces the clock chooses on this system, one "role=face" a line
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "settings_dialog_ids.h"
#include "win32_fonts.h"

namespace {

// Both the count and the lookup of the clock's window compare against this class name, so they
// agree on what a clock window is.
const wchar_t* const ClassName = L"MIRTEL.TimerProject";

// EnumWindows calls this once for each top-level window. The LPARAM carries the address of the int
// in wmain, which must start at 0.
BOOL CALLBACK CountClock(HWND window, LPARAM count)
{
    wchar_t name[64];
    if (GetClassNameW(window, name, 64) && std::wcscmp(name, ClassName) == 0)
        ++*reinterpret_cast<int*>(count);
    // TRUE keeps the enumeration going. FALSE would end it here and the count could not pass 1.
    return TRUE;
}

// The settings dialog's caption "設定".
HWND SettingsDialog() { return FindWindowW(L"#32770", L"\u8a2d\u5b9a"); }

// WM_GETTEXT is sent directly because GetWindowTextW does not fetch the text of a control in
// another process. The system copies the buffer across for this message.
void PrintText(HWND control)
{
    wchar_t text[256] = {};
    SendMessageW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    // ASCII is printed as it is and every other character as its code and a space, so "A設" gives
    // "AU+8A2D " whatever the console's code page.
    for (const wchar_t* c = text; *c; ++c)
        std::printf(*c < 0x80 ? "%c" : "U+%04X ", static_cast<unsigned>(*c));
}

BOOL CALLBACK PrintControl(HWND control, LPARAM)
{
    const int id = GetDlgCtrlID(control);
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    const std::wstring kind = name;
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (kind == UPDOWN_CLASSW) {
        // The control lives in the clock's process: a pointer to a flag here would have it write
        // into the clock's memory at that address, so no flag is asked for.
        const int position = static_cast<int>(SendMessageW(control, UDM_GETPOS32, 0, 0));
        std::printf("%d.pos=%d\n", id, position);
    } else if (kind == L"Edit") {
        std::printf("%d.text=", id);
        PrintText(control);
        std::printf("\n%d.enabled=%d\n", id, IsWindowEnabled(control) != 0);
    } else if (kind == L"Button" && (style & BS_TYPEMASK) != BS_GROUPBOX && (style & BS_TYPEMASK) > BS_DEFPUSHBUTTON) {
        std::printf("%d.check=%d\n", id, static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0)));
    } else if (kind == L"ListBox") {
        std::printf("%d.selected=%d\n%d.rows=%d\n", id, static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0)),
                    id, static_cast<int>(SendMessageW(control, LB_GETCOUNT, 0, 0)));
    } else if (kind == WC_TABCONTROLW) {
        std::printf("%d.pages=%d\n%d.current=%d\n", id, static_cast<int>(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0)),
                    id, static_cast<int>(SendMessageW(control, TCM_GETCURSEL, 0, 0)));
    }
    std::printf("%d.visible=%d\n", id, IsWindowVisible(control) != 0);
    if (kind == L"Button") {
        std::printf("%d.caption=", id);
        PrintText(control);
        std::printf("\n");
    }
    return TRUE;
}

// The popup menu is a window of the system's menu class while it is open.
int Menu()
{
    const HWND menu = FindWindowW(L"#32768", nullptr);
    const bool shown = menu && IsWindowVisible(menu);
    std::printf("shown=%d\n", shown);
    if (shown) {
        RECT r;
        GetWindowRect(menu, &r);
        std::printf("left=%ld\ntop=%ld\n", r.left, r.top);
    }
    return 0;
}

BOOL CALLBACK PrintButton(HWND control, LPARAM)
{
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    if (std::wstring(name) != L"Button")
        return TRUE;
    const int id = GetDlgCtrlID(control);
    std::printf("%d.caption=", id);
    PrintText(control);
    std::printf("\n%d.enabled=%d\n%d.visible=%d\n", id, IsWindowEnabled(control) != 0, id,
                IsWindowVisible(control) != 0);
    return TRUE;
}

// What the system documents as the box's answers: Escape and the close box give IDCANCEL when
// the box has an enabled IDCANCEL button and its system menu's Close is not greyed; Enter gives
// the default button. Wine lets more pass than Windows does, so the box's make-up is read.
int Box()
{
    // "確認"
    const HWND box = FindWindowW(L"#32770", L"\u78ba\u8a8d");
    if (!box) {
        std::printf("no box\n");
        return 1;
    }
    EnumChildWindows(box, &PrintButton, 0);
    const LRESULT defaultId = SendMessageW(box, DM_GETDEFID, 0, 0);
    std::printf("default=%d\n", HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : 0);
    std::printf("sysmenu=%d\n", (GetWindowLongW(box, GWL_STYLE) & WS_SYSMENU) != 0);
    std::printf("noclose=%d\n", (GetClassLongW(box, GCL_STYLE) & CS_NOCLOSE) != 0);
    // Windows answers for another process's window; Wine does not, and says "unknown".
    if (const HMENU menu = GetSystemMenu(box, FALSE)) {
        const UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
        std::printf("close=%s\n", state == static_cast<UINT>(-1) ? "missing"
                                   : state & (MF_GRAYED | MF_DISABLED) ? "greyed" : "enabled");
    } else {
        std::printf("close=unknown\n");
    }
    TITLEBARINFO bar{};
    bar.cbSize = sizeof bar;
    GetTitleBarInfo(box, &bar);
    // The close button is the title bar's last element.
    std::printf("closebutton=%s\n", bar.rgstate[5] & STATE_SYSTEM_INVISIBLE ? "none"
                                     : bar.rgstate[5] & STATE_SYSTEM_UNAVAILABLE ? "unavailable" : "available");
    return 0;
}

struct TBoxes {
    bool Answer = false;
    int Count = 0;
};

void PrintRect(const char* name, HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    std::printf("%s=%ld %ld %ld %ld\n", name, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

BOOL CALLBACK PrintBox(HWND window, LPARAM found)
{
    wchar_t kind[16] = {}, caption[16] = {};
    GetClassNameW(window, kind, 16);
    GetWindowTextW(window, caption, 16);
    if (std::wcscmp(kind, L"#32770") != 0 || std::wcscmp(caption, L"MIRTEL") != 0 || !IsWindowVisible(window))
        return TRUE;
    auto& boxes = *reinterpret_cast<TBoxes*>(found);
    ++boxes.Count;
    PrintRect("box", window);
    PrintRect("owner", GetWindow(window, GW_OWNER));
    wchar_t text[2048] = {};
    // The message's static control.
    GetDlgItemTextW(window, 0xFFFF, text, 2048);
    char utf8[8192] = {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("text=");
    std::fwrite(utf8, 1, bytes > 0 ? static_cast<std::size_t>(bytes - 1) : 0, stdout);
    std::printf("\n");
    if (boxes.Answer)
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

int Dialog(const std::wstring& command, int argc, wchar_t** argv)
{
    const HWND dialog = SettingsDialog();
    if (!dialog) {
        std::printf("no settings dialog\n");
        return 1;
    }
    if (command == L"dialog") {
        RECT client;
        GetClientRect(dialog, &client);
        std::printf("client=%ldx%ld\n", client.right, client.bottom);
        EnumChildWindows(dialog, &PrintControl, 0);
        return 0;
    }
    if (command == L"taborder") {
        const HWND first = GetDlgItem(dialog, IDC_BUTTON1);
        HWND at = first;
        for (int i = 0; i < 100 && at; ++i) {
            std::printf(i ? " %d" : "%d", GetDlgCtrlID(at));
            at = GetNextDlgTabItem(dialog, at, FALSE);
            if (at == first)
                break;
        }
        std::printf("\n");
        return 0;
    }
    const HWND control = argc >= 3 ? GetDlgItem(dialog, _wtoi(argv[2])) : nullptr;
    if (!control)
        return 1;
    if (command == L"click")
        PostMessageW(control, BM_CLICK, 0, 0);
    else if (command == L"press" && argc == 4) {
        RECT r;
        GetClientRect(control, &r);
        const LPARAM at = MAKELPARAM(r.right / 2, std::wstring(argv[3]) == L"up" ? r.bottom / 4 : r.bottom * 3 / 4);
        PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(control, WM_LBUTTONUP, 0, at);
    } else if (command == L"arrowkeys") {
        std::printf("%d\n", (GetWindowLongW(control, GWL_STYLE) & UDS_ARROWKEYS) != 0);
    } else if (command == L"rect") {
        RECT r;
        GetWindowRect(control, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    return 0;
}

// WM_DPICHANGED carries a pointer to the suggested rectangle. The rectangle is written at the
// same address in both processes, so that it is found whether or not the message is marshalled.
int SendDpiChange(HWND window, int from, int to)
{
    RECT client, outer;
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    RECT suggested{0, 0, MulDiv(client.right, to, from), MulDiv(client.bottom, to, from)};
    AdjustWindowRectExForDpi(&suggested, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), static_cast<UINT>(to));
    OffsetRect(&suggested, outer.left - suggested.left, outer.top - suggested.top);
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, id);
    if (!process)
        return 1;
    void* remote = VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    void* local = remote ? VirtualAlloc(remote, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE) : nullptr;
    int result = 1;
    if (local == remote && local && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr)) {
        std::memcpy(local, &suggested, sizeof suggested);
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(remote),
                                SMTO_ABORTIFHUNG, 5000, &answer))
            result = 0;
    }
    CloseHandle(process);
    return result;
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
    if (command == L"faces") {
        const mirtel::TWin32Fonts fonts;
        using TRole = mirtel::TWin32Fonts::TRole;
        for (const auto& [name, role] : {std::pair{"gothic", TRole::Gothic}, std::pair{"mincho", TRole::Mincho},
                                         std::pair{"uigothic", TRole::UiGothic}, std::pair{"display", TRole::Display}}) {
            std::printf("%s=", name);
            for (const wchar_t* c = fonts.Face(role).c_str(); *c; ++c)
                std::printf(*c < 0x80 ? "%c" : "U+%04X ", static_cast<unsigned>(*c));
            std::printf("\n");
        }
        return 0;
    }
    if (command == L"dpi" && argc == 5) {
        const HWND target = std::wstring(argv[2]) == L"dialog" ? SettingsDialog() : FindWindowW(ClassName, nullptr);
        return target ? SendDpiChange(target, _wtoi(argv[3]), _wtoi(argv[4])) : 1;
    }
    if (command == L"menu")
        return Menu();
    if (command == L"box")
        return Box();
    if (command == L"boxes") {
        TBoxes boxes;
        boxes.Answer = argc > 2 && std::wstring(argv[2]) == L"ok";
        EnumWindows(&PrintBox, reinterpret_cast<LPARAM>(&boxes));
        std::printf("count=%d\n", boxes.Count);
        return 0;
    }
    if (command == L"dialog" || command == L"click" || command == L"press" || command == L"rect" ||
        command == L"taborder" || command == L"arrowkeys")
        return Dialog(command, argc, argv);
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
    if (command == L"children") {
        for (int b = 1; b <= 5; ++b) {
            RECT r;
            GetWindowRect(GetDlgItem(window, b), &r);
            std::printf("button.%d=%ldx%ld\n", b, r.right - r.left, r.bottom - r.top);
        }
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
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("\nclient=%ldx%ld\nleft=%ld\ntop=%ld\n", client.right, client.bottom, outer.left, outer.top);
    std::printf("clientleft=%ld\nclienttop=%ld\nclipchildren=%d\n", origin.x, origin.y, (style & WS_CLIPCHILDREN) != 0);
    std::printf("caption=%d\ntopmost=%d\ntoolwindow=%d\nvisible=%d\nsysmenu=%d\n", (style & WS_CAPTION) == WS_CAPTION,
                (exStyle & WS_EX_TOPMOST) != 0, (exStyle & WS_EX_TOOLWINDOW) != 0, IsWindowVisible(window) != 0,
                (style & WS_SYSMENU) != 0);
    return 0;
}
