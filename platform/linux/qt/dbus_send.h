#pragma once

class QDBusConnection;
class QDBusMessage;

namespace mirtel {

// Sends a message without waiting for its answer, then pings the bus: the bus handles a
// connection's messages in order, so once it has answered the ping it holds the message too,
// and the message is not lost if the program ends straight away. timeoutMs bounds the wait
// for the ping's answer (-1: the bus library's own limit).
void SendThenPing(const QDBusConnection& bus, const QDBusMessage& message, int timeoutMs = -1);

}  // namespace mirtel
