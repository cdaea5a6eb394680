/*
 * Sends key presses, mouse clicks and focus changes to the clock window and its settings dialog,
 * and checks what someone at the desktop, or a screen reader, would meet. The dialog tests work on
 * a rig that keeps the settings store in a temporary folder and puts counting or recording objects
 * behind the dialog's services, so a press shows up as a count. The help viewer is tested against
 * a shell script that poses as the desktop's opener. Effects that arrive through the event loop
 * are polled for or preceded by a round of event processing.
 */
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QListWidget>
#include <QTabBar>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "confirmation_box.h"
#include "data_files.h"
#include "dialog_captions.h"
#include "help_viewer.h"
#include "reg_file_backend.h"
#include "settings_store.h"
#include "tab_pager.h"
#include "temp_folder.h"
#include "up_down.h"
#include "window_rig.h"

using namespace mirtel;
using namespace mirtel::test;

namespace {

// Returns at once without a file, so pressing the button opens no modal dialog that would hold up
// the test.
class CountingFiles : public IFileDialog {
public:
    std::optional<QString> ChooseFile(QWidget*, const TRequest&) override
    {
        ++Asked;
        return std::nullopt;
    }
    int Asked = 0;
};

// Counts the request and never calls the failure callback, so no error can come from here.
class CountingHelp : public IHelpViewer {
public:
    void Show(QWidget*, const QUrl&, const std::function<void()>&) override { ++Shown; }
    int Shown = 0;
};

// The clock and its settings dialog over a store file as the first start leaves it.
struct DialogOnDisk {
    // The order matters: the folder and the manual are made first, then the store is loaded, and
    // only then is the dialog built over them. The settings object ends with the constructor; the
    // load is run for what it leaves in the registry and the window.
    DialogOnDisk()
    {
        const QString data = QString::fromStdString((Folder.Path / "data").string());
        QDir().mkpath(data);
        // Opening the file for writing is enough to create it; the manual stays empty.
        QFile manual(data + QStringLiteral("/Razeror.html"));
        manual.open(QIODevice::WriteOnly);
        TClockSettings live;
        TSettingsStore(Registry).LoadAtStartup(live, *Clock.Window);
        DataFiles = std::make_unique<TDataFiles>(QStringList{data});
        Dialog = std::make_unique<TTabPager>(
            TTabPager::TServices{SettingsStore, Sound, Messages, *Clock.Window, Files, Help, *DataFiles},
            Clock.Window.get());
    }

    // Each member may use those above it, so the order of declaration is binding: the registry
    // file lies in Folder and the store works on Registry. Destruction runs the other way, so the
    // dialog goes first, while its services and the clock's window still exist.
    TempFolder Folder;
    TRegFileBackend Registry{Folder.Path / "registry.reg"};
    TSettingsStore SettingsStore{Registry};
    Rig Clock;
    FakeClock SoundClock;
    FakeSound Sound{SoundClock};
    FakeMessages Messages;
    CountingFiles Files;
    CountingHelp Help;
    // These two are pointers because they are built in the constructor's body, after the folder
    // has been filled.
    std::unique_ptr<TDataFiles> DataFiles;
    std::unique_ptr<TTabPager> Dialog;
};

}  // namespace

