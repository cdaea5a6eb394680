#include "win32_clock_window.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

#include "menu_anchor.h"
#include "registry.h"
#include "tick_aim.h"
#include "user_texts.h"
#include "wide_text.h"
#include "win32_confirmation_box.h"
#include "win32_dpi.h"
#include "win32_store_report.h"
#include "window_metrics.h"

namespace mirtel {

namespace {

// The popup menu's items are numbered from here in the order the menu commands list them.
constexpr UINT MenuIdBase = 101;

constexpr UINT_PTR Timer1Id = 1;
constexpr int ButtonIdBase = 1;

struct TDesignedRect {
    int X, Y, Width, Height;
};

constexpr TDesignedRect ButtonRects[ButtonCount] = {
    {0, 16, 25, 17}, {24, 16, 25, 17}, {48, 16, 25, 17}, {72, 16, 41, 17}, {112, 16, 41, 17}};
constexpr TDesignedRect Panel1Rect{0, 32, 73, 25};
constexpr TDesignedRect Panel2Rect{72, 32, 81, 25};
// The top of the panel row: a press below it is on a panel, not on the window.
constexpr int PanelTop = 32;

RECT Scaled(const TDesignedRect& r, int dpi)
{
    return {MulDiv(r.X, dpi, 96), MulDiv(r.Y, dpi, 96), MulDiv(r.X + r.Width, dpi, 96), MulDiv(r.Y + r.Height, dpi, 96)};
}

std::wstring Wide(const std::string& text) { return WideFromUtf8(text).value_or(L""); }

// The buttons paint themselves: what the window repaints leaves them alone.
DWORD StyleFor(bool fixedPosition) { return (fixedPosition ? WS_POPUP : WS_POPUP | WS_CAPTION) | WS_CLIPCHILDREN; }

// Where a label's text stands in the client area; Label2 grows leftwards from the right edge.
RECT LabelRect(HWND window, HFONT font, const std::wstring& text, bool rightAligned, int clientWidth)
{
    const HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // Bold glyphs may reach a little beyond their advance.
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    const int width = size.cx + metrics.tmMaxCharWidth / 4 + 1;
    return rightAligned ? RECT{clientWidth - width, 0, clientWidth, size.cy} : RECT{0, 0, width, size.cy};
}

// A new text repaints what the old one covered and what the new one covers, nothing more.
void InvalidateLabel(HWND window, HFONT font, const std::wstring& old, const std::wstring& text, bool rightAligned,
                     int clientWidth)
{
    RECT before = LabelRect(window, font, old, rightAligned, clientWidth);
    const RECT after = LabelRect(window, font, text, rightAligned, clientWidth);
    UnionRect(&before, &before, &after);
    InvalidateRect(window, &before, FALSE);
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM screens)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<TRect>*>(screens)->push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    return TRUE;
}

}  // namespace

TWin32ClockWindow::TWin32ClockWindow(const IClock& clock, ISoundPlayer& sound, TSettingsStore& store,
                                     IPowerRequests& power, const IDataFiles& dataFiles)
    : Clock(clock), Sound(sound), Store(store), Power(power), DataFiles(dataFiles), Core_(clock, sound, *this, Settings_),
      Routines(*this, Core_, Settings_, power)
{
}

TWin32ClockWindow::~TWin32ClockWindow()
{
    if (Window)
        DestroyWindow(Window);
    for (HFONT font : {ClockFont, DigitButtonFont, WordButtonFont})
        if (font)
            DeleteObject(font);
    if (PopupMenu1)
        DestroyMenu(PopupMenu1);
}

int TWin32ClockWindow::Scale(int designed) const { return TWin32Dpi::Scale(designed, Dpi); }

