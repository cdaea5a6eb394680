/*
 * Joins the form of the settings dialog to a model that holds its values and to routines that
 * decide what each action does. Input goes from the widgets to the model or the routines; the
 * mirror methods carry values the other way, with signals of check boxes and radio buttons held
 * back so that nothing is echoed. The constructor connects everything once, and each opening loads
 * the values anew through setVisible. Store operations pass through RunStore, which reports to the
 * user. Fields, up-downs and check boxes are counted from 1, chime items, rows and pages from 0.
 */
#include "tab_pager.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>

#include <vector>

#include "centre_on_screen.h"
#include "faces.h"
#include "enter_presses_button.h"
#include "program_icon.h"
#include "registry.h"
#include "store_report.h"
#include "ui_Tab.h"
#include "up_down.h"

namespace mirtel {

namespace {

using TModel = TSettingsDialogModel;
// In pixels, the same as the size of the list's face in SetFonts.
constexpr int ListRowHeight = 16;

}  // namespace

// The order matters: setupUi makes the widgets that every later step touches, and FormCreate comes
// last, when the fields are bound and the signals connected.
TTabPager::TTabPager(const TServices& services, QWidget* parent)
    : QDialog(parent), Services(services), Form(std::make_unique<Ui::TabPager>()), Store(services.Store)
{
    ui.setupUi(this);
    SetTexts();
    // CustomizeWindowHint drops the default caption buttons, so that only the title and the close
    // box named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Equal minimum and maximum sizes are also what TDialogCaptions looks for when it picks the
    // dialogs that get a close box only.
    setFixedSize(423, 276);
    const QIcon icon = ProgramIcon();
    setWindowIcon(icon);
    ui.Image1->setPixmap(icon.pixmap(QSize(32, 32)));

    ChimeItems = new QButtonGroup(this);
    const QList<QRadioButton*> items = {ui.RadioButton1, ui.RadioButton2, ui.RadioButton3, ui.RadioButton4};
    // The id of a button is its chime index: RadioButton1 has 0, RadioButton4 has 3.
    for (int i = 0; i < items.size(); ++i)
        ChimeItems->addButton(items[i], i);
    // A new choice toggles two buttons, the old one off and the new one on; only the second
    // carries the index to keep.
    connect(ChimeItems, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Model.SetChimeIndex(id);
    });

    for (int n = 1; n <= UpDownCount; ++n) {
        TUpDown* upDown = UpDown(n);
        upDown->Bind(Model.UpDown(n));
        upDown->Associate(Edit(n));
        upDown->SetArrowKeys(TModel::Field(n).ArrowKeys);
        upDown->SetFieldName(QString::fromUtf8(TModel::Field(n).ScreenName));
    }
    MirrorChimeIndex();
    // Works on focus policies and on widgets of all pages, so it needs the complete form.
    SetTabOrder();