// QTest runs initTestCase first and then the private slots as tests. A slot ending in _data fills
// the table for the slot of the same name, which runs once for each row and fetches the columns by
// name and type.
class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    // As the program names it at start.
    void initTestCase() { qApp->setProperty("helpFile", QStringLiteral("Razeror.hlp")); }

    // A result of -1 marks a button that leaves the dialog open; it cannot be taken for Accepted
    // (1) or Rejected (0).
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("保存終了") << "Button1" << int(QDialog::Accepted);
        QTest::newRow("変更破棄") << "Button2" << int(QDialog::Rejected);
        QTest::newRow("Ｈｅｌｐ") << "Button3" << -1;
        QTest::newRow("設定") << "Button4" << -1;
        QTest::newRow("Ｔｅｓｔ") << "Button5" << -1;
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        DialogOnDisk rig;
        rig.Dialog->show();
        auto* pressed = rig.Dialog->findChild<QPushButton*>(button);
        QVERIFY(pressed);
        QVERIFY2(!pressed->autoDefault() && !pressed->isDefault(), "Enter in an edit field must press no button");
        // A fresh dialog already has the result 0, which is Rejected. With -1 set first, the row
        // for 変更破棄 passes only if the press really sets the result.
        rig.Dialog->setResult(-1);
        pressed->setFocus();
        QTest::keyClick(pressed, Qt::Key_Return);
        // For the buttons that leave the dialog open, nothing but the button coming up again tells
        // that the press is over.
        QTRY_VERIFY(!pressed->isDown());
        if (result >= 0) {
            QTRY_VERIFY(!rig.Dialog->isVisible());
            QCOMPARE(rig.Dialog->result(), result);
        } else {
            QVERIFY(rig.Dialog->isVisible());
        }
        QVERIFY2(rig.Messages.Errors.isEmpty(), qPrintable(rig.Messages.Errors.join('|')));
        // All three counts are compared in each row, so a press must reach its own service and no
        // other: Button3 gives 1, 0, 0 and Button1 gives 0, 0, 0.
        QCOMPARE(rig.Help.Shown, button == "Button3" ? 1 : 0);
        QCOMPARE(rig.Files.Asked, button == "Button4" ? 1 : 0);
        QCOMPARE(rig.Sound.Plays.size(), std::size_t(button == "Button5" ? 1 : 0));
    }

    // The control focused when the dialog opens and 保存終了 given the focus from code draw
    // their focus mark, which the style leaves out (the picture without it differs) until the
    // keyboard has moved the focus; a list clicked with the mouse marks its current row.
    void focusedControlsShowTheirMark()
    {
        DialogOnDisk rig;
        rig.Dialog->show();
        // Only the active window has a focused widget, so the waits for hasFocus below would fail
        // without this.
        QVERIFY(QTest::qWaitForWindowActive(rig.Dialog.get()));
        // Takes two pictures of the same widget that differ only in the dialog's focus attribute,
        // then sets the attribute again for the next call. A failed check leaves only the lambda:
        // the test counts as failed but goes on.
        const auto marked = [&](QWidget* widget) {
            QVERIFY(widget);
            QTRY_VERIFY(widget->hasFocus());
            QVERIFY(rig.Dialog->testAttribute(Qt::WA_KeyboardFocusChange));
            const QImage shown = widget->grab().toImage();
            rig.Dialog->setAttribute(Qt::WA_KeyboardFocusChange, false);
            const QImage unmarked = widget->grab().toImage();
            rig.Dialog->setAttribute(Qt::WA_KeyboardFocusChange);
            QVERIFY2(shown != unmarked, qPrintable(widget->objectName()));
        };
        marked(QApplication::focusWidget());
        auto* save = rig.Dialog->findChild<QPushButton*>(QStringLiteral("Button1"));
        save->setFocus();
        marked(save);

        auto* pages = rig.Dialog->findChild<QTabWidget*>(QStringLiteral("Settei_Tab"));
        auto* list = rig.Dialog->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        // Turns the pages until the list shows, so the test does not depend on which page holds
        // it. The page count ends the loop if none does.
        for (int page = 0; page < pages->count() && !list->isVisible(); ++page)
            pages->setCurrentIndex(page);
        QVERIFY(list->isVisible());
        // The rows are drawn on the viewport and visualItemRect is in its coordinates, so the
        // click has to go there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(list->currentRow(), 2);
        QTRY_VERIFY(list->hasFocus());
        const QRect row = list->visualItemRect(list->item(2));
        const QImage focused = list->viewport()->grab(row).toImage();
        // The row stays current when the focus moves to the button, so a difference between the
        // two pictures comes from the focus.
        save->setFocus();
        QTRY_VERIFY(!list->hasFocus());
        QVERIFY(list->viewport()->grab(row).toImage() != focused);
    }

    void enterInAFieldPressesNoButton()
    {
        DialogOnDisk rig;
        rig.Dialog->show();
        auto* edit = rig.Dialog->findChild<QLineEdit*>(QStringLiteral("Edit10"));
        edit->setText(QStringLiteral("7"));
        QTest::keyClick(edit, Qt::Key_Return);
        // The keypad's Enter has a key code of its own and needs its own check.
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(rig.Dialog->isVisible());
        // The press of a button would show in one of these checks: 保存終了 and 変更破棄 close the dialog,
        // Ｈｅｌｐ and 設定 raise a count.
        QCOMPARE(rig.Help.Shown + rig.Files.Asked, 0);
    }

    void arrowsAreNoTabStop()
    {
        DialogOnDisk rig;
        for (TUpDown* upDown : rig.Dialog->findChildren<TUpDown*>()) {
            // Tests the single bit, because Qt::StrongFocus and Qt::WheelFocus contain
            // Qt::TabFocus as well.
            QVERIFY2(!(upDown->focusPolicy() & Qt::TabFocus), qPrintable(upDown->objectName()));
            for (QToolButton* arrow : {upDown->UpButton(), upDown->DownButton()})
                QVERIFY2(!(arrow->focusPolicy() & Qt::TabFocus), qPrintable(upDown->objectName()));
        }
        // Tabbing through the countdown page reaches the six fields and nothing unseen.
        rig.Dialog->show();
        auto* pages = rig.Dialog->findChild<QTabWidget*>(QStringLiteral("Settei_Tab"));
        pages->setCurrentIndex(2);
        QWidget* at = rig.Dialog->findChild<QLineEdit*>(QStringLiteral("Edit10"));
        // Starts at Edit10 and makes five stops, Edit11 to Edit15.
        for (int n = 11; n <= 15; ++n) {
            at = at->nextInFocusChain();
            // The chain links all widgets of the window, also those on other pages, so the walk
            // passes over what Tab would pass over. It is a ring: at the latest the loop ends back
            // at the field it started from.
            while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(rig.Dialog.get()))
                at = at->nextInFocusChain();
            QCOMPARE(at->objectName(), QStringLiteral("Edit%1").arg(n));
        }
    }

    void menuOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
        QTest::newRow("F10 alone") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
    }

    void menuOpensFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        Rig rig;
        rig.Window->show();
        QStringList items;
        QRect menuPlace;
        // Queued before the key press, because a menu with an event loop of its own would hold
        // keyClick until it is closed. The lambda then runs inside that loop, notes the menu's
        // entries and place and closes it.
        QTimer::singleShot(0, qApp, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    items << action->text();
                menuPlace = menu->geometry();
                menu->close();
            }
        });
        QTest::keyClick(rig.Window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // When no menu opened, the timer may still be waiting. It has to fire here, while the
        // locals it refers to exist.
        QCoreApplication::processEvents();
        if (!opens) {
            QVERIFY(items.isEmpty());
            return;
        }
        QCOMPARE(items, (QStringList{QStringLiteral("設定"), QStringLiteral("Windows"), QStringLiteral("終了")}));
        // At the window, wherever the pointer may be.
        const QRect window = rig.Window->frameGeometry();
        // Two pixels of tolerance: for a window whose frame starts at 100,100 the menu's corner
        // may lie at 98,98 but not at 97,97.
        QVERIFY2(window.adjusted(-2, -2, 2, 2).contains(menuPlace.topLeft()),
                 qPrintable(QStringLiteral("%1,%2").arg(menuPlace.x()).arg(menuPlace.y())));
    }

    void clockButtonsSayWhatTheyAre_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("description");
        QTest::newRow("1") << "SpeedButton1" << "カウントダウンタイマー１";
        QTest::newRow("2") << "SpeedButton2" << "カウントダウンタイマー２";
        QTest::newRow("3") << "SpeedButton3" << "カウントダウンタイマー３";
        QTest::newRow("start") << "SpeedButton4" << "ストップウォッチ";
        QTest::newRow("reset") << "SpeedButton5" << "ストップウォッチ";
    }

    // The description is what tells apart buttons whose faces say little, but it must not replace
    // the name, which stays the text on the button.
    void clockButtonsSayWhatTheyAre()
    {
        QFETCH(QString, button);
        QFETCH(QString, description);
        Rig rig;
        auto* b = rig.Window->findChild<QToolButton*>(button);
        // Qt keeps the interface and owns it, so the test does not delete it.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(b);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Description), description);
        QCOMPARE(face->text(QAccessible::Name), b->text());
    }

    // The drawn text has a gap of full-width spaces that would only disturb when read aloud. Both
    // forms are checked, so closing the gap in the drawn text fails as well.
    void hideCheckBoxIsNamedWithoutItsSpaces()
    {
        DialogOnDisk rig;
        auto* box = rig.Dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox7"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("左クリックで秒間消える"));
        QCOMPARE(box->text(), QStringLiteral("左クリックで　　　　　秒間消える"));
    }

    void pageTabsAndSoundRowsAsDesigned()
    {
        DialogOnDisk rig;
        rig.Dialog->show();
        auto* pages = rig.Dialog->findChild<QTabWidget*>(QStringLiteral("Settei_Tab"));
        QTabBar* tabs = pages->tabBar();
        // QFontInfo tells the font really in use, not the one asked for, so the check also fails
        // where no Mincho font is installed.
        QVERIFY2(QFontInfo(tabs->font()).family().contains(QStringLiteral("Mincho")),
                 qPrintable(QFontInfo(tabs->font()).family()));
        // A font set in points reports a pixel size of -1 and fails here too.
        QVERIFY2(tabs->font().pixelSize() >= 9, qPrintable(QString::number(tabs->font().pixelSize())));
        // The hint is the width the tabs would like; a bar with less room has to scroll or shorten
        // them.
        QVERIFY(tabs->sizeHint().width() <= pages->width());
        auto* list = rig.Dialog->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        QCOMPARE(list->count(), 8);
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(list->visualItemRect(list->item(row)).height(), 16);
    }

    // The desktop's opener is heard: only its own "no program" (exit 3) is reported; its
    // success, a browser that ended badly (exit 4) and an opener killed on a signal are not,
    // and without an opener at all the report comes at once.
    void helpViewerHearsTheOpener_data()
    {
        // A piece of shell that becomes the last line of the fake opener; reports is how many
        // failure calls it must cause.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("reports");
        QTest::newRow("shown") << QStringLiteral("exit 0") << 0;
        QTest::newRow("no program") << QStringLiteral("exit 3") << 1;
        QTest::newRow("the browser ended badly") << QStringLiteral("exit 4") << 0;
        // The single quotes leave $$ to the inner shell, so that one dies of the signal and the
        // opener lives on to exit with 4. In the next row $$ is the opener itself.
        QTest::newRow("the opener waited for a browser killed on a signal")
            << QStringLiteral("sh -c 'kill -SEGV $$'; exit 4") << 0;
        QTest::newRow("the opener killed on a signal") << QStringLiteral("kill -SEGV $$") << 0;
    }

    void helpViewerHearsTheOpener()
    {
        QFETCH(QString, answer);
        QFETCH(int, reports);
        TempFolder bin;
        const QString folder = QString::fromStdString(bin.Path.string());
        const QByteArray path = qgetenv("PATH");
        // A failed check returns from the test at once; the guard puts PATH back on that way out
        // too.
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        // The test's folder comes first so that its xdg-open is found before an installed one; the
        // system folders stay for the sleep and touch the script calls.
        qputenv("PATH", folder.toUtf8() + ":/usr/bin:/bin");
        TDesktopHelpViewer viewer;
        QWidget owner;
        int failures = 0;

        // The manual's name tells the fake opener how to answer. The last opening, which
        // finds no program, waits until the one before it is about to end, so that once its
        // report is in, every report of the row is in.
        QFile script(folder + QStringLiteral("/xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // %1 is the test's folder and %2 the row's answer. The script writes asked before it
        // creates ended, so the address is on disk before the last opening can go on. The branch
        // for last.html leaves before that line, so asked holds only the first address.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "case \"$1\" in\n"
                                    "  *last.html) while [ ! -e \"%1/ended\" ]; do sleep 0.01; done; sleep 0.1; exit 3 ;;\n"
                                    "esac\n"
                                    "echo \"$1\" >\"%1/asked\"\n"
                                    "touch \"%1/ended\"\n"
                                    "%2\n")
                         .arg(folder, answer)
                         .toUtf8());
        // The text must be written out and the file closed before it is run: Linux refuses to
        // execute a file that is still open for writing.
        script.close();
        // A file made by QFile is not executable, and the opener could not be started without
        // this.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const QUrl manual = QUrl::fromLocalFile(QStringLiteral("/usr/share/mirtel/Razeror.html"));
        viewer.Show(&owner, manual, [&] { ++failures; });
        viewer.Show(&owner, QUrl::fromLocalFile(QStringLiteral("/usr/share/mirtel/last.html")), [&] { ++failures; });
        // The extra one is the report of the last opening, which always exits with 3: the row
        // "shown" waits for 1, "no program" for 2.
        QTRY_COMPARE(failures, reports + 1);
        // The wait above ends as soon as the number is reached, so one more round of events lets a
        // surplus report show itself.
        QCoreApplication::processEvents();
        QCOMPARE(failures, reports + 1);
        QFile asked(folder + QStringLiteral("/asked"));
        QVERIFY(asked.open(QIODevice::ReadOnly));
        // The opener must get the manual as a file URL, not as a bare path; trimmed takes off the
        // newline that echo adds.
        QCOMPARE(asked.readAll().trimmed(), manual.toString().toUtf8());
    }

    void helpViewerWithoutAnOpenerReportsAtOnce()
    {
        TempFolder bin;
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        // The new folder is empty and is all of PATH, so no opener can be found.
        qputenv("PATH", QByteArray::fromStdString(bin.Path.string()));
        TDesktopHelpViewer viewer;
        QWidget owner;
        int failures = 0;
        viewer.Show(&owner, QUrl::fromLocalFile(QStringLiteral("/usr/share/mirtel/Razeror.html")), [&] { ++failures; });
        // Compared without waiting, because the callback has to have run by the time Show returns.
        QCOMPARE(failures, 1);
    }

    void clockCaptionHasNoButtons()
    {
        Rig rig;
        rig.Window->show();
        QCOMPARE(rig.Hints.CaptionButtons.size(), std::size_t(1));
        QCOMPARE(rig.Hints.CaptionButtons[0].first, rig.Window.get());
        QCOMPARE(rig.Hints.CaptionButtons[0].second, IWindowHints::TCaptionButtons::None);
        // Polled, since the call need not have come by the time show returns.
        QTRY_COMPARE(rig.Hints.WithdrawAttentionCalls, 1);
    }

    // A hiding of three seconds, traced: the click at 9:00:10 hides the window and the tick at
    // 9:00:13 shows it again. Attention is withdrawn once for the first showing and once more for
    // the return.
    void clockBackFromHidingAsksForNothing()
    {
        Rig rig;
        rig.Stored({{"Option4", 1}, {"Hide", 3}});
        rig.Window->show();
        // The first call has to be in before the click, or the 2 expected at the end could not be
        // put down to the window's return.
        QTRY_COMPARE(rig.Hints.WithdrawAttentionCalls, 1);
        rig.TickAt(At(9, 0, 10));
        QTest::mouseClick(rig.Window.get(), Qt::LeftButton);
        QVERIFY(!rig.Window->isVisible());
        rig.TickAt(At(9, 0, 13));
        QVERIFY(rig.Window->isVisible());
        QTRY_COMPARE(rig.Hints.WithdrawAttentionCalls, 2);
    }

    void fixedSizeDialogsGetACloseBoxOnly()
    {
        FakeHints hints;
        TDialogCaptions captions(hints);
        // A filter on the application sees the events of every widget, so it has to be in place
        // before the first dialog is shown.
        qApp->installEventFilter(&captions);
        DialogOnDisk rig;
        rig.Dialog->show();
        // Declared after the rig, so it is destroyed before the clock's window it was given.
        TConfirmationBox box(rig.Clock.Window.get(), QStringLiteral("終了しますか？"));
        box.show();
        QDialog resizable;
        resizable.show();
        qApp->removeEventFilter(&captions);
        // The list is compared whole and in the order of showing. The plain QDialog was shown as
        // well and must be missing from it, since it can be resized.
        const std::vector<std::pair<QWidget*, IWindowHints::TCaptionButtons>> expected = {
            {rig.Dialog.get(), IWindowHints::TCaptionButtons::CloseOnly},
            {&box, IWindowHints::TCaptionButtons::CloseOnly},
        };
        QVERIFY(hints.CaptionButtons == expected);
    }
};

// Supplies a main that creates the QApplication before any test runs; the widgets and
// initTestCase's use of qApp depend on it.
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
