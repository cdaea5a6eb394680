/*
 * Builds the first-run record from the table of settings fields.
 */
#include "clock_settings.h"

#include "settings_fields.h"

namespace mirtel {

TClockSettings MakeFirstRunDefaults()
{
    TClockSettings s;
    for (const TSettingsField& f : SettingsFields()) {
        // Sound fields skip FirstRunDefault; their paths start empty.
        if (f.Kind == TSettingsField::Sound)
            s.Sounds[f.Slot].clear();
        else
            f.Set(s, f.FirstRunDefault);
    }
    return s;
}

}  // namespace mirtel
