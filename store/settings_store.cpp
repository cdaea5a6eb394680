/*
 * Moves the clock's settings between one registry key and the live settings, the dialog and the
 * window position. One field table drives the loops, so loading and saving agree on names and
 * order. Each operation has its own TRegistry and closes it explicitly, since only that close
 * reports writes that could not be kept. Most opens go unchecked: without an open key, the first
 * integer read or any write throws.
 */
#include "settings_store.h"

#include "registry.h"
#include "settings_fields.h"

namespace mirtel {

namespace {

// The numeric values Jiho..Hide, then the flags Timer1..Option5.
const TSettingsField* NumericBegin() { return SettingsFields().data(); }
// Relies on the table holding its numeric fields first and its flags after them; a field added in
// the wrong part would shift the control numbers.
const TSettingsField* NumericEnd() { return SettingsFields().data() + NumericFieldCount; }
const TSettingsField* FlagsEnd() { return SettingsFields().data() + SettingsFields().size(); }

// The values of the main window's outer top-left corner.
constexpr const char* TopValue = "Top";
constexpr const char* LeftValue = "Left";

void WritePosition(TRegistry& reg, const IWindowPosition& window)
{
    reg.WriteInteger(TopValue, window.Top());
    reg.WriteInteger(LeftValue, window.Left());
}

// Fields are set one by one, so a bad number throws with the earlier ones already changed in
// `live`. A missing sound just becomes an empty path.
void ReadSettingsInto(TRegistry& reg, TClockSettings& live)
{
    for (const TSettingsField* f = NumericBegin(); f != FlagsEnd(); ++f)
        f->Set(live, f->Kind == TSettingsField::Flag ? reg.ReadBool(f->RegistryName)
                                                     : reg.ReadInteger(f->RegistryName));
    for (int slot = 0; slot < SoundSlotCount; ++slot)
        live.Sounds[slot] = reg.ReadString(SoundValueName(slot));
}

}  // namespace

// Limits the stored number to -1..3: 7 gives 3, -5 gives -1, and 2 stays 2.
std::int32_t TSettingsStore::ChimeIndexOf(std::int32_t stored)
{
    return stored > 3 ? 3 : stored < 0 ? -1 : stored;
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
            const auto& fields = SettingsFields();
            // The first value written is the one named if the close fails, so this order also
            // decides the message.
            reg.WriteInteger(fields[0].RegistryName, fields[0].Get(live));
            WritePosition(reg, window);
            for (const TSettingsField* f = NumericBegin() + 1; f != FlagsEnd(); ++f)
                reg.WriteInteger(f->RegistryName, f->Get(live));
        }
        // Ends the writing access before the values are read back; defaults that could not be kept
        // throw here.
        reg.CloseKey();
    }
    reg.OpenKey(KeyPath, false);
    window.SetTop(reg.ReadInteger(TopValue));
    window.SetLeft(reg.ReadInteger(LeftValue));
    ReadSettingsInto(reg, live);
    reg.CloseKey();
}

void TSettingsStore::LoadDialogValues(ISettingsDialog& dialog)
{
    TRegistry reg(Registry);
    reg.OpenKey(KeyPath, false);
    for (int slot = 0; slot < SoundSlotCount; ++slot)
        dialog.SetSoundPath(slot, reg.ReadString(SoundValueName(slot)));
    dialog.SetChimeIndex(ChimeIndexOf(reg.ReadInteger(NumericBegin()->RegistryName)));
    // Control numbers start at 1 and follow table order, with field 0 left out as the chime index.
    // SaveDialogValues counts the same way, so the two must change together.
    int upDown = 1;
    for (const TSettingsField* f = NumericBegin() + 1; f != NumericEnd(); ++f)
        dialog.SetPosition(upDown++, PositionOf(reg.ReadInteger(f->RegistryName)));
    int checkBox = 1;
    for (const TSettingsField* f = NumericEnd(); f != FlagsEnd(); ++f)
        dialog.SetChecked(checkBox++, reg.ReadBool(f->RegistryName));
    reg.CloseKey();
}

void TSettingsStore::SaveDialogValues(const ISettingsDialog& dialog, const IWindowPosition& window)
{
    TRegistry reg(Registry);
    reg.OpenKey(KeyPath, false);
    // The key is not created here: if it is missing, the first of these writes throws and nothing
    // is saved.
    for (int slot = 0; slot < SoundSlotCount; ++slot)
        reg.WriteString(SoundValueName(slot), dialog.SoundPath(slot));
    reg.WriteInteger(NumericBegin()->RegistryName, dialog.ChimeIndex());
    int upDown = 1;
    for (const TSettingsField* f = NumericBegin() + 1; f != NumericEnd(); ++f)
        reg.WriteInteger(f->RegistryName, dialog.Position(upDown++));
    WritePosition(reg, window);
    int checkBox = 1;
    for (const TSettingsField* f = NumericEnd(); f != FlagsEnd(); ++f)
        reg.WriteBool(f->RegistryName, dialog.Checked(checkBox++));
    reg.CloseKey();
}

void TSettingsStore::ReloadSettings(TClockSettings& live)
{
    TRegistry reg(Registry);
    reg.OpenKey(KeyPath, false);
    ReadSettingsInto(reg, live);
    reg.CloseKey();
}

void TSettingsStore::SaveWindowPosition(const IWindowPosition& window)
{
    TRegistry reg(Registry);
    reg.OpenKey(KeyPath, false);
    WritePosition(reg, window);
    reg.CloseKey();
}

}  // namespace mirtel
