#include "settings_dialog_routines.h"

#include <algorithm>

#include "user_texts.h"

namespace mirtel {

void TSettingsDialogRoutines::FormCreate()
{
    Window.SelectRow(0);
    // Loading does not turn the page: the dialog opens on the page last chosen.
    Window.ShowPage(CurrentPage);
    // What a failed load read before it stopped shows, as it would have in the controls.
    const bool loaded = Window.LoadDialogValues();
    Window.Mirror();
    if (!loaded)
        return;
    for (int box : TSettingsDialogModel::EnablingBoxes())
        ApplyEnablingRule(box);
}

void TSettingsDialogRoutines::PageChosen(int page)
{
    if (page >= 0 && page < PageCount)
        CurrentPage = page;
}

void TSettingsDialogRoutines::CheckBoxClick(int checkBox)
{
    const auto& enabling = TSettingsDialogModel::EnablingBoxes();
    if (std::find(enabling.begin(), enabling.end(), checkBox) != enabling.end())
        ApplyEnablingRule(checkBox);
}

void TSettingsDialogRoutines::ApplyEnablingRule(int checkBox)
{
    for (int field : TSettingsDialogModel::GovernedFields(checkBox))
        Window.EnableField(field, Model.FieldEnabled(field));
}

void TSettingsDialogRoutines::Button1Click()
{
    // A save reached without leaving the field (a shortcut, Enter, a failed save) still shows
    // what it saves.
    Model.LeaveFields();
    Window.MirrorFields();
    if (Window.SaveDialogValues())
        Window.Close(true);
}

void TSettingsDialogRoutines::Button2Click() { Window.Close(false); }

void TSettingsDialogRoutines::Button3Click(const std::string& helpFile)
{
    const std::string manual = TUserTexts::ManualOf(helpFile);
    const std::string path = DataFiles.Find(manual);
    if (path.empty()) {
        Window.ShowError(TUserTexts::ManualMissing(manual));
        return;
    }
    Window.ShowHelp(path);
}

void TSettingsDialogRoutines::HelpNotShown(const std::string& where) { Window.ShowError(TUserTexts::NoHelpViewer(where)); }

TFileRequest TSettingsDialogRoutines::FileRequest() const
{
    TFileRequest request;
    request.InitialName = LastChosen;
    request.FilterText = std::string(TUserTexts::WavFilterName) + "(" + TUserTexts::WavFilterPattern + ")";
    request.FilterPattern = TUserTexts::WavFilterPattern;
    // A name that names no file would be saved and the alarm then silent.
    request.MustExist = true;
    if (LastChosen.empty()) {
        // The first time in a run, browsing starts among the sounds that come with the clock.
        const std::string sounds = DataFiles.Find("sounds");
        if (!sounds.empty() && Window.IsFolder(sounds))
            request.StartFolder = sounds;
    }
    return request;
}

void TSettingsDialogRoutines::Button4Click()
{
    const std::optional<std::string> chosen = Window.ChooseFile(FileRequest());
    if (!chosen)
        return;
    LastChosen = *chosen;
    // The selected row is read only now.
    Model.Choose(Window.SelectedRow(), *chosen);
}

void TSettingsDialogRoutines::Button5Click() { Sound.Play(Model.Test(Window.SelectedRow()), TPlayMode::Background); }

void TSettingsDialogRoutines::Button6Click() { Model.Clear(Window.SelectedRow()); }

int TSettingsDialogRoutines::HideFieldLeft(const THideFieldMeasures& m)
{
    return m.TextLeft + m.BeforeWidth + (m.GapWidth - m.EditWidth - m.UpDownWidth) / 2;
}

}  // namespace mirtel
