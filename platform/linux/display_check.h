#pragma once

#include <string>

namespace mirtel {

// Tells before Qt starts whether the X display can be reached, since Qt's xcb platform
// aborts the program with a core dump when it cannot.
class TDisplayCheck {
public:
    // One line saying what is missing; empty when the display answers or the platform is
    // not X11. `platform` and `display` are the command line's values, empty when not given.
    static std::string Problem(const std::string& platform, const std::string& display);
};

}  // namespace mirtel
