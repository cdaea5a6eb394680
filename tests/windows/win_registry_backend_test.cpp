/*
 * Runs the settings store and its registry backend against a live registry and checks what they
 * leave there. Each test gets a fixture with its own scratch key, which the backend treats as its
 * root. Tests change settings through the store and look at the result through plain registry
 * calls, or plant raw values with such calls and let the store read them. Most begin with a first
 * start followed by a save, because a save needs the key to exist already. The later tests hand
 * the backend open calls that refuse chosen rights, or change the key's real permissions, to see
 * how loads and saves behave on a locked key.
 */
#include <gtest/gtest.h>

// First, so that this program also shows the store's headers compile after the system's.
#include <windows.h>

#include "registry.h"
#include "settings_store.h"
#include "store_fakes.h"
#include "wide_text.h"
#include "win_registry_backend.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mirtel::test {
namespace {

// The fixture's raw calls find the key by this path below Root. It has to name the same key as
// TSettingsStore::KeyPath, or the tests would look in a place the store does not write.
const std::wstring Key = L"Software\\Kelo\\MIRTEL";

// The store on Wine's registry, below a key of its own under HKEY_CURRENT_USER that stands in
// for the root, removed afterwards.
class WinRegistry : public ::testing::Test {
protected:
    ~WinRegistry() override
    {
        // The handle is closed before the tree is removed, and the removal goes by path from
        // HKEY_CURRENT_USER, so it takes the scratch key itself as well as all below it.
        RegCloseKey(Root);
        RegDeleteTreeW(HKEY_CURRENT_USER, Scratch.c_str());
    }
    // Root is made in a member initialiser, which cannot stop a test. A fatal failure here keeps
    // the test body from running on a null root.
    void SetUp() override { ASSERT_NE(Root, nullptr); }

    static std::wstring ScratchName()
    {
        // The process id keeps test programs running side by side apart, and the counter keeps the
        // tests of one process apart, since each test builds a new fixture. Process 1234 makes
        // 1234-1, then 1234-2.
        static int made = 0;
        return L"Software\\MirtelTests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(++made);
    }
    static HKEY MakeKey(const std::wstring& path)
    {
        HKEY key = nullptr;
        // Creates the missing keys along the path too, and opens the key if it is already there.
        // Any failure becomes a null handle, which SetUp reports.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return nullptr;
        return key;
    }

    // The order matters: the load makes the key and its defaults, while a save to a missing key is
    // refused. What a test puts into Dialog beforehand is what gets stored.
    void FirstRunThenSave()
    {
        Store.LoadAtStartup(Live, Window);
        Store.SaveDialogValues(Dialog, Window);
    }

