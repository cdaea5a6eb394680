#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <memory>

namespace mirtel::test {

// A private system bus and session bus, each a dbus-daemon of its own, with python3-dbusmock
// standing in for logind and for the desktops' session managers. Every process it starts ends
// with it, or with the test process if that dies first.
class MockBuses {
public:
    enum TBus { System, Session };
    enum class TManager { Gnome, Plasma, Xfce };

    explicit MockBuses(std::filesystem::path folder);
    ~MockBuses();
    MockBuses(const MockBuses&) = delete;
    MockBuses& operator=(const MockBuses&) = delete;

    // The addresses that DBUS_SYSTEM_BUS_ADDRESS and DBUS_SESSION_BUS_ADDRESS must hold.
    static QString AddressIn(const std::filesystem::path& folder, TBus bus);
    QString Address(TBus bus) const { return AddressIn(Folder, bus); }

    // Each is false, with Error() saying why, when the process did not come up in time.
    bool StartBus(TBus bus);
    void StopBus(TBus bus);
    // A bus that hangs: its daemon stopped (SIGSTOP) until resumed.
    void PauseBus(TBus bus, bool paused);
    bool StartLogind();
    void StopLogind();
    bool StartManager(TManager manager);
    void StopManagers();

    bool BusUp(TBus bus) const { return Daemons[bus] != nullptr; }
    // Services that run now, each with its bus.
    std::map<QString, TBus> Services() const;
    // The calls a mock has had since it started or was last cleared: "Reboot(true)".
    QStringList Calls(const QString& service);
    void ClearCalls();

    QString Error() const { return Error_; }

    static QString ServiceOf(TManager manager);

private:
    struct TMock {
        TBus Bus;
        QString Path;
        std::unique_ptr<QProcess> Process;
    };

    std::unique_ptr<QProcess> Launch(const QString& program, const QStringList& arguments);
    bool StartMock(TBus bus, const QString& service, const QString& path, const QStringList& arguments);
    void StopMock(const QString& service);
    QDBusConnection Control(TBus bus);
    QDBusMessage CallMock(const QString& service, const QString& method, const QVariantList& arguments);
    bool WaitOwner(TBus bus, const QString& name, bool owned);

    std::filesystem::path Folder;
    std::unique_ptr<QProcess> Daemons[2];
    int Generation[2] = {0, 0};
    std::map<QString, TMock> Mocks;
    QString Error_;
};

}  // namespace mirtel::test
