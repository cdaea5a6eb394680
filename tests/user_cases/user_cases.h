#pragma once

#include <string>
#include <vector>

// What a user does to the clock and what the user then sees, one row a case, in words small
// enough for both clocks to act them out: the Qt clock in the widgets suite and the Win32 clock
// under Wine each have a driver that runs every row. A driver that cannot act out a step fails
// the row, unless it says in one line why that step cannot be shown the same way on its side.
//
// Times are instants of 2026-01-01 in UTC; the clock's zone is UTC too unless a row sets
// another, so that they are also the times the clock shows. Controls are named as the clock names them: SpeedButton1..5, Label1 (the date),
// Label2 (the time), Panel1, Panel2, and in the settings dialog Button1..6, ListBox1,
// RadioGroup1, Edit1..16, CheckBox1..8, Settei_Tab.

namespace mirtel::user_cases {

enum class TAct {
    // Before the clock starts: a value of the key (Name, Number), or a text value (Name, Text).
    Store,
    StoreText,
    // From now on the key takes no write.
    RefuseWrites,
    // The time zone (Text, in the POSIX form): before Start it is the zone the clock starts in;
    // after, it changes under the running clock and the system says so.
    Zone,
    Start,
    // The tick runs at the given time.
    Tick,
    // The wall clock stands at the given time, without a tick: what a click then reads.
    At,
    // Mouse and keys on the clock window (Name: a control, or "Window" for its bare face).
    LeftClick,
    RightRelease,
    // Name: "ShiftF10" or "Menu", with the clock window focused.
    Key,
    // The window dragged until its outer left and top stand at Number and Number2.
    Move,
    // The clock is started again in the same session: the new start finds this clock and asks
    // it to show itself, as the system delivers that request; the step is over once it is taken.
    SecondStart,
    // The menu is open, at the pointer or at the window; then closed again without a choice.
    ExpectMenuOpens,
    // The menu is open; the item of the path (Text, "a/b" for a submenu item) is chosen.
    Choose,
    // The confirmation box is open with this caption (Name) and question (Text), buttons
    // "はい(&Y)" (the default) and "いいえ(&N)" (the cancel button), in that order.
    ExpectBox,
    // The open box is answered: Name "Escape", "CloseBox" or "No".
    Answer,
    // How many exit requests reached the system (Number).
    ExpectExitRequests,
    // The settings dialog is open (or, Number 0, closed again).
    ExpectDialog,
    // In the dialog: a page's tab clicked (Number), the page shown (Number), a button pressed
    // (Name), the close box, a check box set (Name, Number 0/1), text typed into a field that
    // has the focus (Name, Text).
    Page,
    ExpectPage,
    Press,
    CloseDialog,
    Check,
    Type,
    // The Tab key from Button1 round to Button1 again meets these controls (Text, spaces).
    ExpectTabOrder,
    // The field shows this text (Text) and all of it fits in the field's place for text.
    ExpectFieldShows,
    // The window's own state.
    ExpectText,        // Name shows Text
    ExpectDown,        // Name is down (Number 1) or up (0)
    ExpectExpanded,    // the panel row shown (1) or not (0)
    ExpectVisible,     // 1 or 0
    ExpectOnTop,       // 1 or 0
    ExpectFrameless,   // 1 or 0
    ExpectPosition,    // Number = left, Number2 = top, of the outer window
    ExpectStored,      // the key's value Name holds Number
    ExpectNoError,     // no message box reported a failure so far
    ExpectError,       // exactly one message box reported a failure so far, its text holding Text;
                       // the user answered it with OK
    ExpectEnded,       // the clock window is closed for good: the program ends
    ExpectSounds,      // the sounds played, in order (Text, spaces; "-" for none)
};

struct TStep {
    TAct Act;
    std::string Name{};
    std::string Text{};
    int Number = 0;
    int Number2 = 0;
    // For Tick and At.
    int Hour = 0, Minute = 0, Second = 0, Ms = 0;
};

struct TUserCase {
    std::string Name{};
    std::vector<TStep> Steps;
};

namespace steps {

inline TStep Store(const std::string& name, int value) { return {TAct::Store, name, {}, value}; }
inline TStep StoreText(const std::string& name, const std::string& text) { return {TAct::StoreText, name, text}; }
inline TStep RefuseWrites() { return {TAct::RefuseWrites}; }
inline TStep Zone(const std::string& zone) { return {TAct::Zone, {}, zone}; }
inline TStep Start() { return {TAct::Start}; }
inline TStep Tick(int h, int m, int s, int ms = 0)
{
    TStep step{TAct::Tick};
    step.Hour = h, step.Minute = m, step.Second = s, step.Ms = ms;
    return step;
}
inline TStep At(int h, int m, int s, int ms = 0)
{
    TStep step = Tick(h, m, s, ms);
    step.Act = TAct::At;
    return step;
}
inline TStep LeftClick(const std::string& name) { return {TAct::LeftClick, name}; }
inline TStep RightRelease(const std::string& name) { return {TAct::RightRelease, name}; }
inline TStep Key(const std::string& name) { return {TAct::Key, name}; }
inline TStep Move(int left, int top) { return {TAct::Move, {}, {}, left, top}; }
inline TStep SecondStart() { return {TAct::SecondStart}; }
inline TStep ExpectMenuOpens() { return {TAct::ExpectMenuOpens}; }
inline TStep Choose(const std::string& path) { return {TAct::Choose, {}, path}; }
inline TStep ExpectBox(const std::string& caption, const std::string& question)
{
    return {TAct::ExpectBox, caption, question};
}
inline TStep Answer(const std::string& how) { return {TAct::Answer, how}; }
inline TStep ExpectExitRequests(int n) { return {TAct::ExpectExitRequests, {}, {}, n}; }
inline TStep ExpectDialog(bool open) { return {TAct::ExpectDialog, {}, {}, open ? 1 : 0}; }
inline TStep Page(int page) { return {TAct::Page, {}, {}, page}; }
inline TStep ExpectPage(int page) { return {TAct::ExpectPage, {}, {}, page}; }
inline TStep Press(const std::string& name) { return {TAct::Press, name}; }
inline TStep CloseDialog() { return {TAct::CloseDialog}; }
inline TStep Check(const std::string& name, bool on) { return {TAct::Check, name, {}, on ? 1 : 0}; }
inline TStep Type(const std::string& name, const std::string& text) { return {TAct::Type, name, text}; }
inline TStep ExpectTabOrder(const std::string& names) { return {TAct::ExpectTabOrder, {}, names}; }
inline TStep ExpectFieldShows(const std::string& name, const std::string& text)
{
    return {TAct::ExpectFieldShows, name, text};
}
inline TStep ExpectText(const std::string& name, const std::string& text) { return {TAct::ExpectText, name, text}; }
inline TStep ExpectDown(const std::string& name, bool down) { return {TAct::ExpectDown, name, {}, down ? 1 : 0}; }
inline TStep ExpectExpanded(bool on) { return {TAct::ExpectExpanded, {}, {}, on ? 1 : 0}; }
inline TStep ExpectVisible(bool on) { return {TAct::ExpectVisible, {}, {}, on ? 1 : 0}; }
inline TStep ExpectOnTop(bool on) { return {TAct::ExpectOnTop, {}, {}, on ? 1 : 0}; }
inline TStep ExpectFrameless(bool on) { return {TAct::ExpectFrameless, {}, {}, on ? 1 : 0}; }
inline TStep ExpectPosition(int left, int top) { return {TAct::ExpectPosition, {}, {}, left, top}; }
inline TStep ExpectStored(const std::string& name, int value) { return {TAct::ExpectStored, name, {}, value}; }
inline TStep ExpectNoError() { return {TAct::ExpectNoError}; }
inline TStep ExpectError(const std::string& part) { return {TAct::ExpectError, {}, part}; }
inline TStep ExpectEnded() { return {TAct::ExpectEnded}; }
inline TStep ExpectSounds(const std::string& paths) { return {TAct::ExpectSounds, {}, paths}; }

}  // namespace steps

// The two texts that every exit question shows.
inline const std::string ConfirmCaption = "\xe7\xa2\xba\xe8\xaa\x8d";  // 確認
inline const std::string LogOffQuestion =                            // ログオフしますか？
    "\xe3\x83\xad\xe3\x82\xb0\xe3\x82\xaa\xe3\x83\x95\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f";
inline const std::string RebootQuestion =  // 再起動しますか？
    "\xe5\x86\x8d\xe8\xb5\xb7\xe5\x8b\x95\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f";
inline const std::string SettingsItem = "\xe8\xa8\xad\xe5\xae\x9a";  // 設定
inline const std::string LogOffItem = "Windows/\xe3\x83\xad\xe3\x82\xb0\xe3\x82\xaa\xe3\x83\x95";  // Windows/ログオフ
inline const std::string QuitItem = "\xe7\xb5\x82\xe4\xba\x86";  // 終了
// What the store says of a write the key refused: the first value that could not be written.
inline const std::string TopNotWritten =  // 'Top' の設定に失敗しました
    "'Top' \xe3\x81\xae\xe8\xa8\xad\xe5\xae\x9a\xe3\x81\xab\xe5\xa4\xb1\xe6\x95\x97\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f";
inline const std::string RebootItem = "Windows/\xe5\x86\x8d\xe8\xb5\xb7\xe5\x8b\x95";                // Windows/再起動

// Every case, main paths first.
inline std::vector<TUserCase> Cases()
{
    using namespace steps;
    std::vector<TUserCase> cases;

    cases.push_back({"FirstStart",
                     {Start(), Tick(9, 0, 0, 100), ExpectPosition(243, 481), ExpectStored("Top", 481),
                      ExpectStored("Left", 243), ExpectOnTop(false), ExpectFrameless(false), ExpectExpanded(false),
                      ExpectVisible(true), ExpectText("Label1", "26/01/01"), ExpectText("Label2", "9:00:00"),
                      ExpectText("SpeedButton4", "start"), ExpectText("SpeedButton5", "reset"), ExpectNoError()}});

    // The right button's release over every part of the window opens the menu. The panels
    // are shown while a countdown runs.
    for (const char* target : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5",
                               "Label1", "Label2", "Window"})
        cases.push_back({std::string("MenuOnRightReleaseOver") + target,
                         {Start(), Tick(9, 0, 0, 100), RightRelease(target), ExpectMenuOpens(), ExpectNoError()}});
    for (const char* panel : {"Panel1", "Panel2"})
        cases.push_back({std::string("MenuOnRightReleaseOver") + panel,
                         {Start(), Tick(9, 0, 0, 100), At(9, 0, 0, 150), LeftClick("SpeedButton1"),
                          Tick(9, 0, 0, 300), ExpectExpanded(true), RightRelease(panel), ExpectMenuOpens(),
                          ExpectDown("SpeedButton1", true)}});
    for (const char* key : {"ShiftF10", "Menu"})
        cases.push_back({std::string("MenuOnKey") + key,
                         {Start(), Tick(9, 0, 0, 100), Key(key), ExpectMenuOpens()}});

