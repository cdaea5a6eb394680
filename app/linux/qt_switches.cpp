#include "qt_switches.h"

#include <cstdlib>

namespace mirtel {

TQtSwitches::TQtSwitches()
{
    // X11's shared-memory images cost a round trip to the server for each repaint, which for
    // a label a few dozen pixels wide is dearer than sending the pixels: the new second showed
    // about a millisecond later with them, and the process woke three more times a second.
    for (const char* name : {"QT_XCB_NO_MITSHM"}) {
        if (std::getenv(name))
            continue;
        setenv(name, "1", 1);
        Names.emplace_back(name);
    }
}

void TQtSwitches::Withdraw()
{
    for (const std::string& name : Names)
        unsetenv(name.c_str());
    Names.clear();
}

}  // namespace mirtel
