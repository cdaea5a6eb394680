/*
 * Settles the command line, the Qt platform and whether another clock holds the session before it
 * builds the window. The Qt switches and the message watch are set up before QApplication is made
 * and withdrawn straight after. Only a start that may go on creates the services, hands them to
 * TimerProject and enters the event loop. They are locals of main, so they last until that loop
 * has ended.
 */
#include <QApplication>

#include <cstdio>

#include "command_line.h"
#include "data_files.h"
#include "dialog_captions.h"
#include "dbus_power_requests.h"
#include "display_check.h"
#include "file_dialog.h"
#include "help_viewer.h"
#include "lazy_sound_player.h"
#include "make_tick_source.h"
#include "message_box.h"
#include "platform_notice.h"
#include "program_icon.h"
#include "qt_switches.h"
#include "qt_translation.h"
#include "reg_file_backend.h"
#include "second_start.h"
#include "session_instance.h"
#include "sound_backends.h"
#include "system_clock.h"
#include "tab_pager.h"
#include "timer_project.h"
#include "user_texts.h"
#include "x11_window_hints.h"

int main(int argc, char* argv[])
{
    using namespace mirtel;

    if (const auto exitCode = TCommandLine::Answer(argc, argv, TDisplayCheck::Problem))
        return *exitCode;

    // Only X11 lets a program place its window and keep it on top; a Wayland desktop runs
    // the clock on XWayland unless the user chose otherwise.
    std::string platform = TCommandLine::Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)).Platform;
    // The command line comes first, then the environment. This is read before the default is
    // written below, so a start with no choice at all leaves the string empty and the notice
    // prints no line.
    if (platform.empty())
        platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // Both objects must exist before QApplication, which reads the environment and may report a
    // failed platform while it is being constructed.
    TQtSwitches switches;
    TPlatformNotice notice(platform);
    QApplication app(argc, argv);
    notice.Started();
    switches.Withdraw();
    QApplication::setApplicationName(QStringLiteral("MIRTEL"));
    QApplication::setApplicationVersion(QStringLiteral(MIRTEL_VERSION));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(TSessionInstance::ServiceName));
    TQtTranslation qtTexts;
    qtTexts.Install(app);

    TSessionInstance session;
    using TFound = TSecondStart::TFound;
    const TSessionInstance::TOutcome claimed = session.Claim();
    // Whatever Claim returns besides these two outcomes counts as None.
    const TFound found = claimed == TSessionInstance::TOutcome::AlreadyRunning ? TFound::Answered
                         : claimed == TSessionInstance::TOutcome::NotAnswering ? TFound::NotAnswering
                                                                                : TFound::None;
    if (found == TFound::NotAnswering)
        std::fputs(TSecondStart::NotAnsweringLine(TSessionInstance::ServiceName, TSessionInstance::AnswerMs / 1000,
                                                          session.Problem().toLocal8Bit().toStdString())
                       .c_str(),
                   stderr);
    if (const auto exitCode = TSecondStart::ExitCode(found))
        return *exitCode;

    // The settings dialog's help button opens this, looked up beside the executable first.
    app.setProperty("helpFile", QString::fromUtf8(TUserTexts::HelpFile));
    QApplication::setWindowIcon(ProgramIcon());

    TSystemClock clock;
    TLazySoundPlayer sound(SoundBackendFiles());
    TRegFileBackend registry(TRegFileBackend::DefaultFile());
    TX11WindowHints hints;
    TDialogCaptions dialogCaptions(hints);
    app.installEventFilter(&dialogCaptions);
    TMessageBox messages;
    TDBusPowerRequests power;
    const std::unique_ptr<ITickSource> tick = MakeTickSource();

    TQtFileDialog files;
    TDesktopHelpViewer help;
    const TDataFiles dataFiles;

    // Declared after the services it is handed, so it is destroyed before them when main returns.
    TTimerProject TimerProject({clock, sound, registry, hints, messages, power, *tick});
    session.OnActivate = [&TimerProject] { TimerProject.Present(); };
    // The settings dialog is made at its first opening, long after the main window has
    // created the settings key; the main window owns it.
    TimerProject.SetSettingsDialog([&] {
        // This runs later, from within the event loop, and the captures are references: sound,
        // messages, files, help and dataFiles have to remain locals of main that outlive the loop.
        return new TTabPager({TimerProject.SettingsStore(), sound, messages, TimerProject, files, help, dataFiles},
                             &TimerProject);
    });

    TimerProject.show();
    return app.exec();
}
