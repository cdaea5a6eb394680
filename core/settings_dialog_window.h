#pragma once

#include <optional>
#include <string>

namespace mirtel {

// What the sound page asks of the file-open dialog.
struct TFileRequest {
    // Shown in the name field; its folder is where browsing starts. May be empty.
    std::string InitialName;
    // Where browsing starts when there is no initial name; empty for the system's choice.
    std::string StartFolder;
    // The one filter: its name as shown ("ＷＡＶファイル(*.wav)") and the names it takes.
    std::string FilterText;
    std::string FilterPattern;
    // Only a file that exists is taken.
    bool MustExist = true;
};

// What the settings dialog's routines ask of the dialog, whatever draws it. The dialog's
// controls mirror its model.
class ISettingsDialogWindow {
public:
    virtual ~ISettingsDialogWindow() = default;

    // The store's operations for the dialog, each run and reported to the user by the dialog:
    // false when one failed.
    virtual bool LoadDialogValues() = 0;
    virtual bool SaveDialogValues() = 0;

    // The controls take the model's values without running their handlers: all of them, or
    // the up-down fields only.
    virtual void Mirror() = 0;
    virtual void MirrorFields() = 0;
    virtual void EnableField(int upDown, bool enabled) = 0;
    // A row of the sound list; the selected one, or -1.
    virtual void SelectRow(int row) = 0;
    virtual int SelectedRow() const = 0;
    // Without running the page's handlers.
    virtual void ShowPage(int page) = 0;
    // Ends the modal showing.
    virtual void Close(bool saved) = 0;

    // The path of the file the user confirmed, as the store keeps it; nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(const TFileRequest& request) = 0;
    virtual bool IsFolder(const std::string& path) const = 0;
    // Shows the manual with the system's viewer; when none can show it, the dialog calls the
    // routines' HelpNotShown, at once or when the system has said so.
    virtual void ShowHelp(const std::string& path) = 0;
    virtual void ShowError(const std::string& text) = 0;
};

}  // namespace mirtel
