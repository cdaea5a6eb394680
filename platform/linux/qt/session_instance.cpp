#include "session_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>

namespace mirtel {

namespace {

// libdbus would otherwise start a bus of its own (dbus-launch) when none is announced, and
// that bus would outlive the clock.
bool SessionBusAnnounced()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

}  // namespace

TSessionInstance::TOutcome TSessionInstance::Claim()
{
    if (!SessionBusAnnounced())
        return TOutcome::NoBus;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return TOutcome::NoBus;

    const QString service = QString::fromLatin1(ServiceName);
    const QString path = QString::fromLatin1(ObjectPath);
    // The object comes before the name, so that a clock started a moment later never finds
    // the name without anything behind it. The owner may quit between the two questions.
    bus.registerObject(path, this, QDBusConnection::ExportScriptableSlots);
    bool running = false;
    for (int attempt = 0; attempt < 3 && !running; ++attempt) {
        const auto claimed = bus.interface()->registerService(
            service, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (!claimed.isValid())
            break;
        if (claimed.value() == QDBusConnectionInterface::ServiceRegistered)
            return TOutcome::First;
        running = bus.interface()->isServiceRegistered(service).value();
    }
    bus.unregisterObject(path);
    if (!running)
        return TOutcome::NoBus;

    // The running clock answers at once, since asking only marks the wish to be shown.
    QDBusMessage activate = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.Application"),
                                                           QStringLiteral("Activate"));
    activate << QVariantMap();
    const QDBusMessage reply = bus.call(activate, QDBus::Block, AnswerMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return TOutcome::AlreadyRunning;
    Problem_ = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return TOutcome::NotAnswering;
}

void TSessionInstance::Activate(const QVariantMap&)
{
    if (ActivatePending)
        return;
    ActivatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            ActivatePending = false;
            if (OnActivate)
                OnActivate();
        },
        Qt::QueuedConnection);
}

void TSessionInstance::Open(const QStringList&, const QVariantMap& platformData) { Activate(platformData); }

void TSessionInstance::ActivateAction(const QString&, const QVariantList&, const QVariantMap& platformData)
{
    Activate(platformData);
}

}  // namespace mirtel
