/*
 * Drives the real clock window through a rig that fakes the clock, the store, the player, the
 * message boxes, the power commands and, except in one slot, the tick source. A slot fills the
 * store, has the window built from it, sets the faked time, sends mouse events or fires ticks, and
 * then looks at the widgets and at what the fakes recorded. The faked time moves only when a slot
 * moves it, so it must be set before the click or tick that is to see it. What Qt or the window
 * system does later, such as moves, state changes and hints, is awaited with the QTRY macros.
 */
#include <QLabel>
#include <QFontInfo>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "box_answerer.h"
#include "timer_tick_source.h"
#include "session_instance.h"
#include "window_metrics.h"
#include "window_rig.h"

#include <functional>

using namespace mirtel;
using namespace mirtel::test;

// The exit tests keep these types in table columns, which go through QVariant. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(TExitRequest)
Q_DECLARE_METATYPE(TAnswer)

namespace {

// Pixels of the image, inside `area`, darker (or lighter) than the middle grey: the ink of text.
int Ink(const QImage& image, const QRect& area, bool dark)
{
    // bottom() and right() name the last row and column inside the rectangle, hence the <= in both
    // loops. Greys from 96 to 128 count neither as dark nor as light, which leaves the blurred
    // edges of the letters mostly out of both counts.
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (dark ? qGray(image.pixel(x, y)) < 96 : qGray(image.pixel(x, y)) > 128)
                ++ink;
    return ink;
}

// A widget's rectangle in the window's grab, which is in device pixels.
QRect InGrab(const QImage& grab, const QWidget& child)
{
    // geometry() is relative to the widget's parent, so the result fits the grab only for a child
    // placed directly in the window. At a scale of 1.5 a label at x = 10 starts at pixel 15.
    const qreal ratio = grab.devicePixelRatio();
    const QRect r = child.geometry();
    return QRect(qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio), qRound(r.height() * ratio));
}

}  // namespace

// Each private slot is a test of its own, and one ending in _data fills the table for the slot of
// the same name. The slots share no members: each makes the objects it needs, so their order does
// not matter.
class TimerProjectTest : public QObject {
    Q_OBJECT

private slots:
    // The tick is aimed at once as the window is made, and after each run at the instant the
    // core asks for: with nothing running, the next second of the wall clock.
    void eachTickAimsWhereTheCoreAsks()
    {
        Rig rig;
        // The window made with the rig has already aimed the ticks. It is taken down and its aims
        // are cleared, so the list starts with those of the window built at 9:00:00.037.
        rig.Window.reset();
        rig.Ticks.Aims.clear();
        rig.Clock.Now = At(9, 0, 0, 37);
        rig.Build();
        using TAim = FakeTickSource::TAim;
        // Due and present time are equal, which asks for a run at once.
        QCOMPARE(rig.Ticks.Aims, (std::vector<TAim>{TAim{At(9, 0, 0, 37), At(9, 0, 0, 37)}}));
        rig.Clock.Now = At(9, 0, 0, 201);
        rig.Ticks.Fire();
        QCOMPARE(rig.Ticks.Aims.back(), (TAim{At(9, 0, 1, 0), At(9, 0, 0, 201)}));
        QCOMPARE(rig.Ticks.Aims.size(), std::size_t{2});
        rig.Window.reset();
        // The tick source outlives the window here, so the window must take its callback out as it
        // goes, or a later tick would call into a destroyed object.
        QVERIFY(!rig.Ticks.Tick);
    }

    // However many requests to show the window come at once, it is shown once, in the event
    // loop's next turn, and the tick keeps its turns.
    void activateFloodShowsTheWindowOnce()
    {
        TSessionInstance session;
        int shown = 0;
        session.OnActivate = [&shown] { ++shown; };
        for (int i = 0; i < 50000; ++i)
            session.Activate({});
        // Nothing is shown from within Activate itself; the 50000 requests leave a single call for
        // the event loop.
        QCOMPARE(shown, 0);
        QCoreApplication::processEvents();
        QCOMPARE(shown, 1);
        // A request after the showing counts anew, so the mark that one is pending must have been
        // cleared.
        session.Activate({});
        QCoreApplication::processEvents();
        QCOMPARE(shown, 2);
    }