    // The exit question, and every way of saying no to it.
    for (const char* answer : {"Escape", "CloseBox", "No"})
        cases.push_back({std::string("LogOffAnswered") + answer,
                         {Start(), Tick(9, 0, 0, 100), RightRelease("Window"), Choose(LogOffItem),
                          ExpectBox(ConfirmCaption, LogOffQuestion), Answer(answer), ExpectExitRequests(0),
                          ExpectVisible(true)}});
    cases.push_back({"RebootAsksItsOwnQuestion",
                     {Start(), Tick(9, 0, 0, 100), RightRelease("Window"), Choose(RebootItem),
                      ExpectBox(ConfirmCaption, RebootQuestion), Answer("Escape"), ExpectExitRequests(0)}});
    cases.push_back({"NoConfirmationAsksNothing",
                     {Store("Option3", 1), Start(), Tick(9, 0, 0, 100), RightRelease("Window"), Choose(LogOffItem),
                      ExpectExitRequests(1)}});

    // Quitting from the menu saves the place first; a place that cannot be saved is reported
    // once, and the clock ends all the same.
    cases.push_back({"QuitSavesThePlace",
                     {Start(), Tick(9, 0, 0, 100), Move(300, 200), ExpectPosition(300, 200), RightRelease("Window"),
                      Choose(QuitItem), ExpectEnded(), ExpectStored("Top", 200), ExpectStored("Left", 300),
                      ExpectNoError()}});
    cases.push_back({"QuitAfterAFailedSaveEnds",
                     {Store("Top", 481), Store("Left", 243), RefuseWrites(), Start(), Tick(9, 0, 0, 100),
                      ExpectNoError(), Move(300, 200), RightRelease("Window"), Choose(QuitItem), ExpectEnded(),
                      ExpectError(TopNotWritten), ExpectStored("Top", 481)}});

