#include "file_dialog.h"

#include <QFileDialog>

std::optional<QString> TQtFileDialog::ChooseFile(QWidget* owner, const TRequest& request)
{
    QFileDialog dialog(owner);
    // Desktop dialogs insist on an existing file when opening; a typed name must be allowed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.Filter);
    if (!request.InitialName.isEmpty())
        dialog.selectFile(request.InitialName);
    else if (!request.StartFolder.isEmpty())
        dialog.setDirectory(request.StartFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
