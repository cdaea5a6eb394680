/*
 * Triggers the clock's exit commands on private buses and checks what arrives at the mocked logind
 * and session managers. The buses are shared by all tests and costly to start, so init repairs
 * what the test before it stopped instead of starting afresh. Most checks read the mocks' call
 * logs; one puts a recorder in the service's place to see the raw message. The same program,
 * started with a special argument, acts as a short-lived sender. The bus addresses must be in the
 * environment before the first connection.
 */
#include <QApplication>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <cstdlib>
#include <string_view>

#include "box_answerer.h"
#include "dbus_power_requests.h"
#include "mock_buses.h"
#include "temp_folder.h"
#include "window_rig.h"

using namespace mirtel;
using namespace mirtel::test;

// Lets the two enums travel through the columns of Qt Test's data tables as QVariant values.
Q_DECLARE_METATYPE(TAnswer)
Q_DECLARE_METATYPE(TExitRequest)

namespace {

const QString Login1 = QStringLiteral("org.freedesktop.login1");
// The argument that makes main send one reboot request and end at once; requestOutlivesTheClock
// starts such processes.
constexpr const char* EndAfterRequest = "--reboot-and-end";

// Stands in for a service and keeps every message sent to its object.
class Recorder : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        Messages << message;
        // True tells Qt that the message was dealt with, so it does not answer with an
        // unknown-method error.
        return true;
    }
    QList<QDBusMessage> Messages;
};

}  // namespace

// The clock's exit commands against private buses with logind and the desktops' session
// managers mocked, read back from the mocks.
class PowerTest : public QObject {
    Q_OBJECT

public:
    PowerTest(MockBuses& buses, QString self) : Buses(buses), Self(std::move(self)) {}

private slots:
    // Qt Test calls this before each row. Session managers always go, so a row starts without a
    // desktop; a bus or logind is started only if missing. The buses come before logind, which
    // needs the system bus, and the logs are cleared last so that they hold only the row's own
    // calls. If a check fails here, the row is not run.
    void init()
    {
        Buses.StopManagers();
        for (MockBuses::TBus bus : {MockBuses::System, MockBuses::Session})
            if (!Buses.BusUp(bus))
                QVERIFY2(Buses.StartBus(bus), qPrintable(Buses.Error()));
        if (!Buses.Services().count(Login1))
            QVERIFY2(Buses.StartLogind(), qPrintable(Buses.Error()));
        Buses.ClearCalls();
    }

    // The item is the object name of a menu action. The desktop is empty for none, or "no bus" to
    // take the session bus away, and an empty service means that no call may arrive anywhere.
    void answeredRequest_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("unasked");
        QTest::addColumn<TAnswer>("answer");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("call");

