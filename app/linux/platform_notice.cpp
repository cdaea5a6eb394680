/*
 * Warns about a platform other than xcb and stands in for Qt's message handler while the
 * application object is made. The constructor installs Handle, which queues ordinary messages and
 * ends the process on a fatal one. Started restores the earlier handler and replays the queue; the
 * destructor calls it too, and a second call does nothing.
 */
#include "platform_notice.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace mirtel {

namespace {

// The platform plugin's name: Qt takes the first of a list split by ';', options after ':'.
std::string PluginName(const std::string& platform)
{
    // "wayland:a;xcb" gives "wayland:a" here and "wayland" below. Without a separator, find
    // returns npos and substr keeps the whole string.
    const std::string first = platform.substr(0, platform.find(';'));
    return first.substr(0, first.find(':'));
}

}  // namespace

struct TPlatformNotice::TWatch {
    std::string Platform;
    bool Noticed = false;
    QtMessageHandler Previous = nullptr;
    std::vector<std::pair<QtMsgType, QString>> Held;

    // Qt's message handler is a plain function; it reaches the one watch through this.
    static inline TWatch* Active = nullptr;

    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        TWatch* self = Active;
        if (!self)
            return;
        if (type != QtFatalMsg) {
            self->Held.emplace_back(type, message);
            return;
        }
        // This early only the making of the platform fails; Qt would abort.
        if (!self->Noticed)
            std::fprintf(stderr, "mirtel: Qt platform \"%s\" cannot be started (is qt6-qpa-plugins installed?)\n",
                         self->Platform.empty() ? "xcb" : self->Platform.c_str());
        // _Exit runs no exit handlers or static destructors and need not flush streams, so the
        // flush is done by hand.
        std::fflush(stderr);
        std::_Exit(1);
    }
};

std::string TPlatformNotice::Line(const std::string& platform)
{
    const std::string name = PluginName(platform);
    if (name.empty() || name == "xcb")
        return {};
    return "mirtel: Qt platform \"" + name +
           "\": there the clock cannot place its window, stay on top or keep off the taskbar; leave "
           "QT_QPA_PLATFORM unset (or set it to xcb) to run it on X11 (XWayland will do)";
}

TPlatformNotice::TPlatformNotice(const std::string& platform) : Watch(std::make_unique<TWatch>())
{
    Watch->Platform = PluginName(platform);
    if (const std::string line = Line(platform); !line.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        Watch->Noticed = true;
    }
    // Set before the handler goes in, because Handle drops a message that finds no active watch.
    TWatch::Active = Watch.get();
    Watch->Previous = qInstallMessageHandler(&TWatch::Handle);
}

TPlatformNotice::~TPlatformNotice() { Started(); }

void TPlatformNotice::Started()
{
    if (TWatch::Active != Watch.get())
        return;
    // Has to come before the replay, since qt_message_output passes each message to whichever
    // handler is installed.
    qInstallMessageHandler(Watch->Previous);
    TWatch::Active = nullptr;
    for (const auto& [type, message] : Watch->Held)
        qt_message_output(type, QMessageLogContext(), message);
    Watch->Held.clear();
}

}  // namespace mirtel
