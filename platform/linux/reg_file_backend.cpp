/*
 * Keeps registry-like keys and values in one text file shared by several processes. Opening a key
 * reads the whole file into Contents, setting a value changes only that copy, and closing the key
 * writes the copy out through a temporary file and a rename. A separate lock file is held from the
 * first write access until the key is closed, so that a read, change and replace by one process
 * cannot overwrite another's. A file that cannot be parsed is moved aside, never edited in place.
 * Messages for the user gather in Notices and Failure until they are taken.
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

#include <functional>
#include <thread>

#include "text_codec.h"

namespace mirtel {

namespace {

const std::string Root = "HKEY_CURRENT_USER";

// A key is found under one spelling whether or not the caller began it with a backslash: "A\B" and
// "\A\B" both become "HKEY_CURRENT_USER\A\B".
std::string FullPath(const std::string& path)
{
    return path.empty() || path.front() != '\\' ? Root + "\\" + path : Root + path;
}

// A write may take only part of the data, so the rest is offered again from where it stopped. On
// false errno still holds the reason, which the callers read.
bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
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

// A symbolic link is written through: the file it names is the one replaced.
std::filesystem::path Resolved(const std::filesystem::path& file)
{
    std::filesystem::path path = file;
    // The limit ends a ring of links, which would otherwise be followed for ever.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(path, ec);
        if (ec)
            return path;
        // A relative link counts from the folder the link is in: /a/b/f pointing to ../c/g gives
        // /a/b/../c/g.
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

// Load treats these differently: Failed and TooLarge lead to the file being moved aside, as does
// text that does not parse, while Missing and Inaccessible leave the disk as it is.
enum class ReadResult {
    Ok,
    Missing,
    // Its folder cannot be examined: not even whether the file is there is known.
    Inaccessible,
    Failed,
    TooLarge,
};

struct FileRead {
    ReadResult Result = ReadResult::Missing;
    std::string Why;
    bool ReadOnly = false;
};

FileRead ReadFile(const std::filesystem::path& file, std::string& out)
{
    FileRead r;
    // Without O_NONBLOCK a FIFO would hold the open until a writer came.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because the stat below sets errno anew.
        const int error = errno;
        struct stat st {};
        // A refused open has two meanings. If stat works, the file is there but its own mode
        // forbids reading: Failed. If stat is refused too, the folder cannot be searched:
        // Inaccessible.
        if (error == ENOENT)
            r.Result = ReadResult::Missing;
        else if (error == EACCES && ::stat(file.c_str(), &st) != 0 && errno == EACCES)
            r.Result = ReadResult::Inaccessible;
        else
            r = {ReadResult::Failed, std::strerror(error)};
        return r;
    }
    struct stat st {};
    // The opened descriptor is examined, not the path, so what is checked is also what is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {ReadResult::Failed, "通常のファイルではありません"};
    }
    if (static_cast<std::uint64_t>(st.st_size) > TRegFile::MaxFileSize) {
        ::close(fd);
        return {ReadResult::TooLarge, {}};
    }
    // Made read-only by its owner: even root, who could replace it, leaves it alone.
    r.ReadOnly = (st.st_mode & S_IWUSR) == 0;
    out.clear();
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r = {ReadResult::Failed, std::strerror(errno)};
            ::close(fd);
            return r;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
        // The size was checked before reading, but the file may have grown since; the limit is
        // held against the bytes really read.
        if (out.size() > TRegFile::MaxFileSize) {
            ::close(fd);
            return {ReadResult::TooLarge, {}};
        }
    }
    ::close(fd);
    r.Result = ReadResult::Ok;
    return r;
}

}  // namespace

TRegFileBackend::TRegFileBackend(std::filesystem::path file, std::chrono::milliseconds lockPatience)
    : File(std::move(file)), LockPatience(lockPatience)
{
}

// Only the lock is let go. Changes of a key that was not closed are dropped, as writing happens in
// CloseKey.
TRegFileBackend::~TRegFileBackend() { Unlock(); }

std::filesystem::path TRegFileBackend::DefaultFile()
{
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty XDG_CONFIG_HOME is passed over, as the result would depend on the
    // working directory. An unset or empty HOME falls back to the user's password entry.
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

// Takes the lock, or leaves the reason in WhyNotWritable. Calling it again while the lock is held
// is harmless; it does not nest, and one Unlock releases it.
bool TRegFileBackend::Lock(bool createFolder)
{
    if (LockFd >= 0)
        return true;
    // One refused wait is enough for each opening of a key: Load and LockForWriting may ask again,
    // and each would otherwise wait the full LockPatience. OpenKey clears the mark.
    if (LockRefused)
        return false;
    if (createFolder) {
        std::error_code ec;
        std::filesystem::create_directories(File.parent_path(), ec);
    }
    // The settings file itself cannot carry the lock: each save puts a new file in its place, and
    // a lock on the old one would no longer keep anyone out.
    const std::filesystem::path lockFile = File.string() + ".lock";
    const int fd = OpenLockFile(lockFile);
    if (fd < 0) {
        WhyNotWritable = "ロックファイル '" + lockFile.string() + "' を開けません（" + std::strerror(errno) + "）";
        return false;
    }
    // Someone else's lock is waited for a little, never for good: a save that cannot have it
    // says so, and reading needs none.
    const auto deadline = std::chrono::steady_clock::now() + LockPatience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            LockRefused = true;
            WhyNotWritable = error == EWOULDBLOCK
                                 ? "ほかのプログラムがロックファイル '" + lockFile.string() + "' を使用中です"
                                 : "ロックファイル '" + lockFile.string() + "' をロックできません（" +
                                       std::strerror(error) + "）";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    LockFd = fd;
    return true;
}

// Returns a descriptor of a regular file, or -1 with errno set for the caller's message. Something
// else in the lock file's place is moved away once and the open is tried a second time.
int TRegFileBackend::OpenLockFile(const std::filesystem::path& lockFile)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0600);
        // A lock file that exists in a folder we may not write locks as well when opened to read.
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            // If there is no file to open for reading, the reason it could not be created says
            // more than ENOENT does.
            const int first = errno;
            fd = ::open(lockFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0 && errno == ENOENT)
                errno = first;
        }
        std::string what;
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
                return fd;
            what = S_ISDIR(st.st_mode) ? "フォルダー" : "通常のファイルではないもの";
            ::close(fd);
        } else if (errno == ELOOP) {
            what = "シンボリックリンク";
        } else if (errno == EISDIR) {
            what = "フォルダー";
        } else if (errno == ENXIO || errno == ENODEV) {
            what = "通常のファイルではないもの";
        } else {
            return -1;
        }
        if (attempt > 0 || !MoveLeftoverAside(lockFile, what))
            break;
    }
    // Something unusable still stands in the lock file's place, whatever errno the last call left.
    errno = EEXIST;
    return -1;
}

// Gives a free name next to the file: path, tag and local time, then "-1", "-2" and so on while
// the name is taken. Two files set aside within one second thus get different names.
std::filesystem::path TRegFileBackend::AsideName(const std::filesystem::path& path, const std::string& tag)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &tm);
    std::filesystem::path aside = path.string() + tag + stamp;
    std::error_code ec;
    // symlink_status looks at the link itself, so even a link that points nowhere counts as a
    // taken name.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)) && n < 1000; ++n)
        aside = path.string() + tag + stamp + "-" + std::to_string(n);
    return aside;
}

bool TRegFileBackend::MoveLeftoverAside(const std::filesystem::path& path, const std::string& what)
{
    const std::filesystem::path aside = AsideName(path, ".leftover-");
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        Notices.push_back("'" + path.string() + "' は" + what + "のため使えず、移すこともできません（" +
                          std::strerror(error) + "）。");
        errno = error;
        return false;
    }
    Notices.push_back("'" + path.string() + "' は" + what + "のため使えません。'" + aside.string() +
                      "' に移しました。");
    return true;
}

void TRegFileBackend::Unlock()
{
    // Closing the descriptor releases the lock. The lock file stays, since removing it could leave
    // two processes holding locks on two different files of that name.
    if (LockFd >= 0) {
        ::close(LockFd);
        LockFd = -1;
    }
}

// Fills Contents from the file and decides whether it may be written; locked tells whether the
// caller holds the lock. Everything starts from an empty, unwritable state, so an early return
// leaves no values of an earlier load behind.
void TRegFileBackend::Load(bool locked)
{
    Contents = TRegFile();
    Writable = false;
    FileExisted = true;
    std::string bytes;
    const FileRead read = ReadFile(File, bytes);
    std::string why;
    std::optional<TRegFile> parsed;
    switch (read.Result) {
    case ReadResult::Missing:
        BlockedNotice.clear();
        FileExisted = false;
        // With no file there is nothing to lose, so under the lock a new one may be written.
        Writable = locked;
        return;
    case ReadResult::Inaccessible:
        // Whether the file exists is unknown here, so Kept must not claim that it is still there.
        FileExisted = false;
        WhyNotWritable = "フォルダー '" + File.parent_path().string() + "' を開けません（" + std::strerror(EACCES) + "）";
        return;
    case ReadResult::Failed:
        why = read.Why;
        break;
    case ReadResult::TooLarge:
        why = "ファイルが大きすぎます";
        break;
    case ReadResult::Ok: {
        auto result = TRegFile::Parse(bytes);
        if (auto* error = std::get_if<TRegFile::TParseError>(&result))
            why = error->Line > 0 ? std::to_string(error->Line) + " 行目: " + error->What : error->What;
        else
            parsed = std::move(std::get<TRegFile>(result));
        break;
    }
    }
    if (!parsed) {
        // An unreadable file is moved aside only under the lock, so that a good file another
        // clock has just put in its place is never moved instead.
        if (!locked && Lock(false))
            return Load(true);
        // After a successful move the contents are empty and the next save makes a new file. If
        // the file could not be moved, saving stays off, as it would replace the only copy.
        Writable = MoveAside(why, locked) && locked;
        return;
    }
    // The file reads again, so the same trouble later counts as new and is reported once more.
    BlockedNotice.clear();
    Contents = std::move(*parsed);
    if (Contents.Unread().empty()) {
        PartlyReadNotice.clear();
        Original.clear();
    } else {
        NotePartlyRead(Contents.Unread());
        // The bytes as read, with the lines that Contents could not take; KeepOriginal stores them
        // before the first rewrite.
        Original = std::move(bytes);
    }
    Writable = locked && !read.ReadOnly;
    if (read.ReadOnly)
        WhyNotWritable = "読み取り専用のファイルです";
}

// Returns true only when the file has really been moved. The lock is tested before the rename, so
// without it nothing on disk changes.
bool TRegFileBackend::MoveAside(const std::string& why, bool locked)
{
    const std::filesystem::path aside = AsideName(File, ".unreadable-");
    if (!locked || ::rename(File.c_str(), aside.c_str()) != 0) {
        std::string notice = "設定ファイル '" + File.string() + "' を読み込めません（" + why +
                             "）。ファイルを移すこともできないため、設定は保存されません。";
        // Every opening of a key loads the file again; comparing with the last notice keeps the
        // user from being told the same thing each time.
        if (notice != BlockedNotice)
            Notices.push_back(notice);
        BlockedNotice = std::move(notice);
        WhyNotWritable = "読み込めないファイルを移せません";
        return false;
    }
    BlockedNotice.clear();
    Notices.push_back("設定ファイル '" + File.string() + "' を読み込めません（" + why +
                      "）。元のファイルは '" + aside.string() + "' に移し、初期設定で続けます。");
    return true;
}

namespace {

// A line of the file as the user may be shown it: well-formed, its control characters visible,
// and not too long for a message box.
std::string ShownLine(const std::string& text)
{
    constexpr std::size_t MaxCharacters = 60;
    const std::string printable = TTextCodec::Printable(text);
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < printable.size(); ++i) {
        const auto c = static_cast<unsigned char>(printable[i]);
        // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top bits. "é" is
        // C3 A9, and only C3 is counted. The start of the 61st character ends the line with an
        // ellipsis, so no character is cut in half.
        if ((c & 0xC0) != 0x80 && ++characters > MaxCharacters) {
            shown += "…";
            break;
        }
        if (c == 0)
            shown += "<NUL>";
        else if (c < 0x20 || c == 0x7F)
            shown += ' ';
        else
            shown += static_cast<char>(c);
    }
    return shown;
}

}  // namespace

// Tells of the lines that were skipped, once for as long as the text of the notice stays the same.
void TRegFileBackend::NotePartlyRead(const std::vector<TRegFile::TParseError>& unread)
{
    constexpr std::size_t MaxListed = 10;
    std::string notice = "設定ファイル '" + File.string() + "' に次の問題があります。読める行はすべて読み込みました。";
    for (std::size_t i = 0; i < unread.size() && i < MaxListed; ++i) {
        const TRegFile::TParseError& e = unread[i];
        notice += "\n・";
        if (e.Line > 0)
            notice += std::to_string(e.Line) + " 行目「" + ShownLine(e.Text) + "」: ";
        notice += e.What;
    }
    // With 13 problems ten are listed and the last line speaks of 3 more.
    if (unread.size() > MaxListed)
        notice += "\n・ほか " + std::to_string(unread.size() - MaxListed) + " 件";
    notice += "\n設定を保存するとこのファイルは書き直されます。その前に、元のファイルを '" + File.filename().string() +
              ".unreadable-日時' として同じフォルダーに残します。";
    if (notice != PartlyReadNotice)
        Notices.push_back(notice);
    PartlyReadNotice = std::move(notice);
}

// Stores the partly read file under another name before Commit replaces it. On false, with the
// reason in why, Commit gives up, so unread lines are not lost without a copy.
bool TRegFileBackend::KeepOriginal(std::string& why)
{
    const std::size_t hash = std::hash<std::string>{}(Original);
    // The hash of the last copy is remembered: a save that fails after this step and is tried
    // again does not leave a second copy of the same bytes.
    if (Original.empty() || hash == KeptOriginal)
        return true;
    const std::filesystem::path aside = AsideName(File, ".unreadable-");
    // O_EXCL refuses a name that has been taken since AsideName looked, so an existing file is not
    // overwritten.
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int error = fd < 0 ? errno : 0;
    if (!error && !WriteAll(fd, Original))
        error = errno;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (fd >= 0 && ::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        // Only a file made here is removed; when the open failed, whatever has that name belongs
        // to someone else.
        if (fd >= 0)
            ::unlink(aside.c_str());
        why = "読めない部分のある元のファイルを '" + aside.string() + "' に残せません: " + std::strerror(error);
        return false;
    }
    KeptOriginal = hash;
    Notices.push_back("設定ファイル '" + File.string() + "' を書き直す前に、読めない部分のある元のファイルを '" +
                      aside.string() + "' に残しました。");
    return true;
}

// Not a pure look: it loads the file, so a file that cannot be parsed may be moved aside here too.
bool TRegFileBackend::KeyExists(const std::string& path)
{
    // Opening without create writes nothing, so closing again commits nothing.
    const bool exists = OpenKey(path, false) != TKeyOpened::No;
    CloseKey();
    return exists;
}

// Starts a session that CloseKey ends. If the lock cannot be had, the file is still loaded, so an
// existing key can be read even when nothing can be saved.
TKeyOpened TRegFileBackend::OpenKey(const std::string& path, bool create)
{
    Open = false;
    Dirty = false;
    LockRefused = false;
    WhyNotWritable.clear();
    Failure.clear();
    // Reading needs no lock: the file is only ever replaced whole, so it is the old or the new
    // one. A write takes the lock first (and so does making the key).
    Load(create && Lock(true));
    OpenPath = FullPath(path);
    if (Contents.HasKey(OpenPath)) {
        // A key known only through its subkeys gets a section of its own, kept only if a
        // value is written.
        Contents.CreateKey(OpenPath);
        Open = true;
        return TKeyOpened::Existing;
    }
    if (create && Writable) {
        Contents.CreateKey(OpenPath);
        Open = true;
        // A new key is written on closing even if no value is ever set in it.
        Dirty = true;
        return TKeyOpened::Created;
    }
    return TKeyOpened::No;
}

// Returns false only when there were changes and they could not be saved; they are then gone, as
// the next OpenKey loads the file afresh.
bool TRegFileBackend::CloseKey()
{
    // The commit comes before Unlock, because Commit refuses to write without the lock.
    const bool kept = !Dirty || Commit();
    Open = false;
    Dirty = false;
    Unlock();
    return kept;
}

std::optional<TRegValue> TRegFileBackend::GetValue(const std::string& name)
{
    // While Open is true, Contents holds OpenPath, so the result of FindKey can be used without a
    // test. LockForWriting clears Open when a reload loses the key.
    if (!Open)
        return std::nullopt;
    const TRegValue* value = TRegFile::FindValue(*Contents.FindKey(OpenPath), name);
    return value ? std::optional<TRegValue>(*value) : std::nullopt;
}

bool TRegFileBackend::LockForWriting()
{
    // A lock already held means that Contents was read under it, so no second load is needed.
    if (LockFd >= 0)
        return true;
    if (!Lock(false))
        return false;
    // The first read was made without the lock and another process may have saved since. Changing
    // the old copy would undo what it wrote.
    Load(true);
    // The key may have gone meanwhile: an access without create does not make it again.
    if (!Contents.HasKey(OpenPath)) {
        Open = false;
        return false;
    }
    Contents.CreateKey(OpenPath);
    return true;
}

// The closing sentence of a failure message, chosen by whether the last load found a file.
std::string TRegFileBackend::Kept() const
{
    return FileExisted ? "元のファイルはそのまま残っています。" : "設定は保存されていません。";
}

// Hands the message over and empties it, so it is reported once.
std::string TRegFileBackend::TakeFailure() { return std::exchange(Failure, {}); }

bool TRegFileBackend::SetValue(const std::string& name, const TRegValue& value)
{
    // The order matters: LockForWriting may reload the file, and that sets Writable and may clear
    // Open. Both are therefore looked at again only after it.
    if (!Open || !LockForWriting() || !Writable) {
        if (!WhyNotWritable.empty())
            Failure = "設定ファイル '" + File.string() + "' に保存できません（" + WhyNotWritable + "）。" + Kept();
        else if (!Open)
            Failure = (FileExisted ? "設定ファイル '" + File.string() + "' に設定のキー '" + OpenPath +
                                         "' がないため保存できません。ファイルはそのまま残っています。"
                                   : "設定ファイル '" + File.string() + "' がないため保存できません。何も保存されていません。") +
                      "キーは次に時計を起動したときに初期設定で作られます。";
        return false;
    }
    TRegFile::SetValue(*Contents.FindKey(OpenPath), name, value);
    // Nothing is on disk yet; CloseKey writes all the values set since the key was opened in one
    // go.
    Dirty = true;
    return true;
}

std::string TRegFileBackend::WhereKept(const std::string&) const { return File.string(); }

std::vector<std::string> TRegFileBackend::TakeNotices() { return std::exchange(Notices, {}); }

// Writes Contents to a temporary file and renames it over the target, so a reader or a crash meets
// either the whole old file or the whole new one. Every failure before the rename leaves the old
// file in place.
bool TRegFileBackend::Commit()
{
    if (!Writable || LockFd < 0)
        return false;
    // The temporary file must be in the folder of the real file: a rename works only within one
    // file system, and renaming over a link would replace the link.
    const std::filesystem::path target = Resolved(File);
    const auto failed = [&](const std::string& why) {
        Failure = "設定ファイル '" + target.string() + "' に保存できません（" + why + "）。" + Kept();
        return false;
    };
    // What is written must read back: a file past the reading limit would be moved aside as
    // unreadable at the next start.
    const std::string text = Contents.Serialize();
    if (text.size() > TRegFile::MaxFileSize)
        return failed("ファイルが大きくなりすぎます: " + std::to_string(text.size()) + " バイト、上限 " +
                      std::to_string(TRegFile::MaxFileSize) + " バイト");
    std::string why;
    if (!KeepOriginal(why))
        return failed(why);
    // One temporary name is enough: only the holder of the lock writes it. Whatever is in its
    // place (a leftover, a FIFO, a link, a folder) goes first, so the open cannot block or
    // write elsewhere.
    const std::filesystem::path temp = target.string() + ".new";
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        // unlink does not remove a folder. It is moved away with its contents instead, which frees
        // the name for the temporary file.
        if (error != EISDIR || !MoveLeftoverAside(temp, "フォルダー"))
            return failed(std::strerror(error));
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return failed(std::strerror(errno));
    // The file keeps the mode it had; a new one is private.
    struct stat st {};
    // The first error is kept and makes the later steps skip, but the descriptor is closed in any
    // case.
    int error = 0;
    if (::stat(target.c_str(), &st) == 0 && ::fchmod(fd, st.st_mode & 07777) != 0)
        error = errno;
    if (!error && !WriteAll(fd, text))
        error = errno;
    // The data has to be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return failed(std::strerror(error));
    }
    // The rename itself must reach the disk before the lock goes.
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace mirtel
