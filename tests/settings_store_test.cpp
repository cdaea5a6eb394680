/*
 * Drives the settings store against a fake registry that logs its calls, checking which values are
 * read and written, in what order, and how faults surface. A typical test creates the key, saves
 * once from a fake dialog, spoils raw registry values, then calls the store and compares record,
 * dialog, window and log. Unreadable values wait in the store until TakeUntoldFaults hands them
 * over, whereas a refused write ends the operation with an error. The store remembers told faults
 * across loads, so the order of calls within a test matters. The last tests check the messages the
 * reporter makes of all this.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "registry.h"
#include "settings_store.h"
#include "store_reporter.h"
#include "store_fakes.h"

namespace mirtel::test {
namespace {

using Names = std::vector<std::string>;

// Indices matter as well as order: 0 is the chime value, 1 to 16 match dialog positions 0 to 15,
// and 17 to 24 are the switches. DM1 is index 10 here and Positions[9] in the dialog.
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

// Half-open: Slice(Settings25, 0, 17) gives Jiho through Hide and leaves Timer1 out. Bounds are
// not checked, so from <= to <= n.size() must hold.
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
        // The start-up load has to come first because it creates the key; a save on an absent key
        // fails.
        Store_.LoadAtStartup(live, Window);
        Store_.SaveDialogValues(Dialog, Window);
        Registry.Calls.clear();
    }

    RecordingRegistry Registry;
    // Members are built in declaration order, so Registry must stay above the store that works on
    // it.
    TSettingsStore Store_{Registry};
    FakeWindow Window;
    FakeDialog Dialog;
};

// On an absent key the defaults are written and then read back, so a first start goes through the
// same reads as a later one. Top and Left are written between Jiho and H1, yet read ahead of
// everything.
TEST_F(Store, FirstRunWritesTheDefaultsThenReadsEverything)
{
    TClockSettings live;
    Store_.LoadAtStartup(live, Window);
    const Names firstRun = Concat({{"Jiho", "Top", "Left"}, Slice(Settings25, 1, 25)});
    EXPECT_EQ(Registry.Names("set"), firstRun);
    EXPECT_EQ(Registry.Names("get"), Concat({{"Top", "Left"}, Settings25, Sounds8}));
    EXPECT_EQ(Registry.Calls.front(), "exists");
    EXPECT_EQ(Registry.Calls[1], "open+create");
    // 25 settings plus Top and Left; the eight sounds are read but not written on a first run.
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
    // The window's place is written mid-save, after Hide (index 16) and before Timer1 (index 17).
    // This order decides what a save that fails halfway has already stored.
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
    // The record keeps the low byte of the hour and the chime: 300 - 256 = 44, and -1 becomes 255.
    Registry.Values["H1"] = RecordingRegistry::Dword(300);
    Registry.Values["Jiho"] = RecordingRegistry::Dword(-1);
    // The explicit length of 17 keeps the embedded NUL and the four letters after it. The load
    // must cut the text at the NUL, accept the expandable type and leave %HOME% as written.
    Registry.Values["Sound5"] = {TRegType::ExpandString, std::string("%HOME%/a.wav\0junk", 17)};
    TClockSettings live;
    Store_.LoadAtStartup(live, Window);
    EXPECT_TRUE(Registry.Names("set").empty());
    EXPECT_EQ(Window.TopValue, -20);
    EXPECT_EQ(live.Alarms[0].Hour, 44);
    EXPECT_EQ(live.ChimeMode, 255);
    EXPECT_EQ(live.Sounds[ssTimer1], "%HOME%/a.wav");
}

// The hook makes the key appear after the store has seen it as absent. Opening with create then
// finds an existing key, and writing the defaults at that point would destroy the other clock's
// settings.
TEST_F(Store, KeyMadeByAnotherClockSinceTheTestIsNotOverwritten)
{
    // Another clock's first start and save, between this one's key test and its open.
    Registry.BeforeOpen = [this] {
        // A separate registry and store play the other clock; its values are copied across at the
        // end, so its calls stay out of this test's log.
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

// Stored numbers other than 1, here 7 and 2, read as true. In the dialog they are plain checks, so
// the next save writes 1 and the original number is lost.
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

// The dialog narrows differently from the record. Positions keep 16 signed bits, so 70000 - 65536
// = 4464 and -1 survives; the chime index is held within -1 to 3, so 5 becomes 3 and -2 becomes
// -1. A save then stores the narrowed numbers.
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

// A store holding the user's own values, one of which is then spoilt.
struct BadValue {
    const char* Name;
    std::optional<TRegValue> Value;  // nothing: the value is missing
    const char* Message;             // empty: no fault, the value reads as it is
};

void PrintTo(const BadValue& b, std::ostream* os) { *os << b.Name; }

class StoreBadValue : public Store, public ::testing::WithParamInterface<BadValue> {
protected:
    // Every setting away from its first-run value, so that a field reset by a fault shows.
    void PopulateOwn()
    {
        TClockSettings live;
        Store_.LoadAtStartup(live, Window);
        Dialog.Chime = 2;
        // Control n gets n + 1, so H1 gets 2 and DS2 (n = 13) gets 14; Hide, the sixteenth, gets 9
        // against a first-run 5.
        for (int n = 1; n <= 16; ++n)
            Dialog.Positions[n - 1] = static_cast<std::int16_t>(n == 16 ? 9 : n + 1);
        Dialog.Checks.fill(true);
        for (int slot = 0; slot < 8; ++slot)
            Dialog.Sounds[slot] = "/s" + std::to_string(slot) + ".wav";
        Window.TopValue = 100;
        Window.LeftValue = 200;
        Store_.SaveDialogValues(Dialog, Window);
        Saved = Registry.Values;
        Registry.Calls.clear();
    }

    std::map<std::string, TRegValue> Saved;
};

// One bad value costs only its own field; every other value is read as stored, in the usual
// order, and the fault waits to be told once.
TEST_P(StoreBadValue, EachValueIsReadOnItsOwn)
{
    PopulateOwn();
    const BadValue& bad = GetParam();
    if (bad.Value)
        Registry.Values[bad.Name] = *bad.Value;
    else
        Registry.Values.erase(bad.Name);
    const bool fault = *bad.Message != '\0';
    const std::vector<TReadFault> expected =
        fault ? std::vector<TReadFault>{{bad.Name, std::string("'") + bad.Name + "' " + bad.Message}}
              : std::vector<TReadFault>{};

    TClockSettings live;
    // Neither place is stored as 5, so one that was not set stays visible: a faulty Top leaves 5
    // while Left still becomes 200.
    Window.TopValue = Window.LeftValue = 5;
    EXPECT_EQ(ErrorOf([&] { Store_.LoadAtStartup(live, Window); }), "");
    EXPECT_EQ(Registry.Names("get"), Concat({{"Top", "Left"}, Settings25, Sounds8}));
    EXPECT_EQ(Store_.TakeUntoldFaults(), expected);

    // What the record should hold: the user's values, the spoilt one at its first-run value.
    const std::map<std::string, TRegValue> spoilt = Registry.Values;
    Registry.Values = Saved;
    TClockSettings stored;
    // A temporary second store does this reading. A good reading through Store_ would make it
    // forget the told fault, and the checks for silence further down would fail.
    TSettingsStore(Registry).ReloadSettings(stored);
    Registry.Values = spoilt;
    TClockSettings want = stored;
    // Sound names map to slots by their digit: for "Sound3", '3' - '1' gives 2. Top matches no
    // branch because it belongs to the window, not the record.
    if (fault) {
        const std::string name = bad.Name;
        if (name.rfind("Sound", 0) == 0)
            want.Sounds[name[5] - '1'] = "";
        else if (name == "Jiho")
            want.ChimeMode = FirstRunDefaults.ChimeMode;
        else if (name == "DS2")
            want.Countdowns[1].Seconds = FirstRunDefaults.Countdowns[1].Seconds;
        else if (name == "DM1")
            want.Countdowns[0].Minutes = FirstRunDefaults.Countdowns[0].Minutes;
        else if (name == "Hide")
            want.HideSeconds = FirstRunDefaults.HideSeconds;
        else if (name == "Option4")
            want.HideOnClick = false;
        else if (name == "Timer1")
            want.Alarms[0].Enabled = false;
    } else if (std::string(bad.Name) == "H1") {
        want.Alarms[0].Hour = 44;
    } else {
        want.ChimeMode = 7;
    }
    EXPECT_EQ(live, want);
    if (std::string(bad.Name) == "Top")
        EXPECT_EQ(Window.TopValue, fault ? 5 : 100);
    else
        EXPECT_EQ(Window.TopValue, 100);
    EXPECT_EQ(Window.LeftValue, 200);

    // The dialog: the spoilt control at its designed start value, the others as stored.
    FakeDialog shown;
    shown.Positions.fill(77);
    shown.Checks.fill(true);
    shown.Chime = 3;
    EXPECT_EQ(ErrorOf([&] { Store_.LoadDialogValues(shown); }), "");
    FakeDialog expectedDialog = Dialog;
    // Positions follow the order of the names: DM1 is 9, DS2 is 12, Hide is 15. Checks hold the
    // three timers first and then the options, so Option4 is 3 + 3 = 6.
    if (fault) {
        const std::string name = bad.Name;
        if (name.rfind("Sound", 0) == 0)
            expectedDialog.Sounds[name[5] - '1'] = "";
        else if (name == "Jiho")
            expectedDialog.Chime = 0;
        else if (name == "DS2")
            expectedDialog.Positions[12] = 0;
        else if (name == "DM1")
            expectedDialog.Positions[9] = 3;
        else if (name == "Hide")
            expectedDialog.Positions[15] = 5;
        else if (name == "Option4")
            expectedDialog.Checks[6] = false;
        else if (name == "Timer1")
            expectedDialog.Checks[0] = false;
    } else if (std::string(bad.Name) == "H1") {
        expectedDialog.Positions[0] = 300;
    } else if (std::string(bad.Name) == "Jiho") {
        expectedDialog.Chime = 3;
    }
    EXPECT_EQ(shown.Sounds, expectedDialog.Sounds);
    EXPECT_EQ(shown.Chime, expectedDialog.Chime);
    EXPECT_EQ(shown.Positions, expectedDialog.Positions);
    EXPECT_EQ(shown.Checks, expectedDialog.Checks);
    // Told at start-up: the dialog's load and the reload after it repeat nothing.
    EXPECT_TRUE(Store_.TakeUntoldFaults().empty());
    EXPECT_EQ(ErrorOf([&] { Store_.ReloadSettings(live); }), "");
    EXPECT_TRUE(Store_.TakeUntoldFaults().empty());

    // Saving what the dialog shows repairs the value and keeps every other.
    Store_.SaveDialogValues(shown, Window);
    for (const auto& [name, value] : Saved) {
        if (name == bad.Name)
            continue;
        EXPECT_EQ(Registry.Values.at(name), value) << name;
    }
    // The save restores the type as well as the content: Sound7 goes from binary to string, DS2
    // from string to number.
    EXPECT_EQ(Registry.Values.at(bad.Name).Type, std::string(bad.Name).rfind("Sound", 0) == 0 ? TRegType::String : TRegType::Dword);
}

// In these rows size counts before type. A number held in more than four bytes fails to be
// fetched, so the five-byte binary Timer1 gets the same text as the eight-byte Option4, while a
// short value of another type, such as "12" for DS2, is told as a wrong type.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreBadValue,
    ::testing::Values(BadValue{"Sound3", RecordingRegistry::Dword(1), "のﾃﾞｰﾀ型が不正です"},
                      BadValue{"Sound7", TRegValue{TRegType::Binary, "ab"}, "のﾃﾞｰﾀ型が不正です"},
                      BadValue{"Jiho", std::nullopt, "の取得に失敗しました"},
                      BadValue{"DS2", TRegValue{TRegType::String, "12"}, "のﾃﾞｰﾀ型が不正です"},
                      BadValue{"DM1", TRegValue{TRegType::String, "abc"}, "のﾃﾞｰﾀ型が不正です"},
                      BadValue{"Hide", TRegValue{TRegType::ExpandString, "5"}, "のﾃﾞｰﾀ型が不正です"},
                      BadValue{"Option4", TRegValue{TRegType::Dword, "12345678"}, "の取得に失敗しました"},
                      BadValue{"Timer1", TRegValue{TRegType::Binary, "12345"}, "の取得に失敗しました"},
                      BadValue{"Top", TRegValue{TRegType::String, "100"}, "のﾃﾞｰﾀ型が不正です"},
                      // Out of range is no fault: the record keeps the low byte, the dialog 16 bits.
                      BadValue{"H1", RecordingRegistry::Dword(300), ""},
                      BadValue{"Jiho", RecordingRegistry::Dword(7), ""}),
    [](const ::testing::TestParamInfo<BadValue>& info) {
        // GoogleTest needs unique names within a suite. Jiho has two rows, which become Jiho and
        // JihoOutOfRange.
        return std::string(info.param.Name) + (*info.param.Message ? "" : "OutOfRange");
    });

TEST_F(Store, FaultToldOnceUntilTheValueReadsAgain)
{
    Populate();
    Registry.Values["Jiho"] = {TRegType::String, "abc"};
    Registry.Values.erase("M2");
    TClockSettings live;
    Store_.LoadAtStartup(live, Window);
    const std::vector<TReadFault> both{{"Jiho", "'Jiho' のﾃﾞｰﾀ型が不正です"}, {"M2", "'M2' の取得に失敗しました"}};
    EXPECT_EQ(Store_.TakeUntoldFaults(), both);
    Store_.LoadDialogValues(Dialog);
    Store_.LoadDialogValues(Dialog);
    Store_.ReloadSettings(live);
    EXPECT_TRUE(Store_.TakeUntoldFaults().empty());

    // Another reason for the same value is news; so is a value spoilt again after a repair.
    Registry.Values["Jiho"] = {TRegType::Dword, "123456789"};
    Store_.ReloadSettings(live);
    EXPECT_EQ(Store_.TakeUntoldFaults(), (std::vector<TReadFault>{{"Jiho", "'Jiho' の取得に失敗しました"}}));
    Registry.Values["M2"] = RecordingRegistry::Dword(4);
    // This good reading is what clears the memory of M2's fault. Without it the store would not
    // notice the repair, and the erase below would pass as the fault already told.
    Store_.ReloadSettings(live);
    Registry.Values.erase("M2");
    Store_.LoadDialogValues(Dialog);
    EXPECT_EQ(Store_.TakeUntoldFaults(), (std::vector<TReadFault>{{"M2", "'M2' の取得に失敗しました"}}));
}

// A missing sound is an ordinary state that reads as an empty path, in the record and in the
// dialog alike.
TEST_F(Store, MissingSoundValuesLoadEmpty)
{
    TClockSettings live;
    Store_.LoadAtStartup(live, Window);  // the first run writes no sound
    Store_.LoadDialogValues(Dialog);
    EXPECT_EQ(Dialog.Sounds[ssTimer1], "");
    EXPECT_EQ(live.Sounds[ssTimer1], "");
}

// A failed save is not rolled back. With M3 refused, H3 before it is stored as 4, while DS3 later
// in the order keeps the 9 set by hand. The key is closed on this path too.
TEST_F(Store, FailedWriteKeepsWhatCameBefore)
{
    Populate();
    Registry.Values["DS3"] = RecordingRegistry::Dword(9);
    Dialog.Positions[6] = 4;  // H3
    Dialog.Positions[7] = 5;  // M3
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

// H2 is seventh in the write order, after Jiho, Top, Left, H1, M1 and S1, so the run stops partway
// and before any read. The record must hold the defaults all the same.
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
    Dialog.Positions[9] = 44;

    // Each value fails on its own: the dialog shows its designed start values.
    EXPECT_EQ(ErrorOf([&] { Store_.LoadDialogValues(Dialog); }), "");
    EXPECT_EQ(Dialog.Sounds[0], "");
    EXPECT_EQ(Dialog.Positions[9], 3);
    const std::vector<TReadFault> faults = Store_.TakeUntoldFaults();
    // Of the 33 values read, the 25 settings are faults and the eight missing sounds are not, so
    // Jiho leads the list although the sounds are read first.
    ASSERT_EQ(faults.size(), 25u);
    EXPECT_EQ(faults.front(), (TReadFault{"Jiho", "'Jiho' の取得に失敗しました"}));
    // A save does not create the key, so its first write fails and a removed key is not brought
    // back.
    EXPECT_EQ(ErrorOf([&] { Store_.SaveDialogValues(Dialog, Window); }), "'Sound1' の設定に失敗しました");
    TClockSettings live;
    EXPECT_EQ(ErrorOf([&] { Store_.ReloadSettings(live); }), "");
    EXPECT_EQ(live, FirstRunDefaults);
    EXPECT_TRUE(Store_.TakeUntoldFaults().empty());
    EXPECT_EQ(ErrorOf([&] { Store_.SaveWindowPosition(Window); }), "'Top' の設定に失敗しました");
    EXPECT_TRUE(Registry.Values.empty());
}

// Supplies the notices and the location that the reporter's warning quotes. Taking the notices
// empties the list, so a notice reaches one report and not the next.
class NoticingRegistry : public RecordingRegistry {
public:
    std::vector<std::string> TakeNotices() override { return std::exchange(Notices, {}); }
    std::string WhereKept(const std::string& path) const override { return "/home/me/.config/mirtel/registry.reg" + path; }
    std::vector<std::string> Notices;
};

// What the user is told after an operation: one warning with every untold fault, the store's
// notices, where the settings are and what to do; then the error that ended it.
TEST(StoreReporter, OneWarningTellsEverythingOnce)
{
    NoticingRegistry registry;
    TSettingsStore store(registry);
    FakeWindow window;
    TClockSettings live;
    store.LoadAtStartup(live, window);
    registry.Values["Jiho"] = {TRegType::String, "abc"};
    registry.Values.erase("M2");
    registry.Notices = {"3 行目を読み込めません: \"Jiho\"=abc"};

    const TStoreReporter::TOutcome first = TStoreReporter::Run(store, [&] { store.ReloadSettings(live); });
    EXPECT_TRUE(first.Succeeded);
    ASSERT_EQ(first.Messages.size(), 1u);
    EXPECT_EQ(first.Messages[0].Kind, TStoreMessage::Warning);
    const std::string& text = first.Messages[0].Text;
    for (const char* part : {"'Jiho' のﾃﾞｰﾀ型が不正です\n'M2' の取得に失敗しました", "3 行目を読み込めません",
                             "/home/me/.config/mirtel/registry.reg\\Software\\Kelo\\MIRTEL", "初期値", "保存終了"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;

    FakeDialog dialog;
    EXPECT_TRUE(TStoreReporter::Run(store, [&] { store.LoadDialogValues(dialog); }).Messages.empty());
    EXPECT_TRUE(TStoreReporter::Run(store, [&] { store.ReloadSettings(live); }).Messages.empty());

    // A failed write is the error, after what could not be read.
    registry.Values["Option1"] = {TRegType::Binary, "x"};
    registry.Refuse = "Sound1";
    // The reload meets the bad Option1 and the save then fails at its first write, so one run
    // yields a warning followed by an error. Jiho is still unreadable but was told before, so it
    // is left out.
    const TStoreReporter::TOutcome failed = TStoreReporter::Run(store, [&] {
        store.ReloadSettings(live);
        store.SaveDialogValues(dialog, window);
    });
    EXPECT_FALSE(failed.Succeeded);
    ASSERT_EQ(failed.Messages.size(), 2u);
    EXPECT_NE(failed.Messages[0].Text.find("'Option1' のﾃﾞｰﾀ型が不正です"), std::string::npos);
    EXPECT_EQ(failed.Messages[0].Text.find("'Jiho'"), std::string::npos);
    EXPECT_EQ(failed.Messages[1], (TStoreMessage{TStoreMessage::Error, "'Sound1' の設定に失敗しました"}));
}

// Without unreadable values the text is just the notices, joined by a blank line; the exact
// comparison rules out the location and advice that accompany faults. Even an empty action
// collects them.
TEST(StoreReporter, NoticesAloneAreToldAsTheyAre)
{
    NoticingRegistry registry;
    TSettingsStore store(registry);
    registry.Notices = {"first", "second"};
    const TStoreReporter::TOutcome outcome = TStoreReporter::Run(store, [] {});
    ASSERT_EQ(outcome.Messages.size(), 1u);
    EXPECT_EQ(outcome.Messages[0].Text, "first\n\nsecond");
    EXPECT_TRUE(TStoreReporter::Run(store, [] {}).Messages.empty());
}

}  // namespace
}  // namespace mirtel::test
