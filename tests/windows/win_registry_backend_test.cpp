#include <gtest/gtest.h>

// First, so that this program also shows the store's headers compile after the system's.
#include <windows.h>

#include "registry.h"
#include "settings_store.h"
#include "store_fakes.h"
#include "wide_text.h"
#include "win_registry_backend.h"

#include <string>

namespace mirtel::test {
namespace {

const std::wstring Key = L"Software\\Kelo\\MIRTEL";

// The store on Wine's registry, below a key of its own under HKEY_CURRENT_USER that stands in
// for the root, removed afterwards.
class WinRegistry : public ::testing::Test {
protected:
    ~WinRegistry() override
    {
        RegCloseKey(Root);
        RegDeleteTreeW(HKEY_CURRENT_USER, Scratch.c_str());
    }
    void SetUp() override { ASSERT_NE(Root, nullptr); }

    static std::wstring ScratchName()
    {
        static int made = 0;
        return L"Software\\MirtelTests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(++made);
    }
    static HKEY MakeKey(const std::wstring& path)
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return nullptr;
        return key;
    }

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
    std::optional<Raw> Query(const wchar_t* name)
    {
        Raw raw;
        wchar_t buffer[512] = {};
        raw.Bytes = sizeof buffer;
        HKEY key;
        if (RegOpenKeyExW(Root, Key.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        const LSTATUS status =
            RegQueryValueExW(key, name, nullptr, &raw.Type, reinterpret_cast<BYTE*>(buffer), &raw.Bytes);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        raw.Text.assign(buffer, raw.Bytes / 2);
        return raw;
    }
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
    void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD bytes)
    {
        ASSERT_EQ(RegSetKeyValueW(Root, Key.c_str(), name, type, data, bytes), ERROR_SUCCESS);
    }
    void SetDword(const wchar_t* name, DWORD value) { SetRaw(name, REG_DWORD, &value, sizeof value); }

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
    EXPECT_EQ(ValueCount(), 35u);
    const std::optional<Raw> set = Query(L"Sound1");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->Type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(set->Text, std::wstring(L"C:\\Windows\\Media\\chimes.wav") + L'\0');
    const std::optional<Raw> empty = Query(L"Sound2");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(empty->Bytes, 0u);
    Store.ReloadSettings(Live);
    EXPECT_EQ(Live.Sounds[0], "C:\\Windows\\Media\\chimes.wav");
    EXPECT_EQ(Live.Sounds[1], "");
}

TEST_F(WinRegistry, UnicodePathsAreStoredAsUtf16AndComeBack)
{
    Dialog.Sounds[2] = "D:\\\xe6\x99\x82\xe5\xa0\xb1\\\xf0\xa0\xae\xb7\xe3\x81\xae\xe9\x9f\xb3.wav";  // D:\時報\𠮷の音.wav
    FirstRunThenSave();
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
    for (const std::wstring& candidate : {path, std::wstring(L"C:\\Kl\u00e4nge\\Glocke.wav")}) {
        BOOL lossy = FALSE;
        char bytes[256];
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

TEST_F(WinRegistry, ALoneSurrogateInAPathSurvivesReadAndSave)
{
    FirstRunThenSave();
    const wchar_t odd[] = {L'C', L':', L'\\', 0xD800, L'.', L'w', L'a', L'v'};
    SetRaw(L"Sound1", REG_SZ, odd, sizeof odd);
    Store.LoadDialogValues(Dialog);
    Store.SaveDialogValues(Dialog, Window);
    EXPECT_EQ(Query(L"Sound1")->Text, std::wstring(odd, std::size(odd)) + L'\0');
}

TEST_F(WinRegistry, APathThatIsNotUtf8IsRefusedNotChanged)
{
    FirstRunThenSave();
    Dialog.Sounds[0] = "C:\\\x82\xa0.wav";
    EXPECT_EQ(ErrorOf([&] { Store.SaveDialogValues(Dialog, Window); }),
              "'Sound1' の設定に失敗しました\n文字列に UTF-8 でないバイトがあり、変えずには保存できません。"
              "この値とこれより後の値は保存されていません。");
    EXPECT_EQ(Query(L"Sound1")->Bytes, 0u);
}

TEST_F(WinRegistry, StoredIntegersReadAsSignedAndFlagsAsNonZero)
{
    FirstRunThenSave();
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
    EXPECT_EQ(timer2, 1u);
}

TEST_F(WinRegistry, SaveWindowPositionWritesTopAndLeftOnly)
{
    FirstRunThenSave();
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
    EXPECT_EQ(ErrorOf([&] { Store.ReloadSettings(Live); }), "");
    EXPECT_EQ(Store.TakeUntoldFaults(), (std::vector<TReadFault>{{"Sound3", "'Sound3' のﾃﾞｰﾀ型が不正です"}}));
    EXPECT_EQ(Live.Countdowns[2].Minutes, 12);
    SetRaw(L"Sound3", REG_SZ, L"", 0);
    ASSERT_EQ(RegDeleteKeyValueW(Root, Key.c_str(), L"M2"), ERROR_SUCCESS);
    Dialog.Positions[4] = 44;
    EXPECT_EQ(ErrorOf([&] { Store.LoadDialogValues(Dialog); }), "");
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
    EXPECT_FALSE(Backend.KeyExists(TSettingsStore::KeyPath));
    // The next start makes it again.
    Store.LoadAtStartup(Live, Window);
    EXPECT_EQ(ValueCount(), 27u);
}

}  // namespace
}  // namespace mirtel::test
