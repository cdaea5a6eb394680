#pragma once

#include <string>

#include "data_file_lookup.h"
#include "settings_dialog_model.h"
#include "settings_dialog_window.h"
#include "sound_player.h"

namespace mirtel {

// The settings dialog's routines: its opening, saving, discarding, the sound page's buttons,
// the help and the place of the hide field. The dialog draws; these decide.
class TSettingsDialogRoutines {
public:
    static constexpr int PageCount = 5;

    // The measures that place the hide field over the run of spaces in its check box's caption,
    // in the dialog's pixels.
    struct THideFieldMeasures {
        // Where the caption's text starts, past the box's indicator.
        int TextLeft = 0;
        // TUserTexts::HideCaptionBefore and TUserTexts::HideCaptionGap in the box's face.
        int BeforeWidth = 0;
        int GapWidth = 0;
        int EditWidth = 0;
        int UpDownWidth = 0;
    };

    TSettingsDialogRoutines(ISettingsDialogWindow& window, TSettingsDialogModel& model, ISoundPlayer& sound,
                            const IDataFiles& dataFiles)
        : Window(window), Model(model), Sound(sound), DataFiles(dataFiles)
    {
    }

    // At the dialog's creation and at each opening, before the user can act: the first sound
    // row, the store's values, and the page last chosen; the enabling rules unless the load
    // failed.
    void FormCreate();
    // The user turned to a page; the next opening shows it again.
    void PageChosen(int page);
    int Page() const { return CurrentPage; }

    // A check box was clicked; it has its new state in the model.
    void CheckBoxClick(int checkBox);
    void ApplyEnablingRule(int checkBox);

    // "保存終了": every field as if left, then saved; closed unless the save failed.
    void Button1Click();
    // "変更破棄" and the close box: closed, nothing written.
    void Button2Click();
    // "Ｈｅｌｐ": the manual that stands for the help file named at start-up.
    void Button3Click(const std::string& helpFile);
    // The viewer could not show the manual at `where`.
    void HelpNotShown(const std::string& where);
    // "設定" and a double click on a row: a file for the selected row.
    void Button4Click();
    // "Ｔｅｓｔ".
    void Button5Click();
    // "設定解除".
    void Button6Click();

    // What the file dialog is asked: the name confirmed last in this run, or the first time
    // the folder of the sounds that come with the clock.
    TFileRequest FileRequest() const;
    const std::string& LastChosenFile() const { return LastChosen; }

    // The left edge of the hide field; its up-down stands right of it.
    static int HideFieldLeft(const THideFieldMeasures& measures);

private:
    ISettingsDialogWindow& Window;
    TSettingsDialogModel& Model;
    ISoundPlayer& Sound;
    const IDataFiles& DataFiles;
    int CurrentPage = 0;
    std::string LastChosen;
};

}  // namespace mirtel
