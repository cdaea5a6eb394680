#include <gtest/gtest.h>

#include "settings_dialog_ids.h"
#include "settings_fields.h"
#include "settings_store.h"
#include "store_fakes.h"
#include "win32_clock_window.h"

#include "core_fakes.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mirtel::test {
namespace {

// Counts the paints of the windows it is put on, by standing before their procedures.
class TPaintCounter {
public:
    void Watch(HWND window)
    {
        Counters()[window] = {reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)), 0};
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TPaintCounter::Procedure));
        Watched.push_back(window);
    }
    ~TPaintCounter()
    {
        for (HWND window : Watched) {
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Counters()[window].Original));
            Counters().erase(window);
        }
    }
    static int Paints(HWND window) { return Counters()[window].Paints; }

private:
    struct TCount {
        WNDPROC Original = nullptr;
        int Paints = 0;
    };
    static std::map<HWND, TCount>& Counters()
    {
        static std::map<HWND, TCount> counters;
        return counters;
    }
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        TCount& count = Counters()[window];
        if (message == WM_PAINT)
            ++count.Paints;
        return CallWindowProcW(count.Original, window, message, wParam, lParam);
    }
    std::vector<HWND> Watched;
};

// The clock's window as the program makes it, over a key in memory, a clock that stands
// still until told and sounds that are only recorded. Ticks are sent, not waited for.
class Win32ClockWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first run's defaults, then half-hourly chimes with a sound for each.
        TClockSettings settings;
        FakeWindow position;
        TSettingsStore(Registry).LoadAtStartup(settings, position);
        Registry.Values["Jiho"] = RecordingRegistry::Dword(2);
        Registry.Values["Sound1"] = TRegValue{TRegType::String, "hour.wav"};
        Registry.Values["Sound3"] = TRegValue{TRegType::String, "half.wav"};
    }

    void TearDown() override
    {
        Window.reset();
        // The window's end asks the program's loop to end: the next test runs a loop of its own.
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    void Create()
    {
        Window.emplace(Clock, Sound, Store, Power, Files);
        ASSERT_TRUE(Window->Create());
        Window->Show();
        Handle = Window->Handle();
    }

    void Tick(std::int64_t nowMs)
    {
        Clock.Now = nowMs;
        SendMessageW(Handle, WM_TIMER, 1, 0);
    }

    std::vector<HWND> Buttons() const
    {
        std::vector<HWND> buttons;
        for (HWND child = GetWindow(Handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            buttons.push_back(child);
        return buttons;
    }

    // Runs the paints that are due, the buttons' included.
    void PaintNow() { RedrawWindow(Handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

    FakeClock Clock;
    FakeSound Sound{Clock};
    RecordingRegistry Registry;
    TSettingsStore Store{Registry};
    CountingPower Power;
    NoDataFiles Files;
    std::optional<TWin32ClockWindow> Window;
    HWND Handle = nullptr;
};

class Win32ClockZone : public Win32ClockWindow, public ::testing::WithParamInterface<UINT> {};

// At 03:00:00 UTC it is 08:30:00 in India: a zone's change shows as the half-hour's chime in
// place of the hour's.
TEST_P(Win32ClockZone, ChimesFollowANewZoneAfterTheSystemSaysSo)
{
    TzGuard zone("UTC0");
    Create();
    Tick(UtcMs(2026, 1, 1, 2, 59, 59));
    ASSERT_TRUE(Sound.Plays.empty());
    // The zone changes under the running clock; the C library is not told, the window is.
    _putenv_s("TZ", "IST-5:30");
    SendMessageW(Handle, GetParam(), 0, 0);
    Tick(UtcMs(2026, 1, 1, 3, 0, 0));
    EXPECT_EQ(Sound.Paths(), std::vector<std::string>{"half.wav"});
}

INSTANTIATE_TEST_SUITE_P(Notices, Win32ClockZone, ::testing::Values(UINT{WM_TIMECHANGE}, UINT{WM_SETTINGCHANGE}),
                         [](const auto& info) {
                             return std::string(info.param == WM_TIMECHANGE ? "TimeChange" : "SettingChange");
                         });

TEST_F(Win32ClockWindow, KeepsTheZoneItHasWhileNothingIsSaid)
{
    TzGuard zone("UTC0");
    Create();
    Tick(UtcMs(2026, 1, 1, 2, 59, 59));
    Tick(UtcMs(2026, 1, 1, 3, 0, 0));
    EXPECT_EQ(Sound.Paths(), std::vector<std::string>{"hour.wav"});
}

// Once a second the time changes: only its own text is painted again, never the buttons.
TEST_F(Win32ClockWindow, ASecondRepaintsTheTimeAndNotTheButtons)
{
    TzGuard zone("UTC0");
    Create();
    ASSERT_EQ(Buttons().size(), 5u);
    EXPECT_NE(GetWindowLongW(Handle, GWL_STYLE) & WS_CLIPCHILDREN, 0);
    Tick(UtcMs(2026, 1, 1, 10, 0, 0));
    PaintNow();

    TPaintCounter counter;
    counter.Watch(Handle);
    for (HWND button : Buttons())
        counter.Watch(button);
    RECT client;
    GetClientRect(Handle, &client);
    RECT firstUpdate{};
    for (int second = 1; second <= 60; ++second) {
        Tick(UtcMs(2026, 1, 1, 10, 0, second));
        if (second == 1) {
            ASSERT_TRUE(GetUpdateRect(Handle, &firstUpdate, FALSE));
            for (HWND button : Buttons())
                EXPECT_FALSE(GetUpdateRect(button, nullptr, FALSE)) << "a button is to be painted again";
        }
        PaintNow();
    }
    // The time's text grows leftwards from the right edge; the date's, on the left, stays.
    EXPECT_GT(firstUpdate.left, client.right / 3);
    EXPECT_EQ(firstUpdate.right, client.right);
    EXPECT_LE(firstUpdate.bottom, client.bottom);
    EXPECT_EQ(TPaintCounter::Paints(Handle), 60);
    for (HWND button : Buttons())
        EXPECT_EQ(TPaintCounter::Paints(button), 0);
    // What a second costs, for the record.
    const int area = (firstUpdate.right - firstUpdate.left) * (firstUpdate.bottom - firstUpdate.top);
    std::printf("a second repaints %d of the client's %ld pixels\n", area, client.right * client.bottom);
}

// While a countdown runs, its panel is painted again each second, and still no button.
TEST_F(Win32ClockWindow, ARunningCountdownRepaintsItsPanelAndNotTheButtons)
{
    TzGuard zone("UTC0");
    Create();
    Tick(UtcMs(2026, 1, 1, 10, 0, 0));
    const std::vector<HWND> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 5u);
    SendMessageW(buttons[0], BM_CLICK, 0, 0);
    Tick(UtcMs(2026, 1, 1, 10, 0, 1));
    PaintNow();
    RECT client;
    GetClientRect(Handle, &client);
    ASSERT_GT(client.bottom, client.right / 3) << "the panel row is not shown";

    Tick(UtcMs(2026, 1, 1, 10, 0, 2));
    const HRGN update = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetUpdateRgn(Handle, update, FALSE), NULLREGION);
    for (HWND button : buttons) {
        EXPECT_FALSE(GetUpdateRect(button, nullptr, FALSE)) << "a button is to be painted again";
        RECT r;
        GetWindowRect(button, &r);
        MapWindowPoints(nullptr, Handle, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_FALSE(PtInRegion(update, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // The countdown's panel, on the left under the buttons, is to be painted.
    EXPECT_TRUE(PtInRegion(update, client.right / 4, client.bottom - 5));
    DeleteObject(update);
}

// What of a caption, a tab or a number field does not fit its control, one line each. Each text
// is measured by its ink, drawn in the font the control draws with: a line's leading above the
// letters and an advance past the last letter's ink may overrun the control unseen.
class TCutFinder {
public:
    TCutFinder(HWND dialog, int dpi) : Dialog(dialog), Dpi(dpi) {}

    std::vector<std::string> Find()
    {
        for (HWND control = GetWindow(Dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
            Look(control);
        return Cuts;
    }

private:
    // Where a one-line text's letters lie, from the start of its line and the top of its cell.
    struct TInk {
        int Left = 0;
        int Right = 0;
        int Top = 0;
        int Bottom = 0;
        int Width() const { return Right - Left; }
        int Height() const { return Bottom - Top; }
    };

    int Scale(int designed) const { return MulDiv(designed, Dpi, 96); }

    // The text is drawn off screen as the control draws it, and its ink found pixel by pixel.
    TInk Measure(HWND control, const std::wstring& text) const
    {
        const HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        const int margin = 32;
        const int width = extent.cx + 2 * margin;
        const int height = extent.cy + 2 * margin;
        BITMAPINFO format{};
        format.bmiHeader = {sizeof format.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        const HBITMAP picture = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ oldPicture = SelectObject(dc, picture);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutW(dc, margin, margin, text.c_str(), static_cast<int>(text.size()));
        GdiFlush();
        TInk ink{width, 0, height, 0};
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                    ink.Left = std::min(ink.Left, x - margin);
                    ink.Right = std::max(ink.Right, x + 1 - margin);
                    ink.Top = std::min(ink.Top, y - margin);
                    ink.Bottom = std::max(ink.Bottom, y + 1 - margin);
                }
        if (ink.Right == 0 && ink.Bottom == 0)
            ink = {};
        SelectObject(dc, oldPicture);
        DeleteObject(picture);
        SelectObject(dc, oldFont);
        DeleteDC(dc);
        return ink;
    }

    void Expect(HWND control, const std::wstring& text, bool fits, const TInk& ink, int width, int height)
    {
        if (fits)
            return;
        char line[200];
        std::snprintf(line, sizeof line,
                      "at %d DPI control %d, %zu characters: its letters reach %d x %d (from %d), it has %d x %d", Dpi,
                      GetDlgCtrlID(control), text.size(), ink.Right, ink.Bottom, ink.Top, width, height);
        Cuts.emplace_back(line);
    }

    // Drawn from the top-left corner of width x height.
    void ExpectFromCorner(HWND control, const std::wstring& text, int width, int height)
    {
        const TInk ink = Measure(control, text);
        Expect(control, text, ink.Right <= width && ink.Bottom <= height, ink, width, height);
    }

    // Drawn centred in width x height.
    void ExpectCentred(HWND control, const std::wstring& text, int width, int height)
    {
        const TInk ink = Measure(control, text);
        Expect(control, text, ink.Width() <= width && ink.Height() <= height, ink, width, height);
    }

    static std::wstring TextOf(HWND control)
    {
        wchar_t text[256] = {};
        GetWindowTextW(control, text, 256);
        return text;
    }

    void Look(HWND control)
    {
        wchar_t name[64] = {};
        GetClassNameW(control, name, 64);
        const std::wstring kind = name;
        const LONG style = GetWindowLongW(control, GWL_STYLE);
        RECT client;
        GetClientRect(control, &client);
        const std::wstring text = TextOf(control);
        if (kind == L"Button") {
            const LONG type = style & BS_TYPEMASK;
            if (type == BS_GROUPBOX)
                ExpectCentred(control, text, client.right - Scale(16), client.bottom);
            else if (type <= BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE) != 0)
                // Inside the button's raised edge, two pixels at 96 DPI.
                ExpectCentred(control, text, client.right - 2 * Scale(2), client.bottom - 2 * Scale(2));
            else
                // After the box or the circle and its gap.
                ExpectCentred(control, text, client.right - Scale(17), client.bottom);
        } else if (kind == L"Static" &&
                   ((style & SS_TYPEMASK) == SS_LEFT || (style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP)) {
            ExpectFromCorner(control, text, client.right, client.bottom);
        } else if (kind == L"Edit") {
            LookAtNumber(control, client);
        } else if (kind == L"ListBox") {
            const int rows = static_cast<int>(SendMessageW(control, LB_GETCOUNT, 0, 0));
            const int rowHeight = static_cast<int>(SendMessageW(control, LB_GETITEMHEIGHT, 0, 0));
            for (int row = 0; row < rows; ++row) {
                std::wstring item(static_cast<std::size_t>(SendMessageW(control, LB_GETTEXTLEN, row, 0)), L'\0');
                SendMessageW(control, LB_GETTEXT, row, reinterpret_cast<LPARAM>(item.data()));
                // A row's text starts a little way in.
                ExpectFromCorner(control, item, client.right - Scale(2), rowHeight);
            }
            if (rows * rowHeight > client.bottom)
                Cuts.push_back("at " + std::to_string(Dpi) + " DPI the sound list does not show all its rows");
        } else if (kind == WC_TABCONTROLW) {
            const int tabs = static_cast<int>(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0));
            for (int tab = 0; tab < tabs; ++tab) {
                wchar_t caption[64] = {};
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = caption;
                item.cchTextMax = 64;
                SendMessageW(control, TCM_GETITEMW, tab, reinterpret_cast<LPARAM>(&item));
                RECT r{};
                SendMessageW(control, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&r));
                ExpectCentred(control, caption, r.right - r.left - 2, r.bottom - r.top);
                if (r.right > client.right)
                    Cuts.push_back("at " + std::to_string(Dpi) + " DPI tab " + std::to_string(tab) +
                                   " ends past the control");
            }
        }
    }

    // A number field holds the widest number of its range, and the caret after it.
    void LookAtNumber(HWND control, const RECT& client)
    {
        constexpr int edits[] = {IDC_EDIT1,  IDC_EDIT2,  IDC_EDIT3,  IDC_EDIT4,  IDC_EDIT5,  IDC_EDIT6,
                                 IDC_EDIT7,  IDC_EDIT8,  IDC_EDIT9,  IDC_EDIT10, IDC_EDIT11, IDC_EDIT12,
                                 IDC_EDIT13, IDC_EDIT14, IDC_EDIT15, IDC_EDIT16};
        const int* edit = std::find(std::begin(edits), std::end(edits), GetDlgCtrlID(control));
        const TSettingsField* field =
            edit == std::end(edits) ? nullptr
                                    : FieldOfControl({TDialogControl::Edit, static_cast<int>(edit - edits) + 1});
        if (!field) {
            Cuts.push_back("no settings row for number field " + std::to_string(GetDlgCtrlID(control)));
            return;
        }
        const std::size_t digits = std::to_string(std::max<int>(-field->Min, field->Max)).size();
        for (wchar_t digit = L'0'; digit <= L'9'; ++digit)
            ExpectFromCorner(control, std::wstring(digits, digit), client.right - Scale(1), client.bottom);
    }

    HWND Dialog;
    int Dpi;
    std::vector<std::string> Cuts;
};

// As the system tells a window moved from a monitor of one DPI to one of another, with the
// rectangle it suggests: the window's own, scaled.
void TellDpi(HWND window, int from, int to)
{
    RECT outer;
    GetWindowRect(window, &outer);
    RECT suggested{outer.left, outer.top, outer.left + MulDiv(outer.right - outer.left, to, from),
                   outer.top + MulDiv(outer.bottom - outer.top, to, from)};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
}

// The clock, told as the system tells it that it has been moved to a monitor of each DPI, keeps
// its buttons' captions whole.
TEST_F(Win32ClockWindow, ItsButtonsCutNothingAtAnyDpi)
{
    Create();
    int from = 96;
    for (int dpi : {96, 120, 144, 192}) {
        TellDpi(Handle, from, dpi);
        for (const std::string& cut : TCutFinder(Handle, dpi).Find())
            ADD_FAILURE() << cut;
        from = dpi;
    }
}

// The settings dialog, told as the system tells it that it has been moved to a monitor of
// each DPI, keeps every caption, tab and number field whole.
TEST_F(Win32ClockWindow, ItsSettingsDialogCutsNothingAtAnyDpi)
{
    Create();
    static std::vector<std::string> cuts;
    static bool looked;
    cuts.clear();
    looked = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
        // "設定"
        const HWND dialog = FindWindowW(L"#32770", L"\u8a2d\u5b9a");
        DWORD process = 0;
        if (looked || !dialog || (GetWindowThreadProcessId(dialog, &process), process != GetCurrentProcessId()))
            return;
        looked = true;
        int from = 96;
        for (int dpi : {96, 120, 144, 192}) {
            TellDpi(dialog, from, dpi);
            for (std::string& cut : TCutFinder(dialog, dpi).Find())
                cuts.push_back(std::move(cut));
            from = dpi;
        }
        PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    Window->ShowSettingsDialog();
    KillTimer(nullptr, timer);
    ASSERT_TRUE(looked) << "the dialog was not found";
    for (const std::string& cut : cuts)
        ADD_FAILURE() << cut;
}

}  // namespace
}  // namespace mirtel::test
