#pragma once

#include <vector>

namespace mirtel {

// The settings dialog as designed, in pixels at 96 DPI: the client area and each control's
// place. A control of a page stands where it stands on the page, below the tab control's row
// of tabs; the dialog's own controls stand in its client area. The dialog scales these by its
// monitor's DPI each time it lays itself out.
class TWin32DialogLayout {
public:
    struct TPlace {
        int Id;
        int X, Y, Width, Height;
    };

    static constexpr int ClientWidth = 423;
    static constexpr int ClientHeight = 276;

    static const std::vector<TPlace>& Places();
    // The control's place, or nullptr for a control the table does not hold.
    static const TPlace* Find(int id);
};

}  // namespace mirtel
