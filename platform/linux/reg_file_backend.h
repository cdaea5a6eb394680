#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "reg_file.h"
#include "registry_backend.h"

namespace mirtel {

// HKEY_CURRENT_USER kept in a registry-export file. Every access re-reads the file; one that
// writes takes an exclusive lock, reads the file again under it and replaces the file whole
// before the lock goes, so a kill at any moment leaves the old or the new file and two clocks
// lose none of each other's writes. Reading needs no lock, since the file is only ever
// replaced whole; a lock held by someone else is waited for no longer than `lockPatience`.
class TRegFileBackend : public IRegistryBackend {
public:
    explicit TRegFileBackend(std::filesystem::path file,
                             std::chrono::milliseconds lockPatience = std::chrono::seconds(2));
    ~TRegFileBackend() override;

    // ${XDG_CONFIG_HOME:-$HOME/.config}/mirtel/registry.reg
    static std::filesystem::path DefaultFile();

    bool KeyExists(const std::string& path) override;
    TKeyOpened OpenKey(const std::string& path, bool create) override;
    bool CloseKey() override;
    std::optional<TRegValue> GetValue(const std::string& name) override;
    bool SetValue(const std::string& name, const TRegValue& value) override;
    std::vector<std::string> TakeNotices() override;
    std::string TakeFailure() override;
    std::string WhereKept(const std::string& path) const override;

private:
    bool Lock(bool createFolder);
    int OpenLockFile(const std::filesystem::path& lockFile);
    void Unlock();
    // Takes the lock for a write in an access that began without it, and reads the file again.
    bool LockForWriting();
    // Moves a leftover that is in the way (a folder, a link, a FIFO) to a name of its own.
    bool MoveLeftoverAside(const std::filesystem::path& path, const std::string& what);
    static std::filesystem::path AsideName(const std::filesystem::path& path, const std::string& tag);
    // What stays of the settings when a write fails.
    std::string Kept() const;
    // Reads the file into Contents and decides whether this access may replace it.
    void Load(bool locked);
    bool Commit();
    // Without the lock the file is left where it is.
    bool MoveAside(const std::string& why, bool locked);
    // The notice for a file read in part, said once for as long as the file stays the same.
    void NotePartlyRead(const std::vector<TRegFile::TParseError>& unread);
    // Before the first write replaces a file read in part, the file as it was goes beside it.
    bool KeepOriginal(std::string& why);

    std::filesystem::path File;
    std::chrono::milliseconds LockPatience;
    int LockFd = -1;
    // The lock was waited for in vain in this access: not waited for again before it ends.
    bool LockRefused = false;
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
    // The notice last given for a file read in part.
    std::string PartlyReadNotice;
    // The bytes of the file as read, when parts of it could not be read; and which such file
    // was last kept aside, so that a retried save keeps it once.
    std::string Original;
    std::size_t KeptOriginal = 0;
    // Why the file may not be replaced now, or why the last write failed; for the user.
    std::string WhyNotWritable;
    std::string Failure;
    bool FileExisted = false;
};

}  // namespace mirtel
