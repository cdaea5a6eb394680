/*
 * These Qt tests drive the settings dialog through real widgets with mouse, key and input-method
 * events, then compare three things: what the fields show, what the dialog's model holds and what
 * the store file contains. Most build a DialogRig, which prepares a store file in a temporary
 * folder and makes the dialog over it with fakes for sound, messages, file choice and help. The
 * last tests use ClockWithDialog instead, where the clock window itself makes, shows and reloads
 * after the dialog. Store values have to be set before the dialog is opened, since each opening
 * loads them anew. Modal loops are driven by zero-delay timers started before the call that
 * blocks.
 */
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "core_fakes.h"
#include "data_files.h"
#include "reg_file_backend.h"
#include "registry.h"
#include "store_fakes.h"
#include "tab_pager.h"
#include "timer_project.h"
#include "up_down.h"
#include "user_texts.h"
#include "window_rig.h"

using namespace mirtel;
using namespace mirtel::test;

namespace {

// Answers each file dialog with the next of its prepared answers (nothing = cancel).
class FakeFiles : public IFileDialog {
public:
    // Answers are used up from the front. An exhausted list cancels, and so does a stored
    // std::nullopt, which lets a test cancel in the middle of a sequence.
    std::optional<QString> ChooseFile(QWidget*, const TRequest& request) override
    {
        // Noted before the answer is looked up, so a cancelled request is recorded too and tests
        // can check what was asked.
        Requests.push_back(request);
        if (Answers.empty())
            return std::nullopt;
        std::optional<QString> answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    }
    std::vector<std::optional<QString>> Answers;
    std::vector<TRequest> Requests;
};

class FakeHelp : public IHelpViewer {
public:
    // Notes the address first and calls `failed` before returning, so the dialog's error path has
    // run by the time the click that led here is over.
    void Show(QWidget*, const QUrl& file, const std::function<void()>& failed) override
    {
        Shown << file;
        if (!Opens)
            failed();
    }
    QList<QUrl> Shown;
    bool Opens = true;
};

// Passes everything to the real file but refuses to write one named value.
class RefusingBackend : public IRegistryBackend {
public:
    // Holds a reference only: the inner backend must outlive this object. DialogRig meets that by
    // declaring File before Registry.
    explicit RefusingBackend(IRegistryBackend& inner) : Inner(inner) {}
    bool KeyExists(const std::string& path) override { return Inner.KeyExists(path); }
    TKeyOpened OpenKey(const std::string& path, bool create) override { return Inner.OpenKey(path, create); }
    bool CloseKey() override { return Inner.CloseKey(); }
    std::optional<TRegValue> GetValue(const std::string& name) override { return Inner.GetValue(name); }
    bool SetValue(const std::string& name, const TRegValue& value) override
    {
        // The comparison comes first, so a refused value never reaches the inner backend: the
        // caller gets false, as from a failed write, and the file keeps what it held under that
        // name.
        return name != Refuse && Inner.SetValue(name, value);
    }
    IRegistryBackend& Inner;
    std::string Refuse;
};

// Read in binary so that two readings can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string FileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The clock over a real store file, with its settings dialog, as the program makes them.
struct ClockWithDialog {
    // `before` fills the store file before the clock starts.
    explicit ClockWithDialog(const std::function<void(TRegistry&)>& before = {})
        : Filled([&] {
              // This lambda initialises Filled, which is declared after Registry and before
              // Window. So the key is made and filled through an open backend, and the clock,
              // built later in the same member order, finds the values at its start.
              if (before) {
                  TRegistry reg(Registry);
                  reg.OpenKey(TSettingsStore::KeyPath, true);
                  before(reg);
              }
              // The value itself says nothing; a member needs some initialiser, and this one gives
              // the filling its place in the order of construction.
              return true;
          }())
    {
        // The window calls this to get its dialog. Made counts the calls, so a test can tell a
        // dialog that is kept from one made again at each opening. Passing &Window as the parent
        // hands the ownership to Qt, so Dialog here is only a borrowed pointer.
        Window.SetSettingsDialog([this] {
            ++Made;
            Dialog = new TTabPager({Window.SettingsStore(), Sound, Messages, Window, Files, Help, NoDataFiles}, &Window);
            return Dialog;
        });
    }

    // The order of these members matters: each is built from those above it, and they are
    // destroyed in reverse, so Window goes before the services it refers to and the folder goes
    // last.
    TempFolder Folder;
    TRegFileBackend Registry{Folder.Path / "registry.reg"};
    bool Filled;
    FakeClock Clock;
    FakeSound Sound{Clock};
    FakeHints Hints;
    FakeMessages Messages;
    FakeFiles Files;
    FakeHelp Help;
    RecordingPower Power;
    FakeTickSource Ticks;
    // With no folders to search, the dialog of this rig finds neither a sounds folder nor a
    // manual; the tests of those use DialogRig.
    TDataFiles NoDataFiles{QStringList()};
    TTimerProject Window{{Clock, Sound, Registry, Hints, Messages, Power, Ticks}};
    // Made by the window at the first "設定", and owned by it.
    TTabPager* Dialog = nullptr;
    int Made = 0;
};

// A store file as the first start leaves it, and the dialog made over it.
struct DialogRig {
    DialogRig()
    {
        // Anything that looks for the user's configuration folder through this variable lands in
        // the temporary folder and not in that of whoever runs the tests. It stays set after the
        // rig is gone, until the next rig sets it again.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Folder.Path.string()));
        QDir(QString::fromStdString(Folder.Path.string())).mkpath(QStringLiteral("data/sounds"));
        TClockSettings live;
        // A store used for this one load, with a record that is thrown away: only its effect on
        // the file is wanted. The helpers below open the key with create false, so they count on
        // the key being there by now. SettingsStore, which the dialog gets, has not been used yet.
        TSettingsStore(File).LoadAtStartup(live, MainWindow);
    }

    // Kept out of the constructor so that a test can change the store, the data folder or the
    // fakes first. Until it is called Dialog is null, and Child, Click, Open and the typing
    // helpers may not be used.
    void Build()
    {
        Dialog = std::make_unique<TTabPager>(
            TTabPager::TServices{SettingsStore, Sound, Messages, MainWindow, Files, Help, DataFiles});
    }

    // The folder whose `sounds` subfolder the constructor makes. DataFiles is initialised from it,
    // which works because Folder is declared earlier.
    QString DataFolder() const { return QString::fromStdString((Folder.Path / "data").string()); }

    // Writes through File and not through Registry, so a name set in Refuse does not hinder the
    // test's own writes. A dialog that is already open does not follow; the value shows at the
    // next opening.
    void Store(const char* name, std::int32_t value)
    {
        TRegistry reg(File);
        reg.OpenKey(TSettingsStore::KeyPath, false);
        reg.WriteInteger(name, value);
    }
    // Also the way to spoil a number: text stored under a name such as DM2 has the wrong type when
    // the dialog comes to read it.
    void StoreText(const char* name, const std::string& value)
    {
        TRegistry reg(File);
        reg.OpenKey(TSettingsStore::KeyPath, false);
        reg.WriteString(name, value);
    }
    // Reads the file backend directly, so a test sees what was really saved and not what the
    // dialog's model believes.
    std::int32_t Int(const char* name)
    {
        TRegistry reg(File);
        reg.OpenKey(TSettingsStore::KeyPath, false);
        return reg.ReadInteger(name);
    }
    std::string Text(const char* name)
    {
        TRegistry reg(File);
        reg.OpenKey(TSettingsStore::KeyPath, false);
        return reg.ReadString(name);
    }
    std::string FileBytes() const { return FileText(Folder.Path / "registry.reg"); }

