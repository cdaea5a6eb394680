#pragma once

#include <vector>

#include "fixed_place.h"
#include "window_metrics.h"

namespace mirtel {

// While the panel row shows, a window parked near the bottom of a screen rises just enough
// for the whole row to be seen, and goes back to its own place when the row is gone. The
// place the user gave the window is the only one stored: the lift is never remembered.
struct TRowLift {
    // Where the expanded window stands. `collapsed` is the window's outer rectangle at the
    // user's place; `expandedHeight` its outer height with the row shown; `workAreas` what
    // each screen leaves to windows (no panels, no docks). The window is taken to be on the
    // work area it overlaps most; it only ever rises, and never above that area's top.
    static TPoint Expanded(const TRect& collapsed, int expandedHeight, const std::vector<TRect>& workAreas);

    // Where the window goes when the row collapses again: back to `own` if it still stands
    // where it was lifted to, else where it is now, since the user has moved it meanwhile.
    static TPoint Collapsed(TPoint own, TPoint liftedTo, TPoint now) { return now == liftedTo ? own : now; }
};

}  // namespace mirtel