    // Qt sends toggled before clicked, so the model already holds the new state when CheckBoxClick
    // runs. A setChecked from code sends toggled but no clicked.
    for (int box = 1; box <= CheckBoxCount; ++box)
        connect(CheckBox(box), &QCheckBox::toggled, this, [this, box](bool on) { Model.SetChecked(box, on); });
    for (int box = 1; box <= CheckBoxCount; ++box)
        connect(CheckBox(box), &QCheckBox::clicked, this, [this, box] { Routines.CheckBoxClick(box); });
    connect(ui.Button1, &QPushButton::clicked, this, [this] { Routines.Button1Click(); });
    connect(ui.Button2, &QPushButton::clicked, this, [this] { Routines.Button2Click(); });
    // The property is read at the click, not here, so it may be set after the dialog is built;
    // while it is unset the path is empty.
    connect(ui.Button3, &QPushButton::clicked, this,
            [this] { Routines.Button3Click(qApp->property("helpFile").toString().toStdString()); });
    connect(ui.Button4, &QPushButton::clicked, this, [this] { Routines.Button4Click(); });
    connect(ui.ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Routines.Button4Click(); });
    connect(ui.Button5, &QPushButton::clicked, this, [this] { Routines.Button5Click(); });
    connect(ui.Button6, &QPushButton::clicked, this, [this] { Routines.Button6Click(); });
    connect(ui.Settei_Tab, &QTabWidget::currentChanged, this, [this](int page) { Routines.PageChosen(page); });
    // Covers the buttons on all pages, as the search goes through the children's children too; a
    // button added later would not be watched.
    TEnterPressesButton::Install(*this);
    // The pages turn from the keyboard wherever the focus is, the buttons below them included,
    // as the system's property sheets turn on Windows.
    const std::pair<QKeyCombination, int> turns[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                                                     {Qt::CTRL | Qt::Key_PageDown, 1},
                                                     {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
                                                     {Qt::CTRL | Qt::Key_PageUp, -1}};
    // The copy step = step is needed because a structured binding cannot be captured directly
    // before C++20.
    for (const auto& [keys, step] : turns)
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this, [this, step = step] {
            const int count = ui.Settei_Tab->count();
            // Adding count keeps the remainder from going negative: back from page 0 of five gives
            // (0 - 1 + 5) % 5 = 4. Signals are not blocked here, so PageChosen runs as for a click
            // on a tab.
            ui.Settei_Tab->setCurrentIndex((ui.Settei_Tab->currentIndex() + step + count) % count);
        });

    // Called again at each opening, so it must bear being repeated.
    Routines.FormCreate();
}

// Defined here because the unique_ptr can destroy Ui::TabPager only where that type is complete,
// after ui_Tab.h.
TTabPager::~TTabPager() = default;

void TTabPager::SetTexts()
{
    setWindowTitle(QString::fromUtf8(TUserTexts::DialogCaption));
    // at() throws if the form has more pages than there are captions.
    for (int page = 0; page < ui.Settei_Tab->count(); ++page)
        ui.Settei_Tab->setTabText(page, QString::fromUtf8(TUserTexts::PageCaptions.at(page)));
    // The rows must exist before SetFonts, which gives each item its height.
    for (const char* row : TUserTexts::SoundRows)
        ui.ListBox1->addItem(QString::fromUtf8(row));
    for (const TUserTexts::TControlText& control : TUserTexts::DialogControls()) {
        // Controls are found by object name. For a name the form lacks, the pointer is null, all
        // three casts give null and the text is skipped.
        QWidget* widget = findChild<QWidget*>(QString::fromLatin1(control.Control));
        const QString text = QString::fromUtf8(control.Text);
        // QAbstractButton takes in push buttons, radio buttons and check boxes alike.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(text);
    }
}

void TTabPager::SetFonts()
{
    const QFont dialogFont = TFaces::Window();
    // Children without a face of their own inherit this one; the Mincho sizes below override it
    // widget by widget.
    setFont(dialogFont);

    const std::pair<int, QList<QWidget*>> sizes[] = {
        {13, {ui.Button1, ui.Button2, ui.Button3, ui.Button4, ui.Button6, ui.RadioGroup1}},
        {16, {ui.ListBox1, ui.Button5, ui.CheckBox1, ui.CheckBox2, ui.CheckBox3, ui.Label10, ui.Label13,
              ui.Label16, ui.Edit16, ui.Label21, ui.Label22}},
        {19, {ui.CheckBox4, ui.CheckBox5, ui.CheckBox6, ui.CheckBox7, ui.CheckBox8, ui.Label19, ui.Label20,
              ui.Edit1, ui.Edit2, ui.Edit3, ui.Edit4, ui.Edit5, ui.Edit6, ui.Edit7, ui.Edit8, ui.Edit9, ui.Edit10,
              ui.Edit11, ui.Edit12, ui.Edit13, ui.Edit14, ui.Edit15}},
    };
    for (const auto& [pixels, widgets] : sizes)
        for (QWidget* widget : widgets)
            widget->setFont(TFaces::Mincho(pixels));
    for (QLabel* unit : {ui.Label1, ui.Label2, ui.Label3, ui.Label4, ui.Label5, ui.Label6, ui.Label7, ui.Label8,
                         ui.Label9, ui.Label11, ui.Label12, ui.Label14, ui.Label15, ui.Label17, ui.Label18})
        unit->setFont(TFaces::Mincho(19));

    // All five tab captions side by side, without scroll arrows, in the controls' Mincho face:
    // the largest size that fits.
    QTabBar* tabs = ui.Settei_Tab->tabBar();
    // Tries 12, 11, 10 and 9 pixels; if even 9 is too wide, 9 stays.
    for (int pixels = 12; pixels >= 9; --pixels) {
        tabs->setFont(TFaces::Mincho(pixels));
        if (tabs->sizeHint().width() <= ui.Settei_Tab->width())
            break;
    }

    // Without a hint of its own, a row would take its height from the font.
    for (int row = 0; row < ui.ListBox1->count(); ++row)
        ui.ListBox1->item(row)->setSizeHint(QSize(0, ListRowHeight));
}

