/*
 * Builds the candidate paths of the sound backend as absolute file names; nothing here checks that
 * a file exists, so the caller has to try them in turn.
 */
#include "sound_backends.h"

#include <QCoreApplication>
#include <QDir>

namespace mirtel {

std::vector<std::string> SoundBackendFiles()
{
    const QString name = QStringLiteral("sound-sdl.so");
    const QString beside = QCoreApplication::applicationDirPath();
    std::vector<std::string> files;
    for (const QString& folder :
         {beside, QDir::cleanPath(beside + QStringLiteral("/" MIRTEL_PLUGINDIR_FROM_BINDIR)),
          QStringLiteral(MIRTEL_PLUGINDIR)})
        files.push_back(QDir(folder).absoluteFilePath(name).toStdString());
    return files;
}

}  // namespace mirtel