    // A second start facing this clock brings it forward, back from click-to-hide.
    cases.push_back({"SecondStartBringsBackAHiddenClock",
                     {Store("Option4", 1), Store("Hide", 5), Start(), Tick(9, 0, 57), LeftClick("Window"),
                      ExpectVisible(false), SecondStart(), ExpectVisible(true), Tick(9, 0, 58), ExpectVisible(true),
                      ExpectNoError()}});

    // The Tab key on each page, every field enabled.
    const std::string below = "Button1 Button2 Button3 Settei_Tab";
    const std::pair<int, std::string> orders[] = {
        {0, below + " ListBox1 Button4 Button5 Button6"},
        {1, below + " RadioGroup1 Edit1 Edit2 Edit3 Edit4 Edit5 Edit6 Edit7 Edit8 Edit9 CheckBox1 CheckBox2 CheckBox3"},
        {2, below + " Edit10 Edit11 Edit12 Edit13 Edit14 Edit15"},
        {3, below + " CheckBox4 CheckBox5 CheckBox6 CheckBox7 Edit16 CheckBox8"},
        {4, below},
    };
    for (const auto& [page, order] : orders)
        cases.push_back({"TabOrderOfPage" + std::to_string(page),
                         {Store("Timer1", 1), Store("Timer2", 1), Store("Timer3", 1), Store("Option4", 1), Start(),
                          RightRelease("Window"), Choose(SettingsItem), ExpectDialog(true), Page(page),
                          ExpectPage(page), ExpectTabOrder(order), Press("Button2"), ExpectDialog(false)}});

