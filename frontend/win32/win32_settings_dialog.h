#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "clock_settings.h"
#include "data_file_lookup.h"
#include "settings_dialog_model.h"
#include "settings_dialog_routines.h"
#include "settings_dialog_window.h"
#include "settings_fields.h"
#include "settings_store.h"
#include "sound_player.h"
#include "win32_fonts.h"

struct HWND__;
struct HFONT__;
struct tagMSG;
struct tagRECT;

namespace mirtel {

// The settings dialog, from the resource IDD_TABPAGER. Its model keeps the settings and the
// dialog's own copy of the sound paths; the system's controls mirror it. Both are reloaded from
// the store each time it opens, and written back only on "保存終了".
// The controls stand where the designed pixel table puts them, scaled by the DPI of the
// dialog's monitor; a move to a monitor of another DPI lays them out and makes their fonts again.
class TWin32SettingsDialog : public ISettingsDialogWindow {
public:
    struct TServices {
        TSettingsStore& Store;
        ISoundPlayer& Sound;
        // The main window: its position is saved with the settings.
        const IWindowPosition& MainWindow;
        // Where the manual and the sounds that come with the clock are looked up.
        const IDataFiles& DataFiles;
        // The faces the clock chose at its start.
        const TWin32Fonts& Faces;
    };
    static constexpr int UpDownCount = TSettingsDialogModel::UpDownCount;
    static constexpr int CheckBoxCount = TSettingsDialogModel::CheckBoxCount;
    static constexpr int PageCount = TSettingsDialogRoutines::PageCount;

    explicit TWin32SettingsDialog(const TServices& services) : Services(services) {}
    ~TWin32SettingsDialog() override;
    TWin32SettingsDialog(const TWin32SettingsDialog&) = delete;
    TWin32SettingsDialog& operator=(const TWin32SettingsDialog&) = delete;

    // Modal over the owner, whose messages, its timer's included, go on meanwhile. True when
    // the settings were saved.
    bool Run(HWND__* owner);

    // ISettingsDialogWindow
    bool LoadDialogValues() override;
    bool SaveDialogValues() override;
    void Mirror() override;
    void MirrorFields() override;
    void EnableField(int upDown, bool enabled) override;
    void SelectRow(int row) override;
    int SelectedRow() const override;
    void ShowPage(int page) override;
    void Close(bool saved) override;
    std::optional<std::string> ChooseFile(const TFileRequest& request) override;
    bool IsFolder(const std::string& path) const override;
    void ShowHelp(const std::string& path) override;
    void ShowError(const std::string& text) override;

private:
    static long long __stdcall Procedure(HWND__* dialog, unsigned message, unsigned long long wParam,
                                         long long lParam);
    long long OnMessage(unsigned message, unsigned long long wParam, long long lParam);
    static long long __stdcall KeyFilter(int code, unsigned long long wParam, long long lParam);
    // Ctrl+Tab and Ctrl+Page Down go to the next page, with Shift or Page Up to the one before,
    // round the end, as the system's property sheets do. True when the key was one of them.
    bool TurnPage(const tagMSG& key);

    void InitDialog();
    void SetFonts();
    void LayOut();
    void PlaceHideField();
    void SetTabOrder();
    // The ids that stand for a control of the settings table (RadioGroup1: its four items).
    static std::vector<int> ControlIds(TDialogControl control);
    // The height of a check box's or a radio button's caption line in its font; 0 for another control.
    int ItemLineHeight(int id) const;
    // The tabs' width with every caption whole in the font.
    int TabCaptionsWidth(HFONT__* font) const;
    // The dialog has come onto a monitor of another DPI; suggested is the system's rectangle for it.
    void ChangeDpi(int dpi, const tagRECT& suggested);
    void CentreOnOwnersScreen();
    void MirrorField(int upDown);
    void MirrorChimeIndex();
    void EditChanged(int upDown);
    void Stepped(int upDown, int delta);
    int Scale(int designed) const;
    HWND__* Control(int id) const;
    HFONT__* Font(int pixels);

    TServices Services;
    TSettingsDialogModel Model;
    // Outlives the dialog's windows, which are made anew at each opening.
    TSettingsDialogRoutines Routines{*this, Model, Services.Sound, Services.DataFiles};
    HWND__* Dialog = nullptr;
    int Dpi = 96;
    // Where the pages' controls stand, in the dialog's client coordinates.
    // Left, top, right, bottom.
    std::array<long, 4> PageArea{};
    std::vector<std::pair<int, HFONT__*>> Fonts;
    // Set while the code fills a field, whose change is then no typing.
    bool Filling = false;
};

}  // namespace mirtel
