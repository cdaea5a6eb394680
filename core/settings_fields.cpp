/*
 * Ties each stored name to a pair of functions that read and write one member of TClockSettings,
 * so that one loop over the table can handle every number and flag alike. Values pass through as
 * 32-bit integers and are narrowed only on the way in. Sound paths are text and stay out of the
 * table; only their names are given here.
 */
#include "settings_fields.h"

namespace mirtel {

namespace {

#define MIRTEL_BYTE(name, member)                                                    \
    TSettingsField                                                                   \
    {                                                                                \
        name, TSettingsField::Byte,                                                  \
            [](const TClockSettings& s) -> std::int32_t { return s.member; },       \
            [](TClockSettings& s, std::int32_t v) { s.member = NarrowToByte(v); }    \
    }

#define MIRTEL_FLAG(name, member)                                                    \
    TSettingsField                                                                   \
    {                                                                                \
        name, TSettingsField::Flag,                                                  \
            [](const TClockSettings& s) -> std::int32_t { return s.member ? 1 : 0; }, \
            [](TClockSettings& s, std::int32_t v) { s.member = NarrowToFlag(v); }    \
    }

// Entry 0 is the chime, entries 1 to 16 follow UpDown1 to UpDown16, and entries 17 to 24 follow
// CheckBox1 to CheckBox8: H2, entry 4, belongs to UpDown4. A new entry needs its count raised as
// well. Too many entries do not compile, but too few leave null names and function pointers at the
// end.
const std::array<TSettingsField, NumericFieldCount + FlagFieldCount> Fields{{
    MIRTEL_BYTE("Jiho", ChimeMode),
    MIRTEL_BYTE("H1", Alarms[0].Hour),
    MIRTEL_BYTE("M1", Alarms[0].Minute),
    MIRTEL_BYTE("S1", Alarms[0].Second),
    MIRTEL_BYTE("H2", Alarms[1].Hour),
    MIRTEL_BYTE("M2", Alarms[1].Minute),
    MIRTEL_BYTE("S2", Alarms[1].Second),
    MIRTEL_BYTE("H3", Alarms[2].Hour),
    MIRTEL_BYTE("M3", Alarms[2].Minute),
    MIRTEL_BYTE("S3", Alarms[2].Second),
    MIRTEL_BYTE("DM1", Countdowns[0].Minutes),
    MIRTEL_BYTE("DS1", Countdowns[0].Seconds),
    MIRTEL_BYTE("DM2", Countdowns[1].Minutes),
    MIRTEL_BYTE("DS2", Countdowns[1].Seconds),
    MIRTEL_BYTE("DM3", Countdowns[2].Minutes),
    MIRTEL_BYTE("DS3", Countdowns[2].Seconds),
    MIRTEL_BYTE("Hide", HideSeconds),
    MIRTEL_FLAG("Timer1", Alarms[0].Enabled),
    MIRTEL_FLAG("Timer2", Alarms[1].Enabled),
    MIRTEL_FLAG("Timer3", Alarms[2].Enabled),
    MIRTEL_FLAG("Option1", StayOnTop),
    MIRTEL_FLAG("Option2", FixedPosition),
    MIRTEL_FLAG("Option3", NoExitConfirmation),
    MIRTEL_FLAG("Option4", HideOnClick),
    MIRTEL_FLAG("Option5", FourDigitYear),
}};

#undef MIRTEL_BYTE
#undef MIRTEL_FLAG

const char* const SoundNames[SoundSlotCount] = {"Sound1", "Sound2", "Sound3", "Sound4",
                                                "Sound5", "Sound6", "Sound7", "Sound8"};

}  // namespace

const std::array<TSettingsField, NumericFieldCount + FlagFieldCount>& SettingsFields()
{
    return Fields;
}

// The slot is not checked and must be 0 to 7.
const char* SoundValueName(int slot) { return SoundNames[slot]; }

}  // namespace mirtel
