#include "timer_project.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>

#include "confirmation_box.h"
#include "faces.h"
#include "menu_anchor.h"
#include "registry.h"
#include "row_lift.h"
#include "store_report.h"
#include "ui_Timer.h"
#include "user_texts.h"
#include "window_metrics.h"

namespace mirtel {

namespace {

// The largest bold face in which the date and the time fit side by side in the client width
// with a gap between them that the eye can see.
QFont ClockFont(int clientWidth)
{
    constexpr int MinGap = 4;
    QFont font;
    font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("DejaVu Sans Mono")});
    font.setBold(true);
    for (int pixels = 19; pixels > 8; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics m(font);
        if (m.horizontalAdvance(QStringLiteral("2024/03/05")) + m.horizontalAdvance(QStringLiteral("23:59:59")) +
                MinGap <=
            clientWidth)
            break;
    }
    return font;
}

TMouseButton CoreButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return TMouseButton::Left;
    case Qt::RightButton: return TMouseButton::Right;
    default: return TMouseButton::Middle;
    }
}

}  // namespace

TTimerProject::TTimerProject(const TServices& services, QWidget* parent)
    : QWidget(parent), Services(services), Form(std::make_unique<Ui::TimerProject>()),
      Core_(services.Clock, services.Sound, *this, Settings_), Routines(*this, Core_, Settings_, services.Power),
      Store(services.Registry), PopupMenu1(this)
{
    ui.setupUi(this);
    setWindowTitle(QString::fromUtf8(TUserTexts::ClockCaption));
    for (int b = SpeedButton1; b <= SpeedButton5; ++b)
        Button(static_cast<TButtonId>(b))->setText(QString::fromUtf8(TUserTexts::SpeedButtonCaptions[b]));
    ui.Panel2->setText(QString::fromUtf8(TUserTexts::Panel2Idle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetFaces();
    ConnectButtons();
    BuildPopupMenu();
    // The tick runs before the load, whose message box must not hold up the chimes.
    StartTick();
    Routines.FormCreate();
    // The taskbar button is refused after every show, in showEvent.
}

TTimerProject::~TTimerProject() { Services.Tick.SetTick({}); }

void TTimerProject::SetFaces()
{
    setFont(TFaces::Window());
    const QFont clockFont = ClockFont(TWindowMetrics::DesignedClientWidth);
    for (QLabel* label : {ui.Label1, ui.Label2, ui.Panel1, ui.Panel2})
        label->setFont(clockFont);
    DateLabel.Attach(ui.Label1, TClockLabel::TEdge::Left, ui.SpeedButton1->y());
    TimeLabel.Attach(ui.Label2, TClockLabel::TEdge::Right, ui.SpeedButton1->y());
    for (QToolButton* b : {ui.SpeedButton1, ui.SpeedButton2, ui.SpeedButton3})
        b->setFont(TFaces::Mincho(15));
    for (QToolButton* b : {ui.SpeedButton4, ui.SpeedButton5})
        b->setFont(TFaces::Mincho(13));
    for (QLabel* panel : {ui.Panel1, ui.Panel2}) {
        QPalette colours = panel->palette();
        colours.setColor(QPalette::Window, Qt::black);
        colours.setColor(QPalette::WindowText, Qt::yellow);
        panel->setPalette(colours);
        // A press on a panel is no click on the window.
        panel->installEventFilter(this);
    }
}

void TTimerProject::ConnectButtons()
{
    for (int b = SpeedButton1; b <= SpeedButton5; ++b)
        connect(Button(static_cast<TButtonId>(b)), &QToolButton::clicked, this,
                [this, b] { SpeedButtonClick(static_cast<TButtonId>(b)); });
}

void TTimerProject::BuildPopupMenu()
{
    for (const TMenuCommands::TItem& item : TMenuCommands::Items()) {
        if (item.InWindowsMenu && !windows) {
            windows = PopupMenu1.addMenu(QString::fromUtf8(TMenuCommands::WindowsMenuCaption));
            windows->setObjectName(QString::fromUtf8(TMenuCommands::WindowsMenuName));
        }
        QAction* action = (item.InWindowsMenu ? windows : &PopupMenu1)->addAction(QString::fromUtf8(item.Caption));
        if (*item.Name)
            action->setObjectName(QString::fromUtf8(item.Name));
        connect(action, &QAction::triggered, this, [this, command = item.Command] { Routines.Command(command); });
    }
}

void TTimerProject::StartTick()
{
    Services.Tick.SetTick([this] { Timer1Timer(); });
    ScheduleTimer1();
}

bool TTimerProject::LoadAtStartup()
{
    return RunStore([this] { Store.LoadAtStartup(Settings_, *this); });
}

bool TTimerProject::ReloadSettings()
{
    return RunStore([this] { Store.ReloadSettings(Settings_); });
}

bool TTimerProject::SaveWindowPosition()
{
    return RunStore([this] { Store.SaveWindowPosition(*this); });
}

int TTimerProject::ClientWidth() const
{
    const std::uint8_t base = Core_.State().BaseWidth;
    return (windowFlags() & Qt::FramelessWindowHint) ? TWindowMetrics::FramelessWidth(base)
               : TWindowMetrics::FramedWidth(base) - TWindowMetrics::DesignedFrameWidth;
}

void TTimerProject::ApplyWindowOptions(bool stayOnTop, bool frameless)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (frameless)
        flags |= Qt::FramelessWindowHint;

    if (flags != windowFlags()) {
        // Qt hides the window on a change of flags and may make a new native window; this
        // order keeps the outer top-left corner under every window manager tried.
        const QPoint corner = pos();
        const bool shown = isVisible();
        if (shown) {
            hide();
            destroy();
        }
        setWindowFlags(flags);
        move(corner);
        if (shown) {
            show();
            // While the new native window settles, Qt may report a corner off by its frame.
            Guard.Shown(corner);
        }
    }
    // The height asked for, not the one a window manager may have added to.
    setFixedSize(ClientWidth(), WantedHeight);
}

IClockWindow::TOnScreen TTimerProject::OnScreen() const
{
    TOnScreen at;
    // A frameless window is its client area; a framed one is taken as designed, since its
    // real frame is known only once the window manager has drawn it.
    at.Frameless = windowFlags() & Qt::FramelessWindowHint;
    at.Window = {pos().x(), pos().y(), at.Frameless ? width() : TWindowMetrics::DesignedOuterWidth,
                 at.Frameless ? height() : TWindowMetrics::DesignedOuterHeight};
    at.TitleBarHeight = TWindowMetrics::DesignedTitleBarHeight;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        at.Screens.push_back({g.x(), g.y(), g.width(), g.height()});
    }
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        const QRect p = primary->geometry();
        at.Primary = {p.x(), p.y(), p.width(), p.height()};
    } else {
        // Without a screen there is nothing to come back onto.
        at.Screens.clear();
        at.Primary = at.Window;
    }
    return at;
}