// Must run after SetFonts, since it measures the face that CheckBox7 has by then.
void TTabPager::PlaceHideField()
{
    // The field covers the run of ideographic spaces in the caption of its check box,
    // wherever the face in use puts it.
    const QFontMetrics m(ui.CheckBox7->font());
    const QStyle* style = ui.CheckBox7->style();
    TSettingsDialogRoutines::THideFieldMeasures measures;
    // The caption starts to the right of the indicator and the style's spacing, not at the left
    // edge of the check box.
    measures.TextLeft = ui.CheckBox7->x() + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, ui.CheckBox7) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, ui.CheckBox7);
    measures.BeforeWidth = m.horizontalAdvance(QString::fromUtf8(TUserTexts::HideCaptionBefore));
    measures.GapWidth = m.horizontalAdvance(QString::fromUtf8(TUserTexts::HideCaptionGap));
    measures.EditWidth = ui.Edit16->width();
    measures.UpDownWidth = ui.UpDown16->width();
    const int left = TSettingsDialogRoutines::HideFieldLeft(measures);
    ui.Edit16->move(left, ui.Edit16->y());
    // The up-down sits directly against the right edge of its field, so both move together.
    ui.UpDown16->move(left + ui.Edit16->width(), ui.UpDown16->y());
    // Both overlap the check box and must lie above it to be seen and to get the mouse.
    ui.Edit16->raise();
    ui.UpDown16->raise();
}

TUpDown* TTabPager::UpDown(int number) const
{
    TUpDown* const all[UpDownCount] = {ui.UpDown1,  ui.UpDown2,  ui.UpDown3,  ui.UpDown4,  ui.UpDown5,  ui.UpDown6,
                                       ui.UpDown7,  ui.UpDown8,  ui.UpDown9,  ui.UpDown10, ui.UpDown11, ui.UpDown12,
                                       ui.UpDown13, ui.UpDown14, ui.UpDown15, ui.UpDown16};
    // Not range-checked: number must be 1 to UpDownCount, and 1 gives the first entry. Edit and
    // CheckBox follow the same rule.
    return all[number - 1];
}

QLineEdit* TTabPager::Edit(int number) const
{
    QLineEdit* const all[UpDownCount] = {ui.Edit1,  ui.Edit2,  ui.Edit3,  ui.Edit4,  ui.Edit5,  ui.Edit6,
                                         ui.Edit7,  ui.Edit8,  ui.Edit9,  ui.Edit10, ui.Edit11, ui.Edit12,
                                         ui.Edit13, ui.Edit14, ui.Edit15, ui.Edit16};
    return all[number - 1];
}

