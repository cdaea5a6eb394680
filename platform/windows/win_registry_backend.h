#pragma once

#include <functional>
#include <optional>
#include <string>

#include "registry_backend.h"

struct HKEY__;

namespace mirtel {

// The two calls that open keys, RegOpenKeyExW and RegCreateKeyExW with only the arguments the
// backend uses: a test stands in for a registry that refuses some access, whatever the key's
// permissions.
struct TRegistryOpenCalls {
    std::function<long(HKEY__* parent, const wchar_t* sub, unsigned long access, HKEY__** key)> Open;
    std::function<long(HKEY__* parent, const wchar_t* sub, unsigned long access, HKEY__** key,
                       unsigned long* disposition)>
        Create;
    // The registry's own.
    static TRegistryOpenCalls System();
};

// The registry itself, through its Unicode calls. Paths and names are UTF-8 (wide_text.h).
// A REG_SZ or REG_EXPAND_SZ value is kept as UTF-16 and handed to the store as UTF-8, so a
// key the older clock wrote through the ANSI calls reads as the characters the system stored.
// A string is read up to its first zero, with or without a terminating zero, and written with
// one. Other types pass as their bytes.
// An open without create asks only to read, so that a key the user may read but not write
// loads; the first write of that access opens the key again asking to write.
class TWinRegistryBackend : public IRegistryBackend {
public:
    // Paths are taken below root; the clock's is HKEY_CURRENT_USER. Root stays the caller's.
    explicit TWinRegistryBackend(HKEY__* root, TRegistryOpenCalls calls = TRegistryOpenCalls::System());
    ~TWinRegistryBackend() override;
    TWinRegistryBackend(const TWinRegistryBackend&) = delete;
    TWinRegistryBackend& operator=(const TWinRegistryBackend&) = delete;

    bool KeyExists(const std::string& path) override;
    TKeyOpened OpenKey(const std::string& path, bool create) override;
    bool CloseKey() override;
    std::optional<TRegValue> GetValue(const std::string& name) override;
    bool SetValue(const std::string& name, const TRegValue& value) override;
    std::string TakeFailure() override;
    // The key's full name in the registry editor's form; below another root, its path there.
    std::string WhereKept(const std::string& path) const override;

private:
    // The refusal of a write, with the cause; the values before it in this access are kept.
    void Refused(const std::string& why);
    // Makes the open key writable before its first write; false, with the failure said, when
    // it may not be written.
    bool ReadyToWrite();
    std::string CannotOpen(long status) const;

    HKEY__* Root;
    TRegistryOpenCalls Calls;
    HKEY__* Key = nullptr;
    bool Writable = false;
    // The key last asked for, and how the registry answered, for the message of a later write.
    std::string OpenPath;
    long OpenStatus = 0;
    std::string Failure;
};

}  // namespace mirtel