    void designedWindowOnFirstStart()
    {
        Rig rig;
        QCOMPARE(rig.Window->windowTitle(), QStringLiteral("時計"));
        QCOMPARE(rig.Window->pos(), QPoint(243, 481));
        QCOMPARE(rig.Window->size(), QSize(153, 32));
        QVERIFY(!(rig.Window->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(!(rig.Window->windowFlags() & Qt::WindowStaysOnTopHint));
        // Nothing was put into the store beforehand: the start itself leaves the 27 values there,
        // with the designed position among them.
        QCOMPARE(rig.Registry.Values.size(), std::size_t{27});
        QCOMPARE(rig.Registry.Int("Top"), 481);
        QCOMPARE(rig.Registry.Int("Left"), 243);
        QVERIFY(rig.Messages.Errors.isEmpty());
        for (const char* name : {"Label1", "Label2", "SpeedButton1", "SpeedButton5", "Panel1", "Panel2"})
            QVERIFY2(rig.Child<QWidget>(name), name);
        // The form holds no captions: these are set as the window is made.
        const QStringList captions = {"1", "2", "3", "start", "reset"};
        for (int b = 0; b < captions.size(); ++b) {
            const QByteArray name = "SpeedButton" + QByteArray::number(b + 1);
            QCOMPARE(rig.Child<QToolButton>(name.constData())->text(), captions[b]);
        }
        QCOMPARE(rig.Child<QLabel>("Panel2")->text(), QStringLiteral("00:00:00"));

        rig.Window->show();
        // The hint follows the showing of the window and may need a turn of the event loop, hence
        // the wait.
        QTRY_COMPARE(rig.Hints.SkipTaskbarCalls, 1);
    }

    void labelsShowTheTickAndKeepTheirEdges()
    {
        Rig rig;
        rig.TickAt(At(9, 5, 7));
        auto* date = rig.Child<QLabel>("Label1");
        auto* time = rig.Child<QLabel>("Label2");
        QCOMPARE(date->text(), QStringLiteral("26/05/01"));
        QCOMPARE(time->text(), QStringLiteral("9:05:07"));
        QCOMPARE(date->x(), 0);
        // The window is 153 wide, so 152 is its last column. The time is held at its right edge
        // and a longer text grows to the left, towards the date.
        QCOMPARE(time->geometry().right(), 152);
        QVERIFY(date->geometry().right() < time->x());
        rig.TickAt(At(23, 59, 59));
        QCOMPARE(time->geometry().right(), 152);
        QVERIFY(date->geometry().right() + 2 < time->x());
    }

    void buttonsDriveCountdownAndStopwatch()
    {
        Rig rig;
        rig.Stored({{"DM1", 0}, {"DS1", 5}});
        auto* one = rig.Child<QToolButton>("SpeedButton1");
        auto* two = rig.Child<QToolButton>("SpeedButton2");
        auto* start = rig.Child<QToolButton>("SpeedButton4");
        auto* rap = rig.Child<QToolButton>("SpeedButton5");
        auto* panel1 = rig.Child<QLabel>("Panel1");
        auto* panel2 = rig.Child<QLabel>("Panel2");

        rig.TickAt(At(12, 0, 0, 100));
        QCOMPARE(rig.Window->height(), 32);
        // mouseClick does not move the faked clock; the countdown starts from the time set here.
        rig.Clock.Now = At(12, 0, 0, 300);
        QTest::mouseClick(one, Qt::LeftButton);
        QVERIFY(one->isChecked());
        rig.TickAt(At(12, 0, 0, 500));
        // Only 200 ms have gone, no whole second, so the full five seconds are still shown.
        QCOMPARE(panel1->text(), QStringLiteral("00:05"));
        QCOMPARE(rig.Window->height(), 57);

        rig.Clock.Now = At(12, 0, 1, 0);
        QTest::mouseClick(two, Qt::LeftButton);  // replaces "1"
        QVERIFY(!one->isChecked());
        QVERIFY(two->isChecked());
        QTest::mouseClick(two, Qt::LeftButton);  // cancels
        QVERIFY(!two->isChecked());
        // The clicks alone do not close the row; the next run empties the panel and brings the
        // height back from 57 to 32.
        rig.TickAt(At(12, 0, 1, 200));
        QCOMPARE(panel1->text(), QString());
        QCOMPARE(rig.Window->height(), 32);

        rig.Clock.Now = At(12, 0, 2, 0);
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(start->text(), QStringLiteral("stop"));
        QCOMPARE(rap->text(), QStringLiteral("rap"));
        rig.TickAt(At(12, 0, 9, 0));
        QCOMPARE(panel2->text(), QStringLiteral("00:00:07"));
        // The clock still stands at 12:00:09, seven seconds after the start, so the lap held is
        // 00:00:07, and the run three seconds later must not change it.
        QTest::mouseClick(rap, Qt::LeftButton);  // hold the lap
        QVERIFY(rap->isChecked());
        rig.TickAt(At(12, 0, 12, 0));
        QCOMPARE(panel2->text(), QStringLiteral("00:00:07"));
        // Stopped at 10.1 s with the lap still on show. The button goes on saying "rap", as its
        // next click has to let go of the lap and show 00:00:10; after that it offers the reset.
        rig.Clock.Now = At(12, 0, 12, 100);
        QTest::mouseClick(start, Qt::LeftButton);  // stop on the lap
        QCOMPARE(start->text(), QStringLiteral("start"));
        QCOMPARE(rap->text(), QStringLiteral("rap"));
        QTest::mouseClick(rap, Qt::LeftButton);
        QCOMPARE(panel2->text(), QStringLiteral("00:00:10"));
        QCOMPARE(rap->text(), QStringLiteral("reset"));
        rig.TickAt(At(12, 0, 13, 0));
        QCOMPARE(rig.Window->height(), 57);  // a kept time keeps the row
        QTest::mouseClick(rap, Qt::LeftButton);  // reset: pops back up at once
        QVERIFY(!rap->isChecked());
        QCOMPARE(panel2->text(), QStringLiteral("00:00:00"));
        rig.TickAt(At(12, 0, 13, 200));
        QCOMPARE(rig.Window->height(), 32);
    }

    void clockGoesOnWhileANoonChimePlays()
    {
        // A 2 s chime at noon: the time label shows every second while it sounds, and a click
        // on "1" during it starts the countdown at once.
        Rig rig;
        // The settings are read while the window is being built, so the values have to be in the
        // store before Build().
        rig.Window.reset();
        rig.Registry.Values["Jiho"] = RecordingRegistry::Dword(1);
        rig.Registry.Values["Sound1"] = TRegValue{TRegType::String, "noon.wav"};
        rig.Build();
        rig.Sound.LengthMs["noon.wav"] = 2000;
        auto* time = rig.Child<QLabel>("Label2");
        auto* one = rig.Child<QToolButton>("SpeedButton1");

        QStringList shown;
        // From .802 in steps of 200 ms there are runs at 12:00:00.002, when the chime starts, and
        // at 1.002 and 1.202, which the tests in the loop compare for equality. The chime ends at
        // 2.002, before the last run.
        for (std::int64_t t = At(11, 59, 59, 802); t < At(12, 0, 3); t += 200) {
            rig.TickAt(t);
            if (shown.isEmpty() || shown.back() != time->text())
                shown << time->text();
            if (t == At(12, 0, 1, 2)) {
                QVERIFY(rig.Sound.Playing());
                rig.Clock.Now = t + 100;
                QTest::mouseClick(one, Qt::LeftButton);
                QVERIFY(one->isChecked());
                QCOMPARE(rig.Window->Core().CountdownState().StartBootMs, At(12, 0, 1, 102));
            }
            if (t == At(12, 0, 1, 202))
                QCOMPARE(rig.Child<QLabel>("Panel1")->text(), QStringLiteral("03:00"));
        }
        QCOMPARE(shown, (QStringList{"11:59:59", "12:00:00", "12:00:01", "12:00:02"}));
        QCOMPARE(rig.Sound.Paths(), std::vector<std::string>{"noon.wav"});
        QCOMPARE(rig.Sound.Plays[0].AtMs, At(12, 0, 0, 2));
        QVERIFY(!rig.Sound.Playing());
    }

    void clickToHideAndReappear()
    {
        Rig rig;
        rig.Stored({{"Option4", 1}, {"Hide", 3}});
        rig.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window.get()));
        rig.TickAt(At(10, 0, 58, 100));

        // Neither a left press on a panel nor a right press on a button may hide the window; the
        // check below covers both.
        QTest::mousePress(rig.Child<QLabel>("Panel2"), Qt::LeftButton);
        QTest::mousePress(rig.Child<QToolButton>("SpeedButton3"), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(rig.Window->isVisible());
        QTest::mouseRelease(rig.Child<QToolButton>("SpeedButton3"), Qt::LeftButton);

        QTest::mousePress(rig.Child<QLabel>("Label1"), Qt::LeftButton);
        QVERIFY(!rig.Window->isVisible());
        // The end of the hide is kept in time since boot, not in wall clock time: 3000 ms after
        // the press.
        QCOMPARE(rig.Window->Core().State().ReappearBootMs, rig.Clock.BootMs() + 3000);
        rig.TickAt(At(10, 1, 0, 900));
        QVERIFY(!rig.Window->isVisible());
        // Pressed at 10:00:58.100, the window is due back at 10:01:01.100, across the change of
        // minute.
        rig.TickAt(At(10, 1, 1, 100));
        QVERIFY(rig.Window->isVisible());
        QCOMPARE(rig.Window->pos(), QPoint(243, 481));
    }

    void presentBringsBackAHiddenClockWhereItWas()
    {
        Rig rig;
        rig.Stored({{"Option4", 1}, {"Hide", 10}, {"Top", 300}, {"Left", 400}});
        rig.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window.get()));
        rig.TickAt(At(10, 0, 5, 100));
        QTest::mousePress(rig.Child<QLabel>("Label2"), Qt::LeftButton);
        QVERIFY(!rig.Window->isVisible());

