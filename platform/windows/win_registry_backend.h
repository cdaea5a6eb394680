#pragma once

#include <optional>
#include <string>

#include "registry_backend.h"

struct HKEY__;

namespace mirtel {

// The registry itself, through its Unicode calls. Paths and names are UTF-8 (wide_text.h).
// A REG_SZ or REG_EXPAND_SZ value is kept as UTF-16 and handed to the store as UTF-8, so a
// key the older clock wrote through the ANSI calls reads as the characters the system stored.
// A string is read up to its first zero, with or without a terminating zero, and written with
// one. Other types pass as their bytes.
class TWinRegistryBackend : public IRegistryBackend {
public:
    // Paths are taken below root; the clock's is HKEY_CURRENT_USER. Root stays the caller's.
    explicit TWinRegistryBackend(HKEY__* root);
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

    HKEY__* Root;
    HKEY__* Key = nullptr;
    // The key last asked for, and how the registry answered, for the message of a later write.
    std::string OpenPath;
    long OpenStatus = 0;
    std::string Failure;
};

}  // namespace mirtel