    cases.push_back({"DialogReopensOnThePageLastChosen",
                     {Start(), RightRelease("Window"), Choose(SettingsItem), ExpectDialog(true), ExpectPage(0),
                      Page(3), Press("Button2"), ExpectDialog(false), RightRelease("Window"), Choose(SettingsItem),
                      ExpectDialog(true), ExpectPage(3), CloseDialog(), ExpectDialog(false)}});

    cases.push_back({"FocusedTwoDigitFieldShowsBothDigits",
                     {Store("Timer1", 1), Store("H1", 15), Start(), RightRelease("Window"), Choose(SettingsItem),
                      ExpectDialog(true), Page(1), ExpectFieldShows("Edit1", "15"), Type("Edit1", "12"),
                      ExpectFieldShows("Edit1", "12"), Press("Button2"), ExpectDialog(false)}});

    {
        // Every number field at its widest value, focused in turn.
        TUserCase widest{"EveryNumberFieldShowsItsTwoDigits",
                         {Store("Timer1", 1), Store("Timer2", 1), Store("Timer3", 1), Store("Option4", 1),
                          Store("Hide", 10)}};
        const char* alarms[] = {"H1", "M1", "S1", "H2", "M2", "S2", "H3", "M3", "S3"};
        const char* countdowns[] = {"DM1", "DS1", "DM2", "DS2", "DM3", "DS3"};
        for (int i = 0; i < 9; ++i)
            widest.Steps.push_back(Store(alarms[i], i % 3 == 0 ? 23 : 59));
        for (const char* name : countdowns)
            widest.Steps.push_back(Store(name, 59));
        for (TStep step : {Start(), RightRelease("Window"), Choose(SettingsItem), ExpectDialog(true), Page(1)})
            widest.Steps.push_back(step);
        for (int i = 1; i <= 9; ++i)
            widest.Steps.push_back(ExpectFieldShows("Edit" + std::to_string(i), i % 3 == 1 ? "23" : "59"));
        widest.Steps.push_back(Page(2));
        for (int i = 10; i <= 15; ++i)
            widest.Steps.push_back(ExpectFieldShows("Edit" + std::to_string(i), "59"));
        for (TStep step : {Page(3), ExpectFieldShows("Edit16", "10"), Press("Button2"), ExpectDialog(false)})
            widest.Steps.push_back(step);
        cases.push_back(widest);
    }

