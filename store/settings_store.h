#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "clock_settings.h"
#include "registry.h"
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
// fixed order. A value that cannot be read costs only its own field, which takes its first-run
// value (in the dialog, its control's designed start value); the faults wait in
// TakeUntoldFaults. A write that fails stops the operation there with a TStoreError whose
// message the user sees; what was written before it stays.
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
    // The values the loads could not read that the user has not been told of yet. A fault is
    // told once: met again it is not repeated, unless the value was read in between or fails
    // now for another reason.
    std::vector<TReadFault> TakeUntoldFaults();
    // Where the user finds the settings, for a message about them.
    std::string WhereKept() const { return Registry.WhereKept(KeyPath); }

    // How the dialog's controls take the stored values.
    static std::int32_t ChimeIndexOf(std::int32_t stored);
    static std::int16_t PositionOf(std::int32_t stored);

private:
    void Account(const std::vector<std::string>& read, const std::vector<TReadFault>& faults);

    IRegistryBackend& Registry;
    // Each value the user was told of, with the message told.
    std::map<std::string, std::string> Told;
    std::vector<TReadFault> Untold;
};

}  // namespace mirtel
