/*
 * Sets only the first-run values that differ from the members' defaults.
 */
#include "clock_settings.h"

namespace mirtel {

TClockSettings MakeFirstRunDefaults()
{
    TClockSettings s;
    s.Countdowns = {{{3, 0}, {5, 0}, {10, 0}}};
    s.HideSeconds = 5;
    return s;
}

}  // namespace mirtel
