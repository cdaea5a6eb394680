/*
 * Checks that Qt's own texts come out Japanese once TQtTranslation is installed on the
 * application. The installation runs first, then the slots look at single texts by context, at a
 * line edit's context menu and at a file dialog's labels.
 */
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

#include "qt_translation.h"

using namespace mirtel;

// Qt's own texts come out Japanese, as the clock's do, whatever the locale (LC_ALL=C here).
class QtTranslationTest : public QObject {
    Q_OBJECT

private slots:
    // Translation is a member, so it outlives this slot; a local one would be gone before the
    // first text is looked up.
    void initTestCase() { QVERIFY(Translation.Install(*qApp)); }

    void qtTextsAreJapanese_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        // The ampersand of the shortcut is part of the lookup key, so "File name:" would find
        // nothing.
        QTest::newRow("file dialog: Look in") << "QFileDialog" << "Look in:";
        QTest::newRow("file dialog: File name") << "QFileDialog" << "File &name:";
        QTest::newRow("file dialog: Open") << "QFileDialog" << "&Open";
        QTest::newRow("standard button: Cancel") << "QPlatformTheme" << "Cancel";
        QTest::newRow("edit menu: Undo") << "QLineEdit" << "&Undo";
        QTest::newRow("edit menu: Select All") << "QLineEdit" << "Select All";
    }

    void qtTextsAreJapanese()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        const QString shown =
            QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData());
        // translate() hands back the English text when it finds no translation, which this
        // catches.
        QVERIFY2(shown != english, qPrintable(shown));
        QVERIFY2(HasJapanese(shown), qPrintable(shown));
    }

    void editFieldsMenuIsJapanese()
    {
        QLineEdit edit;
        // The caller owns this menu. Declared after edit, it is destroyed before it.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        const QList<QAction*> actions = menu->actions();
        QVERIFY(!actions.isEmpty());
        QVERIFY2(HasJapanese(actions.constFirst()->text()), qPrintable(actions.constFirst()->text()));
        QVERIFY2(HasJapanese(actions.constLast()->text()), qPrintable(actions.constLast()->text()));
    }

    void fileDialogLabelsAreJapanese()
    {
        QFileDialog dialog;
        // A native dialog has no Qt labels for findChild to find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(label, name);
            QVERIFY2(HasJapanese(label->text()), qPrintable(label->text()));
        }
    }

private:
    static bool HasJapanese(const QString& text)
    {
        // One character from kana to kanji is enough, so a text such as 開く(&O) passes on 開
        // (U+958B).
        for (const QChar c : text)
            if (c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF)
                return true;
        return false;
    }

    TQtTranslation Translation;
};

QTEST_MAIN(QtTranslationTest)
#include "qt_translation_test.moc"
