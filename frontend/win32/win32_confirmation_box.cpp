/*
 * Shows a modal yes/no question and returns true only if the yes button was pressed. Ask writes a
 * dialog template into a buffer of words, with zero for every place and size, and runs it. On
 * WM_INITDIALOG, BoxProcedure sets the icon and calls Layout, which measures the real texts in the
 * dialog's font and then places the controls and the box itself. The answer comes back through a
 * bool on Ask's stack, whose address travels as the dialog's parameter and is kept in DWLP_USER.
 */
#include "win32_confirmation_box.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "box_placement.h"
#include "user_texts.h"
#include "wide_text.h"

namespace mirtel {

namespace {

// The header spells these ids as plain numbers, as it does not include windows.h. They must match:
// the template creates the buttons with YesId and NoId, while Layout and BoxProcedure look for
// IDYES and IDCANCEL.
static_assert(TWin32ConfirmationBox::YesId == IDYES && TWin32ConfirmationBox::NoId == IDCANCEL);

constexpr WORD ButtonClass = 0x0080;
constexpr WORD StaticClass = 0x0082;

// A dialog template in memory, as the system's message box makes one: the box is laid out
// from its text when it opens, so the template's places are only placeholders.
class TTemplate {
public:
    // The value of items must equal the number of Item calls that follow, since the system reads
    // that many controls from the buffer. The point size and face are written unconditionally, so
    // style must contain DS_SETFONT; without it the system would take those words for the start of
    // the first control.
    TTemplate(DWORD style, const wchar_t* caption, WORD points, const wchar_t* face, WORD items)
    {
        Dword(style);
        Dword(0);
        Words.push_back(items);
        for (int i = 0; i < 4; ++i)
            Words.push_back(0);
        Words.push_back(0);  // no menu
        Words.push_back(0);  // the dialog class
        Text(caption);
        Words.push_back(points);
        Text(face);
    }

    void Item(DWORD style, WORD id, WORD windowClass, const wchar_t* text)
    {
        // A control's entry must start on a DWORD boundary, and the texts before it can have any
        // length. An entry due at word 31 gets one zero word first and starts at word 32, which is
        // byte 64.
        if (Words.size() % 2)
            Words.push_back(0);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        for (int i = 0; i < 4; ++i)
            Words.push_back(0);
        Words.push_back(id);
        // This marker says that the class follows as a predefined number and not as a name.
        Words.push_back(0xFFFF);
        Words.push_back(windowClass);
        Text(text);
        Words.push_back(0);  // no creation data
    }

    // The pointer leads into the vector, so it holds only until the next Item call or the end of
    // this object.
    const DLGTEMPLATE* Data() const { return reinterpret_cast<const DLGTEMPLATE*>(Words.data()); }

private:
    // The low word goes first, which is the order of a DWORD's halves in memory on Windows.
    void Dword(DWORD value)
    {
        Words.push_back(LOWORD(value));
        Words.push_back(HIWORD(value));
    }
    void Text(const wchar_t* text)
    {
        for (; *text; ++text)
            Words.push_back(static_cast<WORD>(*text));
        Words.push_back(0);
    }

