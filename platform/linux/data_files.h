#pragma once

#include <QString>
#include <QStringList>

// Finds the files that come with the clock (the manual, its sounds): beside the executable
// first, so that a build tree works as it stands, then in the installed data folder.
class TDataFiles {
public:
    explicit TDataFiles(QStringList folders = DefaultFolders()) : Folders(std::move(folders)) {}

    static QStringList DefaultFolders();

    // The absolute path of the first match, or an empty string when it is nowhere.
    QString Find(const QString& relativePath) const;
    const QStringList& SearchFolders() const { return Folders; }

private:
    QStringList Folders;
};
