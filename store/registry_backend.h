#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirtel {

enum TRegType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

// How an open went: the registry's own "opened existing" and "created new".
enum class TKeyOpened { No, Existing, Created };

// A value as the registry keeps it: its type number and its exact bytes.
struct TRegValue {
    std::uint32_t Type = REG_NONE;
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
