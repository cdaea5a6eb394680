/*
 * Runs private D-Bus daemons and python3-dbusmock processes, and reads back the calls the mocks
 * received. A bus has to be up before a mock is started on it, because starting a mock ends with a
 * wait for its name to appear there. The mocks are kept by service name, and that table decides
 * which bus a call goes to and what is stopped along with a bus. Questions to the buses and mocks
 * go through one control connection per bus, renewed after the bus is stopped.
 */
#include "mock_buses.h"

#include <csignal>
#include <sys/types.h>

#include <QDBusArgument>
#include <QDeadlineTimer>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>

namespace mirtel::test {

namespace {

constexpr int StartLimitMs = 20000;
// Indexed by TBus, so the order must follow the enum: System is 0, Session is 1. The names also
// form the socket file names.
const char* const BusNames[] = {"system", "session"};

// Writes one argument so that its D-Bus type stays visible: an unsigned 1 becomes 1u, a signed 1
// stays 1, and strings are quoted. A type not handled here shows as its type name in angle
// brackets, not its value.
QString Render(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::UInt: return QString::number(v.toUInt()) + u'u';
    case QMetaType::Int: return QString::number(v.toInt());
    case QMetaType::QString: return u'"' + v.toString() + u'"';
    default: return QStringLiteral("<%1>").arg(QString::fromLatin1(v.typeName()));
    }
}

}  // namespace

MockBuses::MockBuses(std::filesystem::path folder) : Folder(std::move(folder)) {}

// Mocks go before the daemons, since StopMock asks the bus whether the name has been released.
MockBuses::~MockBuses()
{
    StopManagers();
    StopLogind();
    StopBus(Session);
    StopBus(System);
}

// Needs no running bus, so the address can be put in the environment beforehand. For the folder
// /tmp/x and Session it gives unix:path=/tmp/x/session_bus. StartBus builds the same file path
// itself, so the two must change together.
QString MockBuses::AddressIn(const std::filesystem::path& folder, TBus bus)
{
    return QStringLiteral("unix:path=") + QString::fromStdString((folder / BusNames[bus]).string()) +
           QStringLiteral("_bus");
}

// Returns without waiting for the process to come up; StartBus and StartMock each do their own
// waiting. Both addresses are set for every child, whichever bus it uses.
std::unique_ptr<QProcess> MockBuses::Launch(const QString& program, const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), Address(System));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), Address(Session));
    // dbusmock leaves folders of its own in the temporary folder.
    env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(Folder.string()));
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs in the child before the program is executed. The kernel then sends SIGTERM when the
    // thread that started the child ends, which covers a test process that dies without running
    // destructors.
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start();
    return process;
}

bool MockBuses::StartBus(TBus bus)
{
    const std::filesystem::path socket = Folder / (std::string(BusNames[bus]) + "_bus");
    // The path is the same at every start, so a socket left by an earlier daemon is cleared first;
    // a missing file is no error.
    std::filesystem::remove(socket);

    // With --nofork the daemon stays the direct child, so the process id used by PauseBus and
    // StopBus is really that of the bus.
    Daemons[bus] = Launch(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--config-file=" MIRTEL_TEST_BUS_CONFIG),
                           QStringLiteral("--address=") + Address(bus), QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    // The address is printed once the bus listens.
    if (!Daemons[bus]->waitForReadyRead(StartLimitMs)) {
        Error_ = QStringLiteral("dbus-daemon for the %1 bus did not start").arg(QString::fromLatin1(BusNames[bus]));
        return false;
    }
    return Control(bus).isConnected();
}

// Does nothing if the bus is not running. Resume a paused bus before StopBus: a stopped process
// does not act on SIGTERM until it continues, so the stop would sit out its five seconds and end
// in a kill.
void MockBuses::PauseBus(TBus bus, bool paused)
{
    if (const std::unique_ptr<QProcess>& daemon = Daemons[bus])
        ::kill(static_cast<pid_t>(daemon->processId()), paused ? SIGSTOP : SIGCONT);
}

void MockBuses::StopBus(TBus bus)
{
    // The names are collected first because StopMock erases from Mocks, which would invalidate the
    // loop's iterator.
    QStringList onBus;
    for (const auto& [service, mock] : Mocks)
        if (mock.Bus == bus)
            onBus << service;
    for (const QString& service : onBus)
        StopMock(service);
    QDBusConnection::disconnectFromBus(QStringLiteral("control-%1-%2").arg(bus).arg(Generation[bus]));
    // Qt hands back an existing connection when its name is asked for again. The new number, such
    // as control-1-1 after control-1-0, makes the next Control call connect to the new daemon.
    ++Generation[bus];
    if (std::unique_ptr<QProcess>& daemon = Daemons[bus]) {
        daemon->terminate();
        if (!daemon->waitForFinished(5000))
            daemon->kill();
        daemon->waitForFinished(5000);
        daemon.reset();
    }
}

QDBusConnection MockBuses::Control(TBus bus)
{
    return QDBusConnection::connectToBus(Address(bus), QStringLiteral("control-%1-%2").arg(bus).arg(Generation[bus]));
}

// Polls the bus about every 20 ms until the name's state is the one wanted. The limit is checked
// between calls only, so a bus that does not answer can stretch the wait by up to one call, 2
// seconds.
bool MockBuses::WaitOwner(TBus bus, const QString& name, bool owned)
{
    const QDeadlineTimer deadline(StartLimitMs);
    while (!deadline.hasExpired()) {
        QDBusMessage question = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        question << name;
        const QDBusMessage reply = Control(bus).call(question, QDBus::Block, 2000);
        // The reply type matters when waiting for a name to go: an error reply carries no true
        // value and would otherwise pass as not owned.
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool() == owned)
            return true;
        QThread::msleep(20);
    }
    Error_ = QStringLiteral("%1 did not %2 on the %3 bus")
                 .arg(name, owned ? QStringLiteral("appear") : QStringLiteral("go"), QString::fromLatin1(BusNames[bus]));
    return false;
}

