#include "program_icon.h"

#include <QImageReader>
#include <QPixmap>

namespace mirtel {

QIcon ProgramIcon()
{
    QIcon icon;
    // The window icon: every size a window manager or a task switcher asks for, up to 128.
    for (int side : {16, 24, 32, 48, 64, 128}) {
        QImageReader reader(QStringLiteral(":/icons/%1.png").arg(side), "png");
        // Read with Qt's own PNG reader: guessing the format loads every image plugin to ask
        // each whether it can read the file, the SVG library with them.
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace mirtel
