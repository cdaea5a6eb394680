/*
 * Checks the arithmetic that turns a due instant and the current time into a wait, then two real
 * tick sources that do the waiting. The arithmetic slots are table driven and read no clock, so
 * their results are exact. The source slot uses the machine's clock and an event loop: it sets the
 * callback, aims, then lets events run until the tick counter changes.
 */
#include <QTest>

#include <chrono>
#include <memory>

#include "tick_aim.h"
#include "timer_tick_source.h"
#include "timerfd_tick_source.h"

namespace {

constexpr qint64 Noon = 1780000000000;  // a whole second
constexpr qint64 NsPerMs = 1000000;

std::int64_t RealNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

class TickSourceTest : public QObject {
    Q_OBJECT

private slots:
    void Aim_data()
    {
        QTest::addColumn<qint64>("due");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<int>("delay");
        // The wait is the distance plus 2 ms: 200 - 124 = 76, so 78.
        QTest::newRow("a fifth ahead") << Noon + 200 << Noon + 124 << 78;
        QTest::newRow("the next second") << Noon + 1000 << Noon + 37 << 965;
        QTest::newRow("a millisecond ahead") << Noon + 200 << Noon + 199 << 3;
        QTest::newRow("passed: at once") << Noon + 200 << Noon + 450 << 0;
        // The distance of 5200 ms is cut to 1000 before the 2 ms are added, so a clock set back
        // holds the next run up by about a second at most.
        QTest::newRow("clock set back: no longer than a second") << Noon + 200 << Noon - 5000 << 1002;
        QTest::newRow("before 1970") << qint64(0) << qint64(-150) << 152;
    }

    void Aim()
    {
        QFETCH(qint64, due);
        QFETCH(qint64, now);
        QFETCH(int, delay);
        QCOMPARE(mirtel::TTickAim::DelayMs(due, now), delay);
    }

    void Expiry_data()
    {
        QTest::addColumn<qint64>("due");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("systemNs");
        QTest::addColumn<qint64>("expiry");
        QTest::newRow("same clock: the instant to the nanosecond")
            << Noon + 200 << Noon + 123 << (Noon + 123) * NsPerMs + 456789 << (Noon + 200) * NsPerMs;
        QTest::newRow("same clock, passed: at once")
            << Noon + 200 << Noon + 350 << (Noon + 350) * NsPerMs << (Noon + 200) * NsPerMs;
        // The two clocks differ by 877 ms here and still count as one, so the expiry is the due
        // instant itself.
        QTest::newRow("system clock a little ahead still agrees")
            << Noon + 200 << Noon + 123 << (Noon + 1000) * NsPerMs << (Noon + 200) * NsPerMs;
        QTest::newRow("same clock, set back meanwhile: no longer than a second")
            << Noon + 200 << Noon - 5000 << (Noon - 5000) * NsPerMs << (Noon - 4000) * NsPerMs;
        // An hour apart, the clocks count as different: the 50 ms left to wait are added to the
        // system time, whose odd 7 ns are kept.
        QTest::newRow("clock faked an hour ahead: the same delay on the system clock")
            << Noon + 200 << Noon + 150 << (Noon + 150 - 3600000) * NsPerMs + 7
            << (Noon + 150 - 3600000 + 50) * NsPerMs + 7;
        QTest::newRow("clock faked a day back, passed: at once")
            << Noon + 200 << Noon + 350 << (Noon + 350 + 86400000) * NsPerMs << (Noon + 350 + 86400000) * NsPerMs;
        QTest::newRow("clock faked ahead and set back meanwhile: no longer than a second")
            << Noon + 200 << Noon - 60000 << (Noon - 3600000) * NsPerMs << (Noon - 3600000 + 1000) * NsPerMs;
    }

    void Expiry()
    {
        QFETCH(qint64, due);
        QFETCH(qint64, now);
        QFETCH(qint64, systemNs);
        QFETCH(qint64, expiry);
        QCOMPARE(qint64(mirtel::TTickAim::ExpiryNs(due, now, systemNs)), expiry);
    }

    void SourceFiresOnceForAPassedBoundary_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("millisecond timer") << QStringLiteral("timer");
        QTest::newRow("timerfd") << QStringLiteral("timerfd");
    }

    // Aimed at a boundary long past, a source fires at once and only once; aimed again, it
    // forgets the earlier aim.
    void SourceFiresOnceForAPassedBoundary()
    {
        QFETCH(QString, source);
        int ticks = 0;
        auto tick = [&ticks] { ++ticks; };
        // Declared after the counter, so the source is destroyed first and its callback cannot
        // outlive ticks.
        std::unique_ptr<mirtel::ITickSource> s;
        if (source == QStringLiteral("timer"))
            s = std::make_unique<mirtel::TTimerTickSource>();
        else
            s = mirtel::TTimerFdTickSource::Create();
        QVERIFY(s);
        s->SetTick(tick);

        const std::int64_t now = RealNowMs();
        s->Aim(now + 3600000, now);
        s->Aim(now - 10000, now);
        QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 5000);
        // A source that repeated, or kept the aim it was given first, could tick again in these
        // turns of the event loop.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCOMPARE(ticks, 1);

        // Aimed an hour ahead, then into the past again: one more tick, not two.
        s->Aim(now + 3600000, now);
        QCoreApplication::processEvents();
        QCOMPARE(ticks, 1);
        s->Aim(now - 10000, now);
        QTRY_COMPARE_WITH_TIMEOUT(ticks, 2, 5000);
    }
};

// The sources need an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TickSourceTest)
#include "tick_source_test.moc"
