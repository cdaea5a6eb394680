#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "core_fakes.h"
#include "store_fakes.h"
#include "timer_project.h"
#include "window_metrics.h"

using namespace mirtel;
using namespace mirtel::test;

namespace {

class FakeHints : public IWindowHints {
public:
    void SkipTaskbar(QWidget&) override { ++SkipTaskbarCalls; }
    void ForbidMove(QWidget&) override { ++ForbidMoveCalls; }
    int SkipTaskbarCalls = 0;
    int ForbidMoveCalls = 0;
};

class FakeMessages : public IMessageBox {
public:
    void ShowError(QWidget*, const QString& text) override { Errors << text; }
    void ShowWarning(QWidget*, const QString& text) override { Warnings << text; }
    QStringList Errors;
    QStringList Warnings;
};

// One clock on the offscreen platform, with every service faked and the tick run by hand.
struct Rig {
    Rig() { Build(); }
    void Build() { Window = std::make_unique<TTimerProject>(TTimerProject::TServices{Clock, Sound, Registry, Hints, Messages, false}); }

    // A key as a first start leaves it, with some values changed before the clock starts.
    void Stored(std::initializer_list<std::pair<const char*, std::int32_t>> values)
    {
        Window.reset();
        for (const auto& [name, value] : values)
            Registry.Values[name] = RecordingRegistry::Dword(value);
        Build();
    }

    void TickAt(std::int64_t ms)
    {
        Clock.Now = ms;
        Window->Timer1Timer();
    }

    template <typename T>
    T* Child(const char* name) const { return Window->findChild<T*>(QString::fromLatin1(name)); }

    TzGuard Tz{"Asia/Tokyo"};
    FakeClock Clock;
    FakeSound Sound{Clock};
    RecordingRegistry Registry;
    FakeHints Hints;
    FakeMessages Messages;
    std::unique_ptr<TTimerProject> Window;
};

std::int64_t At(int h, int m, int s, int ms = 0) { return LocalMs(2026, 5, 1, h, m, s, ms); }

}  // namespace

