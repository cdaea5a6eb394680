#pragma once

#include <array>
#include <string>
#include <vector>

#include "font_choice.h"

struct HFONT__;

namespace mirtel {

// The faces this system has for each face of the design, chosen once when made: the families
// the system enumerates, with the names its font substitutes give to installed ones.
class TWin32Fonts {
public:
    using TRole = TFontChoice::TRole;

    TWin32Fonts();

    const std::wstring& Face(TRole role) const { return Faces[static_cast<std::size_t>(role)]; }
    // A face of the role with a character height of `pixels` device pixels.
    HFONT__* Make(TRole role, int pixels, bool bold = false) const;

    // What the system has: its families in the order of their names, then the substitute names
    // of installed ones.
    static std::vector<TInstalledFace> Installed();

private:
    std::array<std::wstring, 4> Faces;
};

}  // namespace mirtel