        const QString gnome = MockBuses::ServiceOf(MockBuses::TManager::Gnome);
        const QString plasma = MockBuses::ServiceOf(MockBuses::TManager::Plasma);
        const QString xfce = MockBuses::ServiceOf(MockBuses::TManager::Xfce);
        const TAnswer yes = TAnswer::YesButton;
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("shut down") << "syuryou" << "" << false << yes << Login1 << "PowerOff(true)";
        row("restart") << "reset" << "" << false << yes << Login1 << "Reboot(true)";
        row("shut down under GNOME") << "syuryou" << "gnome" << false << yes << Login1 << "PowerOff(true)";
        row("restart under Plasma") << "reset" << "plasma" << false << yes << Login1 << "Reboot(true)";
        row("log off under GNOME") << "logoff" << "gnome" << false << yes << gnome << "Logout(1u)";
        row("log off under Plasma") << "logoff" << "plasma" << false << yes << plasma << "logout()";
        row("log off under Xfce") << "logoff" << "xfce" << false << yes << xfce << "Logout(false, true)";
        // With no session manager to ask, logging off falls back to logind, both when the session
        // bus is merely empty and when it is gone.
        row("log off, no session manager") << "logoff" << "" << false << yes << Login1 << "TerminateSession(\"auto\")";
        row("log off, no session bus") << "logoff" << "no bus" << false << yes << Login1 << "TerminateSession(\"auto\")";
        row("log off, no") << "logoff" << "gnome" << false << TAnswer::NoButton << "" << "";
        row("log off, Escape") << "logoff" << "xfce" << false << TAnswer::Escape << "" << "";
        row("log off, close box") << "logoff" << "plasma" << false << TAnswer::CloseBox << "" << "";
        row("restart, Escape") << "reset" << "" << false << TAnswer::Escape << "" << "";
        row("shut down, close box") << "syuryou" << "" << false << TAnswer::CloseBox << "" << "";
        // The unasked rows carry Escape, which would cancel the command if a box did appear.
        row("shut down, unasked") << "syuryou" << "" << true << TAnswer::Escape << Login1 << "PowerOff(true)";
        row("restart, unasked") << "reset" << "" << true << TAnswer::Escape << Login1 << "Reboot(true)";
        row("log off under Xfce, unasked") << "logoff" << "xfce" << true << TAnswer::Escape << xfce << "Logout(false, true)";
    }

    // One answer to one command: a yes, or no box at all, sends exactly one call to the one
    // right service and nothing anywhere else; every other answer sends nothing.
    void answeredRequest()
    {
        QFETCH(QString, item);
        QFETCH(QString, desktop);
        QFETCH(bool, unasked);
        QFETCH(TAnswer, answer);
        QFETCH(QString, service);
        QFETCH(QString, call);

        const std::map<QString, MockBuses::TManager> managers{{QStringLiteral("gnome"), MockBuses::TManager::Gnome},
                                                              {QStringLiteral("plasma"), MockBuses::TManager::Plasma},
                                                              {QStringLiteral("xfce"), MockBuses::TManager::Xfce}};
        // An empty desktop and "no bus" are not in the map, so this test also keeps at() from
        // throwing.
        if (managers.count(desktop))
            QVERIFY2(Buses.StartManager(managers.at(desktop)), qPrintable(Buses.Error()));
        if (desktop == QStringLiteral("no bus"))
            Buses.StopBus(MockBuses::Session);

        TDBusPowerRequests power;
        Rig rig(power);
        rig.Stored({{"Option3", unasked ? 1 : 0}});
        rig.Window->show();
        BoxAnswerer answerer(answer);
        rig.Window->findChild<QAction*>(item)->trigger();
        // Triggering can return before the request has been delivered, as hungBusHoldsNothingUp
        // shows, so the logs may be read only after this wait.
        power.WaitForRequests();

        QCOMPARE(answerer.Boxes, unasked ? 0 : 1);
        QVERIFY(rig.Messages.Errors.isEmpty());
        // Without this check a service that is not running would be skipped by the loop below, and
        // the missing call would go unnoticed.
        if (!service.isEmpty())
            QVERIFY(Buses.Services().count(service));
        // All running mocks are compared, not just the target: after logging off under GNOME its
        // manager must hold Logout(1u) and logind an empty list.
        for (const auto& [running, bus] : Buses.Services())
            QCOMPARE(Buses.Calls(running), running == service ? QStringList{call} : QStringList{});
    }

    void requestAsSent_data()
    {
        QTest::addColumn<TExitRequest>("request");
        QTest::addColumn<bool>("onSessionBus");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("signature");

        const QString path = QStringLiteral("/org/freedesktop/login1");
        const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
        using R = TExitRequest;
        QTest::newRow("power off") << R::PowerOff << false << Login1 << path << manager << "PowerOff" << "b";
        QTest::newRow("reboot") << R::Reboot << false << Login1 << path << manager << "Reboot" << "b";
        QTest::newRow("log off through logind") << R::LogOff << false << Login1 << path << manager << "TerminateSession" << "s";
        QTest::newRow("log off under GNOME") << R::LogOff << true << "org.gnome.SessionManager" << "/org/gnome/SessionManager"
                                             << "org.gnome.SessionManager" << "Logout" << "u";
        QTest::newRow("log off under Plasma") << R::LogOff << true << "org.kde.Shutdown" << "/Shutdown" << "org.kde.Shutdown"
                                              << "logout" << "";
        QTest::newRow("log off under Xfce") << R::LogOff << true << "org.xfce.SessionManager" << "/org/xfce/SessionManager"
                                            << "org.xfce.Session.Manager" << "Logout" << "bb";
    }

    // The message itself, as the service receives it: the mocks convert what they get to the
    // types they were told, so the signature and the flags are read here.
    void requestAsSent()
    {
        QFETCH(TExitRequest, request);
        QFETCH(bool, onSessionBus);
        QFETCH(QString, service);
        QFETCH(QString, path);
        QFETCH(QString, interface);
        QFETCH(QString, member);
        QFETCH(QString, signature);

        // The recorder has to own the service's name, so logind's mock must give it up first. The
        // session managers were already stopped by init.
        if (!onSessionBus)
            Buses.StopLogind();
        QDBusConnection bus = QDBusConnection::connectToBus(
            Buses.Address(onSessionBus ? MockBuses::Session : MockBuses::System), QStringLiteral("recorder"));
        Recorder recorder;
        // Runs on early returns from failed checks too, so the name is free for the next row.
        // Declared after the recorder, it runs before the recorder is destroyed, and the object is
        // unregistered while it still exists.
        const auto gone = qScopeGuard([&] {
            bus.unregisterService(service);
            bus.unregisterObject(path);
            QDBusConnection::disconnectFromBus(QStringLiteral("recorder"));
        });
        // The object is registered before the name, so whoever sees the name owned also finds the
        // object behind it.
        QVERIFY(bus.registerVirtualObject(path, &recorder));
        QVERIFY(bus.registerService(service));

        QElapsedTimer elapsed;
        elapsed.start();
        // The sender is a temporary that is gone by the end of this statement, so the message must
        // arrive without it.
        TDBusPowerRequests().Request(request);
        qInfo("sent in %lld us", static_cast<long long>(elapsed.nsecsElapsed() / 1000));
        // Keeps the event loop running until the message comes in; the size must be exactly 1
        // before the first entry is read below.
        QTRY_COMPARE(recorder.Messages.size(), 1);
        const QDBusMessage& m = recorder.Messages[0];
        QCOMPARE(m.interface(), interface);
        QCOMPARE(m.member(), member);
        QCOMPARE(m.signature(), signature);
        // This flag lets the service ask the user for authorization, where a call without it could
        // simply be refused.
        QVERIFY(m.isInteractiveAuthorizationAllowed());
    }

    // A process that ends straight after its request still gets it through.
    void requestOutlivesTheClock()
    {
        // A request lost to timing might not show in a single run, hence the repeats.
        constexpr int Runs = 20;
        for (int i = 0; i < Runs; ++i) {
            QProcess sender;
            // The child inherits this process's environment, and with it the private bus
            // addresses, so its reboot request reaches the mock.
            sender.start(Self, {QString::fromLatin1(EndAfterRequest)});
            QVERIFY(sender.waitForFinished(20000));
            QCOMPARE(sender.exitCode(), 0);
        }
        // Exactly twenty equal entries are expected, so a doubled request fails the test as well
        // as a lost one.
        QCOMPARE(Buses.Calls(Login1), QStringList(Runs, QStringLiteral("Reboot(true)")));
    }

    void missingBusesAreSilent_data()
    {
        QTest::addColumn<bool>("logind");
        QTest::addColumn<bool>("systemBus");
        QTest::addColumn<bool>("sessionBus");
        // Both buses are up here but nobody on them takes a request: init has stopped the session
        // managers and the test stops logind.
        QTest::newRow("no logind") << false << true << true;
        QTest::newRow("no system bus") << false << false << true;
        QTest::newRow("no bus at all") << false << false << false;
    }

    // Each command is asked, answered yes, and then nothing more is seen: no error, no wait,
    // and the clock goes on.
    void missingBusesAreSilent()
    {
        QFETCH(bool, logind);
        QFETCH(bool, systemBus);
        QFETCH(bool, sessionBus);
        if (!logind)
            Buses.StopLogind();
        if (!systemBus)
            Buses.StopBus(MockBuses::System);
        if (!sessionBus)
            Buses.StopBus(MockBuses::Session);

        TDBusPowerRequests power;
        Rig rig(power);
        rig.Window->show();
        // One answerer serves all three commands, and its count must reach 3 in the end.
        BoxAnswerer answerer(TAnswer::Enter);
        QElapsedTimer elapsed;
        elapsed.start();
        for (const char* item : {"syuryou", "reset", "logoff"})
            rig.Window->findChild<QAction*>(QString::fromLatin1(item))->trigger();
        qInfo("three requests answered in %lld ms", static_cast<long long>(elapsed.elapsed()));

        QCOMPARE(answerer.Boxes, 3);
        QVERIFY(rig.Messages.Errors.isEmpty());
        QVERIFY(rig.Messages.Warnings.isEmpty());
        QVERIFY(rig.Window->isVisible());
        // A tick after the failed requests shows that the window still updates: 8:30:15 has to
        // appear in the label.
        rig.TickAt(At(8, 30, 15));
        QCOMPARE(rig.Child<QLabel>("Label2")->text(), QStringLiteral("8:30:15"));
    }

    // A bus that does not answer holds up neither the menu nor the seconds; the request goes
    // out once the bus is back.
    void hungBusHoldsNothingUp()
    {
        // Must come before the pause, because starting the manager needs answers from the bus.
        QVERIFY2(Buses.StartManager(MockBuses::TManager::Gnome), qPrintable(Buses.Error()));
        TDBusPowerRequests power;
        Rig rig(power);
        // With this option set no question is put, so the trigger leads straight to the request.
        rig.Stored({{"Option3", 1}});
        rig.Window->show();
        Buses.PauseBus(MockBuses::Session, true);
        // Resumes the daemon if a check below fails and returns early; otherwise the following
        // tests would meet a bus that is still stopped.
        auto resume = qScopeGuard([this] { Buses.PauseBus(MockBuses::Session, false); });
        rig.Window->findChild<QAction*>(QStringLiteral("logoff"))->trigger();
        rig.TickAt(At(8, 30, 15));
        QCOMPARE(rig.Child<QLabel>("Label2")->text(), QStringLiteral("8:30:15"));
        QVERIFY(rig.Messages.Errors.isEmpty());
        // From here on the bus is resumed by hand, since both the wait and the reading of the log
        // need it to answer.
        resume.dismiss();
        Buses.PauseBus(MockBuses::Session, false);
        power.WaitForRequests();
        QCOMPARE(Buses.Calls(QStringLiteral("org.gnome.SessionManager")), QStringList{QStringLiteral("Logout(1u)")});
    }

