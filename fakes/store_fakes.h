/*
 * Stands in for the registry, the main window and the settings dialog, so that store operations
 * can run in memory and their effects be read from plain public fields. A test fills Values and
 * KeyPresent, runs an operation through ErrorOf, then checks the call log and what is left behind.
 * Values outlive CloseKey, but GetValue and SetValue work only while the key is open.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "registry.h"
#include "registry_backend.h"
#include "settings_store.h"
#include "temp_folder.h"

namespace mirtel::test {

// The message of the store error that ended `op`, or "" when it ran to its end.
inline std::string ErrorOf(const std::function<void()>& op)
{
    // Only TStoreError is turned into text; another exception passes through to the test.
    try {
        op();
    } catch (const TStoreError& e) {
        return e.what();
    }
    return "";
}

// An in-memory key that records every call in order and can refuse a named value.
class RecordingRegistry : public IRegistryBackend {
public:
    bool KeyExists(const std::string&) override
    {
        Calls.push_back("exists");
        return KeyPresent;
    }
    TKeyOpened OpenKey(const std::string&, bool create) override
    {
        Calls.push_back(create ? "open+create" : "open");
        // The hook is emptied before it runs, so an open made from inside it does not start it
        // again.
        if (BeforeOpen)
            std::exchange(BeforeOpen, nullptr)();
        // Read after the hook and before the creation: a key the hook made counts as Existing, one
        // made just below as Created.
        const bool existed = KeyPresent;
        if (create)
            KeyPresent = true;
        Open = KeyPresent;
        return !Open ? TKeyOpened::No : existed ? TKeyOpened::Existing : TKeyOpened::Created;
    }
    bool CloseKey() override
    {
        Calls.push_back("close");
        Open = false;
        return true;
    }
    std::optional<TRegValue> GetValue(const std::string& name) override
    {
        Calls.push_back("get " + name);
        // The count test keeps operator[] from adding an empty value under a missing name.
        if (!Open || !Values.count(name))
            return std::nullopt;
        return Values[name];
    }
    bool SetValue(const std::string& name, const TRegValue& value) override
    {
        Calls.push_back("set " + name);
        // A refused set is still logged, and the value stored before stays.
        if (!Open || name == Refuse)
            return false;
        Values[name] = value;
        return true;
    }

    // The names of the gets or the sets, in order.
    std::vector<std::string> Names(const std::string& verb) const
    {
        std::vector<std::string> names;
        // Matches at the start of the entry only: for "get", the entry "get Foo" yields "Foo".
        for (const std::string& call : Calls)
            if (call.rfind(verb + " ", 0) == 0)
                names.push_back(call.substr(verb.size() + 1));
        return names;
    }

    static TRegValue Dword(std::int32_t v)
    {
        std::string data(4, '\0');
        // Low byte first: 258 becomes the bytes 2, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            data[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
        return {TRegType::Dword, data};
    }
    std::int32_t Int(const std::string& name) const
    {
        // Throws std::out_of_range when the name was never stored.
        const std::string& d = Values.at(name).Data;
        std::uint32_t bits = 0;
        // Without the unsigned char step a byte above 0x7F could be sign-extended over the higher
        // bits.
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(d[i])) << (8 * i);
        return static_cast<std::int32_t>(bits);
    }

    bool KeyPresent = false;
    bool Open = false;
    std::map<std::string, TRegValue> Values;
    std::string Refuse;
    // Runs once at the next open: what another clock does between two accesses.
    std::function<void()> BeforeOpen;
    std::vector<std::string> Calls;
};

class FakeWindow : public IWindowPosition {
public:
    int Top() const override { return TopValue; }
    int Left() const override { return LeftValue; }
    void SetTop(int top) override { TopValue = top; }
    void SetLeft(int left) override { LeftValue = left; }
    int TopValue = 481;
    int LeftValue = 243;
};

class FakeDialog : public ISettingsDialog {
public:
    void SetSoundPath(int slot, const std::string& path) override { Sounds[slot] = path; }
    std::string SoundPath(int slot) const override { return Sounds[slot]; }
    void SetChimeIndex(std::int32_t index) override { Chime = index; }
    std::int32_t ChimeIndex() const override { return Chime; }
    // Up-downs and check boxes are numbered from 1, sound slots from 0.
    void SetPosition(int upDown, std::int16_t position) override { Positions[upDown - 1] = position; }
    std::int16_t Position(int upDown) const override { return Positions[upDown - 1]; }
    void SetChecked(int checkBox, bool checked) override { Checks[checkBox - 1] = checked; }
    bool Checked(int checkBox) const override { return Checks[checkBox - 1]; }

    std::array<std::string, 8> Sounds{};
    std::int32_t Chime = 0;
    std::array<std::int16_t, 16> Positions{};
    std::array<bool, 8> Checks{};
};

}  // namespace mirtel::test