    // 03:00:00 UTC is 08:30:00 in India: the half-hour's chime in place of the hour's.
    cases.push_back({"ZoneChangeFollowedWithinASecond",
                     {Store("Jiho", 2), StoreText("Sound1", "hour.wav"), StoreText("Sound3", "half.wav"), Zone("UTC0"),
                      Start(), Tick(2, 59, 59), Zone("IST-5:30"), Tick(3, 0, 0),
                      ExpectSounds("half.wav")}});
    cases.push_back({"ZoneKeptWhileNothingChanges",
                     {Store("Jiho", 2), StoreText("Sound1", "hour.wav"), StoreText("Sound3", "half.wav"), Zone("UTC0"),
                      Start(), Tick(2, 59, 59), Tick(3, 0, 0),
                      ExpectSounds("hour.wav")}});

    // What was loaded shows in what the clock does: the option, and the countdown's length and
    // sound.
    cases.push_back({"ReadOnlyStoreLoadsItsValues",
                     {Store("DM1", 0), Store("DS1", 2), StoreText("Sound8", "end.wav"), Store("Option1", 1),
                      RefuseWrites(), Start(), Tick(9, 0, 0, 100), ExpectNoError(), ExpectOnTop(true),
                      At(9, 0, 0, 150), LeftClick("SpeedButton1"), Tick(9, 0, 0, 300), ExpectText("Panel1", "00:02"),
                      ExpectExpanded(true), Tick(9, 0, 1, 200), ExpectSounds("-"), Tick(9, 0, 2, 200),
                      ExpectSounds("end.wav"), ExpectNoError()}});

    cases.push_back({"CountdownToItsEnd",
                     {Store("DM1", 0), Store("DS1", 3), StoreText("Sound8", "end.wav"), Start(), Tick(9, 0, 0, 100), At(9, 0, 0, 150),
                      LeftClick("SpeedButton1"), ExpectDown("SpeedButton1", true), Tick(9, 0, 0, 300),
                      ExpectExpanded(true), ExpectText("Panel1", "00:03"), Tick(9, 0, 2, 200),
                      ExpectText("Panel1", "00:01"), ExpectSounds("-"), Tick(9, 0, 3, 200), ExpectSounds("end.wav"),
                      ExpectDown("SpeedButton1", false), Tick(9, 0, 3, 400), ExpectExpanded(false)}});

