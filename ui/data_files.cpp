/*
 * Looks a relative path up in an ordered list of folders; the first hit wins, and an empty string
 * means none.
 */
#include "data_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList TDataFiles::DefaultFolders()
{
    return {QCoreApplication::applicationDirPath(), QStringLiteral(MIRTEL_DATADIR)};
}

QString TDataFiles::Find(const QString& relativePath) const
{
    for (const QString& folder : Folders) {
        const QFileInfo candidate(QDir(folder), relativePath);
        if (candidate.exists())
            return candidate.absoluteFilePath();
    }
    return {};
}
