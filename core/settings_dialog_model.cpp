/*
 * Fills the dialog's values from the settings table and keeps the sound page's edits in its own
 * copy of the paths. The constructor takes limits and first-run values from the table through
 * Field and FieldOfControl. Choose, Clear and Test go through SlotOfRow, so a row outside the list
 * changes nothing.
 */
#include "settings_dialog_model.h"

namespace mirtel {

const TSettingsField& TSettingsDialogModel::Field(int upDown)
{
    // upDown must be 1 to 16: the table has no row for other numbers, and the null result would be
    // dereferenced.
    return *FieldOfControl({TDialogControl::UpDown, upDown});
}

TSettingsDialogModel::TSettingsDialogModel()
{
    for (int n = 1; n <= UpDownCount; ++n) {
        TUpDownModel& upDown = UpDown(n);
        const TSettingsField& field = Field(n);
        upDown.SetRange(field.Min, field.Max);
        upDown.SetWrap(field.Wrap);
        upDown.SetMaxLength(field.MaxLength);
        upDown.SetPosition(static_cast<std::int16_t>(field.FirstRunDefault));
    }
    SetChimeIndex(FieldOfControl({TDialogControl::RadioGroup, 1})->FirstRunDefault);
    for (int box = 1; box <= CheckBoxCount; ++box)
        SetChecked(box, FieldOfControl({TDialogControl::CheckBox, box})->FirstRunDefault != 0);
}

void TSettingsDialogModel::SetChimeIndex(std::int32_t index)
{
    Chime = index >= 0 && index < ChimeItemCount ? index : -1;
}

std::vector<int> TSettingsDialogModel::EnablingBoxes() { return mirtel::EnablingBoxes(); }

std::vector<int> TSettingsDialogModel::GovernedFields(int checkBox) { return FieldsEnabledBy(checkBox); }

bool TSettingsDialogModel::FieldEnabled(int upDown) const
{
    const int box = Field(upDown).EnabledBy;
    // Box 0 means that no check box governs the field; Checked(0) would throw.
    return box == 0 || Checked(box);
}

int TSettingsDialogModel::SlotOfRow(int row) { return row >= 0 && row < SoundSlotCount ? row : -1; }

void TSettingsDialogModel::Choose(int row, const std::string& path)
{
    if (const int slot = SlotOfRow(row); slot >= 0)
        SoundPaths[slot] = path;
}

void TSettingsDialogModel::Clear(int row)
{
    if (const int slot = SlotOfRow(row); slot >= 0)
        SoundPaths[slot].clear();
}

const std::string& TSettingsDialogModel::Test(int row)
{
    // A selected row without a sound still replaces LastTested, with its empty path.
    if (const int slot = SlotOfRow(row); slot >= 0)
        LastTested = SoundPaths[slot];
    return LastTested;
}

void TSettingsDialogModel::LeaveFields()
{
    for (TUpDownModel& field : UpDowns)
        field.Left();
}

}  // namespace mirtel