class TimerProjectTest : public QObject {
    Q_OBJECT

private slots:
    void designedWindowOnFirstStart()
    {
        Rig rig;
        QCOMPARE(rig.Window->windowTitle(), QStringLiteral("時計"));
        QCOMPARE(rig.Window->pos(), QPoint(243, 481));
        QCOMPARE(rig.Window->size(), QSize(153, 32));
        QVERIFY(!(rig.Window->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(!(rig.Window->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(rig.Registry.Values.size(), std::size_t{27});
        QCOMPARE(rig.Registry.Int("Top"), 481);
        QCOMPARE(rig.Registry.Int("Left"), 243);
        QVERIFY(rig.Messages.Errors.isEmpty());
        for (const char* name : {"Label1", "Label2", "SpeedButton1", "SpeedButton5", "Panel1", "Panel2"})
            QVERIFY2(rig.Child<QWidget>(name), name);

        rig.Window->show();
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
        rig.Clock.Now = At(12, 0, 0, 300);
        QTest::mouseClick(one, Qt::LeftButton);
        QVERIFY(one->isChecked());
        rig.TickAt(At(12, 0, 0, 500));
        QCOMPARE(panel1->text(), QStringLiteral("00:05"));
        QCOMPARE(rig.Window->height(), 57);

        rig.Clock.Now = At(12, 0, 1, 0);
        QTest::mouseClick(two, Qt::LeftButton);  // replaces "1"
        QVERIFY(!one->isChecked());
        QVERIFY(two->isChecked());
        QTest::mouseClick(two, Qt::LeftButton);  // cancels
        QVERIFY(!two->isChecked());
        rig.TickAt(At(12, 0, 1, 200));
        QCOMPARE(panel1->text(), QString());
        QCOMPARE(rig.Window->height(), 32);

        rig.Clock.Now = At(12, 0, 2, 0);
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(start->text(), QStringLiteral("stop"));
        QCOMPARE(rap->text(), QStringLiteral("rap"));
        rig.TickAt(At(12, 0, 9, 0));
        QCOMPARE(panel2->text(), QStringLiteral("00:00:07"));
        QTest::mouseClick(rap, Qt::LeftButton);  // hold the lap
        QVERIFY(rap->isChecked());
        rig.TickAt(At(12, 0, 12, 0));
        QCOMPARE(panel2->text(), QStringLiteral("00:00:07"));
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
        rig.Window.reset();
        rig.Registry.Values["Jiho"] = RecordingRegistry::Dword(1);
        rig.Registry.Values["Sound1"] = TRegValue{REG_SZ, "noon.wav"};
        rig.Build();
        rig.Sound.LengthMs["noon.wav"] = 2000;
        auto* time = rig.Child<QLabel>("Label2");
        auto* one = rig.Child<QToolButton>("SpeedButton1");

        QStringList shown;
        for (std::int64_t t = At(11, 59, 59, 802); t < At(12, 0, 3); t += 200) {
            rig.TickAt(t);
            if (shown.isEmpty() || shown.back() != time->text())
                shown << time->text();
            if (t == At(12, 0, 1, 2)) {
                QVERIFY(rig.Sound.Playing());
                rig.Clock.Now = t + 100;
                QTest::mouseClick(one, Qt::LeftButton);
                QVERIFY(one->isChecked());
                QCOMPARE(rig.Window->Core().CountdownState().Start, (TClockTime{12, 0, 1, 102}));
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

        QTest::mousePress(rig.Child<QLabel>("Panel2"), Qt::LeftButton);
        QTest::mousePress(rig.Child<QToolButton>("SpeedButton3"), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(rig.Window->isVisible());
        QTest::mouseRelease(rig.Child<QToolButton>("SpeedButton3"), Qt::LeftButton);

        QTest::mousePress(rig.Child<QLabel>("Label1"), Qt::LeftButton);
        QVERIFY(!rig.Window->isVisible());
        QCOMPARE(rig.Window->Core().State().ReappearSecond, std::uint8_t{1});
        rig.TickAt(At(10, 1, 0, 900));
        QVERIFY(!rig.Window->isVisible());
        rig.TickAt(At(10, 1, 1, 100));
        QVERIFY(rig.Window->isVisible());
        QCOMPARE(rig.Window->pos(), QPoint(243, 481));
    }

    void failingLoadShowsItsMessageAndKeepsTheDesignedFrame()
    {
        Rig rig;
        rig.Window.reset();
        rig.Registry.Values["Option2"] = RecordingRegistry::Dword(1);  // read before the fault
        rig.Registry.Values["Sound3"] = RecordingRegistry::Dword(1);
        rig.Build();
        QCOMPARE(rig.Messages.Errors, QStringList{QStringLiteral("'Sound3' のﾃﾞｰﾀ型が不正です")});
        QVERIFY(rig.Window->Settings().FixedPosition);
        QVERIFY(!(rig.Window->windowFlags() & Qt::FramelessWindowHint));
        QCOMPARE(rig.Window->width(), 153);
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
        QTRY_COMPARE(rig.Hints.ForbidMoveCalls, 1);
    }

    void positionOffEveryScreenIsBroughtBack()
    {
        Rig rig;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        rig.Stored({{"Top", 20000}, {"Left", -20000}});
        QCOMPARE(rig.Window->pos(), QPoint(screen.left(), screen.bottom() + 1 - TWindowMetrics::DesignedOuterHeight));
        QCOMPARE(rig.Registry.Int("Top"), 20000);  // changed only by the next save

        rig.Stored({{"Top", -10}, {"Left", screen.right() - 20}});  // partly shown: kept
        QCOMPARE(rig.Window->pos(), QPoint(screen.right() - 20, -10));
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

        rig.Build();
        rig.Window->show();
        rig.Registry.KeyPresent = false;  // the key was removed while the clock ran
        rig.Window->owariClick();
        QCOMPARE(rig.Messages.Errors, QStringList{QStringLiteral("'Top' の設定に失敗しました")});
        QVERIFY(!rig.Window->isVisible());
    }
};

QTEST_MAIN(TimerProjectTest)
#include "timer_project_test.moc"
