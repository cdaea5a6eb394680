#pragma once

#include <memory>
#include <string>

namespace mirtel {

// Qt's platform other than X11, chosen by the user: said in one line on standard error, and a
// platform that cannot be started ends the program with status 1 instead of Qt's abort.
class TPlatformNotice {
public:
    // What the clock loses on that platform (a -platform value, or QT_QPA_PLATFORM's); empty
    // for xcb and for no choice at all.
    static std::string Line(const std::string& platform);

    // Says the line, then watches the making of the application object: Qt's messages
    // meanwhile are held back and passed on once it is made; a fatal one ends the program
    // with status 1 (for xcb, after a line of its own). One at a time.
    explicit TPlatformNotice(const std::string& platform);
    ~TPlatformNotice();
    TPlatformNotice(const TPlatformNotice&) = delete;
    TPlatformNotice& operator=(const TPlatformNotice&) = delete;

    // The application object is made: messages go to Qt's handler again.
    void Started();

private:
    struct TWatch;
    std::unique_ptr<TWatch> Watch;
};

}  // namespace mirtel
