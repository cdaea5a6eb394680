/*
 * Loads Qt's Japanese catalogue and installs it; the application keeps only a pointer, so
 * Translator must outlive its use.
 */
#include "qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace mirtel {

bool TQtTranslation::Install(QCoreApplication& app)
{
    if (!Translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return app.installTranslator(&Translator);
}

}  // namespace mirtel
