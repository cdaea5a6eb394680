/*
 * Queues the message, then blocks on a ping over the same connection; the ping's reply is dropped,
 * so the caller learns of no failure.
 */
#include "dbus_send.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace mirtel {

void SendThenPing(const QDBusConnection& bus, const QDBusMessage& message, int timeoutMs)
{
    bus.send(message);
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
             QDBus::Block, timeoutMs);
}

}  // namespace mirtel
