#pragma once

#include <array>

#include "clock_view.h"

namespace mirtel {

// The five latching buttons: a click toggles Down before its handler runs, a button going
// down releases the other one of its group, and a release from code runs no handler.
class TSpeedButtons {
public:
    // Every change of Down is mirrored to the view at once.
    explicit TSpeedButtons(IClockView& view) : View(view) {}

    void Click(TButtonId button);
    void Release(TButtonId button);
    bool Down(TButtonId button) const { return Buttons[button].Down; }
    bool AnyDown() const;
    // The countdown button that is down, or -1.
    int CountdownDown() const;

private:
    void SetDown(int button, bool down);

    IClockView& View;

    struct TButton {
        int GroupIndex;
        bool AllowAllUp;
        bool Down = false;
    };

    std::array<TButton, ButtonCount> Buttons{{{1, true}, {1, true}, {1, true}, {2, true}, {3, true}}};
};

}  // namespace mirtel
