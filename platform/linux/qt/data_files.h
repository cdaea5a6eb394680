#pragma once

#include <QString>
#include <QStringList>

#include "data_file_lookup.h"

namespace mirtel {

// Looks for the files that come with the clock beside the executable first, so that a build
// tree works as it stands, then in the installed data folder.
class TDataFiles : public IDataFiles {
public:
    explicit TDataFiles(QStringList folders = DefaultFolders()) : Folders(std::move(folders)) {}

    static QStringList DefaultFolders();

    std::string Find(const std::string& relativePath) const override;

private:
    QStringList Folders;
};

}  // namespace mirtel
