#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "clock_settings.h"
#include "settings_dialog.h"
#include "settings_fields.h"
#include "up_down_model.h"

namespace mirtel {

// What the settings dialog holds and decides, whatever draws it: the values of its controls
// as the store loads and saves them, which fields the check boxes enable, and what the sound
// page's buttons do to the dialog's own copy of the sound paths.
class TSettingsDialogModel : public ISettingsDialog {
public:
    static constexpr int UpDownCount = 16;
    static constexpr int CheckBoxCount = 8;
    static constexpr int ChimeItemCount = 4;

    // The settings table's row of UpDown1..UpDown16.
    static const TSettingsField& Field(int upDown);

    TSettingsDialogModel();

    void SetSoundPath(int slot, const std::string& path) override { SoundPaths.at(slot) = path; }
    std::string SoundPath(int slot) const override { return SoundPaths.at(slot); }
    // Anything but 0..3 leaves no item chosen.
    void SetChimeIndex(std::int32_t index) override;
    std::int32_t ChimeIndex() const override { return Chime; }
    void SetPosition(int upDown, std::int16_t position) override { UpDown(upDown).SetPosition(position); }
    std::int16_t Position(int upDown) const override { return UpDown(upDown).Position(); }
    void SetChecked(int checkBox, bool checked) override { Checks.at(checkBox - 1) = checked; }
    bool Checked(int checkBox) const override { return Checks.at(checkBox - 1); }

    TUpDownModel& UpDown(int upDown) { return UpDowns.at(upDown - 1); }
    // Before saving: every field shows the value that will be saved, as if the user had left it.
    void LeaveFields();
    const TUpDownModel& UpDown(int upDown) const { return UpDowns.at(upDown - 1); }

    // The check boxes that enable fields: the three alarms, each its hour, minute and second,
    // and click-to-hide its seconds.
    static std::vector<int> EnablingBoxes();
    static std::vector<int> GovernedFields(int checkBox);
    bool FieldEnabled(int upDown) const;

    // The sound slot a row of the sound list stands for; -1 for no row (-1) or none of them.
    static int SlotOfRow(int row);
    // The file chosen for the selected row (-1 for none: nothing changes).
    void Choose(int row, const std::string& path);
    // "設定解除": the selected row's sound is no longer set.
    void Clear(int row);
    // "Ｔｅｓｔ": the path to play, the selected row's, or without a selection the one tried last.
    const std::string& Test(int row);
    const std::string& LastTestedPath() const { return LastTested; }

private:
    TSoundPaths SoundPaths{};
    std::int32_t Chime = 0;
    std::array<TUpDownModel, UpDownCount> UpDowns;
    std::array<bool, CheckBoxCount> Checks{};
    std::string LastTested;
};

}  // namespace mirtel