QCheckBox* TTabPager::CheckBox(int number) const
{
    QCheckBox* const all[CheckBoxCount] = {ui.CheckBox1, ui.CheckBox2, ui.CheckBox3, ui.CheckBox4,
                                           ui.CheckBox5, ui.CheckBox6, ui.CheckBox7, ui.CheckBox8};
    return all[number - 1];
}

QList<QWidget*> TTabPager::Widgets(TDialogControl control) const
{
    const int n = control.Number;
    switch (control.Kind) {
    // One control of the table stands for four widgets here, which is why the result is a list.
    case TDialogControl::RadioGroup: return {ui.RadioButton1, ui.RadioButton2, ui.RadioButton3, ui.RadioButton4};
    case TDialogControl::Edit: return {Edit(n)};
    case TDialogControl::UpDown: return {UpDown(n)};
    case TDialogControl::CheckBox: return {CheckBox(n)};
    case TDialogControl::ListBox: return {ui.ListBox1};
    case TDialogControl::PageControl: return {ui.Settei_Tab};
    case TDialogControl::Button: {
        QPushButton* const all[] = {ui.Button1, ui.Button2, ui.Button3, ui.Button4, ui.Button5, ui.Button6};
        return {all[n - 1]};
    }
    case TDialogControl::None: break;
    }
    // None gives an empty list, which adds nothing to the tab chain.
    return {};
}