bool MockBuses::StartMock(TBus bus, const QString& service, const QString& path, const QStringList& arguments)
{
    TMock mock{bus, path, Launch(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments)};
    // Stored before the wait, so a mock that never claims its name is still found and ended by
    // StopMock.
    Mocks[service] = std::move(mock);
    return WaitOwner(bus, service, true);
}

// Unknown services are ignored, so callers may stop what was never started.
void MockBuses::StopMock(const QString& service)
{
    auto it = Mocks.find(service);
    if (it == Mocks.end())
        return;
    QProcess& process = *it->second.Process;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
    // Copied out because erasing the entry ends the life of what the iterator points to.
    const TBus bus = it->second.Bus;
    Mocks.erase(it);
    // The bus may still name the owner for a moment after its process has gone.
    if (Daemons[bus])
        WaitOwner(bus, service, false);
}

bool MockBuses::StartLogind()
{
    return StartMock(System, QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                     {QStringLiteral("--template"), QStringLiteral("logind")});
}

void MockBuses::StopLogind()
{
    StopMock(QStringLiteral("org.freedesktop.login1"));
}

QString MockBuses::ServiceOf(TManager manager)
{
    switch (manager) {
    case TManager::Gnome: return QStringLiteral("org.gnome.SessionManager");
    case TManager::Plasma: return QStringLiteral("org.kde.Shutdown");
    case TManager::Xfce: return QStringLiteral("org.xfce.SessionManager");
    }
    return {};
}

// Starts an empty mock, then adds the one logout method of that desktop. The signature sets the
// arguments it takes: u is one unsigned integer, bb two booleans, and an empty one none.
bool MockBuses::StartManager(TManager manager)
{
    struct TShape {
        QString Path, Interface, Method, Signature;
    };
    const TShape shape = manager == TManager::Gnome
                             ? TShape{QStringLiteral("/org/gnome/SessionManager"), QStringLiteral("org.gnome.SessionManager"),
                                      QStringLiteral("Logout"), QStringLiteral("u")}
                         : manager == TManager::Plasma
                             ? TShape{QStringLiteral("/Shutdown"), QStringLiteral("org.kde.Shutdown"), QStringLiteral("logout"),
                                      QString()}
                             : TShape{QStringLiteral("/org/xfce/SessionManager"), QStringLiteral("org.xfce.Session.Manager"),
                                      QStringLiteral("Logout"), QStringLiteral("bb")};
    const QString service = ServiceOf(manager);
    if (!StartMock(Session, service, shape.Path, {QStringLiteral("--session"), service, shape.Path, shape.Interface}))
        return false;
    // The empty first argument leaves the method on the interface the mock was started with; the
    // last two mean that it returns nothing and runs no code.
    const QDBusMessage reply =
        CallMock(service, QStringLiteral("AddMethod"), {QString(), shape.Method, shape.Signature, QString(), QString()});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        Error_ = reply.errorMessage();
        return false;
    }
    return true;
}

void MockBuses::StopManagers()
{
    for (TManager manager : {TManager::Gnome, TManager::Plasma, TManager::Xfce})
        StopMock(ServiceOf(manager));
}

std::map<QString, MockBuses::TBus> MockBuses::Services() const
{
    std::map<QString, TBus> running;
    for (const auto& [service, mock] : Mocks)
        running[service] = mock.Bus;
    return running;
}

// The service must have an entry in Mocks, or at() throws. Blocks for up to 5 seconds, and failure
// comes back as an error message for the caller to check.
QDBusMessage MockBuses::CallMock(const QString& service, const QString& method, const QVariantList& arguments)
{
    const TMock& mock = Mocks.at(service);
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, mock.Path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    return Control(mock.Bus).call(call, QDBus::Block, 5000);
}

// Turns each logged call into text, for example Logout with false and true into Logout(false,
// true). If the log cannot be read, the error becomes the only entry, so a comparison fails and
// shows the reason.
QStringList MockBuses::Calls(const QString& service)
{
    const QDBusMessage reply = CallMock(service, QStringLiteral("GetCalls"), {});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("GetCalls failed: ") + reply.errorMessage()};
    QStringList calls;
    // Must be const: on a non-const QDBusArgument, beginStructure would pick the overload for
    // writing.
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        quint64 stamp = 0;
        QString method;
        QVariantList arguments;
        list.beginStructure();
        // The time stamp is not used, but it has to be read to reach the fields behind it.
        list >> stamp >> method >> arguments;
        list.endStructure();
        QStringList rendered;
        for (const QVariant& a : arguments)
            rendered << Render(a);
        calls << method + u'(' + rendered.join(QStringLiteral(", ")) + u')';
    }
    list.endArray();
    return calls;
}

void MockBuses::ClearCalls()
{
    for (const auto& [service, mock] : Mocks)
        CallMock(service, QStringLiteral("ClearCalls"), {});
}

}  // namespace mirtel::test
