/*
 * Runs the routines of the clock window and the settings dialog against recording fakes, and
 * compares the exact sequence of requests they make with an expected list. A table case gets a
 * fresh rig, in which both windows and the power requests write to one log, so the order across
 * them can be checked too. The case first sets the fakes' answers, then calls the routines, which
 * read those answers and change the shared settings or dialog model. Further tests check what a
 * log does not show: base sizes, sound playback, the hide field's position, exit codes, the
 * manual's file name and the table of user texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "clock_core.h"
#include "clock_window.h"
#include "clock_window_routines.h"
#include "core_fakes.h"
#include "second_start.h"
#include "settings_dialog_model.h"
#include "settings_dialog_routines.h"
#include "settings_dialog_window.h"
#include "user_texts.h"

namespace mirtel {
namespace {

using test::FakeClock;
using test::FakeSound;

using TLog = std::vector<std::string>;

// The main window as the routines see it: every request is written to the log, and the
// store's answers and the screens are set by the case.
class RecordingClockWindow : public IClockWindow {
public:
    explicit RecordingClockWindow(TLog& log, TClockSettings& settings) : Log(log), Settings(settings) {}

    // Text, caption and button-state updates leave no log entry, so the expected lists need not
    // name them and a change in the displayed text does not disturb a case about order.
    void SetLabel1Text(const std::string&) override {}
    void SetLabel2Text(const std::string&) override {}
    void SetPanel1Text(const std::string&) override {}
    void SetPanel2Text(const std::string&) override {}
    void SetButtonCaption(TButtonId, const std::string&) override {}
    void SetButtonDown(TButtonId, bool) override {}
    void Collapse() override { Log.push_back("collapse"); }
    void Expand() override { Log.push_back("expand"); }
    bool Visible() const override { return IsVisible; }
    void Hide() override { Log.push_back("hide"); }
    void Reappear() override
    {
        Log.push_back("reappear");
        IsVisible = true;
    }

    // Logs the question before answering, so a case checks the wording along with the fact that it
    // was asked. The answer is no unless the case sets Yes.
    bool Ask(const std::string& question) override
    {
        Log.push_back("ask " + question);
        return Yes;
    }

    // The hook runs even when LoadOk is false, so a case can model a load that changed the
    // settings or the position before it failed. What the hook does to the window is logged after
    // "load".
    bool LoadAtStartup() override
    {
        Log.push_back("load");
        if (Loaded)
            Loaded(Settings, *this);
        return LoadOk;
    }
    bool ReloadSettings() override
    {
        Log.push_back("reload");
        if (Reloaded)
            Reloaded(Settings);
        return ReloadOk;
    }
    bool SaveWindowPosition() override
    {
        Log.push_back("save position " + std::to_string(Place.X) + "," + std::to_string(Place.Y));
        return SaveOk;
    }
    // Builds the answer from the current state at each call, so a routine that asks after MoveTo
    // or ApplyWindowOptions sees the new place and the new border. The first screen counts as the
    // primary one; with no screens, the primary is an empty rectangle.
    TOnScreen OnScreen() const override
    {
        TOnScreen at;
        at.Window = Place;
        at.TitleBarHeight = 22;
        at.Frameless = Frameless;
        at.Screens = Screens;
        at.Primary = Screens.empty() ? TRect{} : Screens.front();
        return at;
    }
    // Takes the position as given, with no limit to the screens, so a case can put the window far
    // outside them and see whether the routines bring it back. Width and height stay as they were.
    void MoveTo(int left, int top) override
    {
        Log.push_back("move " + std::to_string(left) + "," + std::to_string(top));
        Place.X = left;
        Place.Y = top;
    }
    // The frame state is kept because OnScreen reports it: a framed and a frameless window at the
    // same place can need different corrections.
    void ApplyWindowOptions(bool stayOnTop, bool frameless) override
    {
        Log.push_back(std::string("options") + (stayOnTop ? " on-top" : "") + (frameless ? " frameless" : " framed"));
        Frameless = frameless;
    }
    bool ShowSettingsDialog() override
    {
        Log.push_back("dialog");
        return HasDialog;
    }
    // Records the request and does not call the routines' Closing, so a case about quitting has to
    // make that call itself.
    void Close() override { Log.push_back("close"); }
    void AimTick() override { Log.push_back("aim"); }
    void BringToFront() override { Log.push_back("front"); }

    // Held by reference: the log and the settings belong to the rig and must outlive this window.
    // The settings are the same object that the core and the routines work on, so what a load hook
    // writes is what they read.
    TLog& Log;
    TClockSettings& Settings;
    // What the store does to the settings and the window when it loads.
    std::function<void(TClockSettings&, RecordingClockWindow&)> Loaded;
    std::function<void(TClockSettings&)> Reloaded;
    bool LoadOk = true;
    bool ReloadOk = true;
    bool SaveOk = true;
    bool Yes = false;
    bool HasDialog = true;
    bool IsVisible = true;
    bool Frameless = false;
    // Left, top, width and height. The width and height matter to the expected corrections: 1280 -
    // 159 = 1121 is the furthest left edge that keeps this window wholly on the screen below.
    TRect Place{0, 0, 159, 57};
    std::vector<TRect> Screens{{0, 0, 1280, 1024}};
};

class RecordingPower : public IPowerRequests {
public:
    explicit RecordingPower(TLog& log) : Log(log) {}
    void Request(TExitRequest request) override
    {
        // Indexed by the enumerator's value, so the names must stay in the order of TExitRequest
        // and cover each of its values; a new request needs a name here.
        static const char* const names[] = {"power-off", "reboot", "log-off"};
        Log.push_back(std::string("request ") + names[static_cast<int>(request)]);
    }
    TLog& Log;
};

class RecordingDialog : public ISettingsDialogWindow {
public:
    RecordingDialog(TLog& log, TSettingsDialogModel& model) : Log(log), Model(model) {}

    bool LoadDialogValues() override
    {
        Log.push_back("load");
        if (Loaded)
            Loaded(Model);
        return LoadOk;
    }
    bool SaveDialogValues() override
    {
        Log.push_back("save");
        return SaveOk;
    }
    void Mirror() override { Log.push_back("mirror"); }
    void MirrorFields() override { Log.push_back("mirror fields"); }
    // Joins consecutive calls into one log entry, so an expected list shows a whole set of fields
    // as a single string. On an empty log, field 16 enabled gives "enable 16+"; field 7 disabled
    // right after it makes that "enable 16+ 7-". Another kind of entry in between starts a new
    // "enable" entry.
    void EnableField(int upDown, bool enabled) override
    {
        // One line for a run of fields, as "enable 1+ 2+ 16-".
        if (Log.empty() || Log.back().rfind("enable", 0) != 0)
            Log.push_back("enable");
        Log.back() += " " + std::to_string(upDown) + (enabled ? "+" : "-");
    }
    // Remembers the row as a real list would, so SelectedRow agrees with what the routines
    // selected. Until a row is selected here or by the case, it is -1, meaning none.
    void SelectRow(int row) override
    {
        Log.push_back("row " + std::to_string(row));
        Selected = row;
    }
    int SelectedRow() const override { return Selected; }
    void ShowPage(int page) override { Log.push_back("page " + std::to_string(page)); }
    void Close(bool saved) override { Log.push_back(saved ? "close saved" : "close discarded"); }
    // Logs the whole request on one line, then gives the case's answer. An empty Chosen stands for
    // a cancelled choice; a set one is given again at each call until the case resets it.
    std::optional<std::string> ChooseFile(const TFileRequest& r) override
    {
        Log.push_back("choose name=" + r.InitialName + " start=" + r.StartFolder + " filter=" + r.FilterText + " " +
                      r.FilterPattern + (r.MustExist ? " existing" : " any"));
        return Chosen;
    }
    bool IsFolder(const std::string& path) const override { return Folders.count(path) > 0; }
    // With HelpFails set, reports the failure back to the routines from inside this call, so their
    // error message is logged straight after the "help" entry. The pointer is checked because it
    // is null until the rig has set it.
    void ShowHelp(const std::string& path) override
    {
        Log.push_back("help " + path);
        if (HelpFails && Routines)
            Routines->HelpNotShown(path);
    }
    void ShowError(const std::string& text) override { Log.push_back("error " + text); }

    TLog& Log;
    TSettingsDialogModel& Model;
    TSettingsDialogRoutines* Routines = nullptr;
    std::function<void(TSettingsDialogModel&)> Loaded;
    bool LoadOk = true;
    bool SaveOk = true;
    int Selected = -1;
    std::optional<std::string> Chosen;
    std::set<std::string> Folders;
    bool HelpFails = false;
};

// Finds the files a case has entered in the map and answers with an empty string for others, which
// the routines take as missing.
class FakeDataFiles : public IDataFiles {
public:
    std::string Find(const std::string& relativePath) const override
    {
        const auto at = Files.find(relativePath);
        return at == Files.end() ? std::string() : at->second;
    }
    std::map<std::string, std::string> Files;
};

// Both windows' routines over recording windows that write to one log.
struct TRig {
    // Members are built in the order of their declaration, not of this list, so each must be
    // declared after what it uses: the log and settings before the windows, the clock before the
    // sound, the windows before their routines. The dialog and its routines need each other, so
    // the pointer back is set in the body, once both exist. The parts refer to one another inside
    // the rig, so cases take it by reference; a copy would still point into the first.
    TRig()
        : ClockWindow(Log, Settings), Power(Log), Core(Clock, Sound, ClockWindow, Settings),
          Clock_(ClockWindow, Core, Settings, Power), Dialog(Log, Model), Dialog_(Dialog, Model, Sound, DataFiles)
    {
        Dialog.Routines = &Dialog_;
    }

    TLog Log;
    FakeClock Clock;
    FakeSound Sound{Clock};
    TClockSettings Settings;
    RecordingClockWindow ClockWindow;
    RecordingPower Power;
    TClockCore Core;
    TClockWindowRoutines Clock_;
    TSettingsDialogModel Model;
    RecordingDialog Dialog;
    FakeDataFiles DataFiles;
    TSettingsDialogRoutines Dialog_;
};

struct TRoutineCase {
    const char* Name;
    // Sets up the windows' answers, then runs what the user does.
    std::function<void(TRig&)> Run;
    TLog Expected;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case's name in a
// failure message instead of the raw bytes of the struct.
void PrintTo(const TRoutineCase& c, std::ostream* out) { *out << c.Name; }

// Must stand above Cases: objects at namespace scope are initialised in the order they are defined
// in a file, and the table copies this text while it is being built.
const std::string NoViewer = TUserTexts::NoHelpViewer("/usr/share/mirtel/Razeror.html");

// Cases state just what differs from the rig's defaults: a framed 159 by 57 window at 0,0 on one
// 1280 by 1024 screen, loads and saves that succeed, questions answered no, no row selected and no
// data files. The lists must be complete, as an extra request fails a case just as a missing one
// does.
const std::vector<TRoutineCase> Cases = {
    // Start-up.
    {"StartUpLoadsThenAppliesTheOptions",
     [](TRig& r) {
         // The hook's own MoveTo is logged, which gives the second move. At 100,200 the window is
         // wholly on the screen, so no corrective move follows the options.
         r.ClockWindow.Loaded = [](TClockSettings& s, RecordingClockWindow& w) {
             s.StayOnTop = true;
             w.MoveTo(100, 200);
         };
         r.Clock_.FormCreate();
     },
     {"collapse", "move 243,481", "load", "move 100,200", "options on-top framed"}},
    {"StartUpWithAFailedLoadKeepsTheDesignedWindow",
     [](TRig& r) {
         r.ClockWindow.LoadOk = false;
         r.Clock_.FormCreate();
     },
     {"collapse", "move 243,481", "load"}},
    {"StartUpBringsAWindowOffEveryScreenOntoTheNearest",
     [](TRig& r) {
         // The nearest place on the screen keeps the top at 100 and puts the right edge at 1280:
         // 1280 - 159 = 1121.
         r.ClockWindow.Loaded = [](TClockSettings&, RecordingClockWindow& w) { w.MoveTo(5000, 100); };
         r.Clock_.FormCreate();
     },
     {"collapse", "move 243,481", "load", "move 5000,100", "options framed", "move 1121,100"}},
    {"StartUpLeavesAFramedWindowWhoseCaptionIsSeen",
     [](TRig& r) {
         // The window's bottom would be at 1057, below the screen, but its title bar covers 1000
         // to 1022 and the screen ends at 1024. The caption can still be reached, so the window
         // stays where it was.
         r.ClockWindow.Loaded = [](TClockSettings&, RecordingClockWindow& w) { w.MoveTo(100, 1000); };
         r.Clock_.FormCreate();
     },
     {"collapse", "move 243,481", "load", "move 100,1000", "options framed"}},
    {"StartUpBringsAFramelessWindowHalfOffTheScreenWhollyOn",
     [](TRig& r) {
         // With no caption to go by, the whole height counts: 1000 + 32 passes 1024, so the top
         // moves to 1024 - 32 = 992. FixedPosition is what makes the options frameless, and the
         // check on the position has to come after they are applied.
         r.ClockWindow.Place = {0, 0, 153, 32};
         r.ClockWindow.Loaded = [](TClockSettings& s, RecordingClockWindow& w) {
             s.FixedPosition = true;
             w.MoveTo(100, 1000);
         };
         r.Clock_.FormCreate();
     },
     {"collapse", "move 243,481", "load", "move 100,1000", "options frameless", "move 100,992"}},
    {"StartUpWithAFailedLoadStillBringsTheWindowOnScreen",
     [](TRig& r) {
         // The failed load skips the options, but the position is still checked afterwards: both
         // coordinates lie before the screen's start and are brought to 0.
         r.ClockWindow.LoadOk = false;
         r.ClockWindow.Loaded = [](TClockSettings&, RecordingClockWindow& w) { w.MoveTo(-3000, -3000); };
         r.Clock_.FormCreate();
     },
     {"collapse", "move 243,481", "load", "move -3000,-3000", "move 0,0"}},

    // The menu and what follows the dialog.
    {"SettingsShowsTheDialogThenReloadsAndAppliesTheOptions",
     [](TRig& r) {
         r.ClockWindow.Reloaded = [](TClockSettings& s) { s.FixedPosition = true; };
         r.Clock_.Command(TMenuCommand::Settings);
     },
     {"dialog", "reload", "options frameless", "aim"}},
    {"SettingsWithAFailedReloadAppliesNoOptions",
     [](TRig& r) {
         // The tick is aimed again even though the reload failed; just the window options depend
         // on its success.
         r.ClockWindow.ReloadOk = false;
         r.Clock_.Command(TMenuCommand::Settings);
     },
     {"dialog", "reload", "aim"}},
    {"SettingsWithoutADialogDoesNothingMore",
     [](TRig& r) {
         r.ClockWindow.HasDialog = false;
         r.Clock_.Command(TMenuCommand::Settings);
     },
     {"dialog"}},
    {"LogOffAnsweredNoDoesNothing", [](TRig& r) { r.Clock_.Command(TMenuCommand::LogOff); },
     {"ask ログオフしますか？"}},
    {"PowerOffAnsweredYesIsRequestedAndSavesNothing",
     [](TRig& r) {
         r.ClockWindow.Yes = true;
         r.Clock_.Command(TMenuCommand::PowerOff);
     },
     {"ask 終了しますか？", "request power-off"}},
    {"RebootWithoutConfirmationGoesAtOnce",
     [](TRig& r) {
         // Without the confirmation there is no "ask" entry at all, so the answer, which is no by
         // default, does not hold the request back.
         r.Settings.NoExitConfirmation = true;
         r.Clock_.Command(TMenuCommand::Reboot);
     },
     {"request reboot"}},

    // Quitting.
    {"QuitClosesTheWindowWhichSavesThePositionThenEnds",
     [](TRig& r) {
         // The log entry after Closing records its result: true lets the window end. The position
         // saved is the one at closing time, here 300,400.
         r.ClockWindow.Place = {300, 400, 159, 57};
         r.Clock_.Command(TMenuCommand::Quit);
         r.Log.push_back(r.Clock_.Closing() ? "ends" : "stays");
     },
     {"close", "save position 300,400", "ends"}},
    {"QuitWhoseSaveFailsEndsAllTheSame",
     [](TRig& r) {
         r.ClockWindow.SaveOk = false;
         r.Log.push_back(r.Clock_.Closing() ? "ends" : "stays");
     },
     {"save position 0,0", "ends"}},

    // A second start.
    {"SecondStartBringsTheClockForward", [](TRig& r) { r.Clock_.Present(); }, {"aim", "front"}},
    {"SecondStartBringsAHiddenClockBack",
     [](TRig& r) {
         r.ClockWindow.IsVisible = false;
         r.Clock_.Present();
     },
     {"reappear", "aim", "front"}},

    // The dialog's opening.
    {"OpeningSelectsTheFirstRowLoadsAndAppliesTheEnablingRules",
     [](TRig& r) {
         // Box 2 governs fields 4 to 6 and box 7 governs field 16, so these are enabled; the
         // fields of the unchecked boxes are disabled. The boxes are set inside the load, so the
         // rules must be applied after it to see them.
         r.Dialog.Loaded = [](TSettingsDialogModel& m) {
             m.SetChecked(2, true);
             m.SetChecked(7, true);
         };
         r.Dialog_.FormCreate();
     },
     {"row 0", "page 0", "load", "mirror", "enable 1- 2- 3- 4+ 5+ 6+ 7- 8- 9- 16+"}},
    {"OpeningWithAFailedLoadAppliesNoEnablingRule",
     [](TRig& r) {
         r.Dialog.LoadOk = false;
         r.Dialog_.FormCreate();
     },
     {"row 0", "page 0", "load", "mirror"}},
    {"OpeningShowsThePageLastChosen",
     [](TRig& r) {
         // The failed load keeps the enabling entry out of the list. The expected page is 3, so a
         // choice of 5 does not replace the page remembered before it.
         r.Dialog.LoadOk = false;
         r.Dialog_.PageChosen(3);
         r.Dialog_.PageChosen(5);
         r.Dialog_.FormCreate();
     },
     {"row 0", "page 3", "load", "mirror"}},

    // Saving and discarding.
    {"SaveLeavesTheFieldsSavesAndCloses", [](TRig& r) { r.Dialog_.Button1Click(); },
     {"mirror fields", "save", "close saved"}},
    {"SaveThatFailsKeepsTheDialogOpen",
     [](TRig& r) {
         r.Dialog.SaveOk = false;
         r.Dialog_.Button1Click();
     },
     {"mirror fields", "save"}},
    {"DiscardClosesWithoutWriting", [](TRig& r) { r.Dialog_.Button2Click(); }, {"close discarded"}},

    // The check boxes.
    {"ClickToHideEnablesItsField",
     [](TRig& r) {
         // The box's state is set in the model first, because the click handler is given just the
         // box's number and takes the state from the model.
         r.Model.SetChecked(7, true);
         r.Dialog_.CheckBoxClick(7);
     },
     {"enable 16+"}},
    {"AnAlarmBoxGovernsItsThreeFields", [](TRig& r) { r.Dialog_.CheckBoxClick(3); }, {"enable 7- 8- 9-"}},
    {"ABoxThatGovernsNothingChangesNothing", [](TRig& r) { r.Dialog_.CheckBoxClick(4); }, {}},

    // Choosing a file.
    {"TheFirstChoiceStartsAmongTheClocksSounds",
     [](TRig& r) {
         // The folder must both be found among the data files and exist as a folder to be offered
         // as the start. After a choice, the chosen path becomes the initial name and no start
         // folder is given, as the second request shows.
         r.DataFiles.Files["sounds"] = "/usr/share/mirtel/sounds";
         r.Dialog.Folders.insert("/usr/share/mirtel/sounds");
         r.Dialog.Selected = 2;
         r.Dialog.Chosen = "/home/u/a.wav";
         r.Dialog_.Button4Click();
         r.Log.push_back("slot 2 " + r.Model.SoundPath(2));
         r.Dialog.Chosen.reset();
         r.Dialog_.Button4Click();
     },
     {"choose name= start=/usr/share/mirtel/sounds filter=ＷＡＶファイル(*.wav) *.wav existing",
      "slot 2 /home/u/a.wav", "choose name=/home/u/a.wav start= filter=ＷＡＶファイル(*.wav) *.wav existing"}},
    {"WithoutTheSoundsFolderTheSystemChoosesWhereToStart",
     [](TRig& r) {
         r.DataFiles.Files["sounds"] = "/usr/share/mirtel/sounds";
         r.Dialog_.Button4Click();
     },
     {"choose name= start= filter=ＷＡＶファイル(*.wav) *.wav existing"}},
    {"ACancelledChoiceKeepsTheSlotAndTheLastName",
     [](TRig& r) {
         // The initial name in the request is empty although slot 0 holds a path: it comes from
         // the last file chosen, not from the selected slot. The cancelled choice then leaves the
         // slot as it was.
         r.Dialog.Selected = 0;
         r.Model.SetSoundPath(0, "/old.wav");
         r.Dialog_.Button4Click();
         r.Log.push_back("slot 0 " + r.Model.SoundPath(0));
     },
     {"choose name= start= filter=ＷＡＶファイル(*.wav) *.wav existing", "slot 0 /old.wav"}},
    {"AChoiceWithNoRowSelectedIsDroppedButRemembered",
     [](TRig& r) {
         // No row is selected, so the path has no slot to go to and the loop adds nothing to the
         // log. The second request still starts from /b.wav, which shows that the name is
         // remembered apart from the slots.
         r.Dialog.Chosen = "/b.wav";
         r.Dialog_.Button4Click();
         for (int slot = 0; slot < SoundSlotCount; ++slot)
             if (!r.Model.SoundPath(slot).empty())
                 r.Log.push_back("slot set");
         r.Dialog.Chosen.reset();
         r.Dialog_.Button4Click();
     },
     {"choose name= start= filter=ＷＡＶファイル(*.wav) *.wav existing",
      "choose name=/b.wav start= filter=ＷＡＶファイル(*.wav) *.wav existing"}},

    // Help.
    {"HelpShowsTheManualThatStandsForTheHelpFile",
     [](TRig& r) {
         r.DataFiles.Files["Razeror.html"] = "/usr/share/mirtel/Razeror.html";
         r.Dialog_.Button3Click(TUserTexts::HelpFile);
     },
     {"help /usr/share/mirtel/Razeror.html"}},
    {"HelpWithoutTheManualSaysWhichFileIsMissing",
     [](TRig& r) { r.Dialog_.Button3Click(TUserTexts::HelpFile); },
     {"error ヘルプファイル Razeror.html が見つかりません。"}},
    {"HelpWithoutAViewerSaysWhereTheManualIs",
     [](TRig& r) {
         r.DataFiles.Files["Razeror.html"] = "/usr/share/mirtel/Razeror.html";
         r.Dialog.HelpFails = true;
         r.Dialog_.Button3Click(TUserTexts::HelpFile);
     },
     {"help /usr/share/mirtel/Razeror.html", "error " + NoViewer}},
    {"HelpNamedWithAFolderLooksUpTheBareName",
     [](TRig& r) { r.Dialog_.Button3Click("C:\\Programs\\MIRTEL\\Razeror.hlp"); },
     {"error ヘルプファイル Razeror.html が見つかりません。"}},
};

class WindowRoutines : public ::testing::TestWithParam<TRoutineCase> {};

TEST_P(WindowRoutines, AsksTheWindowsInOrder)
{
    TRig rig;
    // Drops whatever was logged while the rig was being built, so the expected list starts with
    // the case's own action.
    rig.Log.clear();
    GetParam().Run(rig);
    EXPECT_EQ(rig.Log, GetParam().Expected);
}

// GoogleTest uses these as test names, so a case's name must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WindowRoutines, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(WindowRoutinesStartUp, TakesTheBaseSizesFromTheDesignedWindow)
{
    TRig rig;
    rig.Clock_.FormCreate();
    // The expected height is 62 while the fake's rectangle is 57 high, so the base height is not a
    // plain copy of that rectangle.
    EXPECT_EQ(rig.Core.State().BaseWidth, 159);
    EXPECT_EQ(rig.Core.State().BaseHeight, 62);
}

TEST(WindowRoutinesSound, TestPlaysTheSelectedRowInTheBackgroundAndClearEmptiesIt)
{
    TRig rig;
    rig.Model.SetSoundPath(4, "/alarm.wav");
    rig.Dialog.Selected = 4;
    rig.Dialog_.Button5Click();
    rig.Dialog_.Button6Click();
    rig.Dialog_.Button5Click();
    // Stops the test here if a play is missing, as the lines below index into the list. The
    // cleared slot still counts as a play, with an empty path.
    ASSERT_EQ(rig.Sound.Plays.size(), 2u);
    EXPECT_EQ(rig.Sound.Plays[0].Path, "/alarm.wav");
    EXPECT_EQ(rig.Sound.Plays[0].Mode, TPlayMode::Background);
    EXPECT_EQ(rig.Sound.Plays[1].Path, "");
    // With no row, the path tried last is played again.
    rig.Dialog.Selected = -1;
    // Gives slot 4 a new path while no row is selected, so that playing the slot would be told
    // apart from repeating the remembered path, which is empty since the clear.
    rig.Model.SetSoundPath(4, "/other.wav");
    rig.Dialog_.Button5Click();
    EXPECT_EQ(rig.Sound.Plays.back().Path, "");
}

struct THideCase {
    TSettingsDialogRoutines::THideFieldMeasures Measures;
    int Left;
};

class HideField : public ::testing::TestWithParam<THideCase> {};

TEST_P(HideField, CoversTheRunOfSpacesInTheCaption)
{
    EXPECT_EQ(TSettingsDialogRoutines::HideFieldLeft(GetParam().Measures), GetParam().Left);
}

// The left edge is the first two measures plus half of what the gap, the third, has over the
// pair's widths, the last two. The pair is 33 + 15 = 48 wide: a gap of 95 leaves 47, halved to 23;
// a gap of 40 leaves -8, halved to -4; a gap of 49 leaves 1, halved to 0.
INSTANTIATE_TEST_SUITE_P(Measures, HideField,
                         ::testing::Values(
                             // A gap wider than the pair: centred in it.
                             THideCase{{50, 114, 95, 33, 15}, 50 + 114 + 23},
                             // A gap narrower than the pair: the pair overhangs both sides alike.
                             THideCase{{50, 100, 40, 33, 15}, 50 + 100 - 4},
                             // An odd difference rounds toward the caption's start.
                             THideCase{{0, 0, 49, 33, 15}, 0}));

TEST(WindowRoutinesSecondStart, EndsBesideAClockThatAnsweredAndFailsBesideOneThatDidNot)
{
    using TFound = TSecondStart::TFound;
    // No running clock gives no exit code at all, which differs from 0, the code for a clock that
    // answered.
    EXPECT_EQ(TSecondStart::ExitCode(TFound::None), std::nullopt);
    EXPECT_EQ(TSecondStart::ExitCode(TFound::Answered), 0);
    EXPECT_EQ(TSecondStart::ExitCode(TFound::NotAnswering), 1);
    EXPECT_EQ(TSecondStart::NotAnsweringLine("io.github.mirtel.Mirtel", 2, "Timeout"),
              "mirtel: io.github.mirtel.Mirtel is held by a running clock, but it did not answer within 2 s: "
              "Timeout\n");
}

struct TManualCase {
    const char* HelpFile;
    const char* Manual;
};

class ManualName : public ::testing::TestWithParam<TManualCase> {};

TEST_P(ManualName, IsTheHelpFilesBareNameAsHtml)
{
    EXPECT_EQ(TUserTexts::ManualOf(GetParam().HelpFile), GetParam().Manual);
}

// Both kinds of slash end the folder part, whatever the platform, and just the last extension is
// replaced: a.b.hlp keeps its a.b. A name without an extension gets .html added.
INSTANTIATE_TEST_SUITE_P(Names, ManualName,
                         ::testing::Values(TManualCase{"Razeror.hlp", "Razeror.html"},
                                           TManualCase{"/opt/mirtel/Razeror.hlp", "Razeror.html"},
                                           TManualCase{"C:\\MIRTEL\\Razeror.hlp", "Razeror.html"},
                                           TManualCase{"Razeror", "Razeror.html"},
                                           TManualCase{"a.b.hlp", "a.b.html"}));

// Both front ends build their menus and messages from these: a text changed on one side only
// cannot happen, but one lost from the table would leave a blank item or box.
TEST(UserTexts, NameEveryPageRowAndCommand)
{
    for (const char* caption : TUserTexts::PageCaptions)
        EXPECT_STRNE(caption, "");
    for (const char* row : TUserTexts::SoundRows)
        EXPECT_STRNE(row, "");
    // The dialog places its number field over the gap between the two parts, so the three pieces
    // must join into the caption exactly, with full-width spaces in the gap.
    EXPECT_EQ(std::string(TUserTexts::HideCaptionBefore) + TUserTexts::HideCaptionGap + TUserTexts::HideCaptionAfter,
              "左クリックで　　　　　秒間消える");
    for (const TMenuCommands::TItem& item : TMenuCommands::Items())
        EXPECT_STRNE(item.Caption, "");
    std::set<std::string> names;
    for (const TUserTexts::TControlText& control : TUserTexts::DialogControls()) {
        // insert reports false for a name already in the set, so a control listed twice fails here
        // and is named in the message.
        EXPECT_TRUE(names.insert(control.Control).second) << control.Control;
        EXPECT_STRNE(control.Text, "") << control.Control;
    }
    const auto& controls = TUserTexts::DialogControls();
    const auto hideBox = std::find_if(controls.begin(), controls.end(),
                                      [](const auto& c) { return std::string(c.Control) == "CheckBox7"; });
    // Ends the test if CheckBox7 is not in the table, since the iterator is dereferenced below.
    // The check box's own text must match the three pieces, or the gap measured from them would
    // not lie where the box shows it.
    ASSERT_NE(hideBox, controls.end());
    EXPECT_EQ(std::string(TUserTexts::HideCaptionBefore) + TUserTexts::HideCaptionGap + TUserTexts::HideCaptionAfter,
              hideBox->Text);
}

}  // namespace
}  // namespace mirtel
