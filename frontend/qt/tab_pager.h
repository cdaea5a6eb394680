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
#include "settings_fields.h"
#include "settings_store.h"
#include "sound_player.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class TUpDown;

namespace Ui {
class TabPager;
}

// The settings dialog. Its model keeps the settings and the dialog's own copy of the sound
// paths; the controls mirror it. Both are reloaded from the store each time it opens, and
// written back only on "保存終了".
class TTabPager : public QDialog, public mirtel::ISettingsDialog {
    Q_OBJECT

public:
    struct TServices {
        // The clock's store, which remembers what the user was told of it.
        mirtel::TSettingsStore& Store;
        mirtel::ISoundPlayer& Sound;
        IMessageBox& Messages;
        // The main window: its position is saved with the settings.
        const mirtel::IWindowPosition& MainWindow;
        IFileDialog& Files;
        IHelpViewer& Help;
        // Where the manual and the sounds that come with the clock are looked up.
        const mirtel::IDataFiles& DataFiles;
    };

    static constexpr int UpDownCount = mirtel::TSettingsDialogModel::UpDownCount;
    static constexpr int CheckBoxCount = mirtel::TSettingsDialogModel::CheckBoxCount;
    // The one filter of the sound file dialog.
    static inline const QString WavFilter = QStringLiteral("ＷＡＶファイル(*.wav)");

    explicit TTabPager(const TServices& services, QWidget* parent = nullptr);
    ~TTabPager() override;

    void setVisible(bool visible) override;

    void SetSoundPath(int slot, const std::string& path) override;
    std::string SoundPath(int slot) const override;
    void SetChimeIndex(std::int32_t index) override;
    std::int32_t ChimeIndex() const override;
    void SetPosition(int upDown, std::int16_t position) override;
    std::int16_t Position(int upDown) const override;
    void SetChecked(int checkBox, bool checked) override;
    bool Checked(int checkBox) const override;

    const std::string& LastTestedPath() const { return Model.LastTestedPath(); }
    TUpDown* UpDown(int number) const;
    QLineEdit* Edit(int number) const;
    QCheckBox* CheckBox(int number) const;
    // The widgets that stand for a control of the settings table (RadioGroup1: its four items).
    QList<QWidget*> Widgets(mirtel::TDialogControl control) const;

private:
    void FormCreate();
    void Mirror();
    void MirrorChimeIndex();
    void ApplyEnablingRule(int checkBox);
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    // The selected row of the sound list, or -1.
    int SelectedRow() const;
    void SetFonts();
    void PlaceHideField();
    void SetTabOrder();
    bool RunStore(const std::function<void()>& operation);

    TServices Services;
    // The generated form, kept out of this header.
    std::unique_ptr<Ui::TabPager> Form;
    Ui::TabPager& ui = *Form;
    mirtel::TSettingsStore& Store;
    // The four items of RadioGroup1; its checked id is the index.
    QButtonGroup* ChimeItems = nullptr;
    mirtel::TSettingsDialogModel Model;
    // The name the file dialog returned when it was last confirmed in this run.
    QString LastChosenFile;
    bool FacesSet = false;
};
