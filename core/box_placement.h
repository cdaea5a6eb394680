#pragma once

#include "window_metrics.h"

namespace mirtel {

// Where a message box stands: centred on the window it belongs to, moved only as far as it
// takes to lie whole on the work area of that window's screen (its top-left corner first,
// when the box is larger than the area).
class TBoxPlacement {
public:
    static TRect CentredOn(const TRect& owner, int width, int height, const TRect& workArea);
};

}  // namespace mirtel
