#pragma once

#include <QTranslator>

class QCoreApplication;

namespace mirtel {

// Qt's own texts (the file dialog, the edit fields' context menu, the standard buttons) in
// Japanese, like every text of the clock, whatever the user's locale.
class TQtTranslation {
public:
    // Installs the translation that comes with Qt; false when it is not installed, and Qt's
    // texts stay English.
    bool Install(QCoreApplication& app);

private:
    QTranslator Translator;
};

}  // namespace mirtel
