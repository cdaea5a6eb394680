#include "data_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace mirtel {

QStringList TDataFiles::DefaultFolders()
{
    // The data folder relative to the installed executable comes before the configured one,
    // so that a package built for another prefix than the build tree's finds its files.
    const QString beside = QCoreApplication::applicationDirPath();
    return {beside, QDir::cleanPath(beside + QStringLiteral("/" MIRTEL_DATADIR_FROM_BINDIR)),
            QStringLiteral(MIRTEL_DATADIR)};
}

std::string TDataFiles::Find(const std::string& relativePath) const
{
    for (const QString& folder : Folders) {
        const QFileInfo candidate(QDir(folder), QString::fromStdString(relativePath));
        if (candidate.exists())
            return candidate.absoluteFilePath().toStdString();
    }
    return {};
}

}  // namespace mirtel
