/*
 * Holds the settings dialog's geometry as one constant table and looks up a control's entry in it
 * by id. Places builds the table on its first call and then hands out the same one; Find scans it
 * and returns a pointer into it, so neither result is the caller's to free. The numbers are
 * unscaled, and the scaling is left to whoever reads them.
 */
#include "win32_dialog_layout.h"

#include <algorithm>

#include "settings_dialog_ids.h"

namespace mirtel {

const std::vector<TWin32DialogLayout::TPlace>& TWin32DialogLayout::Places()
{
    // Each row is id, X, Y, width, height. Neighbours are tied only by their numbers, so a change
    // to one has to be carried on by hand: IDC_EDIT1 starts at 192 and is 33 wide, so IDC_UPDOWN1
    // starts at 225, and with its width of 15 IDC_LABEL1 starts at 240. Likewise the tab control's
    // height of 233 is the top of IDC_PANEL1, whose 43 more reach ClientHeight, 276.
    static const std::vector<TPlace> places{
        {IDC_BUTTON1, 240, 241, 75, 25},
        {IDC_BUTTON2, 336, 241, 75, 25},
        {IDC_BUTTON3, 144, 241, 75, 25},
        {IDC_SETTEI_TAB, 0, 0, 425, 233},
        {IDC_PANEL1, 0, 233, 425, 43},
        {IDC_LISTBOX1, 24, 27, 169, 150},
        {IDC_BUTTON4, 280, 24, 89, 33},
        {IDC_BUTTON5, 280, 80, 89, 33},
        {IDC_BUTTON6, 280, 136, 89, 33},
        {IDC_RADIOGROUP1, 16, 8, 137, 193},
        {IDC_RADIOBUTTON1, 28, 32, 116, 20},
        {IDC_RADIOBUTTON2, 28, 74, 116, 20},
        {IDC_RADIOBUTTON3, 28, 116, 116, 20},
        {IDC_RADIOBUTTON4, 28, 158, 116, 20},
        {IDC_CHECKBOX1, 168, 8, 236, 17},
        {IDC_EDIT1, 192, 32, 33, 27},
        {IDC_UPDOWN1, 225, 32, 15, 27},
        {IDC_LABEL1, 240, 34, 20, 22},
        {IDC_EDIT2, 264, 32, 33, 27},
        {IDC_UPDOWN2, 297, 32, 15, 27},
        {IDC_LABEL2, 312, 34, 20, 22},
        {IDC_EDIT3, 336, 32, 33, 27},
        {IDC_UPDOWN3, 369, 32, 15, 27},
        {IDC_LABEL3, 384, 34, 20, 22},
        {IDC_CHECKBOX2, 168, 72, 236, 17},
        {IDC_EDIT4, 192, 96, 33, 27},
        {IDC_UPDOWN4, 225, 96, 15, 27},
        {IDC_LABEL4, 240, 98, 20, 22},
        {IDC_EDIT5, 264, 96, 33, 27},
        {IDC_UPDOWN5, 297, 96, 15, 27},
        {IDC_LABEL5, 312, 98, 20, 22},
        {IDC_EDIT6, 336, 96, 33, 27},
        {IDC_UPDOWN6, 369, 96, 15, 27},
        {IDC_LABEL6, 384, 98, 20, 22},
        {IDC_CHECKBOX3, 168, 136, 236, 17},
        {IDC_EDIT7, 192, 160, 33, 27},
        {IDC_UPDOWN7, 225, 160, 15, 27},
        {IDC_LABEL7, 240, 162, 20, 22},
        {IDC_EDIT8, 264, 160, 33, 27},
        {IDC_UPDOWN8, 297, 160, 15, 27},
        {IDC_LABEL8, 312, 162, 20, 22},
        {IDC_EDIT9, 336, 160, 33, 27},
        {IDC_UPDOWN9, 369, 160, 15, 27},
        {IDC_LABEL9, 384, 162, 20, 22},
        {IDC_LABEL10, 0, 35, 158, 16},
        {IDC_EDIT10, 176, 32, 33, 27},
        {IDC_UPDOWN10, 209, 32, 15, 27},
        {IDC_LABEL11, 224, 34, 20, 22},
        {IDC_EDIT11, 248, 32, 33, 27},
        {IDC_UPDOWN11, 281, 32, 15, 27},
        {IDC_LABEL12, 296, 34, 20, 22},
        {IDC_LABEL13, 0, 100, 158, 16},
        {IDC_EDIT12, 176, 96, 33, 27},
        {IDC_UPDOWN12, 209, 96, 15, 27},
        {IDC_LABEL14, 224, 98, 20, 22},
        {IDC_EDIT13, 248, 96, 33, 27},
        {IDC_UPDOWN13, 281, 96, 15, 27},
        {IDC_LABEL15, 296, 98, 20, 22},
        {IDC_LABEL16, 0, 164, 158, 16},
        {IDC_EDIT14, 176, 160, 33, 27},
        {IDC_UPDOWN14, 209, 160, 15, 27},
        {IDC_LABEL17, 224, 162, 20, 22},
        {IDC_EDIT15, 248, 160, 33, 27},
        {IDC_UPDOWN15, 281, 160, 15, 27},
        {IDC_LABEL18, 296, 162, 20, 22},
        {IDC_CHECKBOX4, 34, 20, 376, 20},
        {IDC_CHECKBOX5, 34, 60, 376, 20},
        {IDC_CHECKBOX6, 34, 100, 376, 20},
        {IDC_EDIT16, 145, 138, 33, 24},
        {IDC_UPDOWN16, 178, 138, 15, 24},
        {IDC_CHECKBOX7, 34, 140, 375, 20},
        {IDC_CHECKBOX8, 34, 180, 375, 17},
        {IDC_GROUPBOX1, 24, 8, 369, 185},
        {IDC_IMAGE1, 64, 48, 32, 32},
        {IDC_LABEL19, 152, 48, 230, 24},
        {IDC_LABEL20, 240, 88, 140, 24},
        {IDC_LABEL21, 48, 144, 330, 20},
        {IDC_LABEL22, 48, 168, 330, 20},
    };
    return places;
}

// A linear search, enough for a table this short. If two rows had the same id, the earlier one
// would win. The pointer stays good for the rest of the run because the table is static and const;
// a caller has to test it for null before use.
const TWin32DialogLayout::TPlace* TWin32DialogLayout::Find(int id)
{
    const auto& places = Places();
    const auto at = std::find_if(places.begin(), places.end(), [id](const TPlace& p) { return p.Id == id; });
    return at == places.end() ? nullptr : &*at;
}

}  // namespace mirtel
