/*
 * Plays scripted user cases against the real clock window and its settings dialog, with real mouse
 * and key events but fake clock, sound, registry and power services. Each case is one data row. A
 * short repeating timer polls a case run, which is handed the driver; the driver turns a step into
 * an action or a check and answers done, not yet or failed. Menus and message boxes wait in nested
 * event loops, so steps that open them are queued, and most others first wait until no such loop
 * is left. When the case is over, the driver closes what is still open before the test loop quits.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "data_files.h"
#include "session_instance.h"
#include "tab_pager.h"
#include "user_case_run.h"
#include "window_rig.h"

using namespace mirtel;
using namespace mirtel::test;
using namespace mirtel::user_cases;

namespace {

class NoFiles : public IFileDialog {
public:
    // Answers at once with no file, so a button that asks for one never waits in a real file
    // dialog.
    std::optional<QString> ChooseFile(QWidget*, const TRequest&) override { return std::nullopt; }
};

class NoHelp : public IHelpViewer {
public:
    void Show(QWidget*, const QUrl&, const std::function<void()>&) override {}
};

// A key in memory that, once told, takes no write: a key the user may read but not change.
class ReadOnlyRegistry : public RecordingRegistry {
public:
    bool SetValue(const std::string& name, const TRegValue& value) override
    {
        // A refused write never reaches the base class, so the stored values stay as they were.
        // The flag is tested at each call and can be switched on in the middle of a case.
        return !Refusing && RecordingRegistry::SetValue(name, value);
    }
    bool Refusing = false;
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Sees the close events the window is sent; whether one was accepted shows in the window
// being hidden after it.
class CloseWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++Closes;
        // False passes the event on to the window. True would swallow it, and the window could
        // never close.
        return false;
    }
    int Closes = 0;
};

// The Qt clock and its settings dialog as the program makes them, over a key in memory, a
// clock that stands still until told and sounds that are only recorded.
class QtDriver : public IUserDriver {
public:
    // The base level must be the loop level seen from inside the polling timer's handler while no
    // menu or box is open, because Settled compares against it.
    explicit QtDriver(int baseLevel) : BaseLevel(baseLevel) {}
    ~QtDriver() override
    {
        // The window goes first, while the fakes it works with, the close filter and the session
        // object are still alive, and before the time zone changes under it.
        Window.reset();
        if (OldZone)
            setenv("TZ", OldZone->c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library take up the changed TZ, so that the next case does not inherit this
        // one's zone.
        tzset();
    }

    // Closes whatever modal window a failed case left open; true when none is left.
    bool Unwind()
    {
        // One layer is closed per call, the popup first because it lies above any modal window.
        // The nested loop returns only after this call has ended, so it takes a later poll to see
        // the result.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
        else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
        return Settled();
    }

    // Carries out or checks one step. NotYet means the same step is to be given again, so it must
    // be returned before anything is changed; SecondStart is the exception and keeps its own
    // memory of having asked.
    TOutcome Do(const TStep& step) override
    {
        switch (step.Act) {
        // Writes straight into the stored values and past SetValue, so a case can still set up the
        // key after RefuseWrites.
        case TAct::Store: FirstStartsKey(Registry); Registry.Values[step.Name] = RecordingRegistry::Dword(step.Number); return Done();
        case TAct::StoreText:
            FirstStartsKey(Registry);
            Registry.Values[step.Name] = TRegValue{TRegType::String, step.Text};
            return Done();
        case TAct::RefuseWrites: Registry.Refusing = true; return Done();
        case TAct::Zone:
            // After the start this stands for the system clock, which reads the zone afresh at
            // each reading; the fake one does not.
            SetZone(step.Text);
            return Done();
        case TAct::Start: return Start();
        case TAct::Tick:
            if (!Settled())
                return NotYet();
            // The clock is set before the handler is called, so the tick reads the new time. The
            // handler is called directly, and no real time has to pass between two ticks.
            Clock.Now = UtcMs(2026, 1, 1, step.Hour, step.Minute, step.Second, step.Ms);
            Window->Timer1Timer();
            return Done();
        // Only the clock moves here. The window is not called and meets the new time when it next
        // reads the clock.
        case TAct::At: Clock.Now = UtcMs(2026, 1, 1, step.Hour, step.Minute, step.Second, step.Ms); return Done();
        case TAct::LeftClick: {
            if (!Settled())
                return NotYet();
            // "Window" stands for the bare face of the clock; any other name is looked up as the
            // object name of a child.
            if (step.Name == "Window") {
                QTest::mouseClick(Window.get(), Qt::LeftButton, {}, FacePoint());
                return Done();
            }
            QWidget* target = ClockChild(step.Name);
            if (!target)
                return Fail("no " + step.Name);
            QTest::mouseClick(target, Qt::LeftButton);
            return Done();
        }
        case TAct::RightRelease: {
            if (!Settled())
                return NotYet();
            QWidget* target = step.Name == "Window" ? Window.get() : ClockChild(step.Name);
            if (!target)
                return Fail("no " + step.Name);
            const QPoint at = target == Window.get() ? FacePoint() : target->rect().center();
            // The release opens the menu and waits in it: it is given to the event loop.
            QTimer::singleShot(0, target, [target, at] {
                QTest::mousePress(target, Qt::RightButton, {}, at);
                QTest::mouseRelease(target, Qt::RightButton, {}, at);
            });
            return Done();
        }
        case TAct::Key: {
            if (!Settled())
                return NotYet();
            const bool menuKey = step.Name == "Menu";
            if (!menuKey && step.Name != "ShiftF10")
                return Fail("no such key");
            QWidget* window = Window.get();
            // Queued like the right release, since the key may open a menu and not return until it
            // closes. A Qt timer does not fire again while its own handler is running, so waiting
            // here would stop the polling. With the window as context, the call is dropped if the
            // window goes first.
            QTimer::singleShot(0, window, [window, menuKey] {
                QTest::keyClick(window, menuKey ? Qt::Key_Menu : Qt::Key_F10,
                                menuKey ? Qt::NoModifier : Qt::ShiftModifier);
            });
            return Done();
        }
        case TAct::Move:
            if (!Settled())
                return NotYet();
            Window->move(step.Number, step.Number2);
            return Done();
        // There is no wait for Settled, so a second start can also arrive while a menu or a box is
        // open.
        case TAct::SecondStart:
            // The request comes as the session bus delivers it to the running clock, wired to
            // the window as the program wires it.
            if (!Session) {
                Session = std::make_unique<TSessionInstance>();
                Session->OnActivate = [this] {
                    Window->Present();
                    ++Presented;
                };
            }
            // Guards against asking twice when the step is given again. It is done once OnActivate
            // has run, whether within this call or before a later one; then both marks are cleared
            // for the next second start.
            if (!Asked) {
                Asked = true;
                Session->Activate({});
            }
            if (!Presented)
                return NotYet();
            Asked = false;
            Presented = 0;
            return Done();
        case TAct::ExpectMenuOpens: {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return NotYet();
            // The menu is closed again after it was seen, so a case that wants to pick an item
            // uses Choose in place of this step.
            menu->close();
            return Done();
        }
        case TAct::Choose: return Choose(step.Text);
        case TAct::ExpectBox: return ExpectBox(step.Name, step.Text);
        case TAct::Answer: {
            auto* box = OpenBox();
            if (!box)
                return NotYet();
            // Escape and closing the box both take effect through its escape button, which
            // ExpectBox checks. The box may still be on its way out when this returns; later steps
            // wait for that through Settled.
            if (step.Name == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (step.Name == "CloseBox")
                box->close();
            else if (step.Name == "No")
                QTest::mouseClick(ButtonOfRole(*box, QMessageBox::NoRole), Qt::LeftButton);
            else
                return Fail("no such answer");
            return Done();
        }
        case TAct::ExpectExitRequests:
            // Waiting until settled lets a command that asked a question first run to its end
            // before the requests are counted.
            if (!Settled())
                return NotYet();
            if (static_cast<int>(Power.Requests.size()) != step.Number)
                return Fail(std::to_string(Power.Requests.size()) + " requests");
            return Done();
        case TAct::ExpectDialog:
            // Open means visible and the active modal window, so a dialog covered by a message box
            // is not yet open. Gone means that everything is settled and any dialog object still
            // kept is hidden.
            if (step.Number)
                return Dialog() && Dialog()->isVisible() && QApplication::activeModalWidget() == Dialog() ? Done()
                                                                                                          : NotYet();
            return Settled() && !(Dialog() && Dialog()->isVisible()) ? Done() : NotYet();
        case TAct::Page: {
            auto* tabs = InDialog<QTabWidget>("Settei_Tab");
            if (!tabs)
                return NotYet();
            // Clicks the middle of the tab, as a user would, instead of setting the index. Pages
            // count from 0.
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(step.Number).center());
            return Done();
        }
        case TAct::ExpectPage: {
            auto* tabs = InDialog<QTabWidget>("Settei_Tab");
            if (!tabs)
                return NotYet();
            return tabs->currentIndex() == step.Number ? Done() : Fail("page " + std::to_string(tabs->currentIndex()));
        }
        case TAct::Press: {
            auto* button = InDialog<QPushButton>(step.Name);
            if (!button)
                return NotYet();
            // The click runs inside this call, so the button's handler has to return without
            // waiting in a window of its own.
            QTest::mouseClick(button, Qt::LeftButton);
            return Done();
        }
        case TAct::CloseDialog:
            if (!Dialog() || !Dialog()->isVisible())
                return NotYet();
            Dialog()->close();
            return Done();
        case TAct::Check: {
            auto* box = InDialog<QCheckBox>(step.Name);
            if (!box)
                return NotYet();
            // Clicks only when the state differs, so asking for a state the box already has
            // changes nothing. A click sends the clicked signal, which setChecked would not.
            if (box->isChecked() != (step.Number != 0))
                box->click();
            return Done();
        }
        case TAct::Type: {
            auto* edit = InDialog<QLineEdit>(step.Name);
            if (!edit)
                return NotYet();
            Activate(edit);
            edit->setFocus(Qt::MouseFocusReason);
            // With everything selected, the first typed character replaces the old text. An empty
            // text types nothing and leaves the old one in place.
            edit->selectAll();
            QTest::keyClicks(edit, Q(step.Text));
            return Done();
        }
        case TAct::ExpectTabOrder: return ExpectTabOrder(step.Text);
        case TAct::ExpectFieldShows: return ExpectFieldShows(step.Name, step.Text);
        case TAct::ExpectText: {
            if (!Settled())
                return NotYet();
            QWidget* target = ClockChild(step.Name);
            QString shown;
            // A missing child needs no test of its own: qobject_cast gives null for null, so both
            // casts fail and the step reports the name.
            if (auto* label = qobject_cast<QLabel*>(target))
                shown = label->text();
            else if (auto* button = qobject_cast<QToolButton*>(target))
                shown = button->text();
            else
                return Fail("no " + step.Name);
            return shown == Q(step.Text) ? Done() : Fail("shows \"" + shown.toStdString() + "\"");
        }
        case TAct::ExpectDown: {
            if (!Settled())
                return NotYet();
            auto* button = qobject_cast<QToolButton*>(ClockChild(step.Name));
            if (!button)
                return Fail("no " + step.Name);
            return button->isChecked() == (step.Number != 0) ? Done() : Fail("is not so");
        }
        case TAct::ExpectExpanded:
            if (!Settled())
                return NotYet();
            // Judged by height alone: 40 pixels still counts as folded, 41 as expanded.
            return (Window->height() > 40) == (step.Number != 0) ? Done()
                                                                  : Fail("height " + std::to_string(Window->height()));
        case TAct::ExpectVisible:
            if (!Settled())
                return NotYet();
            return Window->isVisible() == (step.Number != 0) ? Done() : Fail("is not so");
        case TAct::ExpectOnTop:
            if (!Settled())
                return NotYet();
            // Reads the flag the window has asked for, not how the window system stacks it.
            return ((Window->windowFlags() & Qt::WindowStaysOnTopHint) != 0) == (step.Number != 0) ? Done()
                                                                                                  : Fail("is not so");
        case TAct::ExpectFrameless:
            if (!Settled())
                return NotYet();
            return ((Window->windowFlags() & Qt::FramelessWindowHint) != 0) == (step.Number != 0) ? Done()
                                                                                                 : Fail("is not so");
        case TAct::ExpectPosition: {
            if (!Settled())
                return NotYet();
            // Both pos and move count from the outer frame, so a position given to Move can be
            // compared with this one directly.
            const QPoint at = Window->pos();
            return at == QPoint(step.Number, step.Number2)
                       ? Done()
                       : Fail("at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        }
        case TAct::ExpectStored:
            if (!Settled())
                return NotYet();
            return StoredOutcome(Registry, step);
        case TAct::ExpectNoError: {
            if (!Settled())
                return NotYet();
            const QStringList said = Messages.Errors + Messages.Warnings;
            return said.isEmpty() ? Done() : Fail("told: " + said.join(QStringLiteral(" / ")).toStdString());
        }
        case TAct::ExpectError: {
            if (!Settled())
                return NotYet();
            const QStringList said = Messages.Errors + Messages.Warnings;
            // Errors and warnings count together over the whole case, and there must be exactly
            // one: an error plus a warning fails with "told 2 times". The expected text need only
            // be a part of the message.
            if (said.size() != 1)
                return Fail("told " + std::to_string(said.size()) + " times: " +
                            said.join(QStringLiteral(" / ")).toStdString());
            return said[0].contains(Q(step.Text)) ? Done() : Fail("told: " + said[0].toStdString());
        }
        case TAct::ExpectEnded:
            // Both signs are needed: a refused close leaves the window visible, and a window that
            // is merely hidden has had no close event.
            if (!Settled() || !Closes.Closes || Window->isVisible())
                return NotYet();
            return Done();
        case TAct::ExpectSounds:
            if (!Settled())
                return NotYet();
            return SoundsOutcome(Sound, step);
        }
        return Fail("no such step on this side");
    }

private:
    // The open dialog as the active window, as the user sees it after clicking into it.
    void Activate(QWidget* control)
    {
        QWidget* window = control->window();
        window->activateWindow();
        // activateWindow is only a request to the window system. This makes the window active for
        // Qt at once, so that the focus set next takes effect.
        QApplication::setActiveWindow(window);
    }

    void SetZone(const std::string& zone)
    {
        // Only the first call saves the old zone; a second would save the zone set by the case
        // itself. An unset TZ leaves OldZone empty, and the destructor then removes the variable.
        if (!ZoneSaved) {
            ZoneSaved = true;
            if (const char* old = std::getenv("TZ"))
                OldZone = old;
        }
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }

    TOutcome Start()
    {
        // A case that names no zone runs in UTC, whatever the machine is set to. It has to be set
        // before the window is made, so that its first reading already uses it.
        if (!ZoneSaved)
            SetZone("UTC0");
        Window = std::make_unique<TTimerProject>(
            TTimerProject::TServices{Clock, Sound, Registry, Hints, Messages, Power, Ticks});
        // The window calls this when it needs the dialog. Being made as a child of the window, the
        // dialog is deleted with it at the latest, and Dialog can find it by name.
        Window->SetSettingsDialog([this] {
            return new TTabPager({Window->SettingsStore(), Sound, Messages, *Window, Files, Help, NoDataFiles},
                                 Window.get());
        });
        Window->installEventFilter(&Closes);
        Window->show();
        // Events are processed during the wait, so the steps that follow find a window already on
        // the screen.
        return QTest::qWaitForWindowExposed(Window.get()) ? Done() : Fail("the window is not shown");
    }

    // No modal window is open, and none is on its way out.
    bool Settled() const
    {
        // The loop level catches a menu or box that is hidden but whose loop has not yet returned.
        // If the base level is 1, an open box makes it 2, and it stays 2 until the code that
        // opened the box goes on.
        return QThread::currentThread()->loopLevel() == BaseLevel && !QApplication::activePopupWidget() &&
               !QApplication::activeModalWidget();
    }

    // A point of the window's face, between the date and the time.
    QPoint FacePoint() const { return QPoint(Window->width() / 2, 3); }

    QWidget* ClockChild(const std::string& name) const
    {
        // The search goes down through the whole tree, and the dialog is part of it, so a control
        // of the dialog with the same name has to be passed over.
        for (QWidget* child : Window->findChildren<QWidget*>(Q(name)))
            if (!Dialog() || !Dialog()->isAncestorOf(child))
                return child;
        return nullptr;
    }

    // Null before the start and as long as no dialog has been made. A hidden dialog is still
    // found, so callers test visibility themselves.
    QDialog* Dialog() const { return Window ? Window->findChild<QDialog*>(QStringLiteral("TabPager")) : nullptr; }

    // A control of the open dialog, when it is the active modal window.
    template <typename T>
    T* InDialog(const std::string& name) const
    {
        QDialog* dialog = Dialog();
        // Null covers a dialog that is missing, covered by a box or under a popup, and also a
        // wrong name or type. Callers answer NotYet to all of these, so a misspelt name shows up
        // as waiting, not as an immediate failure.
        if (!dialog || QApplication::activeModalWidget() != dialog || QApplication::activePopupWidget())
            return nullptr;
        return dialog->findChild<T*>(Q(name));
    }

    static QMessageBox* OpenBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box && box->isVisible() ? box : nullptr;
    }

    static QAbstractButton* ButtonOfRole(QMessageBox& box, QMessageBox::ButtonRole role)
    {
        for (QAbstractButton* b : box.buttons())
            if (box.buttonRole(b) == role)
                return b;
        return nullptr;
    }

    // Picks an item by its path: "A/B" is item B in the submenu of A, and parts after the second
    // are ignored. Both items are looked up before anything is queued, so that a missing one fails
    // this step.
    TOutcome Choose(const std::string& path)
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return NotYet();
        const QStringList parts = Q(path).split(QLatin1Char('/'));
        QAction* first = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == parts[0])
                first = action;
        if (!first)
            return Fail("no item " + parts[0].toStdString());
        QAction* second = nullptr;
        if (parts.size() > 1) {
            if (!first->menu())
                return Fail("no submenu");
            for (QAction* action : first->menu()->actions())
                if (action->text() == parts[1])
                    second = action;
            if (!second)
                return Fail("no item " + parts[1].toStdString());
        }
        // As the keyboard chooses it, from the event loop: the command may wait in a modal window.
        QTimer::singleShot(0, menu, [menu, first, second] {
            // Return and Right act on the active item, so it is set first. For a submenu, Right
            // must open it before its own item is made active and Return is sent there.
            menu->setActiveAction(first);
            if (!second) {
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
            QTest::keyClick(menu, Qt::Key_Right);
            QMenu* sub = first->menu();
            sub->setActiveAction(second);
            QTest::keyClick(sub, Qt::Key_Return);
        });
        return Done();
    }

    TOutcome ExpectBox(const std::string& caption, const std::string& question)
    {
        QMessageBox* box = OpenBox();
        if (!box)
            return NotYet();
        if (box->windowTitle() != Q(caption))
            return Fail("caption " + box->windowTitle().toStdString());
        if (box->text() != Q(question))
            return Fail("question " + box->text().toStdString());
        QList<QAbstractButton*> buttons = box->buttons();
        // The order of buttons() need not be the order on the screen, so they are sorted by
        // position and compared from left to right.
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        QStringList texts;
        for (QAbstractButton* b : buttons)
            texts << b->text();
        const QStringList want{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")};
        if (texts != want)
            return Fail("buttons " + texts.join(QLatin1Char(' ')).toStdString());
        // The default button is the one that Enter presses.
        if (!box->defaultButton() || box->defaultButton()->text() != want[0])
            return Fail("はい is not the default");
        if (!box->escapeButton() || box->escapeButton()->text() != want[1] || !box->escapeButton()->isEnabled())
            return Fail("いいえ is not the cancel button");
        return Done();
    }

    // Walks the dialog with real Tab keys from Button1 and compares the names of the stops. With
    // Button1, X and back to Button1, the walk is Button1, X: the start is counted once.
    TOutcome ExpectTabOrder(const std::string& order)
    {
        auto* first = InDialog<QPushButton>("Button1");
        if (!first)
            return NotYet();
        Activate(first);
        first->setFocus(Qt::TabFocusReason);
        auto* tabs = InDialog<QTabWidget>("Settei_Tab");
        std::vector<std::string> walked;
        // The limit of 60 ends a walk that never comes back to Button1. The first round is let
        // through because it begins there.
        for (int i = 0; i < 60; ++i) {
            QWidget* at = QApplication::focusWidget();
            if (!at || (i > 0 && at == first))
                break;
            std::string name = at->objectName().toStdString();
            // The focus is held by the tab bar inside the tab widget, so the stop is given the
            // name of the outer widget. A radio button is likewise named after its group, and a
            // group that took two stops would appear twice and fail.
            if (at == tabs->tabBar())
                name = "Settei_Tab";
            else if (qobject_cast<QRadioButton*>(at) && at->parentWidget() &&
                     at->parentWidget()->objectName() == QStringLiteral("RadioGroup1"))
                name = "RadioGroup1";
            walked.push_back(name);
            QTest::keyClick(at, Qt::Key_Tab);
        }
        const std::string got = Joined(walked);
        return got == Joined(Words(order)) ? Done() : Fail("walked " + got);
    }

    TOutcome ExpectFieldShows(const std::string& name, const std::string& text)
    {
        auto* edit = InDialog<QLineEdit>(name);
        if (!edit)
            return NotYet();
        Activate(edit);
        edit->setFocus(Qt::MouseFocusReason);
        // A disabled field, for one, ends here, because the user could not work in it.
        if (!edit->hasFocus())
            return Fail("takes no focus");
        if (edit->text() != Q(text))
            return Fail("shows \"" + edit->text().toStdString() + "\"");
        // The room the line edit leaves for text: its contents less its margins and the two
        // pixels it keeps on each side.
        QStyleOptionFrame option;
        // Fills the option from the widget, state included, so the rectangle and the sunken flag
        // are set after it.
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        const QRect room = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
        const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
        // For the record: how much room the text leaves.
        qInfo("%s: %d pixels of room for \"%s\", %d wide", name.c_str(), room.width() - 4, text.c_str(), needed);
        // If the style leaves 50 pixels and the text margins take 4, room is 46 and 42 remain for
        // text: a text 42 pixels wide fits, one of 43 fails.
        if (room.width() - 4 < needed)
            return Fail("room " + std::to_string(room.width() - 4) + " for " + std::to_string(needed) + " pixels");
        return Done();
    }

    const int BaseLevel;
    bool ZoneSaved = false;
    std::optional<std::string> OldZone;
    // The fakes are declared before the window, so they are made first. Sound is built on Clock
    // and has to stay below it.
    FakeClock Clock;
    FakeSound Sound{Clock};
    ReadOnlyRegistry Registry;
    FakeHints Hints;
    FakeMessages Messages;
    RecordingPower Power;
    FakeTickSource Ticks;
    NoFiles Files;
    NoHelp Help;
    TDataFiles NoDataFiles{QStringList()};
    // Null until Start, so steps that touch the window must come after that one.
    std::unique_ptr<TTimerProject> Window;
    CloseWatch Closes;
    std::unique_ptr<TSessionInstance> Session;
    bool Asked = false;
    int Presented = 0;
};

}  // namespace

// Runs each user case as a row of its own, so one can be picked by name and a failure does not
// stop the rest.
class UserCasesTest : public QObject {
    Q_OBJECT

private slots:
    void userCase_data()
    {
        // The row carries only an index. The list is built anew in userCase, so Cases must give
        // the same order at each call.
        QTest::addColumn<int>("index");
        const std::vector<TUserCase> cases = Cases();
        for (std::size_t i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].Name.c_str()) << static_cast<int>(i);
    }

    void userCase()
    {
        QFETCH(int, index);
        const std::vector<TUserCase> cases = Cases();
        QEventLoop loop;
        // The steps run from a timer, which also fires inside the menu's and the boxes' loops.
        std::unique_ptr<QtDriver> driver;
        std::unique_ptr<TCaseRun> run;
        QTimer poll;
        poll.setInterval(2);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!driver) {
                // Made inside the handler because the test's own loop is running only there. Made
                // before exec, the driver would take a base level one too low and never count as
                // settled.
                driver = std::make_unique<QtDriver>(QThread::currentThread()->loopLevel());
                run = std::make_unique<TCaseRun>(cases[index], *driver);
            }
            run->Poll();
            // Unwind is reached only when the case is over, so it cannot close a window that a
            // step still needs. It is repeated at each poll until every nested loop has returned,
            // and only then does the outer loop quit.
            if (run->IsOver() && driver->Unwind())
                loop.quit();
        });
        poll.start();
        loop.exec();
        // Stopped before the driver goes: a tick after that would find no driver and start the
        // case again.
        poll.stop();
        driver.reset();
        // Checked last because a failing QVERIFY2 returns from the function at once. The run no
        // longer has a driver here, so nothing but its result may be read.
        QVERIFY2(run->Failure().empty(), run->Failure().c_str());
    }
};

// Creates the application object and runs the test. The moc output is included below because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(UserCasesTest)
#include "qt_user_cases_test.moc"