bool TTimerProject::RunStore(const std::function<void()>& operation)
{
    return RunAndReport(Store, Services.Messages, this, operation);
}

void TTimerProject::Timer1Timer()
{
    Core_.Timer1Timer();
    ScheduleTimer1();
}

void TTimerProject::ScheduleTimer1()
{
    // The tick comes only when the core says that something can change.
    const std::int64_t now = Services.Clock.NowMs();
    Services.Tick.Aim(Core_.NextRunMs().value_or(now), now);
}

void TTimerProject::SpeedButtonClick(TButtonId button)
{
    Core_.Click(button);
    MirrorButtons();
    ScheduleTimer1();
}

void TTimerProject::MirrorButtons()
{
    for (int b = SpeedButton1; b <= SpeedButton5; ++b)
        SetButtonDown(static_cast<TButtonId>(b), Core_.Buttons().Down(static_cast<TButtonId>(b)));
}

QToolButton* TTimerProject::Button(TButtonId button) const
{
    QToolButton* const buttons[] = {ui.SpeedButton1, ui.SpeedButton2, ui.SpeedButton3, ui.SpeedButton4,
                                    ui.SpeedButton5};
    return buttons[button];
}

void TTimerProject::SetLabel1Text(const std::string& text)
{
    DateLabel.SetText(QString::fromStdString(text), ClientWidth());
}

void TTimerProject::SetLabel2Text(const std::string& text)
{
    // The right edge stays at the client's last pixel column; the label grows to the left.
    TimeLabel.SetText(QString::fromStdString(text), ClientWidth());
}

void TTimerProject::SetPanel1Text(const std::string& text) { ui.Panel1->setText(QString::fromStdString(text)); }

void TTimerProject::SetPanel2Text(const std::string& text) { ui.Panel2->setText(QString::fromStdString(text)); }

void TTimerProject::SetButtonCaption(TButtonId button, const std::string& caption)
{
    Button(button)->setText(QString::fromStdString(caption));
}

void TTimerProject::SetButtonDown(TButtonId button, bool down)
{
    QToolButton* b = Button(button);
    const QSignalBlocker blocker(b);
    b->setChecked(down);
}

void TTimerProject::SetClientHeight(int height)
{
    WantedHeight = height;
    setFixedSize(ClientWidth(), height);
}

void TTimerProject::Collapse()
{
    LowerAfterRow();
    SetClientHeight(TWindowMetrics::CollapsedHeight(Core_.State().BaseHeight));
    // Some window managers make the window taller than asked (KWin: as tall as its caption);
    // the panel row must not show in what they add.
    ui.Panel1->hide();
    ui.Panel2->hide();
}

void TTimerProject::Expand()
{
    const int expanded = TWindowMetrics::ExpandedHeight(Core_.State().BaseHeight);
    if (WantedHeight != expanded)
        LiftForRow();
    SetClientHeight(expanded);
    ui.Panel1->show();
    ui.Panel2->show();
}

