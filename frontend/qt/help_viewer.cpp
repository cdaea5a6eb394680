#include "help_viewer.h"

#include <QDesktopServices>

bool TDesktopHelpViewer::Show(QWidget*, const QUrl& file) { return QDesktopServices::openUrl(file); }
