/*
 * Keeps registry values in one export file and gives access to one key at a time. Opening a key
 * takes an exclusive lock, parses the whole file into memory and remembers the key's full path.
 * Reads and writes then touch only that copy, and closing the key writes it back if something
 * changed and releases the lock. Because loading and replacing happen under one lock, processes
 * using this code do not overwrite each other's changes. A file that cannot be read or parsed is
 * renamed aside and reported as a notice.
 */
#include "reg_file_backend.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirtel {

namespace {

const std::string Root = "HKEY_CURRENT_USER";

// "Software\X" and "\Software\X" both give "HKEY_CURRENT_USER\Software\X". The empty test comes
// first because front() needs at least one character.
std::string FullPath(const std::string& path)
{
    return path.empty() || path.front() != '\\' ? Root + "\\" + path : Root + path;
}

bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        // write() may take fewer bytes than asked, so the next round continues from what is done.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

enum class ReadResult { Ok, Missing, Failed, TooLarge };

// Missing is kept apart from Failed because Load starts empty for the one and moves the file aside
// for the other. Only Failed fills `why`.
ReadResult ReadFile(const std::filesystem::path& file, std::string& out, std::string& why)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return ReadResult::Missing;
        why = std::strerror(errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "通常のファイルではありません";
        ::close(fd);
        return ReadResult::Failed;
    }
    if (static_cast<std::uint64_t>(st.st_size) > TRegFile::MaxFileSize) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    out.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
        // The file can grow after fstat, so the limit is checked again on the bytes really read.
        if (out.size() > TRegFile::MaxFileSize) {
            ::close(fd);
            return ReadResult::TooLarge;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

}  // namespace

TRegFileBackend::TRegFileBackend(std::filesystem::path file) : File(std::move(file)) {}

// Drops the lock without committing: changes not yet closed with CloseKey are lost.
TRegFileBackend::~TRegFileBackend() { Unlock(); }

std::filesystem::path TRegFileBackend::DefaultFile()
{
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : "/tmp";
        }
        base = std::filesystem::path(home) / ".config";
    }
    return base / "mirtel" / "registry.reg";
}

bool TRegFileBackend::Lock(bool createFolder)
{
    // A second flock through a new descriptor would wait for the one this object already holds.
    if (LockFd >= 0)
        return true;
    const std::filesystem::path folder = File.parent_path();
    if (createFolder) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    // The lock lives in its own file because Commit replaces File by rename; a lock on File would
    // stay with the replaced one.
    const std::filesystem::path lockFile = File.string() + ".lock";
    LockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (LockFd < 0)
        return false;
    while (::flock(LockFd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(LockFd);
            LockFd = -1;
            return false;
        }
    }
    return true;
}

void TRegFileBackend::Unlock()
{
    // Closing the descriptor releases the flock. The lock file stays on disk, since removing it
    // could let two processes lock different files under one name.
    if (LockFd >= 0) {
        ::close(LockFd);
        LockFd = -1;
    }
}

void TRegFileBackend::Load()
{
    // Reset first, so that the early returns leave empty contents and an earlier block does not
    // outlast this load.
    Contents = TRegFile();
    Blocked = false;
    std::string bytes;
    std::string why;
    switch (ReadFile(File, bytes, why)) {
    case ReadResult::Missing:
        return;
    case ReadResult::Failed:
        MoveAside(why);
        return;
    case ReadResult::TooLarge:
        MoveAside("ファイルが大きすぎます");
        return;
    case ReadResult::Ok:
        break;
    }
    auto parsed = TRegFile::Parse(bytes);
    if (auto* error = std::get_if<TRegFile::TParseError>(&parsed)) {
        MoveAside(error->Line > 0 ? std::to_string(error->Line) + " 行目: " + error->What : error->What);
        return;
    }
    Contents = std::move(std::get<TRegFile>(parsed));
}

void TRegFileBackend::MoveAside(const std::string& why)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &tm);
    std::filesystem::path aside = File.string() + ".unreadable-" + stamp;
    // Two files set aside within the same second share a stamp; the later one gets "-1", "-2" and
    // so on.
    for (int n = 1; std::filesystem::exists(aside) && n < 1000; ++n)
        aside = File.string() + ".unreadable-" + stamp + "-" + std::to_string(n);

    std::error_code ec;
    std::filesystem::rename(File, aside, ec);
    if (ec) {
        // The unreadable file is still in place, so SetValue, key creation and Commit refuse until
        // a later load clears this.
        Blocked = true;
        Notices.push_back("設定ファイル '" + File.string() + "' を読み込めません（" + why +
                          "）。ファイルを移すこともできないため、設定は保存されません。");
        return;
    }
    Notices.push_back("設定ファイル '" + File.string() + "' を読み込めません（" + why +
                      "）。元のファイルは '" + aside.string() + "' に移し、初期設定で続けます。");
}

bool TRegFileBackend::KeyExists(const std::string& path)
{
    // Opening without create writes nothing, so closing again commits nothing.
    const bool exists = OpenKey(path, false);
    CloseKey();
    return exists;
}

// The lock may be held even when this returns false, so CloseKey must follow in either case. A key
// that had to be made counts as a change, and is saved even if no value is set.
bool TRegFileBackend::OpenKey(const std::string& path, bool create)
{
    Open = false;
    Dirty = false;
    if (!create && !std::filesystem::exists(File.parent_path())) {
        Contents = TRegFile();
        return false;
    }
    if (!Lock(create)) {
        Contents = TRegFile();
        return false;
    }
    Load();
    OpenPath = FullPath(path);
    const bool exists = Contents.HasKey(OpenPath);
    if (exists || (create && !Blocked)) {
        // A key known only through its subkeys gets a section of its own; only a new one
        // needs writing.
        Contents.CreateKey(OpenPath);
        Open = true;
        Dirty = !exists;
    }
    return Open;
}

bool TRegFileBackend::CloseKey()
{
    // Commit needs the lock and so runs before Unlock. After a failed commit the changes are
    // dropped, not retried.
    const bool kept = !Dirty || Commit();
    Open = false;
    Dirty = false;
    Unlock();
    return kept;
}

std::optional<TRegValue> TRegFileBackend::GetValue(const std::string& name)
{
    if (!Open)
        return std::nullopt;
    // While Open is set the key has its own section, made by OpenKey, so FindKey has something to
    // return. The caller gets a copy that outlives the access.
    const TRegValue* value = TRegFile::FindValue(*Contents.FindKey(OpenPath), name);
    return value ? std::optional<TRegValue>(*value) : std::nullopt;
}

bool TRegFileBackend::SetValue(const std::string& name, const TRegValue& value)
{
    if (!Open || Blocked)
        return false;
    TRegFile::SetValue(*Contents.FindKey(OpenPath), name, value);
    Dirty = true;
    return true;
}

std::vector<std::string> TRegFileBackend::TakeNotices() { return std::exchange(Notices, {}); }

bool TRegFileBackend::Commit()
{
    if (Blocked || LockFd < 0)
        return false;
    // One temporary name is enough: only the holder of the lock writes it.
    const std::filesystem::path temp = File.string() + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The data must be on disk before the rename, or a power loss could leave the final name on an
    // incomplete file.
    const bool written = WriteAll(fd, Contents.Serialize()) && ::fsync(fd) == 0;
    // close() comes first so that the descriptor is released even after a failed write; the rename
    // runs only when everything before it succeeded.
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), File.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk before the lock goes.
    const int dir = ::open(File.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace mirtel
