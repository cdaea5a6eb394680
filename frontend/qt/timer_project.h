#pragma once

#include <QDialog>
#include <QMenu>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "clock.h"
#include "clock_label.h"
#include "clock_core.h"
#include "clock_settings.h"
#include "clock_window.h"
#include "clock_window_routines.h"
#include "focus_marks.h"
#include "menu_commands.h"
#include "message_box.h"
#include "power_requests.h"
#include "registry_backend.h"
#include "settings_store.h"
#include "sound_player.h"
#include "tick_source.h"
#include "window_hints.h"
#include "window_state_guard.h"

class QToolButton;

namespace Ui {
class TimerProject;
}

namespace mirtel {

// The main window: the clock as the user sees it. Its handlers forward to the core and the
// store and mirror what they say into the widgets.
class TTimerProject : public QWidget, public IClockWindow, public IWindowPosition {
    Q_OBJECT

public:
    struct TServices {
        const IClock& Clock;
        ISoundPlayer& Sound;
        IRegistryBackend& Registry;
        IWindowHints& Hints;
        IMessageBox& Messages;
        IPowerRequests& Power;
        // Runs Timer1Timer; it must outlive the window.
        ITickSource& Tick;
    };

    explicit TTimerProject(const TServices& services, QWidget* parent = nullptr);
    ~TTimerProject() override;

    void Timer1Timer();
    void SetteiClick();
    void syuryouClick();
    void resetClick();
    void logoffClick();
    void owariClick();
    // Brings the clock to the front for a second start in the same session, back from
    // click-to-hide if it was hidden.
    void Present();

    // Makes the settings dialog that "設定" shows, at its first opening (after this window
    // has created the key); the dialog is this window's child and is kept for later openings.
    void SetSettingsDialog(std::function<QDialog*()> make) { MakeTabPager = std::move(make); }
    // The store the settings dialog shares, so that what the user was told is told once.
    TSettingsStore& SettingsStore() { return Store; }

    const TClockSettings& Settings() const { return Settings_; }
    const TClockCore& Core() const { return Core_; }
    int ClientWidth() const;

    void SetLabel1Text(const std::string& text) override;
    void SetLabel2Text(const std::string& text) override;
    void SetPanel1Text(const std::string& text) override;
    void SetPanel2Text(const std::string& text) override;
    void SetButtonCaption(TButtonId button, const std::string& caption) override;
    void SetButtonDown(TButtonId button, bool down) override;
    void Collapse() override;
    void Expand() override;
    bool Visible() const override { return isVisible(); }
    void Hide() override;
    void Reappear() override;

    // A fixed window stands at its fixed place, wherever the window manager may have put it.
    // While the panel row lifts the window, its place is still the one the user gave it.
    int Top() const override { return OwnPlace().y(); }
    int Left() const override { return OwnPlace().x(); }
    void SetTop(int top) override { move(pos().x(), top); }
    void SetLeft(int left) override { move(left, pos().y()); }

    // IClockWindow
    bool LoadAtStartup() override;
    bool ReloadSettings() override;
    bool SaveWindowPosition() override;
    TOnScreen OnScreen() const override;
    void MoveTo(int left, int top) override { move(left, top); }
    void ApplyWindowOptions(bool stayOnTop, bool frameless) override;
    bool ShowSettingsDialog() override;
    void Close() override { close(); }
    void AimTick() override { ScheduleTimer1(); }
    void BringToFront() override;
    bool Ask(const std::string& question) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetFaces();
    void ConnectButtons();
    void BuildPopupMenu();
    void StartTick();
    void MouseDown(Qt::MouseButton button);
    void SpeedButtonClick(TButtonId button);
    void MirrorButtons();
    void ScheduleTimer1();
    void SetClientHeight(int height);
    void LiftForRow();
    void LowerAfterRow();
    QPoint OwnPlace() const { return LiftedFrom.value_or(Guard.Place()); }
    void SayWindowHints();
    // Runs a store operation; shows what it had to say and its error. False when it failed.
    bool RunStore(const std::function<void()>& operation);
    QToolButton* Button(TButtonId button) const;

    TServices Services;
    // The generated form, kept out of this header.
    std::unique_ptr<Ui::TimerProject> Form;
    Ui::TimerProject& ui = *Form;
    TClockSettings Settings_;
    TClockCore Core_;
    TClockWindowRoutines Routines;
    TSettingsStore Store;
    QMenu PopupMenu1;
    QMenu* windows = nullptr;
    std::function<QDialog*()> MakeTabPager;
    QDialog* TabPager = nullptr;
    QPoint HiddenCorner;
    bool HiddenByClick = false;
    // The client height the clock asked for; some window managers give more.
    int WantedHeight = 0;
    // Set while the panel row has lifted the window: the user's place, and where it went.
    std::optional<QPoint> LiftedFrom;
    QPoint LiftedTo;
    TWindowStateGuard Guard{*this, [this] { SayWindowHints(); }};
    TClockLabel DateLabel;
    TClockLabel TimeLabel;
    // For the settings dialog and the boxes, which belong to this window.
    TFocusMarks FocusMarks;
};

}  // namespace mirtel
