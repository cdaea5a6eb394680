#include "help_viewer.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include "opener_answer.h"

namespace mirtel {

void TDesktopHelpViewer::Show(QWidget* owner, const QUrl& file, const std::function<void()>& failed)
{
    // Qt starts xdg-open without waiting for its answer, and xdg-open fails only after it has
    // looked for a browser: it is run here, and its exit status heard. It may also wait for
    // the browser it started, and answer for the browser's end.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(file))
            failed();
        return;
    }
    // No parent: the browser that xdg-open may wait for outlives the clock, which must not
    // end it by ending the process object.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({file.toString()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The answer is for the owner only while it lives.
    QObject* context = owner ? static_cast<QObject*>(owner) : process;
    QObject::connect(process, &QProcess::finished, context, [process, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (TOpenerAnswer::FoundNoProgram(true, status == QProcess::NormalExit, code))
            failed();
    });
    QObject::connect(process, &QProcess::errorOccurred, context, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        if (TOpenerAnswer::FoundNoProgram(false, false, 0))
            failed();
    });
    process->start();
}

}  // namespace mirtel