bool TWin32ClockWindow::Create()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = reinterpret_cast<WNDPROC>(&TWin32ClockWindow::Procedure);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Icon 1 of mirtel.exe, in the sizes the system asks for.
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                         GetSystemMetrics(SM_CXSMICON),
                                                         GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = ClassName;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    PresentId = RegisterWindowMessageW(PresentMessage);

    Window = CreateWindowExW(WS_EX_TOOLWINDOW, ClassName, Wide(TUserTexts::ClockCaption).c_str(), StyleFor(false), CW_USEDEFAULT,
                             CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    if (!Window)
        return false;
    Dpi = TWin32Dpi::ForWindow(Window);

    for (int b = 0; b < ButtonCount; ++b)
        Buttons[b] = CreateWindowExW(0, L"BUTTON", Wide(TUserTexts::SpeedButtonCaptions[b]).c_str(), WS_CHILD | WS_VISIBLE | BS_CHECKBOX | BS_PUSHLIKE,
                                     0, 0, 0, 0, Window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ButtonIdBase + b)),
                                     instance, nullptr);
    MakeFonts();
    LayOutButtons();
    Panel2 = Wide(TUserTexts::Panel2Idle);

    PopupMenu1 = CreatePopupMenu();
    const HMENU windows = CreatePopupMenu();
    const auto& items = TMenuCommands::Items();
    bool windowsAdded = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UINT id = MenuIdBase + static_cast<UINT>(i);
        if (items[i].InWindowsMenu) {
            AppendMenuW(windows, MF_STRING, id, Wide(items[i].Caption).c_str());
            if (!windowsAdded)
                AppendMenuW(PopupMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(windows),
                            Wide(TMenuCommands::WindowsMenuCaption).c_str());
            windowsAdded = true;
        } else {
            AppendMenuW(PopupMenu1, MF_STRING, id, Wide(items[i].Caption).c_str());
        }
    }
    if (!windowsAdded)
        DestroyMenu(windows);

    // The tick runs before the load, whose message box must not hold up the chimes.
    ScheduleTimer1();
    Routines.FormCreate();
    return true;
}

void TWin32ClockWindow::MakeFonts()
{
    const HFONT old[] = {ClockFont, DigitButtonFont, WordButtonFont};
    ClockFont = FittingClockFont();
    DigitButtonFont = Faces.Make(TWin32Fonts::TRole::Mincho, Scale(15));
    WordButtonFont = Faces.Make(TWin32Fonts::TRole::Mincho, Scale(13));
    for (int b = 0; b < ButtonCount; ++b)
        SendMessageW(Buttons[b], WM_SETFONT, reinterpret_cast<WPARAM>(b < 3 ? DigitButtonFont : WordButtonFont), TRUE);
    // The buttons let go of the old fonts first.
    for (HFONT font : old)
        if (font)
            DeleteObject(font);
}

void TWin32ClockWindow::LayOutButtons()
{
    for (int b = 0; b < ButtonCount; ++b) {
        const TDesignedRect& r = ButtonRects[b];
        MoveWindow(Buttons[b], Scale(r.X), Scale(r.Y), Scale(r.Width), Scale(r.Height), TRUE);
    }
}

void TWin32ClockWindow::ChangeDpi(int dpi, const RECT& suggested)
{
    Dpi = dpi;
    MakeFonts();
    LayOutButtons();
    // The system's rectangle keeps the window where the user put it on the new monitor; the
    // client height is then the designed one at the new DPI.
    SetWindowPos(Window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetClientHeight(ClientHeight);
    InvalidateRect(Window, nullptr, FALSE);
}

HFONT TWin32ClockWindow::FittingClockFont() const
{
    // The design's 19-pixel bold face does not fit the widest date and time side by side in
    // the client width: the largest height that does is taken.
    const HDC dc = GetDC(Window);
    const int room = Scale(TWindowMetrics::DesignedClientWidth);
    HFONT font = nullptr;
    for (int height = Scale(19); height > Scale(8); --height) {
        font = Faces.Make(TWin32Fonts::TRole::Display, height, true);
        const HGDIOBJ old = SelectObject(dc, font);
        SIZE date{}, time{}, gap{};
        GetTextExtentPoint32W(dc, L"2000/00/00", 10, &date);
        GetTextExtentPoint32W(dc, L"00:00:00", 8, &time);
        GetTextExtentPoint32W(dc, L" ", 1, &gap);
        SelectObject(dc, old);
        if (date.cx + gap.cx + time.cx <= room)
            break;
        DeleteObject(font);
        font = nullptr;
    }
    ReleaseDC(Window, dc);
    return font ? font : Faces.Make(TWin32Fonts::TRole::Display, Scale(8), true);
}

bool TWin32ClockWindow::LoadAtStartup()
{
    return RunStore([this] { Store.LoadAtStartup(Settings_, *this); });
}

bool TWin32ClockWindow::ReloadSettings()
{
    return RunStore([this] { Store.ReloadSettings(Settings_); });
}

bool TWin32ClockWindow::SaveWindowPosition()
{
    return RunStore([this] { Store.SaveWindowPosition(*this); });
}

IClockWindow::TOnScreen TWin32ClockWindow::OnScreen() const
{
    // After a monitor was unplugged or the screen shrank, the window may stand off every screen.
    TOnScreen at;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&at.Screens));
    RECT outer;
    GetWindowRect(Window, &outer);
    at.Window = {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
    at.Primary = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    POINT client{0, 0};
    ClientToScreen(Window, &client);
    at.TitleBarHeight = client.y - outer.top;
    at.Frameless = !(GetWindowLongW(Window, GWL_STYLE) & WS_CAPTION);
    return at;
}

