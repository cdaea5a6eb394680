#include <gtest/gtest.h>

#include <cstring>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "reg_file_backend.h"
#include "registry.h"
#include "settings_store.h"
#include "store_fakes.h"

#ifndef MIRTEL_FIXTURES
#error "MIRTEL_FIXTURES must name the fixture folder"
#endif

// Folders this process may not write or enter: these tests mean something only without the
// rights of root, so run-unprivileged.sh runs them as nobody when started as root.
namespace mirtel::test {
namespace {

// The store's refusal, and below it the file and the system's own words for the cause.
void ExpectRefused(const std::string& error, const std::string& refusal, const char* cause = std::strerror(EACCES))
{
    EXPECT_EQ(error.substr(0, error.find('\n')), refusal);
    EXPECT_NE(error.find("registry.reg"), std::string::npos) << error;
    EXPECT_NE(error.find(cause), std::string::npos) << error;
}

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The script that runs these tests may give a copy of the fixtures where this user can read them.
std::filesystem::path Fixtures()
{
    const char* copy = std::getenv("MIRTEL_FIXTURES");
    return copy ? copy : MIRTEL_FIXTURES;
}

// Gives a folder its mode for one test and its owner's rights back afterwards, so that it
// can be removed.
class FolderMode {
public:
    FolderMode(std::filesystem::path folder, std::filesystem::perms mode) : Folder(std::move(folder))
    {
        std::filesystem::permissions(Folder, mode);
    }
    ~FolderMode()
    {
        std::error_code ec;
        std::filesystem::permissions(Folder, std::filesystem::perms::owner_all, ec);
    }
    FolderMode(const FolderMode&) = delete;
    FolderMode& operator=(const FolderMode&) = delete;

private:
    std::filesystem::path Folder;
};

class StoreWithoutRights : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(geteuid(), 0u) << "root may enter and write any folder: run through run-unprivileged.sh";
        std::filesystem::create_directories(File().parent_path());
    }

    std::filesystem::path File() const { return Dir.Path / "mirtel" / "registry.reg"; }

    TempFolder Dir;
    TRegFileBackend Backend{File()};
    TSettingsStore Store{Backend};
    FakeWindow Window;
    FakeDialog Dialog;
};

// A settings folder inside one this user may not enter, as a ~/.config that sudo left owned by
// root: not even whether the file exists can be known. Every access fails as a failed access to
// the key does, with its message, and the clock goes on.
TEST_F(StoreWithoutRights, UnexaminableFolderFailsWithTheStoreMessages)
{
    std::filesystem::path config;
    std::unique_ptr<FolderMode> locked;
    if (const char* rootOnly = std::getenv("MIRTEL_ROOT_ONLY")) {
        config = rootOnly;
    } else {
        config = Dir.Path / "config";
        std::filesystem::create_directories(config / "mirtel");
        locked = std::make_unique<FolderMode>(config, std::filesystem::perms::none);
    }
    struct stat st {};
    ASSERT_NE(stat((config / "mirtel").c_str(), &st), 0);
    ASSERT_EQ(errno, EACCES);

    TRegFileBackend backend(config / "mirtel" / "registry.reg");
    TSettingsStore store(backend);
    TClockSettings live;
    ExpectRefused(ErrorOf([&] { store.LoadAtStartup(live, Window); }), "'Jiho' の設定に失敗しました");
    EXPECT_EQ(live, FirstRunDefaults);
    // No value can be read: each is noted, and the record keeps its first-run values.
    EXPECT_EQ(ErrorOf([&] { store.ReloadSettings(live); }), "");
    EXPECT_EQ(live, FirstRunDefaults);
    const std::vector<TReadFault> faults = store.TakeUntoldFaults();
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.front().Message, "'Jiho' の取得に失敗しました");
    ExpectRefused(ErrorOf([&] { store.SaveWindowPosition(Window); }), "'Top' の設定に失敗しました");
    ExpectRefused(ErrorOf([&] { store.SaveDialogValues(Dialog, Window); }), "'Sound1' の設定に失敗しました");
    EXPECT_TRUE(store.TakeNotices().empty());
}

// A read-only settings folder (a managed desktop, a read-only mount) with a good file and no
// lock file: the file is read as it is; writes fail with the store's message.
TEST_F(StoreWithoutRights, ReadOnlyFolderStillGivesTheSettings)
{
    std::filesystem::copy_file(Fixtures() / "regedit4_crlf.reg", File());
    const std::string before = ReadAll(File());
    const FolderMode readOnly(File().parent_path(), std::filesystem::perms(0555));

    TClockSettings live;
    EXPECT_EQ(ErrorOf([&] { Store.LoadAtStartup(live, Window); }), "");
    EXPECT_EQ(Window.TopValue, 100);
    EXPECT_EQ(Window.LeftValue, -200);
    EXPECT_EQ(live.HideSeconds, 3);
    EXPECT_EQ(live.ChimeMode, cmHalfHourly);
    EXPECT_EQ(ErrorOf([&] { Store.LoadDialogValues(Dialog); }), "");
    EXPECT_EQ(Dialog.Positions[15], 3);
    ExpectRefused(ErrorOf([&] { Store.SaveWindowPosition(Window); }), "'Top' の設定に失敗しました");
    ExpectRefused(ErrorOf([&] { Store.SaveDialogValues(Dialog, Window); }), "'Sound1' の設定に失敗しました");
    EXPECT_TRUE(Store.TakeNotices().empty());
    EXPECT_EQ(ReadAll(File()), before);
}

// An unreadable file in a folder where it cannot be moved aside: the user hears of it once,
// however many accesses find it again.
TEST_F(StoreWithoutRights, UnmovableUnreadableFileIsToldOnce)
{
    const std::string garbage = "not a registry file\n";
    std::ofstream(File(), std::ios::binary) << garbage;
    const FolderMode readOnly(File().parent_path(), std::filesystem::perms(0555));

    TClockSettings live;
    ExpectRefused(ErrorOf([&] { Store.LoadAtStartup(live, Window); }), "'Jiho' の設定に失敗しました",
                  "読み込めないファイルを移せません");
    const std::vector<std::string> notices = Store.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(File().string()), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("設定は保存されません"), std::string::npos) << notices[0];
    EXPECT_EQ(ErrorOf([&] { Store.ReloadSettings(live); }), "");
    EXPECT_EQ(Store.TakeUntoldFaults().front().Message, "'Jiho' の取得に失敗しました");
    ExpectRefused(ErrorOf([&] { Store.SaveWindowPosition(Window); }), "'Top' の設定に失敗しました",
                  "読み込めないファイルを移せません");
    EXPECT_TRUE(Store.TakeNotices().empty());
    EXPECT_EQ(ReadAll(File()), garbage);
}

}  // namespace
}  // namespace mirtel::test
