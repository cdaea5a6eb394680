#include "settings_store.h"

#include <algorithm>
#include <utility>

#include "settings_fields.h"

namespace mirtel {

namespace {

// The values of the main window's outer top-left corner.
constexpr const char* TopValue = "Top";
constexpr const char* LeftValue = "Left";

bool Is(const TSettingsField& f, TSettingsField::TKind kind) { return f.Kind == kind; }
bool IsSound(const TSettingsField& f) { return Is(f, TSettingsField::Sound); }

void WritePosition(TRegistry& reg, const IWindowPosition& window)
{
    reg.WriteInteger(TopValue, window.Top());
    reg.WriteInteger(LeftValue, window.Left());
}

// Every setting of the record, each on its own: one that cannot be read takes its first-run
// value, and the others are read as stored.
void ReadSettingsInto(TRegistry& reg, TClockSettings& live, std::vector<std::string>& read)
{
    for (const TSettingsField& f : SettingsFields()) {
        read.push_back(f.RegistryName);
        if (IsSound(f)) {
            live.Sounds[f.Slot] = reg.ReadStringOrNote(f.RegistryName).value_or(std::string());
            continue;
        }
        const std::optional<std::int32_t> stored = reg.ReadIntegerOrNote(f.RegistryName);
        // A Boolean is true when not 0; Set narrows either kind.
        f.Set(live, stored.value_or(f.FirstRunDefault));
    }
}

}  // namespace

std::int32_t TSettingsStore::ChimeIndexOf(std::int32_t stored)
{
    // Above the last item the last is chosen; below the first, none.
    const std::int32_t last = FieldOfControl({TDialogControl::RadioGroup, 1})->Max;
    return stored > last ? last : stored < 0 ? -1 : stored;
}

// Keeps the low 16 bits and reads them as signed: 70000 gives 4464, and 40000 gives -25536.
std::int16_t TSettingsStore::PositionOf(std::int32_t stored)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(stored) & 0xFFFFu));
}

void TSettingsStore::LoadAtStartup(TClockSettings& live, IWindowPosition& window)
{
    TRegistry reg(Registry);
    if (!reg.KeyExists(KeyPath)) {
        // Another clock starting at the same moment may have made the key and saved into it
        // since the test; only the access that creates the key writes the defaults. A failed
        // open goes on to the writes, whose failure is the message.
        const bool opened = reg.OpenKey(KeyPath, true);
        if (!opened || reg.KeyCreated()) {
            live = FirstRunDefaults;
            bool first = true;
            for (const TSettingsField& f : SettingsFields()) {
                if (IsSound(f))
                    continue;
                reg.WriteInteger(f.RegistryName, f.Get(live));
                // The position follows the chime mode.
                if (std::exchange(first, false))
                    WritePosition(reg, window);
            }
        }
        reg.CloseKey();
    }
    reg.OpenKey(KeyPath, false);
    std::vector<std::string> read{TopValue, LeftValue};
    // A corner that cannot be read leaves the window where it stands.
    if (const std::optional<std::int32_t> top = reg.ReadIntegerOrNote(TopValue))
        window.SetTop(*top);
    if (const std::optional<std::int32_t> left = reg.ReadIntegerOrNote(LeftValue))
        window.SetLeft(*left);
    ReadSettingsInto(reg, live, read);
    reg.CloseKey();
    Account(read, reg.Faults());
}

void TSettingsStore::LoadDialogValues(ISettingsDialog& dialog)
{
    TRegistry reg(Registry);
    reg.OpenKey(KeyPath, false);
    std::vector<std::string> read;
    for (const TSettingsField& f : SettingsFields())
        if (IsSound(f)) {
            read.push_back(f.RegistryName);
            dialog.SetSoundPath(f.Slot, reg.ReadStringOrNote(f.RegistryName).value_or(std::string()));
        }
    // A value that cannot be read leaves its control at its designed start value.
    for (const TSettingsField& f : SettingsFields()) {
        if (IsSound(f))
            continue;
        read.push_back(f.RegistryName);
        const std::optional<std::int32_t> stored = reg.ReadIntegerOrNote(f.RegistryName);
        switch (f.Kind) {
        case TSettingsField::Chime:
            dialog.SetChimeIndex(stored ? ChimeIndexOf(*stored) : f.FirstRunDefault);
            break;
        case TSettingsField::Number:
            dialog.SetPosition(f.Control.Number, PositionOf(stored.value_or(f.FirstRunDefault)));
            break;
        case TSettingsField::Flag: dialog.SetChecked(f.Control.Number, stored.value_or(f.FirstRunDefault) != 0); break;
        case TSettingsField::Sound: break;
        }
    }
    reg.CloseKey();
    Account(read, reg.Faults());
}

void TSettingsStore::SaveDialogValues(const ISettingsDialog& dialog, const IWindowPosition& window)
{
    TRegistry reg(Registry);
    reg.OpenKey(KeyPath, false);
    for (const TSettingsField& f : SettingsFields())
        if (IsSound(f))
            reg.WriteString(f.RegistryName, dialog.SoundPath(f.Slot));
    for (const TSettingsField& f : SettingsFields()) {
        if (Is(f, TSettingsField::Chime))
            reg.WriteInteger(f.RegistryName, dialog.ChimeIndex());
        else if (Is(f, TSettingsField::Number))
            reg.WriteInteger(f.RegistryName, dialog.Position(f.Control.Number));
    }
    WritePosition(reg, window);
    for (const TSettingsField& f : SettingsFields())
        if (Is(f, TSettingsField::Flag))
            reg.WriteBool(f.RegistryName, dialog.Checked(f.Control.Number));
    reg.CloseKey();
}

void TSettingsStore::ReloadSettings(TClockSettings& live)
{
    TRegistry reg(Registry);
    reg.OpenKey(KeyPath, false);
    std::vector<std::string> read;
    ReadSettingsInto(reg, live, read);
    reg.CloseKey();
    Account(read, reg.Faults());
}

void TSettingsStore::SaveWindowPosition(const IWindowPosition& window)
{
    TRegistry reg(Registry);
    reg.OpenKey(KeyPath, false);
    WritePosition(reg, window);
    reg.CloseKey();
}

void TSettingsStore::Account(const std::vector<std::string>& read, const std::vector<TReadFault>& faults)
{
    for (const std::string& name : read) {
        const auto fault = std::find_if(faults.begin(), faults.end(), [&name](const TReadFault& f) { return f.Value == name; });
        if (fault == faults.end()) {
            // Read as stored: should it fail again later, that is news.
            Told.erase(name);
            continue;
        }
        const auto told = Told.find(name);
        if (told != Told.end() && told->second == fault->Message)
            continue;
        Told[name] = fault->Message;
        const bool waiting = std::any_of(Untold.begin(), Untold.end(), [&name](const TReadFault& f) { return f.Value == name; });
        if (!waiting)
            Untold.push_back(*fault);
    }
}

std::vector<TReadFault> TSettingsStore::TakeUntoldFaults() { return std::exchange(Untold, {}); }

}  // namespace mirtel