    // Looks through the whole tree below the dialog for both type and object name, so a control of
    // another type counts as missing. qFatal ends the whole run, which is why callers use the
    // result without a null check.
    template <typename T>
    T* Child(const char* name) const
    {
        T* child = Dialog->findChild<T*>(QString::fromLatin1(name));
        if (!child)
            qFatal("no %s", name);
        return child;
    }
    void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
    // Clicks a check box on its indicator, with its page brought to the front.
    void Toggle(int box)
    {
        // Page and box are matched by ancestry, so no table of which box is on which page is
        // needed here.
        QCheckBox* b = Dialog->CheckBox(box);
        auto* pages = Child<QTabWidget>("Settei_Tab");
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(b))
                pages->setCurrentIndex(i);
        // The default click point is the centre of the widget, which in a wide box can lie past
        // the end of the caption, where QCheckBox ignores the click. Five pixels from the left
        // edge is on the indicator.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
    }
    void SelectRow(int row) { Child<QListWidget>("ListBox1")->setCurrentRow(row); }
    void Open()
    {
        // Showing is what loads the store into the controls, so a test may call this again after
        // closing to see the saved state. QVERIFY returns only from this helper: if the window
        // never appears the test is marked failed but its remaining lines still run.
        Dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog.get()));
    }
    // Every field enabled, so that each is a Tab stop.
    void OpenWithEveryFieldOn()
    {
        // These four boxes govern fields 1 to 9 and 16. The countdown fields, 10 to 15, have no
        // box and are enabled anyway.
        for (const char* box : {"Timer1", "Timer2", "Timer3", "Option4"})
            Store(box, 1);
        Build();
        Open();
    }
    // Uses key events and not setText, so the field's length limit applies: "123" in a minute
    // field arrives as "12". An empty text leaves the field emptied. The focus is not moved, so
    // the text stays as typed until something else makes the dialog look at it.
    void Type(int field, const QString& text)
    {
        QLineEdit* edit = Dialog->Edit(field);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Brings the field's page to the front, gives it the focus, types as a user would (text
    // beyond ASCII as the input method commits it) and leaves the field with Tab.
    void TypeAndLeave(int field, const QString& text)
    {
        QLineEdit* edit = Dialog->Edit(field);
        auto* pages = Child<QTabWidget>("Settei_Tab");
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(edit))
                pages->setCurrentIndex(i);
        // A widget gets the keyboard focus only in an active window. Without this the hasFocus
        // check would fail, and the Tab at the end would not count as leaving the field.
        Dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Dialog.get()));
        edit->setFocus(Qt::TabFocusReason);
        QVERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const QChar c : text) {
            // ASCII goes in as key presses. The loop takes one UTF-16 unit at a time, so a
            // full-width "５９" is committed in two events; a character outside the basic plane
            // would be cut in half.
            if (c.unicode() < 0x80) {
                QTest::keyClick(edit, c.toLatin1());
                continue;
            }
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(edit, &commit);
        }
        QTest::keyClick(edit, Qt::Key_Tab);
        // Makes sure that the Tab really left the field, since it is the leaving that turns the
        // typed text into the value shown.
        QVERIFY(!edit->hasFocus());
    }

    // Declaration order carries the dependencies: the folder, the file in it, the refusing backend
    // over the file, the store over that. Dialog stands last and so is destroyed first, while the
    // services it was given still exist.
    TempFolder Folder;
    const TDataFiles DataFiles{{DataFolder()}};
    TRegFileBackend File{Folder.Path / "registry.reg"};
    // The dialog's store works through this, while the helpers above use File. A test sets Refuse
    // to make one write of the dialog fail.
    RefusingBackend Registry{File};
    TSettingsStore SettingsStore{Registry};
    FakeClock Clock;
    FakeSound Sound{Clock};
    FakeMessages Messages;
    FakeWindow MainWindow;
    FakeFiles Files;
    FakeHelp Help;
    std::unique_ptr<TTabPager> Dialog;
};

// The store names of the up-down fields in the dialog's order. Fields count from 1, so field n is
// UpDownValues[n - 1]: field 1 is H1, 10 is DM1, 12 is DM2 and 16 is Hide.
const char* const UpDownValues[] = {"H1", "M1", "S1", "H2", "M2", "S2", "H3", "M3",
                                    "S3", "DM1", "DS1", "DM2", "DS2", "DM3", "DS3", "Hide"};

}  // namespace

