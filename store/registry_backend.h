#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirtel {

// A value's type by the registry's own numbers (REG_SZ is 1, REG_DWORD 4 and so on). Any other
// number the registry may hold, such as a REG_QWORD's 11, is a TRegType of that number.
enum class TRegType : std::uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    Dword = 4,
    MultiString = 7,
};

// How an open went: the registry's own "opened existing" and "created new".
enum class TKeyOpened { No, Existing, Created };

// A value as the registry keeps it: its type number and its exact bytes.
struct TRegValue {
    TRegType Type = TRegType::None;
    std::string Data;
    bool operator==(const TRegValue&) const = default;
};

// The registry under HKEY_CURRENT_USER, one key open at a time. A platform provides it: the
// registry itself on Windows, a registry-export file elsewhere.
class IRegistryBackend {
public:
    virtual ~IRegistryBackend() = default;
    // True when the key exists and could be opened; leaves nothing open.
    virtual bool KeyExists(const std::string& path) = 0;
    // With create, makes every missing key along the path first, deciding under the same lock
    // whether the key was there. No leaves no key open.
    virtual TKeyOpened OpenKey(const std::string& path, bool create) = 0;
    // Ends the access that OpenKey began, open or not. False when what was written could not
    // be kept.
    virtual bool CloseKey() = 0;
    // Nothing when the value is missing or no key is open.
    virtual std::optional<TRegValue> GetValue(const std::string& name) = 0;
    // False when refused, also when no key is open.
    virtual bool SetValue(const std::string& name, const TRegValue& value) = 0;
    // What the backend had to tell the user since the last call (a file it could not read).
    virtual std::vector<std::string> TakeNotices() { return {}; }
    // Where the user finds the key `path` (a file, or the key's full name), said in a message
    // about its values.
    virtual std::string WhereKept(const std::string& path) const { return "HKEY_CURRENT_USER" + path; }
    // Why the last refused write or close failed, naming what failed, the cause in the
    // system's words and what was kept; empty when there is no more to say than the refusal.
    virtual std::string TakeFailure() { return {}; }
};

}  // namespace mirtel
