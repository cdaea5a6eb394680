#pragma once

#include <cstdint>
#include <string>

namespace mirtel {

// The settings dialog's controls as the store fills and reads them.
class ISettingsDialog {
public:
    virtual ~ISettingsDialog() = default;
    // DialogSoundPaths.
    virtual void SetSoundPath(int slot, const std::string& path) = 0;
    virtual std::string SoundPath(int slot) const = 0;
    // RadioGroup1.ItemIndex: 0..3, or -1 for no choice.
    virtual void SetChimeIndex(std::int32_t index) = 0;
    virtual std::int32_t ChimeIndex() const = 0;
    // Position of UpDown1..UpDown16.
    virtual void SetPosition(int upDown, std::int16_t position) = 0;
    virtual std::int16_t Position(int upDown) const = 0;
    // CheckBox1..CheckBox8.
    virtual void SetChecked(int checkBox, bool checked) = 0;
    virtual bool Checked(int checkBox) const = 0;
};

}  // namespace mirtel
