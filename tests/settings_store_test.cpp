#include <gtest/gtest.h>

#include "registry.h"
#include "settings_store.h"
#include "store_fakes.h"

namespace mirtel::test {
namespace {

using Names = std::vector<std::string>;

const Names Settings25 = {"Jiho", "H1", "M1", "S1", "H2", "M2", "S2", "H3", "M3", "S3", "DM1", "DS1",
                          "DM2", "DS2", "DM3", "DS3", "Hide", "Timer1", "Timer2", "Timer3",
                          "Option1", "Option2", "Option3", "Option4", "Option5"};
const Names Sounds8 = {"Sound1", "Sound2", "Sound3", "Sound4", "Sound5", "Sound6", "Sound7", "Sound8"};

Names Concat(std::initializer_list<Names> parts)
{
    Names all;
    for (const Names& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Names Slice(const Names& n, std::size_t from, std::size_t to)
{
    return Names(n.begin() + static_cast<long>(from), n.begin() + static_cast<long>(to));
}

class Store : public ::testing::Test {
protected:
    // A key as the first run leaves it, then saved once from a dialog.
    void Populate()
    {
        TClockSettings live;
        Store_.LoadAtStartup(live, Window);
        Store_.SaveDialogValues(Dialog, Window);
        Registry.Calls.clear();
    }

    RecordingRegistry Registry;
    TSettingsStore Store_{Registry};
    FakeWindow Window;
    FakeDialog Dialog;
};

TEST_F(Store, FirstRunWritesTheDefaultsThenReadsEverything)
{
    TClockSettings live;
    Store_.LoadAtStartup(live, Window);
    const Names firstRun = Concat({{"Jiho", "Top", "Left"}, Slice(Settings25, 1, 25)});
    EXPECT_EQ(Registry.Names("set"), firstRun);
    EXPECT_EQ(Registry.Names("get"), Concat({{"Top", "Left"}, Settings25, Sounds8}));
    EXPECT_EQ(Registry.Calls.front(), "exists");
    EXPECT_EQ(Registry.Calls[1], "open+create");
    EXPECT_EQ(Registry.Values.size(), 27u);
    EXPECT_EQ(Registry.Int("Top"), 481);
    EXPECT_EQ(Registry.Int("Left"), 243);
    EXPECT_EQ(Registry.Int("DM3"), 10);
    EXPECT_EQ(Registry.Int("Hide"), 5);
    EXPECT_EQ(Registry.Int("Option5"), 0);
    EXPECT_EQ(live, FirstRunDefaults);
}

TEST_F(Store, OrderOfEachOperation)
{
    Populate();
    EXPECT_EQ(Registry.Values.size(), 35u);

    Store_.LoadDialogValues(Dialog);
    EXPECT_EQ(Registry.Names("get"), Concat({Sounds8, Settings25}));
    Registry.Calls.clear();

    Store_.SaveDialogValues(Dialog, Window);
    EXPECT_EQ(Registry.Names("set"),
              Concat({Sounds8, Slice(Settings25, 0, 17), {"Top", "Left"}, Slice(Settings25, 17, 25)}));
    Registry.Calls.clear();

    TClockSettings live;
    Store_.ReloadSettings(live);
    EXPECT_EQ(Registry.Names("get"), Concat({Settings25, Sounds8}));
    Registry.Calls.clear();

    Store_.SaveWindowPosition(Window);
    EXPECT_EQ(Registry.Calls, (Names{"open", "set Top", "set Left", "close"}));
}

TEST_F(Store, ExistingKeyIsNotWrittenAtStartup)
{
    Populate();
    Registry.Values["Top"] = RecordingRegistry::Dword(-20);
    Registry.Values["H1"] = RecordingRegistry::Dword(300);
    Registry.Values["Jiho"] = RecordingRegistry::Dword(-1);
    Registry.Values["Sound5"] = {TRegType::ExpandString, std::string("%HOME%/a.wav\0junk", 17)};
    TClockSettings live;
    Store_.LoadAtStartup(live, Window);
    EXPECT_TRUE(Registry.Names("set").empty());
    EXPECT_EQ(Window.TopValue, -20);
    EXPECT_EQ(live.Alarms[0].Hour, 44);
    EXPECT_EQ(live.ChimeMode, 255);
    EXPECT_EQ(live.Sounds[ssTimer1], "%HOME%/a.wav");
}

TEST_F(Store, KeyMadeByAnotherClockSinceTheTestIsNotOverwritten)
{
    // Another clock's first start and save, between this one's key test and its open.
    Registry.BeforeOpen = [this] {
        RecordingRegistry other;
        TSettingsStore store(other);
        FakeWindow window;
        TClockSettings live;
        store.LoadAtStartup(live, window);
        Dialog.Sounds[ssTimer2] = "/other.wav";
        Dialog.Positions[16 - 1] = 9;  // Hide
        store.SaveDialogValues(Dialog, window);
        Registry.Values = other.Values;
        Registry.KeyPresent = true;
    };
    TClockSettings live;
    Store_.LoadAtStartup(live, Window);
    EXPECT_TRUE(Registry.Names("set").empty());
    EXPECT_EQ(Registry.Calls[0], "exists");
    EXPECT_EQ(Registry.Calls[1], "open+create");
    EXPECT_EQ(Registry.Calls[2], "close");
    EXPECT_EQ(Registry.Names("get"), Concat({{"Top", "Left"}, Settings25, Sounds8}));
    EXPECT_EQ(live.Sounds[ssTimer2], "/other.wav");
    EXPECT_EQ(live.HideSeconds, 9);
    EXPECT_EQ(Registry.Values.size(), 35u);
}

TEST_F(Store, StoredOptionOfSevenReadsTrueAndSavesOne)
{
    Populate();
    Registry.Values["Option1"] = RecordingRegistry::Dword(7);
    Registry.Values["Timer2"] = RecordingRegistry::Dword(2);
    TClockSettings live;
    Store_.ReloadSettings(live);
    EXPECT_TRUE(live.StayOnTop);
    EXPECT_TRUE(live.Alarms[1].Enabled);
    Store_.LoadDialogValues(Dialog);
    Store_.SaveDialogValues(Dialog, Window);
    EXPECT_EQ(Registry.Int("Option1"), 1);
    EXPECT_EQ(Registry.Int("Timer2"), 1);
}

TEST_F(Store, DialogTakesChimeIndexAndSixteenBitPositions)
{
    Populate();
    Registry.Values["Jiho"] = RecordingRegistry::Dword(5);
    Registry.Values["H1"] = RecordingRegistry::Dword(70000);
    Registry.Values["Hide"] = RecordingRegistry::Dword(-1);
    Store_.LoadDialogValues(Dialog);
    EXPECT_EQ(Dialog.Chime, 3);
    EXPECT_EQ(Dialog.Positions[0], 4464);
    EXPECT_EQ(Dialog.Positions[15], -1);
    Store_.SaveDialogValues(Dialog, Window);
    EXPECT_EQ(Registry.Int("Jiho"), 3);
    EXPECT_EQ(Registry.Int("Hide"), -1);

    Registry.Values["Jiho"] = RecordingRegistry::Dword(-2);
    Store_.LoadDialogValues(Dialog);
    EXPECT_EQ(Dialog.Chime, -1);
}

struct BadValue {
    const char* Name;
    std::optional<TRegValue> Value;  // nothing: the value is missing
    const char* Message;
};

void PrintTo(const BadValue& b, std::ostream* os) { *os << b.Name; }

class StoreBadValue : public Store, public ::testing::WithParamInterface<BadValue> {};

TEST_P(StoreBadValue, EveryLoadStopsThereWithItsMessage)
{
    Populate();
    const BadValue& bad = GetParam();
    if (bad.Value)
        Registry.Values[bad.Name] = *bad.Value;
    else
        Registry.Values.erase(bad.Name);
    const std::string message = std::string("'") + bad.Name + "' " + bad.Message;

    TClockSettings live;
    EXPECT_EQ(ErrorOf([&] { Store_.LoadAtStartup(live, Window); }), message);
    EXPECT_EQ(Registry.Names("get").back(), bad.Name);
    EXPECT_EQ(Registry.Calls.back(), "close");
    Registry.Calls.clear();
    EXPECT_EQ(ErrorOf([&] { Store_.LoadDialogValues(Dialog); }), message);
    EXPECT_EQ(Registry.Names("get").back(), bad.Name);
    Registry.Calls.clear();
    EXPECT_EQ(ErrorOf([&] { Store_.ReloadSettings(live); }), message);
    EXPECT_EQ(Registry.Names("get").back(), bad.Name);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoreBadValue,
    ::testing::Values(BadValue{"Sound3", RecordingRegistry::Dword(1), "のﾃﾞｰﾀ型が不正です"},
                      BadValue{"Sound7", TRegValue{TRegType::Binary, "ab"}, "のﾃﾞｰﾀ型が不正です"},
                      BadValue{"Jiho", std::nullopt, "の取得に失敗しました"},
                      BadValue{"DS2", TRegValue{TRegType::String, "12"}, "のﾃﾞｰﾀ型が不正です"},
                      BadValue{"Option4", TRegValue{TRegType::Dword, "12345678"}, "の取得に失敗しました"},
                      BadValue{"Timer1", TRegValue{TRegType::Binary, "12345"}, "の取得に失敗しました"}));

TEST_F(Store, MissingSoundValuesLoadEmpty)
{
    TClockSettings live;
    Store_.LoadAtStartup(live, Window);  // the first run writes no sound
    Store_.LoadDialogValues(Dialog);
    EXPECT_EQ(Dialog.Sounds[ssTimer1], "");
    EXPECT_EQ(live.Sounds[ssTimer1], "");
}

TEST_F(Store, FailureMidwayKeepsWhatCameBefore)
{
    Populate();
    Registry.Values["H2"] = RecordingRegistry::Dword(7);
    Registry.Values.erase("M2");
    Registry.Values["DS3"] = RecordingRegistry::Dword(9);
    TClockSettings live = FirstRunDefaults;
    live.Countdowns[2].Seconds = 44;
    EXPECT_EQ(ErrorOf([&] { Store_.ReloadSettings(live); }), "'M2' の取得に失敗しました");
    EXPECT_EQ(live.Alarms[1].Hour, 7);          // before: read
    EXPECT_EQ(live.Countdowns[2].Seconds, 44);  // after: untouched

    Dialog.Positions[6] = 4;  // H3
    Dialog.Positions[7] = 5;  // M3
    Registry.Values["M2"] = RecordingRegistry::Dword(1);
    Registry.Refuse = "M3";
    EXPECT_EQ(ErrorOf([&] { Store_.SaveDialogValues(Dialog, Window); }), "'M3' の設定に失敗しました");
    EXPECT_EQ(Registry.Int("H3"), 4);
    EXPECT_EQ(Registry.Int("DS3"), 9);
    EXPECT_EQ(Registry.Calls.back(), "close");

    Registry.Refuse = "Left";
    Window.TopValue = 10;
    Window.LeftValue = 20;
    EXPECT_EQ(ErrorOf([&] { Store_.SaveWindowPosition(Window); }), "'Left' の設定に失敗しました");
    EXPECT_EQ(Registry.Int("Top"), 10);
    EXPECT_NE(Registry.Int("Left"), 20);
}

TEST_F(Store, FailureMidwayInTheLoadsKeepsWhatCameBefore)
{
    Populate();
    Registry.Values["Top"] = RecordingRegistry::Dword(15);
    Registry.Values["H1"] = RecordingRegistry::Dword(6);
    Registry.Values.erase("H2");
    TClockSettings live;
    EXPECT_EQ(ErrorOf([&] { Store_.LoadAtStartup(live, Window); }), "'H2' の取得に失敗しました");
    EXPECT_EQ(Window.TopValue, 15);
    EXPECT_EQ(live.Alarms[0].Hour, 6);
    EXPECT_EQ(live.HideSeconds, 0);  // after the fault: as at program start

    Registry.Values["H2"] = RecordingRegistry::Dword(1);
    Registry.Values.erase("M1");
    Registry.Values["Sound2"] = {TRegType::String, "/b.wav"};
    Dialog.Positions[1] = 42;
    EXPECT_EQ(ErrorOf([&] { Store_.LoadDialogValues(Dialog); }), "'M1' の取得に失敗しました");
    EXPECT_EQ(Dialog.Sounds[1], "/b.wav");
    EXPECT_EQ(Dialog.Positions[0], 6);
    EXPECT_EQ(Dialog.Positions[1], 42);
}

TEST_F(Store, FailedFirstRunWriteKeepsDefaultsAndThePlace)
{
    Registry.Refuse = "H2";
    TClockSettings live;
    EXPECT_EQ(ErrorOf([&] { Store_.LoadAtStartup(live, Window); }), "'H2' の設定に失敗しました");
    EXPECT_EQ(live, FirstRunDefaults);
    EXPECT_TRUE(Registry.Names("get").empty());
    EXPECT_EQ(Window.TopValue, 481);
}

TEST_F(Store, KeyRemovedWhileRunning)
{
    Populate();
    Registry.KeyPresent = false;
    Registry.Values.clear();
    Dialog.Sounds[0] = "kept until reload";

    EXPECT_EQ(ErrorOf([&] { Store_.LoadDialogValues(Dialog); }), "'Jiho' の取得に失敗しました");
    EXPECT_EQ(Dialog.Sounds[0], "");
    EXPECT_EQ(ErrorOf([&] { Store_.SaveDialogValues(Dialog, Window); }), "'Sound1' の設定に失敗しました");
    TClockSettings live;
    EXPECT_EQ(ErrorOf([&] { Store_.ReloadSettings(live); }), "'Jiho' の取得に失敗しました");
    EXPECT_EQ(ErrorOf([&] { Store_.SaveWindowPosition(Window); }), "'Top' の設定に失敗しました");
    EXPECT_TRUE(Registry.Values.empty());
}

}  // namespace
}  // namespace mirtel::test