    cases.push_back({"StopwatchThroughLapAndReset",
                     {Start(), Tick(9, 0, 0, 100), At(9, 0, 1), LeftClick("SpeedButton4"),
                      ExpectText("SpeedButton4", "stop"), ExpectText("SpeedButton5", "rap"), Tick(9, 0, 8),
                      ExpectText("Panel2", "00:00:07"), ExpectExpanded(true), LeftClick("SpeedButton5"),
                      ExpectDown("SpeedButton5", true), Tick(9, 0, 11), ExpectText("Panel2", "00:00:07"),
                      At(9, 0, 11, 100), LeftClick("SpeedButton4"), ExpectText("SpeedButton4", "start"),
                      LeftClick("SpeedButton5"), ExpectText("Panel2", "00:00:10"), ExpectText("SpeedButton5", "reset"),
                      LeftClick("SpeedButton5"), ExpectDown("SpeedButton5", false), ExpectText("Panel2", "00:00:00"),
                      Tick(9, 0, 12), ExpectExpanded(false)}});

    cases.push_back({"ClickToHideAndReappear",
                     {Store("Option4", 1), Store("Hide", 5), Start(), Tick(9, 0, 57), LeftClick("Window"),
                      ExpectVisible(false), Tick(9, 0, 59), ExpectVisible(false), Tick(9, 1, 2), ExpectVisible(true)}});
    cases.push_back({"ClickOnAButtonNeverHides",
                     {Store("Option4", 1), Store("Hide", 5), Start(), Tick(9, 0, 57), LeftClick("SpeedButton4"),
                      ExpectVisible(true)}});
    cases.push_back({"ClickWithoutTheOptionNeverHides",
                     {Start(), Tick(9, 0, 57), LeftClick("Window"), ExpectVisible(true)}});

    // Each option, as stored, then saved from the dialog.
    cases.push_back({"StayOnTopAtStart", {Store("Option1", 1), Start(), ExpectOnTop(true), ExpectFrameless(false)}});
    cases.push_back({"FixedAtStart", {Store("Option2", 1), Start(), ExpectFrameless(true), ExpectOnTop(false)}});
    cases.push_back({"FourDigitYear", {Store("Option5", 1), Start(), Tick(9, 0, 0), ExpectText("Label1", "2026/01/01")}});
    cases.push_back({"OptionsSavedFromTheDialog",
                     {Start(), RightRelease("Window"), Choose(SettingsItem), ExpectDialog(true), Page(3),
                      Check("CheckBox4", true), Check("CheckBox5", true), Check("CheckBox6", true),
                      Check("CheckBox7", true), Check("CheckBox8", true), Press("Button1"), ExpectDialog(false),
                      ExpectStored("Option1", 1), ExpectStored("Option2", 1), ExpectStored("Option3", 1),
                      ExpectStored("Option4", 1), ExpectStored("Option5", 1), ExpectOnTop(true), ExpectFrameless(true),
                      Tick(9, 0, 0), ExpectText("Label1", "2026/01/01"), ExpectNoError()}});
    cases.push_back({"DialogDiscarded",
                     {Start(), RightRelease("Window"), Choose(SettingsItem), ExpectDialog(true), Page(3),
                      Check("CheckBox4", true), Page(2), Type("Edit10", "7"), Press("Button2"), ExpectDialog(false),
                      ExpectStored("Option1", 0), ExpectStored("DM1", 3), ExpectOnTop(false), RightRelease("Window"),
                      Choose(SettingsItem), ExpectDialog(true), ExpectPage(2), ExpectFieldShows("Edit10", "3"),
                      CloseDialog(), ExpectDialog(false)}});
    cases.push_back({"DialogSavedCountdownRuns",
                     {StoreText("Sound8", "end.wav"), Start(), RightRelease("Window"), Choose(SettingsItem), ExpectDialog(true), Page(2),
                      Type("Edit10", "7"), Press("Button1"), ExpectDialog(false), ExpectStored("DM1", 7),
                      Tick(9, 0, 0, 100), At(9, 0, 0, 150), LeftClick("SpeedButton1"), Tick(9, 0, 0, 300),
                      ExpectText("Panel1", "07:00"), Tick(9, 6, 59, 200), ExpectSounds("-"), Tick(9, 7, 0, 200),
                      ExpectSounds("end.wav")}});
    return cases;
}

}  // namespace mirtel::user_cases
