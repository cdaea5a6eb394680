/*
 * Holds the dialog's values between a load and a save. The constructor gives each number field its
 * range and first value, then the setters and the sound page's buttons change this copy and the
 * getters read it back. Controls are numbered from 1 and shifted to array indexes here, while
 * sound slots and list rows count from 0.
 */
#include "settings_dialog_model.h"

#include <algorithm>

namespace mirtel {

namespace {

constexpr TSettingsDialogModel::TFieldDesign Fields[TSettingsDialogModel::UpDownCount] = {
    {"タイマー１ 時", 0, 23, 0},
    {"タイマー１ 分", 0, 59, 0},
    {"タイマー１ 秒", 0, 59, 0},
    {"タイマー２ 時", 0, 23, 0},
    {"タイマー２ 分", 0, 59, 0},
    {"タイマー２ 秒", 0, 59, 0},
    {"タイマー３ 時", 0, 23, 0},
    {"タイマー３ 分", 0, 59, 0},
    {"タイマー３ 秒", 0, 59, 0},
    {"カウントダウンタイマー１ 分", 0, 59, 3},
    {"カウントダウンタイマー１ 秒", 0, 59, 0},
    {"カウントダウンタイマー２ 分", 0, 59, 5},
    {"カウントダウンタイマー２ 秒", 0, 59, 0},
    {"カウントダウンタイマー３ 分", 0, 59, 10},
    {"カウントダウンタイマー３ 秒", 0, 59, 0},
    {"消えるまでの秒数", 1, 10, 5},
};

}  // namespace

// Not range-checked, unlike UpDown(), so upDown must be 1 to 16.
const TSettingsDialogModel::TFieldDesign& TSettingsDialogModel::Field(int upDown) { return Fields[upDown - 1]; }

TSettingsDialogModel::TSettingsDialogModel()
{
    for (int n = 1; n <= UpDownCount; ++n) {
        TUpDownModel& upDown = UpDown(n);
        upDown.SetRange(Field(n).Min, Field(n).Max);
        upDown.SetWrap(true);
        // Two digits are typed into each field but the hide field, which has room for more.
        upDown.SetMaxLength(n == HideField ? 0 : 2);
        upDown.SetPosition(Field(n).Initial);
    }
}

void TSettingsDialogModel::SetChimeIndex(std::int32_t index)
{
    Chime = index >= 0 && index < ChimeItemCount ? index : -1;
}

const std::array<int, 4>& TSettingsDialogModel::EnablingBoxes()
{
    static constexpr std::array<int, 4> Boxes{1, 2, 3, HideOnClickBox};
    return Boxes;
}

std::vector<int> TSettingsDialogModel::GovernedFields(int checkBox)
{
    // Box 2 governs 3 * 2 - 2 = 4, then 5 and 6: the hour, minute and second of the second alarm.
    if (checkBox >= 1 && checkBox <= 3)
        return {3 * checkBox - 2, 3 * checkBox - 1, 3 * checkBox};
    if (checkBox == HideOnClickBox)
        return {HideField};
    return {};
}

bool TSettingsDialogModel::FieldEnabled(int upDown) const
{
    for (int box : EnablingBoxes()) {
        const std::vector<int> fields = GovernedFields(box);
        if (std::find(fields.begin(), fields.end(), upDown) != fields.end())
            return Checked(box);
    }
    // A field that no box governs, such as countdown field 10, is enabled whatever is checked.
    return true;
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
    // The path is copied, so it can still be returned without a selection after Clear has emptied
    // its slot. Testing an empty slot makes the remembered path empty too.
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