void TWin32ClockWindow::MoveTo(int left, int top)
{
    SetWindowPos(Window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32ClockWindow::ScheduleTimer1()
{
    // The tick comes only when the core says that something can change; SetTimer counts from
    // now and, for the one timer of that id, forgets any earlier aim.
    const std::int64_t now = Clock.NowMs();
    const int delay = TTickAim::DelayMs(Core_.NextRunMs().value_or(now), now);
    SetTimer(Window, Timer1Id, static_cast<UINT>(std::max(delay, static_cast<int>(USER_TIMER_MINIMUM))), nullptr);
}

void TWin32ClockWindow::Show() { ShowWindow(Window, SW_SHOWNOACTIVATE); }

void TWin32ClockWindow::ApplyWindowOptions(bool stayOnTop, bool frameless)
{
    const DWORD style = StyleFor(frameless) | (GetWindowLongW(Window, GWL_STYLE) & WS_VISIBLE);
    SetWindowLongW(Window, GWL_STYLE, static_cast<LONG>(style));
    SetWindowPos(Window, stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SetClientHeight(ClientHeight);
}

void TWin32ClockWindow::SetClientHeight(int height)
{
    ClientHeight = height;
    RECT outer{0, 0, Scale(TWindowMetrics::DesignedClientWidth), Scale(height)};
    // The frame as the system draws it, at the DPI of the window's own frame.
    TWin32Dpi::AdjustWindowRect(outer, static_cast<DWORD>(GetWindowLongW(Window, GWL_STYLE)),
                                static_cast<DWORD>(GetWindowLongW(Window, GWL_EXSTYLE)), TWin32Dpi::ForWindow(Window));
    SetWindowPos(Window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TWin32ClockWindow::RunStore(const std::function<void()>& operation)
{
    return TWin32StoreReport::Run(Window, Store, operation);
}

void TWin32ClockWindow::MirrorButtons()
{
    for (int b = SpeedButton1; b <= SpeedButton5; ++b)
        SetButtonDown(static_cast<TButtonId>(b), Core_.Buttons().Down(static_cast<TButtonId>(b)));
}

const std::wstring& TWin32ClockWindow::PaintedText(TPainted which) const
{
    switch (which) {
    case TPainted::Label1: return Label1;
    case TPainted::Label2: return Label2;
    case TPainted::Panel1: return Panel1;
    case TPainted::Panel2: break;
    }
    return Panel2;
}

void TWin32ClockWindow::SetLabel1Text(const std::string& text)
{
    std::wstring old = std::exchange(Label1, Wide(text));
    InvalidateLabel(Window, ClockFont, old, Label1, false, Scale(TWindowMetrics::DesignedClientWidth));
}

void TWin32ClockWindow::SetLabel2Text(const std::string& text)
{
    std::wstring old = std::exchange(Label2, Wide(text));
    InvalidateLabel(Window, ClockFont, old, Label2, true, Scale(TWindowMetrics::DesignedClientWidth));
}

void TWin32ClockWindow::SetPanel1Text(const std::string& text)
{
    Panel1 = Wide(text);
    const RECT panel = Scaled(Panel1Rect, Dpi);
    InvalidateRect(Window, &panel, FALSE);
}

void TWin32ClockWindow::SetPanel2Text(const std::string& text)
{
    Panel2 = Wide(text);
    const RECT panel = Scaled(Panel2Rect, Dpi);
    InvalidateRect(Window, &panel, FALSE);
}

void TWin32ClockWindow::SetButtonCaption(TButtonId button, const std::string& caption)
{
    SetWindowTextW(Buttons[button], Wide(caption).c_str());
}

void TWin32ClockWindow::SetButtonDown(TButtonId button, bool down)
{
    SendMessageW(Buttons[button], BM_SETCHECK, down ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TWin32ClockWindow::Collapse()
{
    Expanded = false;
    SetClientHeight(TWindowMetrics::CollapsedHeight(Core_.State().BaseHeight));
}

void TWin32ClockWindow::Expand()
{
    Expanded = true;
    SetClientHeight(TWindowMetrics::ExpandedHeight(Core_.State().BaseHeight));
    RECT row = Scaled(Panel1Rect, Dpi);
    const RECT right = Scaled(Panel2Rect, Dpi);
    UnionRect(&row, &row, &right);
    InvalidateRect(Window, &row, FALSE);
}

bool TWin32ClockWindow::Visible() const { return IsWindowVisible(Window); }

void TWin32ClockWindow::Hide()
{
    HiddenByClick = true;
    ShowWindow(Window, SW_HIDE);
}

void TWin32ClockWindow::Reappear()
{
    // Only what click-to-hide hid comes back.
    if (!HiddenByClick)
        return;
    HiddenByClick = false;
    // The user may be typing elsewhere: the clock comes back without taking the focus.
    ShowWindow(Window, SW_SHOWNOACTIVATE);
    EnableWindow(Window, TRUE);
}

void TWin32ClockWindow::BringToFront()
{
    // An open settings dialog or message keeps the input; it comes forward instead. Raised
    // first, so that a system that refuses the foreground still shows the clock uncovered.
    const HWND front = GetLastActivePopup(Window);
    SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(front);
}

int TWin32ClockWindow::Top() const
{
    RECT r;
    GetWindowRect(Window, &r);
    return r.top;
}

int TWin32ClockWindow::Left() const
{
    RECT r;
    GetWindowRect(Window, &r);
    return r.left;
}

void TWin32ClockWindow::SetTop(int top)
{
    SetWindowPos(Window, nullptr, Left(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32ClockWindow::SetLeft(int left)
{
    SetWindowPos(Window, nullptr, left, Top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32ClockWindow::Paint()
{
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(Window, &ps);
    RECT client;
    GetClientRect(Window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ oldFont = SelectObject(dc, ClockFont);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, RGB(0, 0, 0));
    // Label1 grows to the right from the left edge; Label2, made later and so above it,
    // grows to the left from the right edge.
    RECT label{0, 0, Scale(TWindowMetrics::DesignedClientWidth), Scale(16)};
    DrawTextW(dc, Label1.c_str(), -1, &label, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    DrawTextW(dc, Label2.c_str(), -1, &label, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    if (Expanded) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 0));
        for (const auto& [r, text] : {std::pair{Panel1Rect, &Panel1}, std::pair{Panel2Rect, &Panel2}}) {
            RECT panel{Scale(r.X), Scale(r.Y), Scale(r.X + r.Width), Scale(r.Y + r.Height)};
            FillRect(dc, &panel, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            DrawEdge(dc, &panel, BDR_RAISEDINNER, BF_RECT);
            DrawTextW(dc, text->c_str(), -1, &panel, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(Window, &ps);
}

void TWin32ClockWindow::OpenMenu(int x, int y)
{
    const POINT at{x, y};
    // Without this the menu stays open when the user clicks elsewhere.
    SetForegroundWindow(Window);
    const UINT command =
        TrackPopupMenu(PopupMenu1, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, Window, nullptr);
    PostMessageW(Window, WM_NULL, 0, 0);
    const auto& items = TMenuCommands::Items();
    if (command < MenuIdBase || command >= MenuIdBase + items.size())
        return;
    Routines.Command(items[command - MenuIdBase].Command);
}

bool TWin32ClockWindow::ShowSettingsDialog()
{
    if (!TabPager)
        TabPager = std::make_unique<TWin32SettingsDialog>(TWin32SettingsDialog::TServices{Store, Sound, *this, DataFiles, Faces});
    TabPager->Run(Window);
    return true;
}

void TWin32ClockWindow::Close() { PostMessageW(Window, WM_CLOSE, 0, 0); }

bool TWin32ClockWindow::Ask(const std::string& question) { return TWin32ConfirmationBox(Window).Ask(question); }

LRESULT CALLBACK TWin32ClockWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TWin32ClockWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->Window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TWin32ClockWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT TWin32ClockWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (PresentId && message == PresentId) {
        Routines.Present();
        return 0;
    }
    switch (message) {
    case WM_TIMER:
        if (wParam == Timer1Id) {
            Core_.Timer1Timer();
            ScheduleTimer1();
        }
        return 0;
    case WM_TIMECHANGE:
    case WM_SETTINGCHANGE:
        // The system says WM_TIMECHANGE when the wall clock is set, and a program that sets
        // the time zone says WM_SETTINGCHANGE. The C library reads the zone again only when
        // asked, here, so that chimes and alarms follow a new zone from the next second; the
        // aim is taken again from the new reading.
        _tzset();
        Core_.RunSoon();
        ScheduleTimer1();
        return message == WM_SETTINGCHANGE ? DefWindowProcW(Window, message, wParam, lParam) : 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= ButtonIdBase &&
            LOWORD(wParam) < ButtonIdBase + ButtonCount) {
            Core_.Click(static_cast<TButtonId>(LOWORD(wParam) - ButtonIdBase));
            MirrorButtons();
            ScheduleTimer1();
        }
        return 0;
    case WM_LBUTTONDOWN:
        // A press on a panel is no click on the window.
        if (!(Expanded && static_cast<short>(HIWORD(lParam)) >= Scale(PanelTop)))
            Core_.MouseDown(TMouseButton::Left);
        ScheduleTimer1();
        return 0;
    case WM_RBUTTONDOWN:
        Core_.MouseDown(TMouseButton::Right);
        ScheduleTimer1();
        return 0;
    case WM_MBUTTONDOWN:
        Core_.MouseDown(TMouseButton::Middle);
        ScheduleTimer1();
        return 0;
    case WM_CONTEXTMENU: {
        // Sent on the right button's release over the window (the system's answer to
        // WM_RBUTTONUP) and over its buttons, which pass it on to their parent, and for
        // Shift+F10 and the Menu key, which give no position.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (at.x == -1 && at.y == -1) {
            at = {Scale(TMenuAnchor::KeyboardPoint.X), Scale(TMenuAnchor::KeyboardPoint.Y)};
            ClientToScreen(Window, &at);
        } else {
            POINT inside = at;
            ScreenToClient(Window, &inside);
            RECT client;
            GetClientRect(Window, &client);
            // Over the caption bar it is the system's, as anywhere in a window's frame.
            if (!PtInRect(&client, inside))
                return DefWindowProcW(Window, message, wParam, lParam);
        }
        OpenMenu(at.x, at.y);
        return 0;
    }
    case WM_DPICHANGED:
        ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PRINTCLIENT: {
        // A themed button asks for what lies under its rounded corners: the window's face,
        // which the window itself no longer paints under its buttons.
        RECT client;
        GetClientRect(Window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 0;
    }
    case WM_PAINT:
        Paint();
        return 0;
    case WM_CLOSE:
        // Every way of closing, the menu's "終了" or the system's (Alt+F4), goes this way.
        if (Routines.Closing())
            DestroyWindow(Window);
        return 0;
    case WM_DESTROY:
        KillTimer(Window, Timer1Id);
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        Window = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(Window, message, wParam, lParam);
    }
}

}  // namespace mirtel
