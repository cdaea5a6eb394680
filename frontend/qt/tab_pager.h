#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "clock_settings.h"
#include "data_file_lookup.h"
#include "file_dialog.h"
#include "help_viewer.h"
#include "message_box.h"
#include "registry_backend.h"
#include "settings_dialog_model.h"
#include "settings_dialog_routines.h"
#include "settings_dialog_window.h"
#include "settings_fields.h"
#include "settings_store.h"
#include "sound_player.h"
#include "user_texts.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace Ui {
class TabPager;
}

namespace mirtel {

class TUpDown;

// The settings dialog. Its model keeps the settings and the dialog's own copy of the sound
// paths; the controls mirror it. Both are reloaded from the store each time it opens, and
// written back only on "保存終了".
class TTabPager : public QDialog, public ISettingsDialogWindow {
    Q_OBJECT

public:
    struct TServices {
        // The clock's store, which remembers what the user was told of it.
        TSettingsStore& Store;
        ISoundPlayer& Sound;
        IMessageBox& Messages;
        // The main window: its position is saved with the settings.
        const IWindowPosition& MainWindow;
        IFileDialog& Files;
        IHelpViewer& Help;
        // Where the manual and the sounds that come with the clock are looked up.
        const IDataFiles& DataFiles;
    };

    static constexpr int UpDownCount = TSettingsDialogModel::UpDownCount;
    static constexpr int CheckBoxCount = TSettingsDialogModel::CheckBoxCount;
    // The one filter of the sound file dialog.
    static inline const QString WavFilter = QString::fromUtf8(TUserTexts::WavFilterName) + u'(' +
                                            QString::fromUtf8(TUserTexts::WavFilterPattern) + u')';

    explicit TTabPager(const TServices& services, QWidget* parent = nullptr);
    ~TTabPager() override;

    void setVisible(bool visible) override;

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

    // What the controls mirror, as "保存終了" would write it.
    const TSettingsDialogModel& DialogModel() const { return Model; }
    TUpDown* UpDown(int number) const;
    QLineEdit* Edit(int number) const;
    QCheckBox* CheckBox(int number) const;
    // The widgets that stand for a control of the settings table (RadioGroup1: its four items).
    QList<QWidget*> Widgets(TDialogControl control) const;

private:
    void MirrorChimeIndex();
    // The captions, pages and rows as the text table words them.
    void SetTexts();
    void SetFonts();
    void PlaceHideField();
    void SetTabOrder();
    bool RunStore(const std::function<void()>& operation);

    TServices Services;
    // The generated form, kept out of this header.
    std::unique_ptr<Ui::TabPager> Form;
    Ui::TabPager& ui = *Form;
    TSettingsStore& Store;
    // The four items of RadioGroup1; its checked id is the index.
    QButtonGroup* ChimeItems = nullptr;
    TSettingsDialogModel Model;
    TSettingsDialogRoutines Routines{*this, Model, Services.Sound, Services.DataFiles};
    bool FacesSet = false;
};

}  // namespace mirtel
