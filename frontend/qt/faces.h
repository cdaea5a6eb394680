#pragma once

#include <QFont>

namespace mirtel {

// The faces the windows are drawn in.
class TFaces {
public:
    // The face of a window's own texts: the proportional IPA Gothic at 12 pixels.
    static QFont Window();
    // The proportional IPA Mincho at the given size, for captions and fields.
    static QFont Mincho(int pixels);
};

}  // namespace mirtel
