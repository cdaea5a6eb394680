/*
 * Picks the work area holding most of the collapsed window and raises the window until its
 * expanded height fits there.
 */
#include "row_lift.h"

#include <algorithm>

namespace mirtel {

namespace {

// Both sides must be positive: for rectangles apart in both directions two negative sides would
// multiply to a positive area.
long long Overlap(const TRect& a, const TRect& b)
{
    const long long w = std::min(a.X + a.Width, b.X + b.Width) - std::max(a.X, b.X);
    const long long h = std::min(a.Y + a.Height, b.Y + b.Height) - std::max(a.Y, b.Y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

TPoint TRowLift::Expanded(const TRect& collapsed, int expandedHeight, const std::vector<TRect>& workAreas)
{
    const TPoint own{collapsed.X, collapsed.Y};
    const TRect* area = nullptr;
    long long best = 0;
    for (const TRect& a : workAreas)
        if (const long long o = Overlap(collapsed, a); o > best) {
            best = o;
            area = &a;
        }
    // Off every screen the window stays where the user put it.
    if (!area)
        return own;
    const long long bottom = static_cast<long long>(collapsed.Y) + expandedHeight;
    const long long areaBottom = static_cast<long long>(area->Y) + area->Height;
    if (bottom <= areaBottom)
        return own;
    // With an area from 0 to 1000, a window at 950 expanding to 100 goes to 900. The min keeps one
    // already above the area's top from moving down.
    const long long lifted = std::max<long long>(areaBottom - expandedHeight, area->Y);
    return {collapsed.X, static_cast<int>(std::min<long long>(lifted, collapsed.Y))};
}

}  // namespace mirtel
