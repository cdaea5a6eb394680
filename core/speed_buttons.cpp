/*
 * Keeps which buttons are down and tells the view of each change through SetDown, the one place
 * that writes the state.
 */
#include "speed_buttons.h"

namespace mirtel {

void TSpeedButtons::Click(TButtonId button)
{
    const TButton& clicked = Buttons[button];
    if (clicked.Down) {
        if (clicked.AllowAllUp)
            SetDown(button, false);
        return;
    }
    // The others of the group go up before this one goes down, so the view is never told of two
    // down at once. Group 0 would mean no group.
    for (int other = 0; other < ButtonCount; ++other)
        if (other != button && clicked.GroupIndex != 0 &&
            Buttons[other].GroupIndex == clicked.GroupIndex)
            SetDown(other, false);
    SetDown(button, true);
}

void TSpeedButtons::Release(TButtonId button) { SetDown(button, false); }

void TSpeedButtons::SetDown(int button, bool down)
{
    if (Buttons[button].Down == down)
        return;
    Buttons[button].Down = down;
    View.SetButtonDown(static_cast<TButtonId>(button), down);
}

bool TSpeedButtons::AnyDown() const
{
    for (const TButton& b : Buttons)
        if (b.Down)
            return true;
    return false;
}

int TSpeedButtons::CountdownDown() const
{
    // Relies on the three countdown buttons having consecutive ids.
    for (int i = SpeedButton1; i <= SpeedButton3; ++i)
        if (Buttons[i].Down)
            return i;
    return -1;
}

}  // namespace mirtel
