#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "clock.h"
#include "clock_core.h"
#include "clock_settings.h"
#include "clock_view.h"
#include "clock_window.h"
#include "clock_window_routines.h"
#include "data_file_lookup.h"
#include "menu_commands.h"
#include "power_requests.h"
#include "settings_store.h"
#include "sound_player.h"
#include "win32_fonts.h"
#include "win32_settings_dialog.h"

struct HWND__;
struct HFONT__;
struct HMENU__;
struct tagRECT;

namespace mirtel {

// The main window: the clock's labels, buttons and panels. It forwards every event to the core
// and mirrors what the core decides. A tool window, so that it has no taskbar button.
// The program is aware of each monitor's DPI (its manifest): every designed pixel size, client
// area and fonts included, is scaled by the DPI of the window's monitor / 96, so that the clock
// is as large to the eye on a 150 % or 200 % display as the design on a 96-DPI one, and is
// laid out again when it moves to a monitor of another DPI. The height rules work on the
// designed sizes and are scaled last.
class TWin32ClockWindow : public IClockWindow, public IWindowPosition {
public:
    static constexpr const wchar_t* ClassName = L"MIRTEL.TimerProject";
    // Sent by a second start: bring the clock forward.
    static constexpr const wchar_t* PresentMessage = L"MIRTEL.Present";

    TWin32ClockWindow(const IClock& clock, ISoundPlayer& sound, TSettingsStore& store, IPowerRequests& power,
                      const IDataFiles& dataFiles);
    ~TWin32ClockWindow() override;
    TWin32ClockWindow(const TWin32ClockWindow&) = delete;
    TWin32ClockWindow& operator=(const TWin32ClockWindow&) = delete;

    // Makes the window, loads the settings and starts the tick; then Show.
    bool Create();
    void Show();
    HWND__* Handle() const { return Window; }

    // The texts the window paints itself, as last given: no child window holds them.
    enum class TPainted { Label1, Label2, Panel1, Panel2 };
    const std::wstring& PaintedText(TPainted which) const;

    // IClockView
    void SetLabel1Text(const std::string& text) override;
    void SetLabel2Text(const std::string& text) override;
    void SetPanel1Text(const std::string& text) override;
    void SetPanel2Text(const std::string& text) override;
    void SetButtonCaption(TButtonId button, const std::string& caption) override;
    void SetButtonDown(TButtonId button, bool down) override;
    void Collapse() override;
    void Expand() override;
    bool Visible() const override;
    void Hide() override;
    void Reappear() override;

    // IWindowPosition: the outer top-left corner.
    int Top() const override;
    int Left() const override;
    void SetTop(int top) override;
    void SetLeft(int left) override;

    // IClockWindow
    bool LoadAtStartup() override;
    bool ReloadSettings() override;
    bool SaveWindowPosition() override;
    TOnScreen OnScreen() const override;
    void MoveTo(int left, int top) override;
    void ApplyWindowOptions(bool stayOnTop, bool frameless) override;
    bool ShowSettingsDialog() override;
    void Close() override;
    void AimTick() override { ScheduleTimer1(); }
    void BringToFront() override;
    bool Ask(const std::string& question) override;

private:
    static long long __stdcall Procedure(HWND__* window, unsigned message, unsigned long long wParam,
                                         long long lParam);
    long long OnMessage(unsigned message, unsigned long long wParam, long long lParam);

    void SetClientHeight(int height);
    bool RunStore(const std::function<void()>& operation);
    void MirrorButtons();
    void Paint();
    void ScheduleTimer1();
    // At a point of the screen.
    void OpenMenu(int x, int y);
    int Scale(int designed) const;
    HFONT__* FittingClockFont() const;
    // The fonts and the buttons' places at the window's DPI.
    void MakeFonts();
    void LayOutButtons();
    // The window has come onto a monitor of another DPI; suggested is the system's rectangle for it.
    void ChangeDpi(int dpi, const tagRECT& suggested);

    const IClock& Clock;
    ISoundPlayer& Sound;
    TSettingsStore& Store;
    IPowerRequests& Power;
    const IDataFiles& DataFiles;
    TClockSettings Settings_;
    TClockCore Core_;
    TClockWindowRoutines Routines;

    HWND__* Window = nullptr;
    std::array<HWND__*, ButtonCount> Buttons{};
    HFONT__* ClockFont = nullptr;
    HFONT__* DigitButtonFont = nullptr;
    HFONT__* WordButtonFont = nullptr;
    HMENU__* PopupMenu1 = nullptr;
    // The faces that stand in for the design's, chosen when the window is made.
    TWin32Fonts Faces;
    // Made when first wanted: most runs of the clock never open it.
    std::unique_ptr<TWin32SettingsDialog> TabPager;
    int Dpi = 96;
    int ClientHeight = 0;
    bool Expanded = false;
    bool HiddenByClick = false;
    std::wstring Label1, Label2, Panel1, Panel2;
    unsigned PresentId = 0;
};

}  // namespace mirtel