void TTabPager::SetTabOrder()
{
    // The buttons below the pages, the page control, then each page's controls as the settings
    // table places them; the pages not shown are passed by.
    QList<QWidget*> chain;
    // Only the first page comes from DialogTabOrder; the loop below adds the remaining pages
    // through PageTabOrder.
    for (const TDialogControl& control : DialogTabOrder(pgWaveFile))
        chain += Widgets(control);
    for (int page = pgJihoTimer; page < DialogPageCount; ++page)
        for (const TDialogControl& control : PageTabOrder(static_cast<TDialogPage>(page)))
            chain += Widgets(control);
    // The up-downs take no focus, and Qt leaves such widgets out of the chain.
    chain.removeIf([](const QWidget* w) { return w->focusPolicy() == Qt::NoFocus; });
    // Each call puts the second widget right after the first, so the pairs go front to back: A-B,
    // then B-C.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// show(), exec() and hide() all arrive here, so one override catches each way of opening.
void TTabPager::setVisible(bool visible)
{
    // Each opening reloads everything before the user can act. Coming back from the file
    // dialog or from another program is no opening.
    if (visible && !isVisible()) {
        // Faces are set and measured at the first opening: measuring pulls glyphs of two large
        // CJK fonts into memory, megabytes that a clock never configured in a run need not hold.
        if (!FacesSet) {
            // Fonts first: PlaceHideField measures with them.
            SetFonts();
            PlaceHideField();
            FacesSet = true;
        }
        // Placed before the load, so that what it has to tell stands over the dialog.
        CentreOnOwnersScreen(*this);
        // Runs before the base class shows the dialog, so it appears with the loaded values in
        // place.
        Routines.FormCreate();
    }
    QDialog::setVisible(visible);
}

void TTabPager::SelectRow(int row)
{
    // A row can be current without being selected, so both are tested. The row must exist in the
    // list.
    if (ui.ListBox1->currentRow() != row || !ui.ListBox1->item(row)->isSelected()) {
        const QSignalBlocker blocker(ui.ListBox1);
        ui.ListBox1->setCurrentRow(row);
    }
}

void TTabPager::ShowPage(int page)
{
    // Keeps currentChanged from reaching PageChosen. The tab bar and the page still turn, as only
    // the tab widget's own signals are held back.
    const QSignalBlocker blocker(ui.Settei_Tab);
    ui.Settei_Tab->setCurrentIndex(page);
}

// False when the operation failed; RunStore has told the user by then. The same holds for
// SaveDialogValues.
bool TTabPager::LoadDialogValues()
{
    return RunStore([this] { Store.LoadDialogValues(Model); });
}

bool TTabPager::SaveDialogValues()
{
    return RunStore([this] { Store.SaveDialogValues(Model, Services.MainWindow); });
}

// Refreshes the numeric fields alone and leaves the check boxes and the chime choice as they are.
void TTabPager::MirrorFields()
{
    for (int n = 1; n <= UpDownCount; ++n)
        UpDown(n)->Mirror();
}

void TTabPager::Close(bool saved)
{
    // The result code tells the caller of exec() whether the values were saved. Both calls hide
    // the dialog, and the next opening loads it again.
    if (saved)
        accept();
    else
        reject();
}

void TTabPager::Mirror()
{
    MirrorChimeIndex();
    for (int n = 1; n <= UpDownCount; ++n)
        UpDown(n)->Mirror();
    for (int box = 1; box <= CheckBoxCount; ++box) {
        // Without the blocker, toggled would write the value straight back into the model.
        const QSignalBlocker blocker(CheckBox(box));
        CheckBox(box)->setChecked(Model.Checked(box));
    }
}

void TTabPager::EnableField(int upDown, bool enabled)
{
    // The field and its arrows change together, so a disabled value cannot be altered through the
    // other one.
    Edit(upDown)->setEnabled(enabled);
    UpDown(upDown)->setEnabled(enabled);
}

void TTabPager::ShowError(const std::string& text) { Services.Messages.ShowError(this, QString::fromStdString(text)); }

void TTabPager::ShowHelp(const std::string& path)
{
    // The answer may come long after this call, when the dialog is gone; the pointer is null by
    // then and the answer is dropped. The path is captured as a copy for the same reason.
    const QPointer<TTabPager> self(this);
    const std::string where = QDir::toNativeSeparators(QString::fromStdString(path)).toStdString();
    Services.Help.Show(parentWidget() ? parentWidget() : this, QUrl::fromLocalFile(QString::fromStdString(path)),
                       [self, where] {
                           if (self)
                               self->Routines.HelpNotShown(where);
                       });
}

int TTabPager::SelectedRow() const
{
    const QList<QListWidgetItem*> selected = ui.ListBox1->selectedItems();
    // -1 stands for no selection.
    return selected.isEmpty() ? -1 : ui.ListBox1->row(selected.constFirst());
}

std::optional<std::string> TTabPager::ChooseFile(const TFileRequest& request)
{
    // The name arrives in the file system's own encoding and is decoded for Qt; encodeName below
    // turns the chosen path back the same way.
    IFileDialog::TRequest asked{QFile::decodeName(QByteArray::fromStdString(request.InitialName)),
                                QString::fromStdString(request.StartFolder),
                                QString::fromUtf8(request.FilterText.c_str()), request.MustExist};
    const std::optional<QString> chosen = Services.Files.ChooseFile(this, asked);
    if (!chosen)
        return std::nullopt;
    return QFile::encodeName(*chosen).toStdString();
}

// False for a path that does not exist; a relative one is taken from the current directory.
bool TTabPager::IsFolder(const std::string& path) const { return QFileInfo(QString::fromStdString(path)).isDir(); }

bool TTabPager::RunStore(const std::function<void()>& operation)
{
    // The dialog is the owner, so the messages are placed over it.
    return RunAndReport(Store, Services.Messages, this, operation);
}

void TTabPager::MirrorChimeIndex()
{
    // Holds back idToggled, whose handler would set the model's index again; the buttons
    // themselves still change.
    const QSignalBlocker blocker(ChimeItems);
    // A negative index means that no item is chosen, which the rest of the method shows.
    if (const int index = Model.ChimeIndex(); index >= 0) {
        ChimeItems->button(index)->setChecked(true);
        return;
    }
    // An exclusive group cannot be emptied button by button.
    ChimeItems->setExclusive(false);
    for (QAbstractButton* item : ChimeItems->buttons())
        item->setChecked(false);
    // Switched back on so that the user's next choice clears the others again.
    ChimeItems->setExclusive(true);
}

}  // namespace mirtel