private:
    MockBuses& Buses;
    QString Self;
};

// Takes one of two roles. As the sender it uses the addresses it inherited; as the test it sets
// them itself and then runs all tests on one pair of buses.
int main(int argc, char* argv[])
{
    if (argc == 2 && std::string_view(argv[1]) == EndAfterRequest) {
        QCoreApplication app(argc, argv);
        TDBusPowerRequests().Request(TExitRequest::Reboot);
        // Ends without destructors of live objects or exit handlers, so nothing after Request can
        // help the message out. The app object is deliberately not torn down.
        std::_Exit(0);
    }

    // The buses' addresses are read once, at the first connection, so they are set first.
    TempFolder scratch;
    // The addresses follow from the folder alone, so they can be set before any daemon exists.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", MockBuses::AddressIn(scratch.Path, MockBuses::System).toUtf8().constData(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", MockBuses::AddressIn(scratch.Path, MockBuses::Session).toUtf8().constData(), 1);
    // Must be settled before QApplication is created, which loads the platform plugin. A platform
    // chosen from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    // Declared after scratch and app, so it is destroyed before them: the daemons and mocks are
    // stopped while the folder object with their sockets still exists.
    MockBuses buses(scratch.Path);
    PowerTest test(buses, QCoreApplication::applicationFilePath());
    return QTest::qExec(&test, argc, argv);
}

#include "power_test.moc"
