/*
 * Centres a box on its owner, then clamps each axis separately to the work area.
 */
#include "box_placement.h"

#include <algorithm>

namespace mirtel {

namespace {

// Wide arithmetic: a corner stored far off the screen must not overflow.
int Within(long long at, int size, int areaStart, int areaSize)
{
    const long long last = static_cast<long long>(areaStart) + areaSize - size;
    // The maximum is applied last: size 140 in an area 0..100 gives last = -40, and areaStart wins
    // with 0.
    return static_cast<int>(std::max<long long>(areaStart, std::min<long long>(at, last)));
}

}  // namespace

TRect TBoxPlacement::CentredOn(const TRect& owner, int width, int height, const TRect& workArea)
{
    // Negative for a wider box: owner 200, box 300 shifts x by -50.
    const long long x = static_cast<long long>(owner.X) + (static_cast<long long>(owner.Width) - width) / 2;
    const long long y = static_cast<long long>(owner.Y) + (static_cast<long long>(owner.Height) - height) / 2;
    return {Within(x, width, workArea.X, workArea.Width), Within(y, height, workArea.Y, workArea.Height), width, height};
}

}  // namespace mirtel