    // The value as the registry holds it.
    struct Raw {
        DWORD Type = 0;
        std::wstring Text;
        DWORD Bytes = 0;
    };
    // Gives nothing both when the key is missing and when the value is, so a test that must tell
    // them apart has to check the key itself. A value of more than 1024 bytes does not fit the
    // buffer and also gives nothing.
    std::optional<Raw> Query(const wchar_t* name)
    {
        Raw raw;
        wchar_t buffer[512] = {};
        // Goes in as the room in the buffer and comes back as the size of the stored data.
        raw.Bytes = sizeof buffer;
        HKEY key;
        if (RegOpenKeyExW(Root, Key.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        const LSTATUS status =
            RegQueryValueExW(key, name, nullptr, &raw.Type, reinterpret_cast<BYTE*>(buffer), &raw.Bytes);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        // Takes exactly the stored length, so a terminating zero that was stored stays in Text,
        // and a zero-byte value gives an empty Text. For a DWORD, Text is just its four bytes seen
        // as two characters; use Type and Bytes there.
        raw.Text.assign(buffer, raw.Bytes / 2);
        return raw;
    }
    // A missing key counts as 0 values, the same as an empty one.
    DWORD ValueCount()
    {
        HKEY key;
        DWORD count = 0;
        if (RegOpenKeyExW(Root, Key.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
            RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                             nullptr, nullptr);
            RegCloseKey(key);
        }
        return count;
    }
    // RegSetKeyValueW would create a missing key, so tests call this after the first run has made
    // it. The assertion ends just this helper: the calling test is marked failed but goes on.
    void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD bytes)
    {
        ASSERT_EQ(RegSetKeyValueW(Root, Key.c_str(), name, type, data, bytes), ERROR_SUCCESS);
    }
    void SetDword(const wchar_t* name, DWORD value) { SetRaw(name, REG_DWORD, &value, sizeof value); }

    // The order of these members is the order they are built in: the name, the key made from it,
    // the backend on that key, the store on that backend. Moving one up would let it use another
    // before it is set.
    std::wstring Scratch = ScratchName();
    HKEY Root = MakeKey(Scratch);
    TWinRegistryBackend Backend{Root};
    TSettingsStore Store{Backend};
    TClockSettings Live;
    FakeWindow Window;
    FakeDialog Dialog;
};

TEST_F(WinRegistry, FirstRunWritesTheTwentySevenDefaultsAsDwords)
{
    // A negative position shows that the sign survives. -20 is stored as the DWORD 0xFFFFFFEC and
    // has to come back as -20, not as 4294967276.
    Window.TopValue = -20;
    Store.LoadAtStartup(Live, Window);
    EXPECT_EQ(Live, FirstRunDefaults);
    EXPECT_EQ(ValueCount(), 27u);
    for (const wchar_t* name : {L"Jiho", L"Top", L"Left", L"H1", L"Hide", L"Timer3", L"Option5"}) {
        const std::optional<Raw> raw = Query(name);
        ASSERT_TRUE(raw) << name;
        EXPECT_EQ(raw->Type, static_cast<DWORD>(REG_DWORD)) << name;
        EXPECT_EQ(raw->Bytes, 4u) << name;
    }
    // A first run writes no sound path; the values for them appear with the first save.
    EXPECT_FALSE(Query(L"Sound1"));
    EXPECT_EQ(Window.TopValue, -20);
    // A second start finds the key and writes nothing.
    Window.TopValue = 5;
    Store.LoadAtStartup(Live, Window);
    EXPECT_EQ(Window.TopValue, -20);
}

TEST_F(WinRegistry, SaveWritesThirtyFiveValuesAndEmptySlotsAsZeroByteStrings)
{
    Dialog.Sounds[0] = "C:\\Windows\\Media\\chimes.wav";
    FirstRunThenSave();
    // The 27 values of the first run and eight more that the save adds.
    EXPECT_EQ(ValueCount(), 35u);
    const std::optional<Raw> set = Query(L"Sound1");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Type, static_cast<DWORD>(REG_SZ));
    // The backend stores the terminating zero with a path, and Query keeps it, so the expected
    // text needs one as well.
    EXPECT_EQ(set->Text, std::wstring(L"C:\\Windows\\Media\\chimes.wav") + L'\0');
    const std::optional<Raw> empty = Query(L"Sound2");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Type, static_cast<DWORD>(REG_SZ));
    // An empty slot holds no bytes at all, not even a terminating zero, yet it exists as a REG_SZ
    // and reads back as an empty path.
    EXPECT_EQ(empty->Bytes, 0u);
    Store.ReloadSettings(Live);
    EXPECT_EQ(Live.Sounds[0], "C:\\Windows\\Media\\chimes.wav");
    EXPECT_EQ(Live.Sounds[1], "");
}

TEST_F(WinRegistry, UnicodePathsAreStoredAsUtf16AndComeBack)
{
    Dialog.Sounds[2] = "D:\\\xe6\x99\x82\xe5\xa0\xb1\\\xf0\xa0\xae\xb7\xe3\x81\xae\xe9\x9f\xb3.wav";  // D:\時報\𠮷の音.wav
    FirstRunThenSave();
    // The four UTF-8 bytes F0 A0 AE B7 are U+20BB7, beyond what one UTF-16 unit holds. Less
    // 0x10000 that is 0x10BB7, whose upper bits 0x42 give D842 and whose lower ten bits 0x3B7 give
    // DFB7.
    EXPECT_EQ(Query(L"Sound3")->Text, std::wstring(L"D:\\\u6642\u5831\\\xd842\xdfb7\u306e\u97f3.wav") + L'\0');
    Store.ReloadSettings(Live);
    EXPECT_EQ(Live.Sounds[2], Dialog.Sounds[2]);
    FakeDialog reopened;
    Store.LoadDialogValues(reopened);
    EXPECT_EQ(reopened.Sounds[2], Dialog.Sounds[2]);
}

