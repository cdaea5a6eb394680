#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "reg_file.h"
#include "registry_backend.h"

namespace mirtel {

// HKEY_CURRENT_USER kept in a registry-export file. Every access re-reads the file under an
// exclusive lock, and one that wrote replaces the file whole before the lock goes, so a kill
// at any moment leaves the old or the new file and two clocks lose none of each other's writes.
class TRegFileBackend : public IRegistryBackend {
public:
    explicit TRegFileBackend(std::filesystem::path file);
    ~TRegFileBackend() override;

    // ${XDG_CONFIG_HOME:-$HOME/.config}/mirtel/registry.reg
    static std::filesystem::path DefaultFile();

    bool KeyExists(const std::string& path) override;
    TKeyOpened OpenKey(const std::string& path, bool create) override;
    bool CloseKey() override;
    std::optional<TRegValue> GetValue(const std::string& name) override;
    bool SetValue(const std::string& name, const TRegValue& value) override;
    std::vector<std::string> TakeNotices() override;

private:
    bool Lock(bool createFolder);
    void Unlock();
    // Reads the file into Contents and decides whether this access may replace it.
    void Load(bool locked);
    bool Commit();
    bool MoveAside(const std::string& why);

    std::filesystem::path File;
    int LockFd = -1;
    TRegFile Contents;
    std::string OpenPath;
    bool Open = false;
    bool Dirty = false;
    // Lock held, and the file is one that may be replaced: readable, or moved aside, and not
    // made read-only by the user.
    bool Writable = false;
    // The notice last given for an unreadable file that could not be moved aside: each access
    // finds it again, the user hears of it once.
    std::string BlockedNotice;
    std::vector<std::string> Notices;
};

}  // namespace mirtel
