#pragma once

#include "fixed_place.h"

namespace mirtel {

// Where the right-button menu opens. From the mouse it opens at the pointer; from the keyboard
// (Shift+F10, the Menu key) there is no pointer to go by, so it opens at the window itself: at
// its left edge, under the row of buttons, where it covers neither the date nor the time.
struct TMenuAnchor {
    // The bottom of the designed button row (top 16, 17 high), in the client area's designed
    // pixels; each front end scales it as it scales the rest of the window.
    static constexpr TPoint KeyboardPoint{0, 33};
};

}  // namespace mirtel