// Qt Test runs the private slots in order, initTestCase first, and a slot with a `_data` twin once
// per row of it. No test shares a rig with another, so each starts from its own store file.
class TabPagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        // The help test looks for Razeror.html, so the extension set here is not that of the file
        // which gets opened.
        qApp->setProperty("helpFile", QStringLiteral("Razeror.hlp"));
    }

    void designedForm()
    {
        DialogRig rig;
        rig.Build();
        TTabPager& d = *rig.Dialog;
        QCOMPARE(d.windowTitle(), QStringLiteral("設定"));
        QCOMPARE(d.size(), QSize(423, 276));
        // Equal smallest and largest sizes mean that the user cannot resize the dialog, which the
        // fixed control positions checked further down rely on.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint)));

        auto* pages = rig.Child<QTabWidget>("Settei_Tab");
        const QStringList captions = {"ＷａｖｅＦｉｌｅ", "時報／タイマー", "カウントダウンタイマー", "オプション",
                                      "Ｖｅｒｓｉｏｎ"};
        const QStringList names = {"Wav", "Jiho_Timer", "CauntDown", "Option", "Version"};
        QCOMPARE(pages->count(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(pages->tabText(i), captions[i]);
            QCOMPARE(pages->widget(i)->objectName(), names[i]);
        }
        QCOMPARE(pages->currentIndex(), 0);
        // Every caption whole, side by side within the page control.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTabBar* tabs = pages->tabBar();
        // Without scroll buttons a tab that does not fit could not be reached by scrolling, so
        // each one has to lie inside the page control. Each caption must also be narrower than its
        // tab, or it would be cut short.
        QVERIFY(!tabs->usesScrollButtons());
        for (int i = 0; i < 5; ++i) {
            const QRect r = tabs->tabRect(i);
            QVERIFY2(r.left() >= 0 && r.right() < pages->width(), qPrintable(captions[i]));
            QVERIFY(QFontMetrics(tabs->font()).horizontalAdvance(captions[i]) < r.width());
        }

        // The icon: 32 x 32, a yellow face in the middle, transparent corners.
        const QImage icon = rig.Child<QLabel>("Image1")->pixmap().toImage();
        QCOMPARE(icon.size(), QSize(32, 32));
        // Counts nearly opaque pixels that are strong in red and green and weak in blue. Asking
        // for more than 100 of the 32 x 32 = 1024 finds the face without tying the test to exact
        // pixels.
        int yellow = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QColor c = icon.pixelColor(x, y);
                yellow += c.alpha() > 200 && c.red() > 200 && c.green() > 200 && c.blue() < 100;
            }
        QVERIFY2(yellow > 100, qPrintable(QString::number(yellow)));
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(rig.Child<QLabel>("Label20")->text(), QStringLiteral("Ｖｅｒ　０．３"));
        QVERIFY(!d.windowIcon().isNull());
    }

    void everyCaptionIsTheTextTables()
    {
        DialogRig rig;
        rig.Build();
        // Goes from the table to the widgets, so an entry without a control ends the run in Child.
        // Push buttons, check boxes and radio buttons are all QAbstractButton. A control of some
        // other kind leaves `shown` empty and fails against its text.
        for (const TUserTexts::TControlText& control : TUserTexts::DialogControls()) {
            QWidget* widget = rig.Child<QWidget>(control.Control);
            QString shown;
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                shown = button->text();
            else if (auto* label = qobject_cast<QLabel*>(widget))
                shown = label->text();
            else if (auto* group = qobject_cast<QGroupBox*>(widget))
                shown = group->title();
            QCOMPARE(shown, QString::fromUtf8(control.Text));
        }
        QCOMPARE(rig.Dialog->windowTitle(), QString::fromUtf8(TUserTexts::DialogCaption));
        auto* pages = rig.Child<QTabWidget>("Settei_Tab");
        QCOMPARE(pages->count(), int(TUserTexts::PageCaptions.size()));
        for (int page = 0; page < pages->count(); ++page)
            QCOMPARE(pages->tabText(page), QString::fromUtf8(TUserTexts::PageCaptions[page]));
        auto* list = rig.Child<QListWidget>("ListBox1");
        QCOMPARE(list->count(), int(TUserTexts::SoundRows.size()));
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(list->item(row)->text(), QString::fromUtf8(TUserTexts::SoundRows[row]));
    }

    void controlsStandWhereDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("bounds");
        // Positions are relative to each control's parent, so equal numbers on different pages do
        // not mean the same place on the dialog. Panel1 closes the form exactly: 233 + 43 = 276,
        // the dialog's height.
        QTest::newRow("ListBox1") << "ListBox1" << QRect(24, 27, 169, 150);
        QTest::newRow("Button5") << "Button5" << QRect(280, 80, 89, 33);
        QTest::newRow("RadioGroup1") << "RadioGroup1" << QRect(16, 8, 137, 193);
        QTest::newRow("Edit5") << "Edit5" << QRect(264, 96, 33, 27);
        QTest::newRow("UpDown9") << "UpDown9" << QRect(369, 160, 15, 27);
        QTest::newRow("CheckBox3") << "CheckBox3" << QRect(168, 136, 236, 17);
        QTest::newRow("Edit14") << "Edit14" << QRect(176, 160, 33, 27);
        QTest::newRow("UpDown11") << "UpDown11" << QRect(281, 32, 15, 27);
        QTest::newRow("Label13") << "Label13" << QRect(0, 100, 158, 16);
        QTest::newRow("CheckBox6") << "CheckBox6" << QRect(34, 100, 376, 20);
        QTest::newRow("CheckBox8") << "CheckBox8" << QRect(34, 180, 375, 17);
        QTest::newRow("Panel1") << "Panel1" << QRect(0, 233, 425, 43);
        QTest::newRow("Button3") << "Button3" << QRect(144, 8, 75, 25);
        QTest::newRow("Button2") << "Button2" << QRect(336, 8, 75, 25);
    }

    void controlsStandWhereDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, bounds);
        DialogRig rig;
        rig.Build();
        QCOMPARE(rig.Child<QWidget>(qPrintable(name))->geometry(), bounds);
    }

    // The seconds field sits on the run of ideographic spaces in its check box's caption,
    // between "左クリックで" and "秒間消える", covering no stroke of either.
    void hideFieldCoversOnlyTheGapInItsCaption()
    {
        DialogRig rig;
        rig.Build();
        rig.Open();
        auto* box = rig.Child<QCheckBox>("CheckBox7");
        // grab paints the check box without the field lying over it, so strokes of the caption
        // that the field would hide can still be seen in the image.
        const QImage caption = box->grab().toImage();
        const int fieldLeft = rig.Dialog->Edit(16)->x() - box->x();
        // QRect::right is the last column inside the rectangle, not the one after it, so a column
        // counts as right of the field only when it is greater than this.
        const int fieldRight = rig.Dialog->UpDown(16)->geometry().right() - box->x();
        int inkLeft = 0, inkUnder = 0, inkRight = 0;
        for (int x = 0; x < caption.width(); ++x)
            for (int y = 0; y < caption.height(); ++y) {
                // Light pixels are background; the dark ones left over are ink. The box's own
                // indicator, if it has dark pixels, counts towards the left side.
                if (caption.pixelColor(x, y).lightness() > 100)
                    continue;
                (x < fieldLeft ? inkLeft : x > fieldRight ? inkRight : inkUnder) += 1;
            }
        // These two checks guard the third: in a blank or unpainted image there would be no ink
        // under the field either, and the test would pass without having seen a caption.
        QVERIFY(inkLeft > 50);
        QVERIFY(inkRight > 50);
        QCOMPARE(inkUnder, 0);
    }

    void everyControlHasAnAccessibleName()
    {
        DialogRig rig;
        rig.Build();
        // Screen readers tell the sixteen fields apart by name alone, so a name has to be filled
        // in and also unlike those before it.
        QSet<QString> fieldNames;
        for (int n = 1; n <= TTabPager::UpDownCount; ++n) {
            QAccessibleInterface* field = QAccessible::queryAccessibleInterface(rig.Dialog->Edit(n));
            const QString name = field->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty() && !fieldNames.contains(name), qPrintable(name));
            fieldNames.insert(name);
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(rig.Dialog->Edit(1))->text(QAccessible::Name),
                 QStringLiteral("タイマー１ 時"));
        QCOMPARE(QAccessible::queryAccessibleInterface(rig.Dialog->UpDown(16)->UpButton())->text(QAccessible::Name),
                 QStringLiteral("消えるまでの秒数 増やす"));
        for (QAbstractButton* b : rig.Dialog->findChildren<QAbstractButton*>()) {
            if (qobject_cast<QToolButton*>(b))
                continue;
            // The caption, without the gap that the hide field fills.
            QCOMPARE(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name),
                     QString(b->text()).remove(QChar(0x3000)));
        }
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rig.Child<QListWidget>("ListBox1"));
        QCOMPARE(list->childCount(), 8);
        QCOMPARE(list->child(7)->text(QAccessible::Name), QStringLiteral("カウントダウンタイマー"));
        QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(rig.Child<QTabWidget>("Settei_Tab")->tabBar());
        QCOMPARE(tabs->child(3)->text(QAccessible::Name), QStringLiteral("オプション"));
    }

    void fieldsStartAtTheFirstRunValues()
    {
        DialogRig rig;
        rig.Build();
        // Checked after Build without showing the dialog. A field whose stored value cannot be
        // read falls back to its number here: DM2, field 12, shows 5 in the test of bad values.
        const std::int16_t initial[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 5, 0, 10, 0, 5};
        for (int n = 1; n <= TTabPager::UpDownCount; ++n) {
            QCOMPARE(rig.Dialog->DialogModel().Position(n), initial[n - 1]);
            QCOMPARE(rig.Dialog->Edit(n)->text(), QString::number(initial[n - 1]));
        }
        QCOMPARE(rig.Dialog->DialogModel().ChimeIndex(), 0);
        QVERIFY(rig.Messages.Errors.isEmpty());
    }

    void chimeIndexFromTheStore_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        // There are four items, 0 to 3. A stored 5 is brought down to 3, the last, while a
        // negative number selects nothing and shows as -1.
        QTest::newRow("5 shows 十五分毎") << 5 << 3;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("-2 shows nothing") << -2 << -1;
    }

    void chimeIndexFromTheStore()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        DialogRig rig;
        rig.Store("Jiho", stored);
        rig.Build();
        rig.Open();
        QCOMPARE(rig.Dialog->DialogModel().ChimeIndex(), shown);
        const QList<QRadioButton*> items = rig.Child<QWidget>("RadioGroup1")->findChildren<QRadioButton*>();
        QCOMPARE(items.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(items[i]->isChecked(), i == shown);
        // Saving writes the index shown and not the one that was loaded, so opening and saving
        // alone turns a stored 5 into 3 and -2 into -1.
        rig.Click("Button1");
        QCOMPARE(rig.Int("Jiho"), shown);
    }

    void storedNumbersReachTheFieldsAs16Bits_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("position");
        QTest::newRow("300, above the range, shown whole") << 300 << 300;
        // A position has 16 bits with a sign: 70000 - 65536 = 4464, and 65535 - 65536 = -1. The
        // range of the field is not applied at loading, which is why 300 shows whole in a minute
        // field.
        QTest::newRow("70000 keeps its low 16 bits") << 70000 << 4464;
        QTest::newRow("65535 is -1") << 65535 << -1;
    }

    void storedNumbersReachTheFieldsAs16Bits()
    {
        QFETCH(int, stored);
        QFETCH(int, position);
        DialogRig rig;
        rig.Store("M1", stored);
        rig.Build();
        rig.Open();
        QCOMPARE(rig.Dialog->Edit(2)->text(), QString::number(position));
        // The cut-down number is what gets saved, so the stored 70000 is 4464 after this click.
        rig.Click("Button1");
        QCOMPARE(rig.Int("M1"), position);
    }

    void arrowButtonsStepAndWrap_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("result");
        QTest::newRow("hour 23 up gives 0") << 1 << 23 << true << 0;
        QTest::newRow("second 0 down gives 59") << 3 << 0 << false << 59;
        QTest::newRow("hide 1 down gives 10") << 16 << 1 << false << 10;
        QTest::newRow("hide 10 up gives 1") << 16 << 10 << true << 1;
        QTest::newRow("minute 58 up") << 8 << 58 << true << 59;
        QTest::newRow("countdown 10 down") << 14 << 10 << false << 9;
        // Stepping applies the range that loading leaves alone. From 300 in an hour field, up
        // gives a number past 23 and wraps to 0; down gives one that is still above 23 and stops
        // at 23.
        QTest::newRow("stored 300 up wraps into range") << 1 << 300 << true << 0;
        QTest::newRow("stored 300 down comes to the top") << 1 << 300 << false << 23;
    }

    void arrowButtonsStepAndWrap()
    {
        QFETCH(int, field);
        QFETCH(int, start);
        QFETCH(bool, up);
        QFETCH(int, result);
        DialogRig rig;
        // A disabled arrow button ignores clicks, so the boxes that govern fields 1 to 9 and 16
        // are stored as ticked, whichever field the row is about.
        rig.Store("Timer1", 1);
        rig.Store("Timer2", 1);
        rig.Store("Timer3", 1);
        rig.Store("Option4", 1);
        rig.Store(UpDownValues[field - 1], start);
        rig.Build();
        rig.Open();
        TUpDown* upDown = rig.Dialog->UpDown(field);
        QTest::mouseClick(up ? upDown->UpButton() : upDown->DownButton(), Qt::LeftButton);
        QCOMPARE(rig.Dialog->Edit(field)->text(), QString::number(result));
        rig.Click("Button1");
        QCOMPARE(rig.Int(UpDownValues[field - 1]), result);
    }

    void arrowKeysStepOnlyTheHideField_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("hide field up") << 16 << int(Qt::Key_Up) << 6;
        QTest::newRow("hide field down") << 16 << int(Qt::Key_Down) << 4;
        // Field 2 and field 12 are enabled here, so the unchanged 5 shows that the keys are not
        // wired to them, not that the control was grey.
        QTest::newRow("minute field up does nothing") << 2 << int(Qt::Key_Up) << 5;
        QTest::newRow("countdown field down does nothing") << 12 << int(Qt::Key_Down) << 5;
    }

    void arrowKeysStepOnlyTheHideField()
    {
        QFETCH(int, field);
        QFETCH(int, key);
        QFETCH(int, result);
        DialogRig rig;
        rig.Store("Timer1", 1);
        rig.Store("Option4", 1);
        rig.Store(UpDownValues[field - 1], 5);
        rig.Build();
        rig.Open();
        QTest::keyClick(rig.Dialog->Edit(field), Qt::Key(key));
        QCOMPARE(rig.Dialog->DialogModel().Position(field), result);
    }

    void typedTextCountsOnlyAsAWholeNumberInRange_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("typings");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("saved");
        // Before the typing the hour held 12, the minute 34 and the hide field 5.
        QTest::newRow("75 in a minute field") << 2 << QStringList{"75"} << "75" << 34;
        QTest::newRow("a whole number in range") << 2 << QStringList{"7"} << "7" << 7;
        // The 30 was acceptable while it stood there, yet it is 34 that gets saved: a text that
        // does not count falls back to the loaded value and not to the last good one typed.
        QTest::newRow("30 then 75: the loaded value") << 2 << QStringList{"30", "75"} << "75" << 34;
        QTest::newRow("letters") << 2 << QStringList{"ab"} << "ab" << 34;
        QTest::newRow("emptied") << 2 << QStringList{""} << "" << 34;
        QTest::newRow("at most two characters") << 2 << QStringList{"123"} << "12" << 12;
        QTest::newRow("hour 24") << 1 << QStringList{"24"} << "24" << 12;
        QTest::newRow("hide 10") << 16 << QStringList{"10"} << "10" << 10;
        QTest::newRow("hide 0 below the range") << 16 << QStringList{"0"} << "0" << 5;
        // "0010" is longer than the two characters a minute field takes, but it is a whole number,
        // 10, and within the hide field's range of 1 to 10.
        QTest::newRow("hide field has no length limit") << 16 << QStringList{"0010"} << "0010" << 10;
    }

    void typedTextCountsOnlyAsAWholeNumberInRange()
    {
        QFETCH(int, field);
        QFETCH(QStringList, typings);
        QFETCH(QString, shown);
        QFETCH(int, saved);
        DialogRig rig;
        rig.Store("Timer1", 1);
        rig.Store("Option4", 1);
        rig.Store("H1", 12);
        rig.Store("M1", 34);
        rig.Build();
        rig.Open();
        for (const QString& text : typings)
            rig.Type(field, text);
        // Compared before the save: text that does not count stays visible as typed. After the
        // save the same field shows the number that was written.
        QCOMPARE(rig.Dialog->Edit(field)->text(), shown);
        rig.Click("Button1");
        QCOMPARE(rig.Int(UpDownValues[field - 1]), saved);
        QCOMPARE(rig.Dialog->Edit(field)->text(), QString::number(saved));
    }

    void leftFieldShowsWhatIsSaved_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("saved");
        // Before the typing the hour held 12, the minute 34 and the hide field 5.
        QTest::newRow("99 in a minute field") << 2 << "99" << "34" << 34;
        // A minute field takes two characters, so "abc" arrives as "ab" and "1.5" as "1."; neither
        // is a whole number. "-5" fits in whole and is refused for its range.
        QTest::newRow("abc") << 2 << "abc" << "34" << 34;
        QTest::newRow("1.5") << 2 << "1.5" << "34" << 34;
        QTest::newRow("-5") << 2 << "-5" << "34" << 34;
        // Full-width digits count like ASCII ones, and the field rewrites them: a typed "５９" is
        // shown as "59" and saved as 59.
        QTest::newRow("full-width 7") << 2 << QStringLiteral("７") << "7" << 7;
        QTest::newRow("full-width 59") << 2 << QStringLiteral("５９") << "59" << 59;
        QTest::newRow("leading zero") << 2 << "07" << "7" << 7;
        QTest::newRow("emptied") << 2 << "" << "34" << 34;
        QTest::newRow("hour 24") << 1 << "24" << "12" << 12;
        QTest::newRow("hide abc") << 16 << "abc" << "5" << 5;
        QTest::newRow("hide full-width 10") << 16 << QStringLiteral("１０") << "10" << 10;
    }

    void leftFieldShowsWhatIsSaved()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, saved);
        DialogRig rig;
        rig.Store("Timer1", 1);
        rig.Store("Option4", 1);
        rig.Store("H1", 12);
        rig.Store("M1", 34);
        rig.Build();
        rig.Open();
        // Here the field is left with Tab before the save, and that alone puts the accepted number
        // back into it. The test above types without leaving and finds the raw text still there.
        rig.TypeAndLeave(field, typed);
        QCOMPARE(rig.Dialog->Edit(field)->text(), shown);
        rig.Click("Button1");
        QCOMPARE(rig.Int(UpDownValues[field - 1]), saved);
    }

    void enablingRules()
    {
        DialogRig rig;
        rig.Store("Timer2", 1);
        rig.Store("H1", 7);
        rig.Store("DS2", 42);
        rig.Build();
        rig.Open();
        // Gives 1 when every field of the group is enabled together with its up-down, 0 when none
        // of either is, and -1 for a mixture. A half-applied rule so matches neither value that
        // the tests compare with.
        auto fieldsEnabled = [&](int first, int last) {
            bool all = true, none = true;
            for (int n = first; n <= last; ++n) {
                const bool on = rig.Dialog->Edit(n)->isEnabled() && rig.Dialog->UpDown(n)->isEnabled();
                all = all && on;
                none = none && !rig.Dialog->Edit(n)->isEnabled() && !rig.Dialog->UpDown(n)->isEnabled();
            }
            return all ? 1 : none ? 0 : -1;
        };
        QCOMPARE(fieldsEnabled(1, 3), 0);
        QCOMPARE(fieldsEnabled(4, 6), 1);
        QCOMPARE(fieldsEnabled(7, 9), 0);
        QCOMPARE(fieldsEnabled(16, 16), 0);
        QCOMPARE(fieldsEnabled(10, 15), 1);

        // Box 1 governs fields 1 to 3, box 2 fields 4 to 6 and box 7 the hide field. Timer2 was
        // stored as 1, so the click on box 2 switches its group off while the click on box 1
        // switches its own on.
        rig.Toggle(1);
        QCOMPARE(fieldsEnabled(1, 3), 1);
        rig.Toggle(2);
        QCOMPARE(fieldsEnabled(4, 6), 0);
        rig.Toggle(7);
        QCOMPARE(fieldsEnabled(16, 16), 1);
        rig.Toggle(4);  // no rule of its own
        QCOMPARE(fieldsEnabled(1, 3), 1);
        QCOMPARE(fieldsEnabled(4, 6), 0);

        // Greyed fields keep their values and are saved.
        rig.Toggle(1);
        rig.Click("Button1");
        QCOMPARE(rig.Int("H1"), 7);
        QCOMPARE(rig.Int("DS2"), 42);
        QCOMPARE(rig.Int("Timer1"), 0);
        QCOMPARE(rig.Int("Timer2"), 0);
        QCOMPARE(rig.Int("Option4"), 1);

        // The next opening applies the rules to what it loaded, whatever the boxes showed.
        rig.Store("Timer3", 1);
        rig.Open();
        QCOMPARE(fieldsEnabled(7, 9), 1);
        QCOMPARE(fieldsEnabled(1, 3), 0);
    }

    void discardingWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("変更破棄") << "Button2";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "Escape";
    }

    void discardingWritesNothing()
    {
        QFETCH(QString, how);
        DialogRig rig;
        rig.Store("Jiho", 2);
        rig.Store("M2", 30);
        rig.StoreText("Sound3", "/old/half.wav");
        rig.Build();
        rig.Open();
        const std::string before = rig.FileBytes();

        // One change of each kind: the chime, a number, a box, a chosen sound and a cleared one.
        // Each is kept somewhere of its own in the dialog, so each could survive a discard by
        // itself.
        rig.Child<QRadioButton>("RadioButton4")->click();
        rig.Dialog->UpDown(5)->Step(1);
        rig.Toggle(8);
        rig.SelectRow(2);
        rig.Files.Answers = {QStringLiteral("/new/half.wav")};
        rig.Click("Button4");
        rig.SelectRow(0);
        rig.Click("Button6");
        // Shows that the choice had reached the model; otherwise finding the old path after the
        // reopening would prove nothing.
        QCOMPARE(rig.Dialog->DialogModel().SoundPath(2), std::string("/new/half.wav"));

        if (how == "close")
            rig.Dialog->close();
        else if (how == "Escape")
            QTest::keyClick(rig.Dialog.get(), Qt::Key_Escape);
        else
            rig.Click("Button2");
        QVERIFY(!rig.Dialog->isVisible());
        QCOMPARE(rig.FileBytes(), before);

        rig.Open();
        QCOMPARE(rig.Dialog->DialogModel().ChimeIndex(), 2);
        QCOMPARE(rig.Dialog->DialogModel().Position(5), 30);
        QVERIFY(!rig.Dialog->DialogModel().Checked(8));
        QCOMPARE(rig.Dialog->DialogModel().SoundPath(2), std::string("/old/half.wav"));
        // The test button must also have forgotten the discarded choice: it plays the path of the
        // selected slot as it was loaded again.
        rig.SelectRow(2);
        rig.Click("Button5");
        QCOMPARE(rig.Sound.Paths().back(), std::string("/old/half.wav"));
    }

    void saveWritesEveryValueAndTheMainWindowsPosition()
    {
        DialogRig rig;
        // A number other than 0 counts as ticked, and the save writes a plain 1, so this 7 does
        // not come back.
        rig.Store("Option1", 7);
        rig.Build();
        rig.Open();
        // The position is asked of the main window at the moment of saving. Changing it after the
        // dialog has opened shows that no earlier copy is written.
        rig.MainWindow.TopValue = 100;  // moved while the dialog was closed
        rig.MainWindow.LeftValue = -20;
        rig.Child<QRadioButton>("RadioButton2")->click();
        rig.Dialog->UpDown(10)->Step(-1);
        rig.Toggle(8);
        rig.SelectRow(7);
        rig.Files.Answers = {QStringLiteral("/sounds/時報.wav")};
        rig.Click("Button4");
        rig.Click("Button1");

        QVERIFY(!rig.Dialog->isVisible());
        QCOMPARE(rig.Int("Top"), 100);
        QCOMPARE(rig.Int("Left"), -20);
        QCOMPARE(rig.Int("Jiho"), 1);
        QCOMPARE(rig.Int("DM1"), 2);
        QCOMPARE(rig.Int("Option1"), 1);
        QCOMPARE(rig.Int("Option5"), 1);
        QCOMPARE(rig.Text("Sound8"), std::string("/sounds/時報.wav"));
        QCOMPARE(rig.Text("Sound1"), std::string());
        const std::string file = rig.FileBytes();
        // One equals sign per value: 8 sounds, 16 numbers, the chime, 3 timer boxes, 5 options and
        // the window's Top and Left make 35. The path chosen above must not contain that sign
        // itself, or the count would be off.
        QCOMPARE(std::count(file.begin(), file.end(), '='), 35);
        QVERIFY(rig.Messages.Errors.isEmpty());
    }

    void failedSaveKeepsTheDialogOpenWithTheMessage()
    {
        DialogRig rig;
        rig.Build();
        rig.Open();
        rig.Dialog->UpDown(1)->Step(1);
        rig.Dialog->UpDown(5)->Step(1);
        // Set once the dialog is open, so the load runs undisturbed and only the save meets the
        // refusal.
        rig.Registry.Refuse = "M2";
        rig.Click("Button1");
        QCOMPARE(rig.Messages.Errors, QStringList{QStringLiteral("'M2' の設定に失敗しました")});
        QVERIFY(rig.Dialog->isVisible());
        // Nothing is rolled back: H1 comes before M2 and keeps its new 1, while M2 still has the 0
        // of the first start. The dialog stays open, so the user's entries are still there.
        QCOMPARE(rig.Int("H1"), 1);  // written before the failure
        QCOMPARE(rig.Text("Sound1"), std::string());
        QCOMPARE(rig.Int("M2"), 0);
    }

    void badValueCostsOnlyItsControlAndIsToldOnce()
    {
        DialogRig rig;
        rig.Store("Timer1", 1);
        rig.Build();
        rig.Open();
        QVERIFY(rig.Dialog->Edit(1)->isEnabled());
        // Hidden without saving, so the writes below stand in the file when the dialog opens
        // again.
        rig.Dialog->hide();
        rig.StoreText("Sound1", "/a.wav");
        // Two values of the wrong type, a number where a path belongs and text where a number
        // belongs, with good values before, between and after them that must still be loaded.
        rig.Store("Sound3", 1);
        rig.StoreText("DM2", "abc");
        rig.Store("DM3", 12);
        rig.Store("Timer1", 0);
        rig.Open();
        QVERIFY(rig.Messages.Errors.isEmpty());
        QCOMPARE(rig.Messages.Warnings.size(), 1);
        // Both faults are told in one warning, a line for each, in the order in which the dialog
        // reads its values.
        QVERIFY(rig.Messages.Warnings.front().contains(
            QStringLiteral("'Sound3' のﾃﾞｰﾀ型が不正です\n'DM2' のﾃﾞｰﾀ型が不正です")));
        QCOMPARE(rig.Dialog->DialogModel().SoundPath(0), std::string("/a.wav"));
        QCOMPARE(rig.Dialog->DialogModel().SoundPath(2), std::string());
        QCOMPARE(rig.Dialog->Edit(12)->text(), QStringLiteral("5"));  // the designed start value
        QCOMPARE(rig.Dialog->Edit(14)->text(), QStringLiteral("12"));
        QVERIFY(!rig.Dialog->DialogModel().Checked(1));
        QVERIFY(!rig.Dialog->Edit(1)->isEnabled());
        rig.Dialog->hide();
        rig.Open();
        // The same two values are still bad at this opening, but they have been told already, so
        // the count stays at 1.
        QCOMPARE(rig.Messages.Warnings.size(), 1);
    }

    void keysTurnThePagesFromAnywhere_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("page");
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("Ctrl+Tab in the list") << "ListBox1" << int(Qt::Key_Tab) << ctrl << 1;
        QTest::newRow("Ctrl+Tab on a button below") << "Button1" << int(Qt::Key_Tab) << ctrl << 1;
        QTest::newRow("Ctrl+Page Down") << "Button2" << int(Qt::Key_PageDown) << ctrl << 1;
        // With Shift held, Qt reports the Tab key as Key_Backtab, so that is the key to send.
        // Going back from page 0 leads round to 4, the last of the five.
        QTest::newRow("Ctrl+Shift+Tab round to the last") << "ListBox1" << int(Qt::Key_Backtab) << ctrlShift << 4;
        QTest::newRow("Ctrl+Page Up round to the last") << "Button1" << int(Qt::Key_PageUp) << ctrl << 4;
    }

    void keysTurnThePagesFromAnywhere()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, page);
        DialogRig rig;
        rig.OpenWithEveryFieldOn();
        QVERIFY(QTest::qWaitForWindowActive(rig.Dialog.get()));
        auto* pages = rig.Child<QTabWidget>("Settei_Tab");
        QCOMPARE(pages->currentIndex(), 0);
        auto* start = rig.Child<QWidget>(focus.toLatin1().constData());
        start->setFocus();
        // The key goes to the focused control and not to the page control: the dialog has to catch
        // it even where a list or button would get it first.
        QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pages->currentIndex(), page);
    }

    void eachOpeningSelectsTheFirstRowAndKeepsThePage()
    {
        DialogRig rig;
        rig.Build();
        auto* list = rig.Child<QListWidget>("ListBox1");
        auto* pages = rig.Child<QTabWidget>("Settei_Tab");
        QCOMPARE(list->currentRow(), 0);
        rig.Open();
        rig.SelectRow(5);
        pages->setCurrentIndex(2);
        rig.Click("Button2");
        rig.Open();
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->item(0)->isSelected());
        QCOMPARE(pages->currentIndex(), 2);

        // Coming back from the file dialog is no opening.
        rig.SelectRow(4);
        // No answer is prepared, so the file dialog is cancelled at once. The row must stay at 4:
        // only an opening may set it back to 0.
        rig.Click("Button4");
        QCOMPARE(list->currentRow(), 4);
    }

    void fileDialogStartsInTheSoundsThenAtTheLastConfirmedName()
    {
        DialogRig rig;
        rig.Build();
        rig.Open();
        rig.SelectRow(2);
        // Cancel, choose, cancel, choose: each cancel is followed by a request that shows whether
        // it changed the remembered name.
        rig.Files.Answers = {std::nullopt, QStringLiteral("/x/half.wav"), std::nullopt,
                             QStringLiteral("/y/new.wav")};
        for (int i = 0; i < 4; ++i)
            rig.Click("Button4");

        // A reference and not a copy, so that asked.back() at the end sees the request made after
        // the reopening.
        const auto& asked = rig.Files.Requests;
        QCOMPARE(asked.size(), std::size_t{4});
        for (const auto& request : asked)
            QCOMPARE(request.Filter, QStringLiteral("ＷＡＶファイル(*.wav)"));
        QCOMPARE(asked[0].InitialName, QString());
        QCOMPARE(asked[0].StartFolder, rig.DataFolder() + QStringLiteral("/sounds"));
        QCOMPARE(asked[1].StartFolder, rig.DataFolder() + QStringLiteral("/sounds"));
        // A request carries either the last name or a start folder. Once a name has been confirmed
        // the folder is left empty, since the name's own path says where to begin.
        QCOMPARE(asked[2].InitialName, QStringLiteral("/x/half.wav"));
        QCOMPARE(asked[2].StartFolder, QString());
        QCOMPARE(asked[3].InitialName, QStringLiteral("/x/half.wav"));  // the cancel changed nothing
        QCOMPARE(rig.Dialog->DialogModel().SoundPath(2), std::string("/y/new.wav"));

        // The last name outlives the dialog's closing and belongs to no slot.
        rig.Click("Button2");
        rig.Open();
        // Row 6 never had a file chosen, yet its request starts from the name chosen for row 2:
        // the memory is the dialog's and not the slot's.
        rig.SelectRow(6);
        rig.Click("Button4");
        QCOMPARE(asked.back().InitialName, QStringLiteral("/y/new.wav"));
    }

    void withoutSoundsFolderTheToolkitChooses()
    {
        DialogRig rig;
        // Removed before Build, so the dialog never sees the folder that the rig's constructor
        // made. The request then has no start folder at all.
        QDir(rig.DataFolder() + QStringLiteral("/sounds")).removeRecursively();
        rig.Build();
        rig.Click("Button4");
        QCOMPARE(rig.Files.Requests.at(0).StartFolder, QString());
    }

    void testPlaysInTheBackgroundAndClearEmptiesTheSlot()
    {
        DialogRig rig;
        rig.StoreText("Sound3", "/old/half.wav");
        rig.Build();
        rig.Open();
        rig.SelectRow(2);
        rig.Files.Answers = {QStringLiteral("/new/half.wav")};
        rig.Click("Button4");
        rig.Click("Button5");  // the unsaved choice
        rig.Click("Button6");
        rig.Click("Button5");  // the cleared slot
        // Clearing the selection can leave the list's current row in place, so this tells apart
        // code that asks for the selected row from code that asks for the current one.
        rig.Child<QListWidget>("ListBox1")->clearSelection();
        rig.Click("Button6");  // nothing selected: nothing cleared
        rig.Click("Button5");  // nothing selected: the last tried again

        // Three plays for three clicks on the test button: the unsaved choice, the cleared slot,
        // and with no row selected the path tried last, which was the cleared one.
        QCOMPARE(rig.Sound.Paths(), (std::vector<std::string>{"/new/half.wav", "", ""}));
        for (const auto& play : rig.Sound.Plays)
            QCOMPARE(play.Mode, TPlayMode::Background);
        QCOMPARE(rig.Dialog->DialogModel().LastTestedPath(), std::string());

        // A choice with no row selected is dropped but remembered as the last name.
        rig.Files.Answers = {QStringLiteral("/dropped.wav")};
        rig.Click("Button4");
        for (int slot = 0; slot < SoundSlotCount; ++slot)
            QVERIFY(rig.Dialog->DialogModel().SoundPath(slot) != "/dropped.wav");
        // With a row selected again and no answer left, this click only brings out the remembered
        // name in the next request.
        rig.SelectRow(1);
        rig.Click("Button4");
        QCOMPARE(rig.Files.Requests.back().InitialName, QStringLiteral("/dropped.wav"));
        QCOMPARE(rig.Dialog->DialogModel().LastTestedPath(), std::string());
    }

    void doubleClickOnARowChoosesForThatRow()
    {
        DialogRig rig;
        rig.Build();
        rig.Open();
        auto* list = rig.Child<QListWidget>("ListBox1");
        rig.Files.Answers = {QStringLiteral("/timer2.wav")};
        // visualItemRect is in the coordinates of the list's viewport, so the clicks below go to
        // the viewport and not to the list.
        const QPoint row5 = list->visualItemRect(list->item(5)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row5);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row5);
        // Exactly one request: the single click selects the row without asking for a file, and the
        // double click asks once.
        QCOMPARE(rig.Files.Requests.size(), std::size_t{1});
        QCOMPARE(rig.Dialog->DialogModel().SoundPath(5), std::string("/timer2.wav"));
    }

    void qtFileDialogTakesATypedNameAndGivesAFullPath_data()
    {
        QTest::addColumn<bool>("initialName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // "@" stands for the sounds folder, whose path is known only when the test runs; it is
        // replaced in both the typed and the expected text.
        QTest::newRow("name typed in the start folder") << false << "new.wav" << "@/new.wav";
        QTest::newRow("from the last name, a full path typed") << true << "@/new.wav" << "@/new.wav";
        QTest::newRow("cancelled") << true << QString() << QString();
    }

    void qtFileDialogTakesATypedNameAndGivesAFullPath()
    {
        QFETCH(bool, initialName);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        TempFolder folder;
        const QString sounds = QString::fromStdString(folder.Path.string()) + QStringLiteral("/sounds");
        QVERIFY(QDir().mkpath(sounds));
        expected.replace(QLatin1Char('@'), sounds);
        typed.replace(QLatin1Char('@'), sounds);
        const QString last = sounds + QStringLiteral("/chime.wav");
        QFile existing(sounds + QStringLiteral("/new.wav"));
        QVERIFY(existing.open(QIODevice::WriteOnly));

        QString folderShown, nameShown;
        QStringList filters;
        // Runs inside the file dialog's own loop, as soon as it is shown.
        QTimer::singleShot(0, qApp, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                // If the file dialog is shown but is not the active modal window, it is closed
                // here all the same. Otherwise ChooseFile would never return and the run would
                // hang; this way the comparisons below fail.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* stray = qobject_cast<QFileDialog*>(w))
                        stray->reject();
                return;
            }
            folderShown = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            // The object name of the name field inside Qt's own file dialog. A native dialog of
            // the platform has no such child.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            nameShown = name->text();
            if (typed.isEmpty()) {
                dialog->reject();
                return;
            }
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        TQtFileDialog files;
        // Gives the last name or the start folder, never both, as the settings dialog does. Either
        // way the dialog must open in the sounds folder; with a last name it also shows the bare
        // "chime.wav" without the path.
        const std::optional<QString> chosen = files.ChooseFile(
            nullptr, {initialName ? last : QString(), initialName ? QString() : sounds, TTabPager::WavFilter});
        QCOMPARE(folderShown, sounds);
        QCOMPARE(nameShown, initialName ? QStringLiteral("chime.wav") : QString());
        QCOMPARE(filters, QStringList{QStringLiteral("ＷＡＶファイル(*.wav)")});
        QCOMPARE(chosen.value_or(QString()), expected);
    }

    void helpOpensTheManualBesideTheProgram_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("error");
        QTest::newRow("found") << true << true << QString();
        // A missing manual is found out before any viewer is asked, so the list of shown addresses
        // has to be empty in this case.
        QTest::newRow("missing") << false << true << QStringLiteral("ヘルプファイル Razeror.html が見つかりません。");
        QTest::newRow("no viewer") << true << false
                                   << QStringLiteral("ヘルプを表示するプログラム（Web ブラウザー）が見つかりませんでした。");
    }

    void helpOpensTheManualBesideTheProgram()
    {
        QFETCH(bool, present);
        QFETCH(bool, opens);
        QFETCH(QString, error);
        DialogRig rig;
        const QString manual = rig.DataFolder() + QStringLiteral("/Razeror.html");
        if (present) {
            QFile file(manual);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Set before the click, since the fake viewer reports its failure while the click is still
        // being handled.
        rig.Help.Opens = opens;
        rig.Build();
        rig.Open();
        rig.Click("Button3");
        QVERIFY(rig.Dialog->isVisible());
        if (present)
            QCOMPARE(rig.Help.Shown, QList<QUrl>{QUrl::fromLocalFile(manual)});
        else
            QVERIFY(rig.Help.Shown.isEmpty());
        if (error.isEmpty())
            QVERIFY(rig.Messages.Errors.isEmpty());
        else
            QVERIFY2(rig.Messages.Errors.size() == 1 && rig.Messages.Errors[0].contains(error),
                     qPrintable(rig.Messages.Errors.join('|')));
        // Where the manual lies, so that the user can open it some other way.
        if (present && !opens)
            QVERIFY2(rig.Messages.Errors[0].endsWith(QStringLiteral("\n") + manual),
                     qPrintable(rig.Messages.Errors[0]));
    }

    void SetteiClickShowsTheDialogModallyThenReloads_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("applied");
        QTest::newRow("保存終了") << "Button1" << true;
        QTest::newRow("変更破棄") << "Button2" << false;
    }

    void SetteiClickShowsTheDialogModallyThenReloads()
    {
        QFETCH(QString, button);
        QFETCH(bool, applied);
        // Declared before the rig, so the zone is in force when the clock is built and is given
        // back only after the clock is gone.
        TzGuard tz{"Asia/Tokyo"};
        ClockWithDialog rig;
        rig.Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.Window));
        rig.Window.move(300, 200);

        bool wasModal = false;
        // Triggering the menu item blocks until the dialog closes, so the user's part is queued
        // beforehand and runs inside the modal loop. If it did not press a closing button, the
        // trigger below would never return.
        QTimer::singleShot(0, &rig.Window, [&] {
            wasModal = QApplication::activeModalWidget() == rig.Dialog && rig.Dialog->isVisible();
            // These three boxes belong to the settings compared below: the four-digit year,
            // staying on top and the missing frame. A discard must leave each of them off.
            rig.Dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox8"))->click();
            rig.Dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox4"))->click();
            rig.Dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox5"))->click();
            rig.Dialog->findChild<QPushButton*>(button)->click();
        });
        // "設定" heads the menu, "終了" ends it.
        const QList<QAction*> items = rig.Window.findChild<QMenu*>()->actions();
        QCOMPARE(items.first()->text(), QStringLiteral("設定"));
        QCOMPARE(items.last()->text(), QStringLiteral("終了"));
        items.first()->trigger();
        QVERIFY(wasModal);
        QVERIFY(!rig.Dialog->isVisible());
        QCOMPARE(rig.Window.Settings().FourDigitYear, applied);
        QCOMPARE(bool(rig.Window.windowFlags() & Qt::WindowStaysOnTopHint), applied);
        QCOMPARE(bool(rig.Window.windowFlags() & Qt::FramelessWindowHint), applied);
        rig.Clock.Now = LocalMs(2026, 5, 1, 9, 0, 0);
        // The date label is redrawn by a tick, so the new year format can only be seen after one.
        rig.Window.Timer1Timer();
        QCOMPARE(rig.Window.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 applied ? QStringLiteral("2026/05/01") : QStringLiteral("26/05/01"));
        QVERIFY(rig.Messages.Errors.isEmpty());
        TRegistry reg(rig.Registry);
        reg.OpenKey(TSettingsStore::KeyPath, false);
        // A save stores where the window now stands. After a discard the file still holds 481, the
        // Top that the first start put there.
        QCOMPARE(reg.ReadInteger("Top"), applied ? rig.Window.Top() : 481);
    }

    void DialogIsMadeAtItsFirstOpeningAndKept()
    {
        ClockWithDialog rig;
        // Nothing is built with the window: neither the rig's factory has run nor is there a
        // dialog among the window's children.
        QVERIFY(!rig.Dialog);
        QVERIFY(!rig.Window.findChild<TTabPager*>());
        for (int opening = 0; opening < 2; ++opening) {
            bool loaded = false;
            QTimer::singleShot(0, &rig.Window, [&] {
                // Filled from the store at every opening, the first included.
                loaded = rig.Dialog->UpDown(10)->Position() == 3;
                // Changed and then rejected, so the second round finds 3 again only if the kept
                // dialog is filled from the store anew.
                rig.Dialog->UpDown(10)->SetPosition(7);
                rig.Dialog->reject();
            });
            rig.Window.SetteiClick();
            QVERIFY(loaded);
        }
        QCOMPARE(rig.Made, 1);
    }

    void SetteiClickTellsOfAnUnreadableReload()
    {
        ClockWithDialog rig;
        // The click on Button1 saves and closes the dialog, but SetteiClick goes on only when this
        // function has returned. Removing the file here therefore falls between the save and the
        // reload.
        QTimer::singleShot(0, &rig.Window, [&] {
            rig.Dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox4"))->click();
            rig.Dialog->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            // The key goes after the save, before the reload.
            std::filesystem::remove(rig.Folder.Path / "registry.reg");
        });
        rig.Window.SetteiClick();
        QVERIFY(rig.Messages.Errors.isEmpty());
        QCOMPARE(rig.Messages.Warnings.size(), 1);
        QVERIFY(rig.Messages.Warnings.front().contains(QStringLiteral("'Jiho' の取得に失敗しました")));
        // What the clock uses instead: the first-run values.
        QCOMPARE(rig.Window.Settings(), FirstRunDefaults);
        QVERIFY(!(rig.Window.windowFlags() & Qt::WindowStaysOnTopHint));
    }

    // A store whose chime mode another program spoilt, holding the user's own countdown,
    // alarm and year: one box at start, none at the dialog's opening and closing, and
    // "保存終了" keeps every value of the user's.
    void oneBadValueLosesNothingThroughSaving()
    {
        ClockWithDialog rig([](TRegistry& reg) {
            TClockSettings own = FirstRunDefaults;
            own.Countdowns[0].Minutes = 7;
            own.Alarms[0] = {6, 30, 0, true};
            own.FourDigitYear = true;
            // Uses the settings table to write each number under its own name through the same
            // getter, so a field added to the table is covered here as well. Top and Left are no
            // part of the record and are written by hand.
            for (const TSettingsField& f : SettingsFields())
                if (f.Kind != TSettingsField::Sound)
                    reg.WriteInteger(f.RegistryName, f.Get(own));
            reg.WriteInteger("Top", 300);
            reg.WriteInteger("Left", 400);
            // Has to come after the loop, so that the text is what remains whatever the loop wrote
            // under this name.
            reg.WriteString("Jiho", "abc");
        });
        QCOMPARE(rig.Messages.Warnings.size(), 1);
        const QString told = rig.Messages.Warnings.front();
        QVERIFY2(told.contains(QStringLiteral("'Jiho' のﾃﾞｰﾀ型が不正です")), qPrintable(told));
        QVERIFY2(told.contains(QString::fromStdString((rig.Folder.Path / "registry.reg").string())), qPrintable(told));
        QCOMPARE(rig.Window.Settings().Countdowns[0].Minutes, 7);
        QCOMPARE(rig.Window.Settings().Alarms[0], (TDailyAlarm{6, 30, 0, true}));
        QVERIFY(rig.Window.Settings().FourDigitYear);
        QCOMPARE(rig.Window.Settings().ChimeMode, FirstRunDefaults.ChimeMode);

        bool shown = false;
        QTimer::singleShot(0, &rig.Window, [&] {
            // Fields 10, 1 and 2 show the countdown and the alarm, boxes 1 and 8 the alarm's
            // switch and the year. RadioButton1 is chime index 0, which stands in for the
            // unreadable "abc".
            shown = rig.Dialog->Edit(10)->text() == QStringLiteral("7") && rig.Dialog->Edit(1)->text() == QStringLiteral("6") &&
                    rig.Dialog->Edit(2)->text() == QStringLiteral("30") && rig.Dialog->CheckBox(1)->isChecked() &&
                    rig.Dialog->CheckBox(8)->isChecked() &&
                    rig.Dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->isChecked();
            rig.Dialog->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
        rig.Window.SetteiClick();
        QVERIFY(shown);
        // The dialog read the same bad value when it loaded, but the clock had told of it at its
        // start, so no second warning comes.
        QCOMPARE(rig.Messages.Warnings.size(), 1);
        QVERIFY(rig.Messages.Errors.isEmpty());
        TRegistry reg(rig.Registry);
        reg.OpenKey(TSettingsStore::KeyPath, false);
        QCOMPARE(reg.ReadInteger("DM1"), 7);
        QCOMPARE(reg.ReadInteger("H1"), 6);
        QCOMPARE(reg.ReadInteger("M1"), 30);
        QCOMPARE(reg.ReadInteger("Timer1"), 1);
        QCOMPARE(reg.ReadInteger("Option5"), 1);
        // Saving writes the index that was shown, so the spoilt text is replaced by a number and
        // the next start has nothing to complain about.
        QCOMPARE(reg.ReadInteger("Jiho"), 0);
    }

    // The box stands over the middle of the window it belongs to, shown yet or not (the
    // dialog's load runs before it is mapped).
    void messageBoxStandsOverItsWindow()
    {
        // Never shown, as a dialog whose load runs before it is mapped; its position is known from
        // setGeometry alone.
        QWidget owner;
        owner.setGeometry(300, 200, 423, 276);
        QRect box;
        QTimer::singleShot(0, &owner, [&] {
            if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box = shown->frameGeometry();
                // Closes the box so that ShowWarning can return. If another kind of window were
                // active, `box` would stay empty and the check below would say so.
                shown->accept();
            }
        });
        TMessageBox().ShowWarning(&owner, QStringLiteral("'Jiho' のﾃﾞｰﾀ型が不正です"));
        QVERIFY(!box.isEmpty());
        const QPoint offset = box.center() - owner.frameGeometry().center();
        // The two offsets together may come to 4 pixels, for rounding and window frames: 2 across
        // and 2 down passes, 3 and 2 does not.
        QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    // The Tab key goes through each page as the settings table orders it, after the buttons
    // below the pages and the page control.
    void tabOrderFollowsTheTable_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 0; page < DialogPageCount; ++page)
            QTest::newRow(QByteArray::number(page).constData()) << page;
    }

    void tabOrderFollowsTheTable()
    {
        QFETCH(int, page);
        DialogRig rig;
        rig.OpenWithEveryFieldOn();
        auto* pages = rig.Child<QTabWidget>("Settei_Tab");
        pages->setCurrentIndex(page);
        QWidget* first = rig.Child<QPushButton>("Button1");
        first->setFocus(Qt::TabFocusReason);
        QVERIFY(first->hasFocus());
        QList<QWidget*> expected;
        // The expected order comes from the table. The filter drops what Tab skips: disabled
        // controls, those without Tab focus, and the radio buttons that are not chosen, since a
        // radio group is a single stop.
        for (const TDialogControl& control : DialogTabOrder(static_cast<TDialogPage>(page)))
            for (QWidget* w : rig.Dialog->Widgets(control))
                // Up-downs take no focus; of the chime items, the chosen one.
                if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
                    if (!qobject_cast<QRadioButton*>(w) || static_cast<QRadioButton*>(w)->isChecked())
                        expected << w;
        QList<QWidget*> walked{QApplication::focusWidget()};
        // One press for each expected stop, with the starting button already in the list. With
        // three stops A, B and C the walk is A, B, C, A: the last must be the first again and is
        // then taken off before the comparison.
        for (int i = 1; i < expected.size() + 1; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget();
        }
        // Round to the first again.
        QCOMPARE(walked.back(), first);
        walked.pop_back();
        QStringList want, got;
        for (QWidget* w : expected)
            want << w->objectName();
        // Within the page control it is the tab bar that holds the focus, so it is listed under
        // the page control's name. Comparing names and not pointers makes a failure readable.
        for (QWidget* w : walked)
            got << (w == pages->tabBar() ? QStringLiteral("Settei_Tab") : w->objectName());
        QCOMPARE(got, want);
    }
};

// Supplies a main function with a QApplication, which widgets need. The class is declared in this
// source file, so the moc output has to be included after it for its slots to be found.
QTEST_MAIN(TabPagerTest)
#include "tab_pager_test.moc"
