/*
 * Turns an exit request into a D-Bus call made on a thread of its own. Request starts the thread,
 * and Send picks the route: logind for power off and restart, a desktop's session manager for log
 * off, with logind as the fallback. Each request has a number that goes into its connection names,
 * so requests running together share no connection. The threads stay in Senders, guarded by Lock,
 * until WaitForRequests joins them.
 */
#include "dbus_power_requests.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <optional>

#include "dbus_send.h"

namespace mirtel {

namespace {

const QString BusService = QStringLiteral("org.freedesktop.DBus");
const QString BusPath = QStringLiteral("/org/freedesktop/DBus");

QDBusMessage Login1(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"), method);
    message.setArguments(arguments);
    return message;
}

bool HasOwner(const QDBusConnection& bus, const QString& name)
{
    QDBusMessage question = QDBusMessage::createMethodCall(BusService, BusPath, BusService, QStringLiteral("NameHasOwner"));
    question << name;
    const QDBusMessage reply = bus.call(question, QDBus::Block, TDBusPowerRequests::BusTimeoutMs);
    // A timeout or a refusal arrives as an error message and counts as no owner; value(0) of a
    // reply without arguments reads as false.
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

// The log-off request of the first desktop session manager found on the bus.
std::optional<QDBusMessage> SessionManagerLogout(const QDBusConnection& bus)
{
    struct TManager {
        QString Service, Path, Interface, Method;
        QVariantList Arguments;
    };
    // Tried in this order. The 1u matters, as Qt sends it as an unsigned D-Bus integer, while a
    // plain 1 would go out as a signed one and not fit the method's signature.
    const TManager managers[] = {
        // 1: no confirmation of its own; the clock has asked already, or was told not to.
        {QStringLiteral("org.gnome.SessionManager"), QStringLiteral("/org/gnome/SessionManager"),
         QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Logout"), {QVariant::fromValue(1u)}},
        {QStringLiteral("org.kde.Shutdown"), QStringLiteral("/Shutdown"), QStringLiteral("org.kde.Shutdown"),
         QStringLiteral("logout"), {}},
        // No dialog; the programs may save their state.
        {QStringLiteral("org.xfce.SessionManager"), QStringLiteral("/org/xfce/SessionManager"),
         QStringLiteral("org.xfce.Session.Manager"), QStringLiteral("Logout"), {false, true}},
    };
    for (const TManager& m : managers) {
        // On a bus that takes questions but never answers, the three managers cost up to 3 x 2000
        // ms before logind gets its turn.
        if (!HasOwner(bus, m.Service))
            continue;
        QDBusMessage message = QDBusMessage::createMethodCall(m.Service, m.Path, m.Interface, m.Method);
        message.setArguments(m.Arguments);
        return message;
    }
    return std::nullopt;
}

// A connection of the request's own, closed again when the request has gone.
struct TOwnConnection {
    TOwnConnection(QDBusConnection::BusType type, const QString& name)
        : Name(name), Bus(QDBusConnection::connectToBus(type, name))
    {
    }
    // Takes the name out of Qt's list; the connection itself closes once Bus, destroyed after this
    // body, drops the last reference.
    ~TOwnConnection() { QDBusConnection::disconnectFromBus(Name); }
    TOwnConnection(const TOwnConnection&) = delete;
    TOwnConnection& operator=(const TOwnConnection&) = delete;

    QString Name;
    QDBusConnection Bus;
};

void SendAndForget(const QDBusConnection& bus, QDBusMessage message)
{
    if (!bus.isConnected())
        return;
    // Lets the service have the user asked for authorization instead of refusing outright. The
    // message is taken by value so that the flag can be set on it.
    message.setInteractiveAuthorizationAllowed(true);
    SendThenPing(bus, message, TDBusPowerRequests::BusTimeoutMs);
}

// Requests on their way at the same time each have connections of their own.
void SendToLogin1(const QString& method, const QVariantList& arguments, unsigned number)
{
    const TOwnConnection system(QDBusConnection::SystemBus, QStringLiteral("mirtel-power-system-%1").arg(number));
    SendAndForget(system.Bus, Login1(method, arguments));
}

void Send(TExitRequest request, unsigned number)
{
    switch (request) {
    case TExitRequest::PowerOff:
        // The argument is logind's own "interactive" flag.
        SendToLogin1(QStringLiteral("PowerOff"), {true}, number);
        return;
    case TExitRequest::Reboot:
        SendToLogin1(QStringLiteral("Reboot"), {true}, number);
        return;
    case TExitRequest::LogOff: {
        const TOwnConnection session(QDBusConnection::SessionBus, QStringLiteral("mirtel-power-session-%1").arg(number));
        if (session.Bus.isConnected()) {
            if (const std::optional<QDBusMessage> logout = SessionManagerLogout(session.Bus)) {
                SendAndForget(session.Bus, *logout);
                return;
            }
        }
        // Ends the user's session without asking its programs.
        SendToLogin1(QStringLiteral("TerminateSession"), {QStringLiteral("auto")}, number);
        return;
    }
    }
}

}  // namespace

// Destroying a std::thread that has not been joined would end the program.
TDBusPowerRequests::~TDBusPowerRequests() { WaitForRequests(); }

void TDBusPowerRequests::Request(TExitRequest request)
{
    const unsigned number = Made++;
    const std::lock_guard<std::mutex> guard(Lock);
    // Captures values and not this, so the thread touches no member of the object. A finished
    // thread still keeps its place in the list until it is joined.
    Senders.emplace_back([request, number] { Send(request, number); });
}

void TDBusPowerRequests::WaitForRequests()
{
    std::vector<std::thread> senders;
    {
        const std::lock_guard<std::mutex> guard(Lock);
        // Taken out under the lock but joined outside it, so that Request is not blocked behind a
        // slow bus meanwhile.
        senders.swap(Senders);
    }
    for (std::thread& sender : senders)
        sender.join();
}

}  // namespace mirtel
