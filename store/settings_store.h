#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clock_settings.h"
#include "registry_backend.h"
#include "settings_dialog.h"

namespace mirtel {

// The main window's outer top-left corner, in screen pixels.
class IWindowPosition {
public:
    virtual ~IWindowPosition() = default;
    virtual int Top() const = 0;
    virtual int Left() const = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetLeft(int left) = 0;
};

// The five operations on the key \Software\Kelo\MIRTEL. Each reads or writes its values in a
// fixed order and stops at the first that fails, with a TStoreError whose message the user
// sees; what was read or written before it stays in effect.
class TSettingsStore {
public:
    static constexpr const char* KeyPath = "\\Software\\Kelo\\MIRTEL";

    explicit TSettingsStore(IRegistryBackend& registry) : Registry(registry) {}

    void LoadAtStartup(TClockSettings& live, IWindowPosition& window);
    void LoadDialogValues(ISettingsDialog& dialog);
    void SaveDialogValues(const ISettingsDialog& dialog, const IWindowPosition& window);
    void ReloadSettings(TClockSettings& live);
    void SaveWindowPosition(const IWindowPosition& window);

    // What the registry had to tell the user since the last call, such as a settings file
    // that could not be read and was moved aside.
    std::vector<std::string> TakeNotices() { return Registry.TakeNotices(); }

    // How the dialog's controls take the stored values.
    static std::int32_t ChimeIndexOf(std::int32_t stored);
    static std::int16_t PositionOf(std::int32_t stored);

private:
    IRegistryBackend& Registry;
};

}  // namespace mirtel