void TTimerProject::LiftForRow()
{
    if (!isVisible() || LiftedFrom)
        return;
    std::vector<TRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect a = screen->availableGeometry();
        areas.push_back({a.x(), a.y(), a.width(), a.height()});
    }
    // The frame's rows, as the window manager drew them, stay on the window.
    const QRect outer = frameGeometry();
    const int frameRows = outer.height() - height();
    const QPoint own = pos();
    const TPoint lifted = TRowLift::Expanded({own.x(), own.y(), outer.width(), outer.height()},
                                             frameRows + TWindowMetrics::ExpandedHeight(Core_.State().BaseHeight), areas);
    if (lifted == TPoint{own.x(), own.y()})
        return;
    LiftedFrom = OwnPlace();
    LiftedTo = QPoint(lifted.X, lifted.Y);
    // A fixed window is held at its new place until the row goes.
    Guard.Shown(LiftedTo);
    move(LiftedTo);
}

void TTimerProject::LowerAfterRow()
{
    if (!LiftedFrom)
        return;
    const TPoint back = TRowLift::Collapsed({LiftedFrom->x(), LiftedFrom->y()}, {LiftedTo.x(), LiftedTo.y()},
                                            {pos().x(), pos().y()});
    LiftedFrom.reset();
    const QPoint place(back.X, back.Y);
    if (HiddenByClick)
        HiddenCorner = place;
    if (isVisible())
        Guard.Shown(place);
    move(place);
}

void TTimerProject::Hide()
{
    HiddenCorner = pos();
    HiddenByClick = true;
    hide();
}

void TTimerProject::Reappear()
{
    // Only what click-to-hide hid comes back: a tick during a message box of the start-up
    // load finds the window not yet shown, and must leave it so.
    if (!HiddenByClick)
        return;
    HiddenByClick = false;
    // Some window managers move a window by its caption's height on each show unless told
    // where it stands.
    move(HiddenCorner);
    // The user may be typing elsewhere: the clock comes back without taking the focus. Qt
    // hands the attribute to the native window only when it makes one, so it is told again.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (QWindow* native = windowHandle())
        native->setProperty("_q_showWithoutActivating", true);
    show();
    setEnabled(true);
}

void TTimerProject::Present() { Routines.Present(); }

void TTimerProject::BringToFront()
{
    raise();
    activateWindow();
    // An open settings dialog or message keeps the input; bring it along.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void TTimerProject::MouseDown(Qt::MouseButton button)
{
    Core_.MouseDown(CoreButton(button));
    ScheduleTimer1();
}

void TTimerProject::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    MouseDown(event->button());
}

void TTimerProject::mouseReleaseEvent(QMouseEvent* event)
{
    // The menu opens on the release, as on the platform the clock was designed for.
    if (event->button() == Qt::RightButton)
        PopupMenu1.exec(event->globalPosition().toPoint());
}

void TTimerProject::keyPressEvent(QKeyEvent* event)
{
    // The keyboard's ways to the menu, as for any window of the desktop.
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!menuKey && !shiftF10) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    PopupMenu1.exec(mapToGlobal(QPoint(TMenuAnchor::KeyboardPoint.X, TMenuAnchor::KeyboardPoint.Y)));
}

bool TTimerProject::eventFilter(QObject* watched, QEvent* event)
{
    // A press on a panel, the second of a double click included, is no click on the window.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        return true;
    return QWidget::eventFilter(watched, event);
}

void TTimerProject::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Guard.Shown();
    // A caption bar without buttons, said before the window is mapped.
    if (!(windowFlags() & Qt::FramelessWindowHint))
        Services.Hints.SetCaptionButtons(*this, IWindowHints::TCaptionButtons::None);
    // The native window may be new, and some window managers drop the state on unmap.
    QTimer::singleShot(0, this, &TTimerProject::SayWindowHints);
}

void TTimerProject::SayWindowHints()
{
    Services.Hints.SkipTaskbar(*this);
    if (windowFlags() & Qt::FramelessWindowHint)
        Services.Hints.ForbidMove(*this);
    // Back from click-to-hide without taking the focus, the clock asks for nothing.
    Services.Hints.WithdrawAttention(*this);
}

bool TTimerProject::Ask(const std::string& question)
{
    return TConfirmationBox::Ask(this, QString::fromStdString(question));
}

void TTimerProject::syuryouClick() { Routines.Command(TMenuCommand::PowerOff); }

void TTimerProject::resetClick() { Routines.Command(TMenuCommand::Reboot); }

void TTimerProject::logoffClick() { Routines.Command(TMenuCommand::LogOff); }

void TTimerProject::SetteiClick() { Routines.Command(TMenuCommand::Settings); }

bool TTimerProject::ShowSettingsDialog()
{
    // Made only when first wanted: most runs of the clock never open it, and it loads its
    // values at every opening anyway.
    if (!TabPager && MakeTabPager)
        TabPager = MakeTabPager();
    if (!TabPager)
        return false;
    TabPager->exec();
    return true;
}

void TTimerProject::owariClick() { Routines.Command(TMenuCommand::Quit); }

void TTimerProject::closeEvent(QCloseEvent* event)
{
    // Every way of closing, the menu's "終了" or the window manager's (Alt+F4), goes this way.
    if (Routines.Closing())
        event->accept();
    else
        event->ignore();
}

}  // namespace mirtel
