/*
 * Settles which Qt platform and X display apply, the command line's values before the
 * environment's, then opens and closes one XCB connection to see whether that display answers.
 */
#include "display_check.h"

#include <cstdlib>

#include <xcb/xcb.h>

namespace mirtel {

std::string TDisplayCheck::Problem(const std::string& platform, const std::string& display)
{
    const char* fromEnvironment = std::getenv("QT_QPA_PLATFORM");
    // The clock asks for xcb itself unless told otherwise.
    const std::string chosen = !platform.empty()                        ? platform
                               : fromEnvironment && *fromEnvironment ? fromEnvironment
                                                                       : "xcb";
    // Compares the start only, as Qt allows options after the platform's name: "xcb:" with options
    // is checked too, while "offscreen" returns here.
    if (chosen.rfind("xcb", 0) != 0)
        return {};

    const char* environmentDisplay = std::getenv("DISPLAY");
    const std::string name = !display.empty() ? display : environmentDisplay ? environmentDisplay : "";
    constexpr const char* Need = "; the clock needs an X11 desktop session (XWayland will do)";
    if (name.empty())
        return std::string("mirtel: no X display to show the clock on: DISPLAY is not set") + Need;

    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // object released either way.
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return "mirtel: cannot open the X display \"" + name + "\"" + Need;
    return {};
}

}  // namespace mirtel
