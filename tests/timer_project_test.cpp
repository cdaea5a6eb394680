#include <QLabel>
#include <QFontInfo>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "core_fakes.h"
#include "store_fakes.h"
#include "timer_project.h"
#include "window_metrics.h"

#include <functional>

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
    void ShowError(QWidget*, const QString& text) override
    {
        Errors << text;
        Shown();
    }
    void ShowWarning(QWidget*, const QString& text) override
    {
        Warnings << text;
        Shown();
    }
    QStringList Errors;
    QStringList Warnings;
    // What happens while the box is open, as the user would leave it open.
    std::function<void()> WhileOpen;

private:
    void Shown()
    {
        if (WhileOpen)
            WhileOpen();
    }
};

// Pixels of the image, inside `area`, darker (or lighter) than the middle grey: the ink of text.
int Ink(const QImage& image, const QRect& area, bool dark)
{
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
    const qreal ratio = grab.devicePixelRatio();
    const QRect r = child.geometry();
    return QRect(qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio), qRound(r.height() * ratio));
}

// One clock on the offscreen platform, with every service faked and the tick run by hand.
struct Rig {
    Rig() { Build(); }
    void Build()
    {
        Window = std::make_unique<TTimerProject>(
            TTimerProject::TServices{Clock, Sound, Registry, Hints, Messages, RunTimer});
    }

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
    bool RunTimer = false;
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

    void startUpMessageBoxLeavesTheTickRunning()
    {
        Rig rig;
        rig.Window.reset();
        rig.Registry.Values["Jiho"] = RecordingRegistry::Dword(1);
        rig.Registry.Values["Sound1"] = TRegValue{REG_SZ, "chime.wav"};
        rig.Registry.Values["Sound3"] = RecordingRegistry::Dword(1);  // read after Sound1: the load fails
        rig.Clock.Now = At(11, 59, 59, 900);
        rig.RunTimer = true;
        bool heardWhileOpen = false;
        bool shownWhileOpen = true;
        rig.Messages.WhileOpen = [&] {
            // The hour strikes while the user has not yet answered the box.
            rig.Clock.Now = At(12, 0, 0, 100);
            QTRY_VERIFY_WITH_TIMEOUT(!rig.Sound.Plays.empty(), 5000);
            heardWhileOpen = rig.Sound.Paths() == std::vector<std::string>{"chime.wav"};
            // Second 0 is also the reappear second of a window that was never hidden.
            shownWhileOpen = rig.Window == nullptr ? false : rig.Window->isVisible();
        };
        rig.Build();
        rig.Messages.WhileOpen = nullptr;
        QCOMPARE(rig.Messages.Errors.size(), 1);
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
        QTest::mouseClick(rig.Child<QToolButton>("SpeedButton1"), Qt::LeftButton);  // shows the panel row
        rig.TickAt(At(10, 0, 58, 500));
        auto* target = rig.Window->findChild<QLabel*>(panel);
        QVERIFY(target->isVisible());

        QTest::mouseDClick(target, Qt::LeftButton);
        QVERIFY(rig.Window->isVisible());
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
        QTRY_COMPARE(rig.Hints.SkipTaskbarCalls, 1);

        rig.Window->setWindowState(state);
        QTRY_COMPARE(rig.Window->windowState(), Qt::WindowNoState);
        QVERIFY(rig.Window->isVisible());
        QCOMPARE(rig.Window->size(), QSize(153, 32));
        QCOMPARE(rig.Window->pos(), QPoint(50, 100));
        // Whatever the window manager forgot while the window was away is said again.
        QTRY_VERIFY(rig.Hints.SkipTaskbarCalls >= 2);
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
        QTest::newRow("frameless, one row showing") << true << -31 << 100 << QPoint(100, -31);
        QTest::newRow("framed, its lower part showing") << false << -40 << 100 << QPoint(100, -40);
    }

    void reachabilityTestsTheRealSize()
    {
        QFETCH(bool, fixed);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(QPoint, expected);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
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
        for (int y = qRound(33 * ratio); y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(image.pixelColor(x, y) == face, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));

        rig.Clock.Now = At(12, 0, 0, 300);
        QTest::mouseClick(rig.Child<QToolButton>("SpeedButton1"), Qt::LeftButton);
        rig.TickAt(At(12, 0, 0, 500));
        QCOMPARE(rig.Window->height(), 57);
        QVERIFY(panel1->isVisible());
        QVERIFY(panel2->isVisible());
        QCOMPARE(panel1->text(), QStringLiteral("01:00"));
    }

    void fixedWindowGoesBackAndQuitSavesItsPlace_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QPoint>("kept");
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
        QTest::mouseClick(rig.Child<QToolButton>("SpeedButton1"), Qt::LeftButton);
        rig.TickAt(At(12, 34, 56, 200));
        auto* time = rig.Child<QLabel>("Label2");
        auto* panel2 = rig.Child<QLabel>("Panel2");
        rig.Window->SetPanel2Text(time->text().toStdString());
        rig.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window.get()));

        for (const char* name : {"Label1", "Label2", "Panel1", "Panel2"}) {
            const QFontInfo face(rig.Child<QLabel>(name)->font());
            QVERIFY2(face.bold() && face.weight() >= QFont::Bold, name);
        }
        // The same text in a label (dark on light) and in a panel (light on dark): as much ink.
        const QImage image = rig.Window->grab().toImage();
        const QRect panelText = InGrab(image, *panel2).adjusted(2, 2, -2, -2);
        const int labelInk = Ink(image, InGrab(image, *time), true);
        const int panelInk = Ink(image, panelText, false);
        QVERIFY2(labelInk * 100 >= panelInk * 85 && panelInk * 100 >= labelInk * 85,
                 qPrintable(QStringLiteral("label %1, panel %2").arg(labelInk).arg(panelInk)));
    }
};

QTEST_MAIN(TimerProjectTest)
#include "timer_project_test.moc"