    // Words are DWORD-aligned in a vector's storage, as the template's start must be.
    std::vector<WORD> Words;
};

// Measures without drawing. The control's own font has to be selected, since a fresh DC carries
// the system's default one. With DT_WORDBREAK the text wraps at maxWidth and the height grows;
// with DT_SINGLELINE the width grows as needed, so that a maxWidth of 0 will do.
SIZE TextSize(HWND control, const wchar_t* text, UINT format, int maxWidth)
{
    const HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r{0, 0, maxWidth, 0};
    DrawTextW(dc, text, -1, &r, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {r.right, r.bottom};
}

// Lays the box out round its question, the buttons centred below it, and centres it on its
// owner, kept on the work area of the owner's screen.
void Layout(HWND box)
{
    // These are dialog units, which MapDialogRect turns into pixels by the dialog's font, so
    // margins and buttons grow with the font. Each field is used as a separate length and not as
    // the edge of a rectangle.
    RECT units{7, 7, 50, 14};
    MapDialogRect(box, &units);
    const int margin = units.left;
    const int gap = units.top / 2 + 1;
    const int buttonHeight = units.bottom;
    const HWND question = GetDlgItem(box, TWin32ConfirmationBox::QuestionId);
    const HWND icon = GetDlgItem(box, TWin32ConfirmationBox::IconId);
    const HWND yes = GetDlgItem(box, IDYES);
    const HWND no = GetDlgItem(box, IDCANCEL);

    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    GetMonitorInfoW(MonitorFromWindow(GetWindow(box, GW_OWNER) ? GetWindow(box, GW_OWNER) : box,
                                      MONITOR_DEFAULTTONEAREST),
                    &screen);
    const RECT& work = screen.rcWork;

    const int length = GetWindowTextLengthW(question);
    // One character more than the length leaves room for the terminating null that GetWindowTextW
    // writes.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(question, text.data(), length + 1);
    const SIZE textSize = TextSize(question, text.c_str(), DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX,
                                   (work.right - work.left) * 3 / 5);
    // Both buttons take the width of the wider caption plus its margins, but never less than the
    // 50 units mapped above.
    int buttonWidth = units.right;
    for (HWND button : {yes, no}) {
        wchar_t caption[32] = {};
        GetWindowTextW(button, caption, 32);
        buttonWidth = std::max(buttonWidth, static_cast<int>(TextSize(button, caption, DT_SINGLELINE, 0).cx) + 2 * margin);
    }

    const int iconSize = GetSystemMetrics(SM_CXICON);
    const int contentHeight = std::max(iconSize, static_cast<int>(textSize.cy));
    const int textLeft = margin + iconSize + margin;
    // The wider of the two rows decides. With a margin of 10, an icon of 32, a text of 200,
    // buttons of 75 and a gap of 6, the text row needs 52 + 200 + 10 = 262 and the button row 156
    // + 20 = 176, so the client area is 262 wide and the buttons start at (262 - 156) / 2 = 53.
    const int clientWidth =
        std::max(textLeft + static_cast<int>(textSize.cx) + margin, 2 * buttonWidth + gap + 2 * margin);
    const int buttonTop = margin + contentHeight + margin;
    const int clientHeight = buttonTop + buttonHeight + margin;

    // Icon and question are each centred in the height of the taller one: an icon of 32 beside a
    // text of 64 moves down by 16.
    MoveWindow(icon, margin, margin + (contentHeight - iconSize) / 2, iconSize, iconSize, FALSE);
    MoveWindow(question, textLeft, margin + (contentHeight - textSize.cy) / 2, textSize.cx, textSize.cy, FALSE);
    const int buttonsLeft = (clientWidth - (2 * buttonWidth + gap)) / 2;
    MoveWindow(yes, buttonsLeft, buttonTop, buttonWidth, buttonHeight, FALSE);
    MoveWindow(no, buttonsLeft + buttonWidth + gap, buttonTop, buttonWidth, buttonHeight, FALSE);

    RECT outer{0, 0, clientWidth, clientHeight};
    // The styles are read from the live window, as the dialog manager may have added extended ones
    // that the template does not name. The resulting left and top are negative, hence the
    // subtractions below.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const HWND owner = GetWindow(box, GW_OWNER);
    // Without an owner the box is centred on the work area itself.
    RECT around = work;
    if (owner)
        GetWindowRect(owner, &around);
    const TRect place = TBoxPlacement::CentredOn({around.left, around.top, around.right - around.left, around.bottom - around.top},
                                                 width, height,
                                                 {work.left, work.top, work.right - work.left, work.bottom - work.top});
    SetWindowPos(box, nullptr, place.X, place.Y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Has to be stored before any button can be pressed, since WM_COMMAND writes the answer
        // through this pointer. It stays valid because Ask does not return while the modal dialog
        // runs.
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        SendDlgItemMessageW(box, TWin32ConfirmationBox::IconId, STM_SETICON,
                            reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_QUESTION)), 0);
        Layout(box);
        // The focus goes to はい, the default button.
        return TRUE;
    case WM_COMMAND:
        // Escape and the close box come as IDCANCEL, which is いいえ.
        if (LOWORD(wParam) == IDYES || LOWORD(wParam) == IDCANCEL) {
            *reinterpret_cast<bool*>(GetWindowLongPtrW(box, DWLP_USER)) = LOWORD(wParam) == IDYES;
            EndDialog(box, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

bool TWin32ConfirmationBox::Ask(const std::string& question)
{
    const std::wstring text = WideFromUtf8(question).value_or(L"");

    // The face and size the system gives its message boxes.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    std::wstring face = L"MS Shell Dlg";
    WORD points = 9;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) && metrics.lfMessageFont.lfFaceName[0]) {
        face = metrics.lfMessageFont.lfFaceName;
        const HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        // The template wants points, the metrics give pixels: a height of -12 at 96 DPI becomes 12
        // * 72 / 96 = 9 points. The sign only tells character height from cell height and is
        // dropped. A height of 0 keeps the default of 9.
        const LONG height = metrics.lfMessageFont.lfHeight;
        if (height != 0)
            points = static_cast<WORD>(std::max(1, MulDiv(height < 0 ? -height : height, 72, dpi)));
    }

    const std::wstring caption = WideFromUtf8(TUserTexts::ConfirmationCaption).value_or(L"");
    const std::wstring yesText = WideFromUtf8(TUserTexts::ConfirmationYes).value_or(L"");
    const std::wstring noText = WideFromUtf8(TUserTexts::ConfirmationNo).value_or(L"");
    // The 4 counts the Item calls below; adding or removing a control means changing it too.
    TTemplate box(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, caption.c_str(), points, face.c_str(), 4);
    box.Item(SS_ICON, IconId, StaticClass, L"");
    box.Item(SS_LEFT | SS_NOPREFIX, QuestionId, StaticClass, text.c_str());
    box.Item(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, YesId, ButtonClass, yesText.c_str());
    box.Item(BS_PUSHBUTTON | WS_TABSTOP, NoId, ButtonClass, noText.c_str());
    // Only はい pressed goes on: a box that cannot be shown, or that the program's end takes
    // away, answers no, whatever the dialog's loop then returns.
    bool yes = false;
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), box.Data(), Owner, &BoxProcedure, reinterpret_cast<LPARAM>(&yes));
    return yes;
}

}  // namespace mirtel
