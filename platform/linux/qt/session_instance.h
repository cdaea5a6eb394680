#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace mirtel {

// One clock per desktop session: the first clock owns a well-known name on the session bus
// and answers org.freedesktop.Application; a later start asks it to show itself and ends. An
// owner of the name that does not answer within AnswerMs (a hung clock, or another program)
// is not waited for.
class TSessionInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    enum class TOutcome { First, AlreadyRunning, NotAnswering, NoBus };

    static constexpr const char* ServiceName = "io.github.mirtel.Mirtel";
    static constexpr const char* ObjectPath = "/io/github/mirtel/Mirtel";
    static constexpr int AnswerMs = 2000;

    // Without a session bus the clock starts as it would alone; nothing waits for a bus.
    TOutcome Claim();
    // After NotAnswering: what the bus said instead of the answer.
    const QString& Problem() const { return Problem_; }

    // What the running clock does when asked to show itself.
    std::function<void()> OnActivate;

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platformData);
    Q_SCRIPTABLE void ActivateAction(const QString& actionName, const QVariantList& parameter,
                                     const QVariantMap& platformData);

private:
    QString Problem_;
    // A request to show the window waits for the event loop's next turn; those that come
    // meanwhile join it, so that a flood of them leaves the tick its turns.
    bool ActivatePending = false;
};

}  // namespace mirtel
