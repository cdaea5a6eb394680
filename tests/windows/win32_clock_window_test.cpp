#include <gtest/gtest.h>

#include "settings_store.h"
#include "store_fakes.h"
#include "win32_clock_window.h"

#include "core_fakes.h"

#include <windows.h>

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mirtel::test {
namespace {

class TNoPower : public IPowerRequests {
public:
    void Request(TExitRequest) override { ++Requests; }
    int Requests = 0;
};

class TNoFiles : public IDataFiles {
public:
    std::string Find(const std::string&) const override { return {}; }
};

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
    TNoPower Power;
    TNoFiles Files;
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

}  // namespace
}  // namespace mirtel::test
