#pragma once

#include <array>
#include <cstdint>

#include "clock_settings.h"

namespace mirtel {

// One numeric or on/off setting as the store names it. The store's operations walk this
// table, so its order is the order in which every operation reads and writes these values.
struct TSettingsField {
    enum TKind { Byte, Flag };

    const char* RegistryName;
    TKind Kind;
    std::int32_t (*Get)(const TClockSettings&);
    void (*Set)(TClockSettings&, std::int32_t stored);
};

// Jiho, H1..S3, DM1..DS3, Hide: dialog controls RadioGroup1 and UpDown1..UpDown16.
inline constexpr int NumericFieldCount = 17;
// Timer1..Timer3, Option1..Option5: dialog controls CheckBox1..CheckBox8.
inline constexpr int FlagFieldCount = 8;

const std::array<TSettingsField, NumericFieldCount + FlagFieldCount>& SettingsFields();

// Sound1..Sound8, indexed by TSoundSlot.
const char* SoundValueName(int slot);

}  // namespace mirtel