// The older clock wrote its paths through the ANSI calls: the system keeps them as the
// characters of the code page, and they read back as those characters.
TEST_F(WinRegistry, OlderKeyWrittenThroughTheAnsiCallsReadsAsItIs)
{
    FirstRunThenSave();
    std::wstring path = L"C:\\\u30b5\u30a6\u30f3\u30c9\\\u6642\u5831.wav";
    std::string ansi;
    // Which characters the ANSI calls can carry depends on the system's code page, so the first
    // path that it holds without loss is used: the Japanese one, or else the German one.
    for (const std::wstring& candidate : {path, std::wstring(L"C:\\Kl\u00e4nge\\Glocke.wav")}) {
        BOOL lossy = FALSE;
        char bytes[256];
        // Without best-fit characters, a letter that would be swapped for a similar one counts as
        // lossy. The length -1 makes the result include the terminating zero, hence n - 1 below.
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, candidate.c_str(), -1, bytes,
                                          sizeof bytes, nullptr, &lossy);
        if (n > 0 && !lossy) {
            path = candidate;
            ansi.assign(bytes, n - 1);
            break;
        }
    }
    if (ansi.empty())
        GTEST_SKIP() << "code page " << GetACP() << " has none of the test's characters";
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(Root, Key.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // The length passed leaves out the terminating zero. Both this form and the next have to read
    // as the same path.
    EXPECT_EQ(RegSetValueExA(key, "Sound4", 0, REG_SZ, reinterpret_cast<const BYTE*>(ansi.data()),
                             static_cast<DWORD>(ansi.size())),
              ERROR_SUCCESS);
    // With its terminating zero, as other programs write it.
    EXPECT_EQ(RegSetValueExA(key, "Sound5", 0, REG_SZ, reinterpret_cast<const BYTE*>(ansi.c_str()),
                             static_cast<DWORD>(ansi.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
    const std::wstring expand = L"%SystemRoot%\\Media\\tada.wav";
    SetRaw(L"Sound6", REG_EXPAND_SZ, expand.c_str(), static_cast<DWORD>(expand.size() * 2));

    Store.ReloadSettings(Live);
    const std::string utf8 = Utf8FromWide(path);
    EXPECT_EQ(Live.Sounds[3], utf8);
    EXPECT_EQ(Live.Sounds[4], utf8);
    EXPECT_EQ(Live.Sounds[5], "%SystemRoot%\\Media\\tada.wav");  // not expanded
}

// 0xD800 is the first half of a surrogate pair with no second half, which strict UTF-8 cannot
// express. The path still has to pass through the store's byte strings and return to the registry
// unit for unit.
TEST_F(WinRegistry, ALoneSurrogateInAPathSurvivesReadAndSave)
{
    FirstRunThenSave();
    const wchar_t odd[] = {L'C', L':', L'\\', 0xD800, L'.', L'w', L'a', L'v'};
    // The array has no terminating zero, and sizeof gives its eight characters as 16 bytes.
    SetRaw(L"Sound1", REG_SZ, odd, sizeof odd);
    Store.LoadDialogValues(Dialog);
    Store.SaveDialogValues(Dialog, Window);
    EXPECT_EQ(Query(L"Sound1")->Text, std::wstring(odd, std::size(odd)) + L'\0');
}

TEST_F(WinRegistry, APathThatIsNotUtf8IsRefusedNotChanged)
{
    FirstRunThenSave();
    // The byte 0x82 can only continue a UTF-8 character, and none has begun here, so the string is
    // not UTF-8.
    Dialog.Sounds[0] = "C:\\\x82\xa0.wav";
    EXPECT_EQ(ErrorOf([&] { Store.SaveDialogValues(Dialog, Window); }),
              "'Sound1' の設定に失敗しました\n文字列に UTF-8 でないバイトがあり、変えずには保存できません。"
              "この値とこれより後の値は保存されていません。");
    // The earlier save left this slot empty. Zero bytes show that the refused path was not stored
    // in part or with replaced characters.
    EXPECT_EQ(Query(L"Sound1")->Bytes, 0u);
}

TEST_F(WinRegistry, StoredIntegersReadAsSignedAndFlagsAsNonZero)
{
    FirstRunThenSave();
    // A flag is on for any value but 0, so 2 reads as on. The numbers below are taken as signed:
    // 0xFFFFFFFF is -1 and 0xFFFFFF9C is -100.
    SetDword(L"Timer2", 2);
    SetDword(L"H1", 0xFFFFFFFF);
    SetDword(L"Top", 0xFFFFFF9C);
    Store.ReloadSettings(Live);
    EXPECT_TRUE(Live.Alarms[1].Enabled);
    Store.LoadAtStartup(Live, Window);
    EXPECT_EQ(Window.TopValue, -100);
    Store.LoadDialogValues(Dialog);
    EXPECT_EQ(Dialog.Positions[0], -1);
    EXPECT_TRUE(Dialog.Checks[1]);
    Store.SaveDialogValues(Dialog, Window);
    DWORD timer2 = 0, bytes = sizeof timer2;
    RegGetValueW(Root, Key.c_str(), L"Timer2", RRF_RT_REG_DWORD, nullptr, &timer2, &bytes);
    // The save writes the flag as 1, not the 2 it was read from.
    EXPECT_EQ(timer2, 1u);
}

TEST_F(WinRegistry, SaveWindowPositionWritesTopAndLeftOnly)
{
    FirstRunThenSave();
    // Changed behind the store's back: a position save that also wrote other settings would
    // replace the 77.
    SetDword(L"Hide", 77);
    Window.TopValue = -3;
    Window.LeftValue = 1900;
    Store.SaveWindowPosition(Window);
    FakeWindow started;
    Store.LoadAtStartup(Live, started);
    EXPECT_EQ(started.TopValue, -3);
    EXPECT_EQ(started.LeftValue, 1900);
    EXPECT_EQ(Live.HideSeconds, 77);
}

TEST_F(WinRegistry, WrongTypeAndMissingValueCostOnlyTheirOwnField)
{
    FirstRunThenSave();
    SetDword(L"Sound3", 1);
    SetDword(L"DM3", 12);
    // A value that cannot be read raises no error. The load goes on, as DM3 shows, and the fault
    // waits in the store until it is taken.
    EXPECT_EQ(ErrorOf([&] { Store.ReloadSettings(Live); }), "");
    EXPECT_EQ(Store.TakeUntoldFaults(), (std::vector<TReadFault>{{"Sound3", "'Sound3' のﾃﾞｰﾀ型が不正です"}}));
    EXPECT_EQ(Live.Countdowns[2].Minutes, 12);
    SetRaw(L"Sound3", REG_SZ, L"", 0);
    ASSERT_EQ(RegDeleteKeyValueW(Root, Key.c_str(), L"M2"), ERROR_SUCCESS);
    // A number that is not the fallback, to show that a missing position is set to 0 and does not
    // keep what the dialog held before.
    Dialog.Positions[4] = 44;
    EXPECT_EQ(ErrorOf([&] { Store.LoadDialogValues(Dialog); }), "");
    // Sound3 is not named again: taking the faults also clears them.
    EXPECT_EQ(Store.TakeUntoldFaults(), (std::vector<TReadFault>{{"M2", "'M2' の取得に失敗しました"}}));
    EXPECT_EQ(Dialog.Positions[4], 0);
    EXPECT_EQ(Dialog.Positions[13], 12);
    EXPECT_EQ(Store.WhereKept(), "\\Software\\Kelo\\MIRTEL");
}

TEST_F(WinRegistry, AKeyDeletedWhileRunningFailsEachOperationAtItsFirstValue)
{
    FirstRunThenSave();
    ASSERT_EQ(RegDeleteTreeW(Root, L"Software\\Kelo"), ERROR_SUCCESS);
    // Each save says why it failed and what happens next; each load notes its faults.
    const std::string why = "' がないため保存できません。何も保存されていません。キーは次に時計を起動したときに初期設定で作られます。";
    EXPECT_EQ(ErrorOf([&] { Store.SaveWindowPosition(Window); }),
              "'Top' の設定に失敗しました\nレジストリ キー '" + std::string(TSettingsStore::KeyPath) + why);
    EXPECT_EQ(ErrorOf([&] { Store.SaveDialogValues(Dialog, Window); }),
              "'Sound1' の設定に失敗しました\nレジストリ キー '" + std::string(TSettingsStore::KeyPath) + why);
    EXPECT_EQ(ErrorOf([&] { Store.ReloadSettings(Live); }), "");
    EXPECT_EQ(Store.TakeUntoldFaults().front(), (TReadFault{"Jiho", "'Jiho' の取得に失敗しました"}));
    // None of the failed operations may bring the key back. A start that finds a key writes no
    // defaults, so a half-filled one would stay that way.
    EXPECT_FALSE(Backend.KeyExists(TSettingsStore::KeyPath));
    // The next start makes it again.
    Store.LoadAtStartup(Live, Window);
    EXPECT_EQ(ValueCount(), 27u);
}

// The rights beyond reading that a registry may refuse while it still lets the user read.
constexpr unsigned long WriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC |
                                      WRITE_OWNER;

// The registry's own calls, but refusing, as Windows does for a key whose permissions forbid
// them, every open that asks for any of `refused`. Each access asked for is noted in `asked`.
TRegistryOpenCalls Refusing(unsigned long refused, std::shared_ptr<std::vector<unsigned long>> asked)
{
    // Both calls copy this and the shared list, so they go on working after Refusing returns. One
    // refused bit is enough to fail an open: with WriteRights refused, KEY_READ passes and
    // KEY_ALL_ACCESS does not.
    const TRegistryOpenCalls system = TRegistryOpenCalls::System();
    return {[=](HKEY parent, const wchar_t* sub, unsigned long access, HKEY* key) {
                // Noted before the decision, so that refused attempts are in the list too.
                asked->push_back(access);
                return (access & refused) ? static_cast<long>(ERROR_ACCESS_DENIED) : system.Open(parent, sub, access, key);
            },
            [=](HKEY parent, const wchar_t* sub, unsigned long access, HKEY* key, unsigned long* disposition) {
                asked->push_back(access);
                return (access & refused) ? static_cast<long>(ERROR_ACCESS_DENIED)
                                          : system.Create(parent, sub, access, key, disposition);
            }};
}

// A key saved once with values of its own, then read through a backend the registry lets only
// read: what the clock meets when an administrator or a roaming profile locks the key.
class ReadOnlyKey : public WinRegistry {
protected:
    // Fills the key through the unrestricted Store, with values unlike the defaults, so that a
    // load which fell back to defaults would be noticed. The save comes after all of them are set,
    // and the count after the save.
    void SetUp() override
    {
        WinRegistry::SetUp();
        Dialog.Sounds[2] = "C:\\\xe6\x99\x82\xe5\xa0\xb1.wav";  // C:\時報.wav
        Dialog.Chime = 2;
        // By the tests' use of the indexes, 0 is H1, 4 is M2, 13 is DM3 and 15 is Hide, so here H1
        // is 7 and Hide is 9.
        Dialog.Positions = {7, 30, 15, 8, 0, 0, 23, 59, 59, 12, 34, 1, 0, 0, 45, 9};
        Dialog.Checks = {true, false, true, false, true, true, false, true};
        Window.TopValue = -100;
        Window.LeftValue = 250;
        FirstRunThenSave();
        StoredCount = ValueCount();
    }
    // Every open this backend asked for, with no write right among them.
    bool AskedOnlyToRead() const
    {
        return std::none_of(Asked->begin(), Asked->end(), [](unsigned long a) { return (a & WriteRights) != 0; });
    }

    DWORD StoredCount = 0;
    // Declared before Locked, whose calls write to it. Locked works on the same Root as Backend,
    // so both stores see one key and differ only in what they may open.
    std::shared_ptr<std::vector<unsigned long>> Asked = std::make_shared<std::vector<unsigned long>>();
    TWinRegistryBackend Locked{Root, Refusing(WriteRights, Asked)};
    TSettingsStore LockedStore{Locked};
};

TEST_F(ReadOnlyKey, EveryLoadReadsAllItsValuesAskingOnlyToRead)
{
    // What the same loads read where the key may be written.
    TClockSettings expected;
    FakeWindow expectedWindow;
    Store.LoadAtStartup(expected, expectedWindow);
    // If the stored values equalled the defaults, the comparisons below would also pass for a load
    // that read nothing.
    ASSERT_NE(expected, FirstRunDefaults);
    ASSERT_EQ(expected.Sounds[2], Dialog.Sounds[2]);

    TClockSettings live;
    FakeWindow window;
    EXPECT_EQ(ErrorOf([&] { LockedStore.LoadAtStartup(live, window); }), "");
    EXPECT_EQ(live, expected);
    EXPECT_EQ(window.TopValue, -100);
    EXPECT_EQ(window.LeftValue, 250);

    TClockSettings reloaded;
    EXPECT_EQ(ErrorOf([&] { LockedStore.ReloadSettings(reloaded); }), "");
    EXPECT_EQ(reloaded, expected);

    FakeDialog shown;
    EXPECT_EQ(ErrorOf([&] { LockedStore.LoadDialogValues(shown); }), "");
    EXPECT_EQ(shown.Sounds, Dialog.Sounds);
    EXPECT_EQ(shown.Chime, Dialog.Chime);
    EXPECT_EQ(shown.Positions, Dialog.Positions);
    EXPECT_EQ(shown.Checks, Dialog.Checks);

    // An empty list would satisfy AskedOnlyToRead without proving anything.
    EXPECT_FALSE(Asked->empty());
    EXPECT_TRUE(AskedOnlyToRead());
    EXPECT_EQ(ValueCount(), StoredCount);
}

TEST_F(ReadOnlyKey, ASaveIsRefusedSayingTheKeyMayOnlyBeReadAndKeepsTheStoredValues)
{
    const std::string why = "\nレジストリ キー '" + std::string(TSettingsStore::KeyPath) +
                            "' は読むことだけが許されていて、書き込めないため保存できません。何も保存されていません。"
                            "キーの値は前のままです。";
    FakeDialog changed = Dialog;
    changed.Sounds[2] = "C:\\other.wav";
    changed.Positions[0] = 3;
    FakeWindow moved;
    moved.TopValue = 10;
    moved.LeftValue = 20;
    // The error names the first value each save writes, Sound1 here and Top for the position:
    // opening the key to read succeeds, and the refusal comes with the first write.
    EXPECT_EQ(ErrorOf([&] { LockedStore.SaveDialogValues(changed, moved); }), "'Sound1' の設定に失敗しました" + why);
    EXPECT_EQ(ErrorOf([&] { LockedStore.SaveWindowPosition(moved); }), "'Top' の設定に失敗しました" + why);

    TClockSettings live;
    FakeWindow window;
    // Read through the unrestricted store, so the result shows what the key holds and not what the
    // locked store may remember.
    Store.LoadAtStartup(live, window);
    EXPECT_EQ(window.TopValue, -100);
    EXPECT_EQ(window.LeftValue, 250);
    EXPECT_EQ(live.Sounds[2], Dialog.Sounds[2]);
    EXPECT_EQ(live.Alarms[0].Hour, 7);
    EXPECT_EQ(ValueCount(), StoredCount);
}

// Deleted between the open, which only reads, and the first write, which opens it again.
TEST_F(WinRegistry, AKeyDeletedAfterItWasOpenedToReadSaysItIsGoneAtTheFirstWrite)
{
    FirstRunThenSave();
    ASSERT_EQ(Backend.OpenKey(TSettingsStore::KeyPath, false), TKeyOpened::Existing);
    ASSERT_EQ(RegDeleteTreeW(Root, L"Software\\Kelo"), ERROR_SUCCESS);
    // The data is the DWORD 0 as four raw bytes. The length is given because a string literal
    // would end at its first zero.
    EXPECT_FALSE(Backend.SetValue("Top", {TRegType::Dword, std::string(4, '\0')}));
    // The backend gives just the reason; the line that names the value, seen in the other tests,
    // is put before it by the store.
    EXPECT_EQ(Backend.TakeFailure(), "レジストリ キー '" + std::string(TSettingsStore::KeyPath) +
                                         "' がないため保存できません。何も保存されていません。"
                                         "キーは次に時計を起動したときに初期設定で作られます。");
    Backend.CloseKey();
    EXPECT_FALSE(Backend.KeyExists(TSettingsStore::KeyPath));
}

// A key whose permissions let the user read and write its values but not change the key itself
// (its permissions, its owner, deleting it) saves as any other.
TEST_F(WinRegistry, AKeyThatRefusesAllButItsValuesStillSaves)
{
    FirstRunThenSave();
    const auto asked = std::make_shared<std::vector<unsigned long>>();
    // KEY_ALL_ACCESS includes these rights, so a backend that asked for it would be refused here.
    // The save succeeds only if no more than the needed rights are asked for.
    TWinRegistryBackend valuesOnly{Root, Refusing(DELETE | WRITE_DAC | WRITE_OWNER | KEY_CREATE_LINK, asked)};
    TSettingsStore store{valuesOnly};
    Dialog.Sounds[0] = "C:\\chimes.wav";
    Dialog.Positions[15] = 4;
    EXPECT_EQ(ErrorOf([&] { store.SaveDialogValues(Dialog, Window); }), "");
    Window.TopValue = 66;
    EXPECT_EQ(ErrorOf([&] { store.SaveWindowPosition(Window); }), "");
    Store.ReloadSettings(Live);
    EXPECT_EQ(Live.Sounds[0], "C:\\chimes.wav");
    EXPECT_EQ(Live.HideSeconds, 4);
    FakeWindow started;
    Store.LoadAtStartup(Live, started);
    EXPECT_EQ(started.TopValue, 66);
}

// The same on a key whose permissions the registry itself enforces (Wine's server does too). A
// registry that keeps a key's permissions without checking them has nothing to show: skipped.
TEST_F(WinRegistry, AKeyWhosePermissionsAllowOnlyReadingLoadsAndRefusesASave)
{
    FirstRunThenSave();
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    std::vector<BYTE> user(256);
    DWORD size = 0;
    const BOOL known = GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()), &size);
    CloseHandle(token);
    ASSERT_TRUE(known);
    // Points into `user`, which therefore has to outlive every use of `grant`, the one in Unlock's
    // destructor included.
    PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;

    // The key's permissions: `access` for the user alone, nothing inherited from above.
    const auto grant = [&](DWORD access) {
        std::vector<BYTE> aclBytes(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
        PACL acl = reinterpret_cast<PACL>(aclBytes.data());
        SECURITY_DESCRIPTOR descriptor;
        HKEY key = nullptr;
        // The chain stops at its first failure, leaving `key` null if the open was not reached.
        // The protected flag keeps entries of the parent key from being inherited. The open asks
        // for WRITE_DAC alone, which an owner is granted even when the list allows just reading;
        // that is how a later call can undo this one.
        bool done = InitializeAcl(acl, static_cast<DWORD>(aclBytes.size()), ACL_REVISION) &&
                    AddAccessAllowedAce(acl, ACL_REVISION, access, sid) &&
                    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                    SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) &&
                    SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED) &&
                    RegOpenKeyExW(Root, Key.c_str(), 0, WRITE_DAC, &key) == ERROR_SUCCESS;
        if (key) {
            done = done && RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
            RegCloseKey(key);
        }
        return done;
    };
    ASSERT_TRUE(grant(KEY_READ));
    // The owner may always set the permissions again, so that the scratch key can be removed.
    struct Unlock {
        std::function<bool(DWORD)> Grant;
        // Runs on every way out of the test, the skip and failed assertions included, and before
        // the fixture's destructor removes the scratch key.
        ~Unlock() { Grant(KEY_ALL_ACCESS); }
    } unlock{grant};

    HKEY probe = nullptr;
    const LSTATUS write = RegOpenKeyExW(Root, Key.c_str(), 0, KEY_SET_VALUE, &probe);
    if (write == ERROR_SUCCESS) {
        RegCloseKey(probe);
        GTEST_SKIP() << "this registry does not enforce a key's permissions";
    }
    // Any other error would mean that the probe failed for a reason that has nothing to do with
    // the permissions.
    ASSERT_EQ(write, ERROR_ACCESS_DENIED);

    TClockSettings live;
    FakeWindow window;
    EXPECT_EQ(ErrorOf([&] { Store.LoadAtStartup(live, window); }), "");
    EXPECT_EQ(live.Sounds, Live.Sounds);
    EXPECT_EQ(window.TopValue, Window.TopValue);
    EXPECT_EQ(ErrorOf([&] { Store.SaveWindowPosition(window); }),
              "'Top' の設定に失敗しました\nレジストリ キー '" + std::string(TSettingsStore::KeyPath) +
                  "' は読むことだけが許されていて、書き込めないため保存できません。何も保存されていません。"
                  "キーの値は前のままです。");
}

}  // namespace
}  // namespace mirtel::test
