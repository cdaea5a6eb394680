/*
 * Drives the file dialog that ChooseFile opens modally, checking its column widths and which typed
 * names it accepts. Each test hands a callback to RunDialog, which queues it on a timer before the
 * dialog opens, so that it runs in the dialog's event loop while ChooseFile has yet to return. The
 * callback has to leave the dialog closed, and its findings come back through captured locals
 * beside ChooseFile's result.
 */
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include "file_dialog.h"
#include "tab_pager.h"
#include "temp_folder.h"

using namespace mirtel;
using namespace mirtel::test;

class FileDialogTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheNamesAndSizesInFull()
    {
        bool checked = false;
        // A failed QVERIFY returns from this lambda alone, so the caller's reject still closes the
        // dialog; checked then stays false and stops the test outside.
        const auto check = [&](QFileDialog& dialog) {
            auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view && view->isVisible());
            QAbstractItemModel* model = view->model();
            // The dialog's model lists the folder in the background, so the rows are waited for
            // before any width is measured.
            QTRY_VERIFY(model->rowCount(view->rootIndex()) >= 4);
            // What the item delegate needs to draw every name and size without eliding it.
            const QAbstractItemView* items = view;
            // The hint is asked for through the base class, since QTreeView makes its own override
            // of sizeHintForColumn protected.
            for (int column : {0, 1})
                QVERIFY2(items->sizeHintForColumn(column) <= view->columnWidth(column),
                         qPrintable(QStringLiteral("column %1: %2 > %3")
                                        .arg(column)
                                        .arg(items->sizeHintForColumn(column))
                                        .arg(view->columnWidth(column))));
            int columns = 0;
            for (int c = 0; c < view->header()->count(); ++c)
                columns += view->header()->isSectionHidden(c) ? 0 : view->columnWidth(c);
            QVERIFY2(columns <= view->viewport()->width(),
                     qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(view->viewport()->width())));
            checked = true;
        };
        const std::optional<QString> chosen =
            RunDialog(QStringLiteral(MIRTEL_SOUNDS), [&](QFileDialog& dialog) {
                check(dialog);
                dialog.reject();
            });
        QVERIFY(checked);
        QVERIFY(!chosen);
    }

    void takesOnlyAnExistingFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("existing") << "chime.wav" << true;
        QTest::newRow("no such file") << "nosuch.wav" << false;
        QTest::newRow("no such folder") << "/no/such/folder/x.wav" << false;
    }

    void takesOnlyAnExistingFile()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        TempFolder folder;
        const QString start = QString::fromStdString(folder.Path.string());
        QFile file(start + QStringLiteral("/chime.wav"));
        QVERIFY(file.open(QIODevice::WriteOnly));

        bool stayedOpen = false;
        const std::optional<QString> chosen = RunDialog(start, [&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(typed);
            // A refusal may come as a message box of its own; it is answered as it appears.
            QTimer::singleShot(0, &dialog, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->accept();
            });
            // Return may open a message box whose own loop blocks this call, so the timer that
            // answers it has to be set before the key is sent.
            QTest::keyClick(name, Qt::Key_Return);
            stayedOpen = dialog.isVisible();
            if (stayedOpen)
                dialog.reject();
        });
        QCOMPARE(stayedOpen, !taken);
        // The bare name chime.wav must come back as the full path of the file made above; a
        // refused name ends in reject, and its missing result is compared as an empty string.
        QCOMPARE(chosen.value_or(QString()), taken ? file.fileName() : QString());
    }

private:
    // Opens the clock's file dialog in start and runs act inside it as soon as it is shown.
    static std::optional<QString> RunDialog(const QString& start, const std::function<void(QFileDialog&)>& act)
    {
        QTimer::singleShot(0, qApp, [act] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                act(*dialog);
        });
        TQtFileDialog files;
        return files.ChooseFile(nullptr, {QString(), start, TTabPager::WavFilter});
    }
};

QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