        // Present() ends the hide ten seconds early and must not move the window: Left 400 and Top
        // 300 are still its x and y.
        rig.Window->Present();
        QVERIFY(rig.Window->isVisible());
        QVERIFY(rig.Window->isEnabled());
        QCOMPARE(rig.Window->pos(), QPoint(400, 300));
        // The tick that would have brought it back finds it shown and leaves it so.
        rig.TickAt(At(10, 0, 15, 100));
        QVERIFY(rig.Window->isVisible());
        rig.Window->Present();
        QVERIFY(rig.Window->isVisible());
        QCOMPARE(rig.Window->pos(), QPoint(400, 300));
    }

    void badValueIsToldOnceAndTheOptionsStillApply()
    {
        Rig rig;
        rig.Window.reset();
        rig.Registry.Values["Option2"] = RecordingRegistry::Dword(1);
        rig.Registry.Values["Sound3"] = RecordingRegistry::Dword(1);
        // Three kinds of value meet in one start: a good one, one of the wrong type and a missing
        // one.
        rig.Registry.Values.erase("M2");
        rig.Build();
        QVERIFY(rig.Messages.Errors.isEmpty());
        // Both troubles come in a single warning, M2 before Sound3, and not in one box each.
        QCOMPARE(rig.Messages.Warnings.size(), 1);
        const QString told = rig.Messages.Warnings.front();
        QVERIFY2(told.contains(QStringLiteral("'M2' の取得に失敗しました\n'Sound3' のﾃﾞｰﾀ型が不正です")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("保存終了")), qPrintable(told));
        QVERIFY(rig.Window->Settings().FixedPosition);
        QVERIFY(rig.Window->windowFlags() & Qt::FramelessWindowHint);
        // The missing minute falls back to the default of the first run, while the good Option2
        // beside it is still applied.
        QCOMPARE(rig.Window->Settings().Alarms[1].Minute, FirstRunDefaults.Alarms[1].Minute);
    }

    void windowOptionsFromTheStore()
    {
        Rig rig;
        rig.Stored({{"Option1", 1}, {"Option2", 1}, {"Top", 100}, {"Left", 50}});
        QVERIFY(rig.Window->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(rig.Window->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(rig.Window->size(), QSize(153, 32));
        QCOMPARE(rig.Window->pos(), QPoint(50, 100));
        rig.Window->show();
        // The hint against moving belongs to a window with a fixed position, which Option2 asks
        // for, and comes once the window is shown.
        QTRY_COMPARE(rig.Hints.ForbidMoveCalls, 1);
    }

    void positionOffEveryScreenIsBroughtBack()
    {
        Rig rig;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        rig.Stored({{"Top", 20000}, {"Left", -20000}});
        // Each axis is brought back on its own side: far to the left becomes the left edge, far
        // below becomes the lowest place where the framed window fits. bottom() is the last row of
        // the screen, so one is added to get its end.
        QCOMPARE(rig.Window->pos(), QPoint(screen.left(), screen.bottom() + 1 - TWindowMetrics::DesignedOuterHeight));
        QCOMPARE(rig.Registry.Int("Top"), 20000);  // changed only by the next save

        // Its title bar cut: brought wholly onto the screen.
        rig.Stored({{"Top", -10}, {"Left", screen.right() - 20}});
        QCOMPARE(rig.Window->pos(), QPoint(screen.right() + 1 - TWindowMetrics::DesignedOuterWidth, 0));
        // Its whole title bar shown, the rest not: kept, since it can be dragged back.
        rig.Stored({{"Top", screen.bottom() + 1 - TWindowMetrics::DesignedTitleBarHeight}, {"Left", 100}});
        QCOMPARE(rig.Window->pos(), QPoint(100, screen.bottom() + 1 - TWindowMetrics::DesignedTitleBarHeight));
    }

    void farEndsOfTopAndLeftLandAsAnyFarPlace_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<QPoint>("far");  // a far-off place on the same side
        QTest::newRow("largest") << 2147483647 << 2147483647 << QPoint(20000, 20000);
        // Written as a difference because 2147483648 does not fit an int: with a minus sign before
        // it the literal would have a wider type than the column.
        QTest::newRow("smallest") << -2147483647 - 1 << -2147483647 - 1 << QPoint(-20000, -20000);
        QTest::newRow("largest left") << 300 << 2147483647 << QPoint(20000, 300);
        QTest::newRow("largest top") << 2147483647 << 300 << QPoint(300, 20000);
    }

    void farEndsOfTopAndLeftLandAsAnyFarPlace()
    {
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(QPoint, far);
        Rig rig;
        // First finds where a moderately far place lands, then expects the same of the extreme
        // one. No screen size is needed this way, and a sum that overflowed near the ends of int
        // would put the window somewhere else.
        rig.Stored({{"Top", far.y()}, {"Left", far.x()}});
        const QPoint landed = rig.Window->pos();
        rig.Stored({{"Top", top}, {"Left", left}});
        QCOMPARE(rig.Window->pos(), landed);
        rig.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window.get()));
        // Quitting stores the place where the window really stands, so the extreme values are gone
        // from the store afterwards.
        rig.Window->owariClick();
        QCOMPARE(rig.Registry.Int("Top"), landed.y());
        QCOMPARE(rig.Registry.Int("Left"), landed.x());
    }

    void menuHoldsTheWindowsCommandsBeforeQuit()
    {
        Rig rig;
        auto* windows = rig.Window->findChild<QMenu*>(QStringLiteral("windows"));
        QVERIFY(windows);
        // The submenu is looked up by name and the popup reached through it, so the submenu must
        // stay a child of the popup.
        auto* popup = qobject_cast<QMenu*>(windows->parent());
        QVERIFY(popup);
        const QList<QAction*> top = popup->actions();
        QVERIFY(top.size() >= 2);
        QCOMPARE(top[top.size() - 2]->text(), QStringLiteral("Windows"));
        QCOMPARE(top[top.size() - 2]->menu(), windows);
        QCOMPARE(top.last()->text(), QStringLiteral("終了"));
        QStringList items;
        for (QAction* a : windows->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{QStringLiteral("終了"), QStringLiteral("再起動"), QStringLiteral("ログオフ")}));
        // All entries of both menus are plain commands, with no separators, check marks or
        // shortcuts.
        for (QAction* a : top + windows->actions()) {
            QVERIFY2(!a->isSeparator() && !a->isCheckable() && a->shortcut().isEmpty(), qPrintable(a->text()));
        }
    }

    void exitCommands_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("question");
        QTest::addColumn<TExitRequest>("request");
        QTest::addColumn<bool>("noConfirmation");
        QTest::addColumn<TAnswer>("answer");
        QTest::addColumn<bool>("sent");

        const QString shutDown = QStringLiteral("終了しますか？");
        const QString restart = QStringLiteral("再起動しますか？");
        const QString logOff = QStringLiteral("ログオフしますか？");
        using R = TExitRequest;
        QTest::newRow("shut down, yes") << "syuryou" << shutDown << R::PowerOff << false << TAnswer::YesButton << true;
        QTest::newRow("restart, Enter") << "reset" << restart << R::Reboot << false << TAnswer::Enter << true;
        QTest::newRow("log off, yes") << "logoff" << logOff << R::LogOff << false << TAnswer::YesButton << true;
        QTest::newRow("log off, no") << "logoff" << logOff << R::LogOff << false << TAnswer::NoButton << false;
        QTest::newRow("log off, Escape") << "logoff" << logOff << R::LogOff << false << TAnswer::Escape << false;
        QTest::newRow("log off, close box") << "logoff" << logOff << R::LogOff << false << TAnswer::CloseBox << false;
        QTest::newRow("shut down, no") << "syuryou" << shutDown << R::PowerOff << false << TAnswer::NoButton << false;
        QTest::newRow("restart, close box") << "reset" << restart << R::Reboot << false << TAnswer::CloseBox << false;
        // In the unasked rows the answer is Escape, which refuses. Should a box come up after all,
        // the request would not be sent and the row would fail.
        QTest::newRow("shut down, unasked") << "syuryou" << shutDown << R::PowerOff << true << TAnswer::Escape << true;
        QTest::newRow("restart, unasked") << "reset" << restart << R::Reboot << true << TAnswer::Escape << true;
        QTest::newRow("log off, unasked") << "logoff" << logOff << R::LogOff << true << TAnswer::Escape << true;
    }

    void exitCommands()
    {
        QFETCH(QString, item);
        QFETCH(QString, question);
        QFETCH(TExitRequest, request);
        QFETCH(bool, noConfirmation);
        QFETCH(TAnswer, answer);
        QFETCH(bool, sent);

        Rig rig;
        rig.Stored({{"Option3", noConfirmation ? 1 : 0}, {"Top", 300}, {"Left", 200}});
        rig.Window->show();
        // Moved away from the stored place, so that a save made on the way out would show as a
        // changed Top.
        rig.Window->move(400, 500);
        const std::size_t storeCalls = rig.Registry.Calls.size();
        auto* action = rig.Window->findChild<QAction*>(item);
        QVERIFY(action);

        // Must exist before the trigger: the box runs its own event loop inside trigger(), which
        // returns only once something has answered.
        BoxAnswerer answerer(answer);
        action->trigger();

        QCOMPARE(rig.Power.Requests, sent ? std::vector<TExitRequest>{request} : std::vector<TExitRequest>{});
        QCOMPARE(rig.Registry.Calls.size(), storeCalls);  // nothing saved, nothing read
        QCOMPARE(rig.Registry.Int("Top"), 300);
        QVERIFY(rig.Messages.Errors.isEmpty());
        QVERIFY(rig.Window->isVisible());
        // With no box shown there is nothing to look at in answerer.First, so these rows end here.
        if (noConfirmation) {
            QCOMPARE(answerer.Boxes, 0);
            return;
        }
        QCOMPARE(answerer.Boxes, 1);
        const BoxAnswerer::TSeen& box = answerer.First;
        QCOMPARE(box.Title, QStringLiteral("確認"));
        QCOMPARE(box.Text, question);
        QCOMPARE(box.Icon, QMessageBox::Question);
        QCOMPARE(box.Buttons, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
        QCOMPARE(box.Roles, (QList<QMessageBox::ButtonRole>{QMessageBox::YesRole, QMessageBox::NoRole}));
        // Enter takes the default button and so confirms; Escape and the close box take the other
        // and so refuse. The table's rows for those keys rest on these two settings.
        QCOMPARE(box.Default, QStringLiteral("はい(&Y)"));
        QCOMPARE(box.Escape, QStringLiteral("いいえ(&N)"));
        QVERIFY(box.Modal);
        // Halving an odd width or height can shift the centre by a pixel, so a distance of one is
        // let through.
        QVERIFY2((box.Geometry.center() - box.Screen.center()).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("box %1,%2 %3x%4 on %5x%6").arg(box.Geometry.x()).arg(box.Geometry.y()).arg(box.Geometry.width()).arg(box.Geometry.height()).arg(box.Screen.width()).arg(box.Screen.height())));
    }

    void tickGoesOnWhileTheBoxIsOpen()
    {
        // The power fake and the timer are declared before the rig, which uses them, and so are
        // destroyed after it.
        RecordingPower power;
        // The box's own event loop runs the system's timer.
        TTimerTickSource timer;
        Rig rig(power, &timer);
        rig.Clock.Now = At(10, 0, 5, 100);
        auto* time = rig.Child<QLabel>("Label2");
        QStringList shown;
        // A failing QTRY_COMPARE only leaves this lambda, not the test. The text is therefore
        // noted at its end, and the comparison of shown after the box fails if that point was not
        // reached.
        BoxAnswerer answerer(TAnswer::NoButton, [&](QMessageBox&) {
            QTRY_COMPARE(time->text(), QStringLiteral("10:00:05"));
            // The faked clock jumps a second, but the timer waits in real time for about the 900
            // ms it was last aimed at; the comparison below gives it time to fire.
            rig.Clock.Now = At(10, 0, 6, 100);
            QTRY_COMPARE(time->text(), QStringLiteral("10:00:06"));
            shown << time->text();
        });
        rig.Window->resetClick();
        QCOMPARE(answerer.Boxes, 1);
        QCOMPARE(shown, QStringList{QStringLiteral("10:00:06")});
        QVERIFY(power.Requests.empty());
    }

    void quitSavesThePositionAndEndsEvenWhenTheSaveFails()
    {
        Rig rig;
        rig.Window->show();
        rig.Window->move(300, 200);
        rig.Window->owariClick();
        QVERIFY(!rig.Window->isVisible());
        QCOMPARE(rig.Registry.Int("Top"), 200);
        QCOMPARE(rig.Registry.Int("Left"), 300);

        // A new window is built because the first one has been quit.
        rig.Build();
        rig.Window->show();
        rig.Registry.KeyPresent = false;  // the key was removed while the clock ran
        rig.Window->owariClick();
        // One error is expected, for Top alone: the saving ends at the first value that cannot be
        // written, and the window closes all the same.
        QCOMPARE(rig.Messages.Errors, QStringList{QStringLiteral("'Top' の設定に失敗しました")});
        QVERIFY(!rig.Window->isVisible());
    }

    void startUpMessageBoxLeavesTheTickRunning()
    {
        Rig rig;
        rig.Window.reset();
        rig.Registry.Values["Jiho"] = RecordingRegistry::Dword(1);
        rig.Registry.Values["Sound1"] = TRegValue{TRegType::String, "chime.wav"};
        rig.Registry.Values["Sound3"] = RecordingRegistry::Dword(1);  // told in a box at start-up
        rig.Clock.Now = At(11, 59, 59, 900);
        rig.Ticks.Aims.clear();
        // The starting values are the ones that make the test fail, so a callback that never ran
        // cannot pass for a success.
        bool aimedBeforeTheBox = false;
        bool heardWhileOpen = false;
        bool shownWhileOpen = true;
        // Called from inside Build(), while the box counts as open and the constructor of the
        // window has not returned.
        rig.Messages.WhileOpen = [&] {
            aimedBeforeTheBox = rig.Ticks.Aims == std::vector<FakeTickSource::TAim>{{At(11, 59, 59, 900), At(11, 59, 59, 900)}};
            // The hour strikes while the user has not yet answered the box.
            rig.Clock.Now = At(12, 0, 0, 100);
            rig.Ticks.Fire();
            heardWhileOpen = rig.Sound.Paths() == std::vector<std::string>{"chime.wav"};
            // Second 0 is also the reappear second of a window that was never hidden.
            shownWhileOpen = rig.Window == nullptr ? false : rig.Window->isVisible();
        };
        rig.Build();
        // The callback refers to locals of this slot that are destroyed before the rig, so it is
        // emptied while they still exist.
        rig.Messages.WhileOpen = nullptr;
        QCOMPARE(rig.Messages.Warnings.size(), 1);
        QVERIFY(aimedBeforeTheBox);
        QVERIFY(heardWhileOpen);
        QVERIFY(!shownWhileOpen);
        QVERIFY(!rig.Window->isVisible());
        QCOMPARE(rig.Window->pos(), QPoint(243, 481));
    }

    void doubleClickOnAPanelNeverHides_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::newRow("Panel1") << QStringLiteral("Panel1");
        QTest::newRow("Panel2") << QStringLiteral("Panel2");
    }

    void doubleClickOnAPanelNeverHides()
    {
        QFETCH(QString, panel);
        Rig rig;
        rig.Stored({{"Option4", 1}, {"Hide", 3}, {"DM1", 1}});
        rig.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window.get()));
        rig.TickAt(At(10, 0, 58, 100));
        rig.Clock.Now = At(10, 0, 58, 300);
        // A panel can take a double click only while its row is open, so a countdown of one minute
        // is started first.
        QTest::mouseClick(rig.Child<QToolButton>("SpeedButton1"), Qt::LeftButton);  // shows the panel row
        rig.TickAt(At(10, 0, 58, 500));
        auto* target = rig.Window->findChild<QLabel*>(panel);
        QVERIFY(target->isVisible());

        QTest::mouseDClick(target, Qt::LeftButton);
        QVERIFY(rig.Window->isVisible());
        // The same gesture on a label does hide the window, which proves that hiding was switched
        // on during the check before.
        QTest::mouseDClick(rig.Child<QLabel>("Label1"), Qt::LeftButton);  // the labels still hide it
        QVERIFY(!rig.Window->isVisible());
    }

    void minimiseOrMaximiseIsUndone_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("minimised") << Qt::WindowMinimized << false;
        QTest::newRow("maximised") << Qt::WindowMaximized << false;
        QTest::newRow("full screen") << Qt::WindowFullScreen << false;
        QTest::newRow("minimised without frame") << Qt::WindowMinimized << true;
    }

    void minimiseOrMaximiseIsUndone()
    {
        QFETCH(Qt::WindowState, state);
        QFETCH(bool, fixed);
        Rig rig;
        rig.Stored({{"Option2", fixed ? 1 : 0}, {"Top", 100}, {"Left", 50}});
        rig.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window.get()));
        // Waits for the first hint, so that a count of two further down can only come from the
        // window's return.
        QTRY_COMPARE(rig.Hints.SkipTaskbarCalls, 1);

        rig.Window->setWindowState(state);
        QTRY_COMPARE(rig.Window->windowState(), Qt::WindowNoState);
        QVERIFY(rig.Window->isVisible());
        QCOMPARE(rig.Window->size(), QSize(153, 32));
        QCOMPARE(rig.Window->pos(), QPoint(50, 100));
        // Whatever the window manager forgot while the window was away is said again.
        QTRY_VERIFY(rig.Hints.SkipTaskbarCalls >= 2);
        // Keeping the window from being moved concerns the fixed one alone: it is said again
        // there, and for a framed window the count stays at one or below.
        QCOMPARE(rig.Hints.ForbidMoveCalls > 1, fixed);
    }

    void reachabilityTestsTheRealSize_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<QPoint>("expected");
        // A frameless collapsed window is 153 x 32; a framed one is taken as 159 x 57.
        QTest::newRow("frameless above the screen") << true << -40 << 100 << QPoint(100, 0);
        QTest::newRow("frameless left of the screen") << true << 100 << -155 << QPoint(0, 100);
        // From -31 it covers rows -31 to 0. The single row on the screen is not enough, and the
        // window is brought down to 0.
        QTest::newRow("frameless, one row showing") << true << -31 << 100 << QPoint(100, 0);
        QTest::newRow("frameless, shown whole") << true << 0 << 100 << QPoint(100, 0);
        QTest::newRow("framed, its lower part showing") << false << -40 << 100 << QPoint(100, 0);
        QTest::newRow("framed, at the top") << false << 0 << 100 << QPoint(100, 0);
    }

    void reachabilityTestsTheRealSize()
    {
        QFETCH(bool, fixed);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(QPoint, expected);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The expected points are absolute and hold only if the primary screen starts at 0, 0.
        QVERIFY(screen.topLeft() == QPoint(0, 0));
        Rig rig;
        rig.Stored({{"Option2", fixed ? 1 : 0}, {"Top", top}, {"Left", left}});
        QCOMPARE(rig.Window->pos(), expected);
        QCOMPARE(rig.Window->size(), QSize(153, 32));
    }

    void collapsedRowShowsNothingOfThePanels()
    {
        Rig rig;
        rig.Stored({{"DM1", 1}});
        rig.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window.get()));
        rig.TickAt(At(12, 0, 0, 100));
        auto* panel1 = rig.Child<QLabel>("Panel1");
        auto* panel2 = rig.Child<QLabel>("Panel2");
        QVERIFY(!panel1->isVisible());
        QVERIFY(!panel2->isVisible());

        // A window manager that makes the window as tall as its caption (KWin: 41).
        rig.Window->setMaximumHeight(QWIDGETSIZE_MAX);
        rig.Window->resize(153, 41);
        QTRY_COMPARE(rig.Window->height(), 41);
        const QImage image = rig.Window->grab().toImage();
        const QColor face = rig.Window->palette().color(QPalette::Window);
        const qreal ratio = image.devicePixelRatio();
        // The clock's own rows are 0 to 31. Everything from row 33 down has to be plain
        // background; at a scale of 1.5 the scan starts at pixel row 50.
        for (int y = qRound(33 * ratio); y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(image.pixelColor(x, y) == face, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));

        rig.Clock.Now = At(12, 0, 0, 300);
        QTest::mouseClick(rig.Child<QToolButton>("SpeedButton1"), Qt::LeftButton);
        rig.TickAt(At(12, 0, 0, 500));
        // Opening the row after the forced 41 must still give the full 57, with both panels
        // visible again.
        QCOMPARE(rig.Window->height(), 57);
        QVERIFY(panel1->isVisible());
        QVERIFY(panel2->isVisible());
        QCOMPARE(panel1->text(), QStringLiteral("01:00"));
    }

    // Parked four rows above the bottom of the screen, the clock rises just enough for the
    // panel row and goes back when it collapses; its place for the store stays the user's.
    // Moved by the user while lifted, it stays where it was put.
    void panelRowLiftsAWindowAtTheBottom_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("movedMeanwhile");
        QTest::newRow("fixed") << true << false;
        QTest::newRow("framed") << false << false;
        QTest::newRow("framed, moved while lifted") << false << true;
    }

    void panelRowLiftsAWindowAtTheBottom()
    {
        QFETCH(bool, fixed);
        QFETCH(bool, movedMeanwhile);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // With a work area ending at row 1079 this gives 1080 - 32 - 4 = 1044: the window covers
        // rows 1044 to 1075 and leaves four free.
        const int top = area.bottom() + 1 - 32 - 4;
        Rig rig;
        rig.Stored({{"Option2", fixed ? 1 : 0}, {"Top", top}, {"Left", 100}, {"DM1", 1}});
        rig.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window.get()));
        rig.TickAt(At(12, 0, 0, 100));
        QCOMPARE(rig.Window->pos(), QPoint(100, top));

        auto* one = rig.Child<QToolButton>("SpeedButton1");
        rig.Clock.Now = At(12, 0, 0, 300);
        QTest::mouseClick(one, Qt::LeftButton);
        rig.TickAt(At(12, 0, 0, 500));
        QCOMPARE(rig.Window->height(), 57);
        // The whole window, its frame included, ends on the work area's last row.
        QTRY_COMPARE(rig.Window->frameGeometry().bottom(), area.bottom());
        QCOMPARE(rig.Window->x(), 100);
        // Top() and Left() give the user's place, not the lifted one, so quitting now would not
        // store the temporary position.
        QCOMPARE(rig.Window->Top(), top);
        QCOMPARE(rig.Window->Left(), 100);
        if (movedMeanwhile) {
            rig.Window->move(300, 200);
            QTRY_COMPARE(rig.Window->pos(), QPoint(300, 200));
        }

        rig.Clock.Now = At(12, 0, 1, 0);
        QTest::mouseClick(one, Qt::LeftButton);  // cancels
        rig.TickAt(At(12, 0, 1, 200));
        QCOMPARE(rig.Window->height(), 32);
        // A move made while lifted becomes the window's own place, and closing the row must not
        // bring back the old one.
        const QPoint own = movedMeanwhile ? QPoint(300, 200) : QPoint(100, top);
        QTRY_COMPARE(rig.Window->pos(), own);
        QCOMPARE(rig.Window->Top(), own.y());
    }

    void fixedWindowGoesBackAndQuitSavesItsPlace_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QPoint>("kept");
        // The points are x and y, so the stored Left of 50 comes first and the Top of 100 second.
        QTest::newRow("fixed") << true << QPoint(50, 100);
        QTest::newRow("framed, free to move") << false << QPoint(400, 300);
    }

    void fixedWindowGoesBackAndQuitSavesItsPlace()
    {
        QFETCH(bool, fixed);
        QFETCH(QPoint, kept);
        Rig rig;
        rig.Stored({{"Option2", fixed ? 1 : 0}, {"Top", 100}, {"Left", 50}});
        rig.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window.get()));
        QCOMPARE(rig.Window->pos(), QPoint(50, 100));

        // Not the clock's own doing: the window manager's move, as KWin's Meta+drag makes it.
        rig.Window->move(400, 300);
        // A fixed window is put back shortly after it was moved, hence the wait; a framed one
        // keeps the new place, and that is what quitting stores.
        QTRY_COMPARE(rig.Window->pos(), kept);
        QCOMPARE(rig.Window->Top(), kept.y());
        QCOMPARE(rig.Window->Left(), kept.x());
        rig.Window->owariClick();
        QCOMPARE(rig.Registry.Int("Top"), kept.y());
        QCOMPARE(rig.Registry.Int("Left"), kept.x());
    }

    void clockTextsKeepTheirBoldFace()
    {
        // Run again with QT_SCALE_FACTOR at 1.5 and 2 by the test suite.
        Rig rig;
        rig.Stored({{"DM1", 1}});
        rig.TickAt(At(12, 34, 56));
        rig.Clock.Now = At(12, 34, 56, 100);
        // The countdown is there only to open the row, so that the panels are drawn in the grab.
        QTest::mouseClick(rig.Child<QToolButton>("SpeedButton1"), Qt::LeftButton);
        rig.TickAt(At(12, 34, 56, 200));
        auto* time = rig.Child<QLabel>("Label2");
        auto* panel2 = rig.Child<QLabel>("Panel2");
        // Replaces the stopwatch's text with that of the time label, 12:34:56. The ink of the two
        // can be compared only if both draw the same characters.
        rig.Window->SetPanel2Text(time->text().toStdString());
        rig.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window.get()));

        for (const char* name : {"Label1", "Label2", "Panel1", "Panel2"}) {
            const QFontInfo face(rig.Child<QLabel>(name)->font());
            QVERIFY2(face.bold() && face.weight() >= QFont::Bold, name);
        }
        // The same text in a label (dark on light) and in a panel (light on dark): as much ink.
        const QImage image = rig.Window->grab().toImage();
        // Two pixels are taken off on each side to keep the panel's edges out of the count of
        // light pixels.
        const QRect panelText = InGrab(image, *panel2).adjusted(2, 2, -2, -2);
        const int labelInk = Ink(image, InGrab(image, *time), true);
        const int panelInk = Ink(image, panelText, false);
        // Each count must be at least 85 % of the other. Multiplying crosswise keeps it in whole
        // numbers and avoids a division by zero: 170 against 200 passes, since 17000 >= 17000, and
        // 169 does not.
        QVERIFY2(labelInk * 100 >= panelInk * 85 && panelInk * 100 >= labelInk * 85,
                 qPrintable(QStringLiteral("label %1, panel %2").arg(labelInk).arg(panelInk)));
    }
};

// Widgets need a QApplication, which this macro makes before it runs the slots.
QTEST_MAIN(TimerProjectTest)
#include "timer_project_test.moc"
