/*
 * Builds fonts from family lists: the proportional face first, the fixed-pitch one when that is
 * missing.
 */
#include "faces.h"

#include <QStringList>

namespace mirtel {

QFont TFaces::Window()
{
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    // Pixels keep the size independent of the screen's resolution.
    font.setPixelSize(12);
    return font;
}

QFont TFaces::Mincho(int pixels)
{
    QFont font;
    font.setFamilies({QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")});
    font.setPixelSize(pixels);
    return font;
}

}  // namespace mirtel
