#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "clock_settings.h"

namespace mirtel {

// The pages of the settings dialog, in the order of their tabs.
enum TDialogPage : int { pgWaveFile = 0, pgJihoTimer, pgCountdown, pgOption, pgVersion };
inline constexpr int DialogPageCount = 5;

// A control of the settings dialog by its kind and number: Edit7, UpDown7, CheckBox3,
// RadioGroup1, ListBox1, Button4, and the page control Settei_Tab (number 1).
struct TDialogControl {
    enum TKind { None, RadioGroup, Edit, UpDown, CheckBox, ListBox, Button, PageControl };
    TKind Kind = None;
    int Number = 0;
    bool operator==(const TDialogControl&) const = default;
};

// One setting: where the store keeps it, where the record holds it, what it starts as, how the
// dialog edits it and where the dialog's Tab key reaches it. Every rule that pairs a value with
// a field or a control reads this table.
struct TSettingsField {
    enum TKind { Chime, Number, Flag, Sound };

    const char* RegistryName;
    TKind Kind;
    // The record's field, for every kind but Sound.
    std::int32_t (*Get)(const TClockSettings&);
    void (*Set)(TClockSettings&, std::int32_t stored);
    // Sound: the slot of TClockSettings::Sounds, which is also its row of the sound list.
    int Slot;
    // What the first run writes, and what the dialog's control shows before the first load.
    std::int32_t FirstRunDefault;
    // The dialog's range for a number; stepping past an end wraps round when Wrap is set.
    std::int16_t Min;
    std::int16_t Max;
    bool Wrap;
    // Characters that can be typed into the number's edit field; 0 for no limit.
    int MaxLength;
    // Whether the up and down keys step the number while its edit field has the focus.
    bool ArrowKeys;
    // RadioGroup1, Edit/UpDown n with its number, CheckBox n, or for a sound ListBox1.
    TDialogControl Control;
    // The check box whose state enables the control; 0 when always enabled.
    int EnabledBy;
    // For screen readers (UTF-8).
    const char* ScreenName;
    TDialogPage Page;
    // Places in the Tab order of the page, from 1: the control's, and for a number its up-down's
    // (the edit field is the control). 0 for none of its own.
    int TabPlace;
    int UpDownTabPlace;
};

inline constexpr int SettingsFieldCount = 33;

// Jiho, H1..S3, DM1..DS3, Hide, Timer1..Timer3, Option1..Option5, Sound1..Sound8: the order in
// which the store's operations read and write these values.
const std::array<TSettingsField, SettingsFieldCount>& SettingsFields();

// The row of a control: the number field of UpDown n or Edit n, CheckBox n, RadioGroup1.
// Nothing for any other control.
const TSettingsField* FieldOfControl(TDialogControl control);
// The row of Sound1..Sound8, by slot.
const TSettingsField& SoundField(int slot);
const char* SoundValueName(int slot);

// The dialog's Tab order on a page: Button1, Button2, Button3, the page control, then the
// page's own controls. Up-downs are listed where the order places them; a front end whose
// up-downs take no focus passes them by.
std::vector<TDialogControl> DialogTabOrder(TDialogPage page);
// The page's own controls in their Tab order.
std::vector<TDialogControl> PageTabOrder(TDialogPage page);

// The check boxes that enable fields, and the number fields each enables.
std::vector<int> EnablingBoxes();
std::vector<int> FieldsEnabledBy(int checkBox);

}  // namespace mirtel
