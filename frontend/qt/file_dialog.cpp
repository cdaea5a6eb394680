#include "file_dialog.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace mirtel {

namespace {

// Wide enough for the names of the sounds that come with the clock and a few more, and for a
// file's size in full: Qt's own first size cut both.
void SizeToShowNames(QFileDialog& dialog)
{
    const QFontMetrics m(dialog.font());
    const int nameColumn = m.horizontalAdvance(QStringLiteral("カウントダウンタイマー終了音（長め）.wav")) + 40;
    QSize size(nameColumn + m.horizontalAdvance(QStringLiteral("999.9 KiB  WAV ファイル  2026/12/31 23:59")) + 240,
               m.height() * 26);
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size);
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        view->header()->resizeSection(0, nameColumn);
        for (int column = 1; column < view->header()->count(); ++column)
            view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

}  // namespace

std::optional<QString> TQtFileDialog::ChooseFile(QWidget* owner, const TRequest& request)
{
    QFileDialog dialog(owner);
    // Qt's own dialog, in Japanese and at a size of the clock's choosing on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setNameFilter(request.Filter);
    if (!request.InitialName.isEmpty())
        dialog.selectFile(request.InitialName);
    else if (!request.StartFolder.isEmpty())
        dialog.setDirectory(request.StartFolder);
    SizeToShowNames(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace mirtel
