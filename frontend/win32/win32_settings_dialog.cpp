#include "win32_settings_dialog.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <uxtheme.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "settings_dialog_ids.h"
#include "user_texts.h"
#include "win32_dialog_layout.h"
#include "win32_dpi.h"
#include "wide_text.h"
#include "win32_store_report.h"

namespace mirtel {

namespace {

using TModel = TSettingsDialogModel;

constexpr int ListRowHeight = 16;
// Left and right of a tab's caption.
constexpr int TabPadding = 6;

constexpr std::array<int, TModel::UpDownCount> EditIds{
    IDC_EDIT1,  IDC_EDIT2,  IDC_EDIT3,  IDC_EDIT4,  IDC_EDIT5,  IDC_EDIT6,  IDC_EDIT7,  IDC_EDIT8,
    IDC_EDIT9,  IDC_EDIT10, IDC_EDIT11, IDC_EDIT12, IDC_EDIT13, IDC_EDIT14, IDC_EDIT15, IDC_EDIT16};
constexpr std::array<int, TModel::UpDownCount> UpDownIds{
    IDC_UPDOWN1,  IDC_UPDOWN2,  IDC_UPDOWN3,  IDC_UPDOWN4,  IDC_UPDOWN5,  IDC_UPDOWN6,
    IDC_UPDOWN7,  IDC_UPDOWN8,  IDC_UPDOWN9,  IDC_UPDOWN10, IDC_UPDOWN11, IDC_UPDOWN12,
    IDC_UPDOWN13, IDC_UPDOWN14, IDC_UPDOWN15, IDC_UPDOWN16};
constexpr std::array<int, TModel::CheckBoxCount> CheckBoxIds{IDC_CHECKBOX1, IDC_CHECKBOX2, IDC_CHECKBOX3,
                                                              IDC_CHECKBOX4, IDC_CHECKBOX5, IDC_CHECKBOX6,
                                                              IDC_CHECKBOX7, IDC_CHECKBOX8};
constexpr std::array<int, TModel::ChimeItemCount> RadioIds{IDC_RADIOBUTTON1, IDC_RADIOBUTTON2, IDC_RADIOBUTTON3,
                                                            IDC_RADIOBUTTON4};
static_assert(TUserTexts::PageCaptions.size() == TWin32SettingsDialog::PageCount);

// The controls that carry a caption, by the names the text table gives them.
constexpr std::pair<const char*, int> CaptionedControls[] = {
    {"Button1", IDC_BUTTON1},     {"Button2", IDC_BUTTON2},     {"Button3", IDC_BUTTON3},
    {"Button4", IDC_BUTTON4},     {"Button5", IDC_BUTTON5},     {"Button6", IDC_BUTTON6},
    {"RadioGroup1", IDC_RADIOGROUP1}, {"RadioButton1", IDC_RADIOBUTTON1}, {"RadioButton2", IDC_RADIOBUTTON2},
    {"RadioButton3", IDC_RADIOBUTTON3}, {"RadioButton4", IDC_RADIOBUTTON4}, {"CheckBox1", IDC_CHECKBOX1},
    {"CheckBox2", IDC_CHECKBOX2}, {"CheckBox3", IDC_CHECKBOX3}, {"CheckBox4", IDC_CHECKBOX4},
    {"CheckBox5", IDC_CHECKBOX5}, {"CheckBox6", IDC_CHECKBOX6}, {"CheckBox7", IDC_CHECKBOX7},
    {"CheckBox8", IDC_CHECKBOX8}, {"Label1", IDC_LABEL1},       {"Label2", IDC_LABEL2},
    {"Label3", IDC_LABEL3},       {"Label4", IDC_LABEL4},       {"Label5", IDC_LABEL5},
    {"Label6", IDC_LABEL6},       {"Label7", IDC_LABEL7},       {"Label8", IDC_LABEL8},
    {"Label9", IDC_LABEL9},       {"Label10", IDC_LABEL10},     {"Label11", IDC_LABEL11},
    {"Label12", IDC_LABEL12},     {"Label13", IDC_LABEL13},     {"Label14", IDC_LABEL14},
    {"Label15", IDC_LABEL15},     {"Label16", IDC_LABEL16},     {"Label17", IDC_LABEL17},
    {"Label18", IDC_LABEL18},     {"Label19", IDC_LABEL19},     {"Label20", IDC_LABEL20},
    {"Label21", IDC_LABEL21},     {"Label22", IDC_LABEL22},
};

int CaptionedControl(const char* name)
{
    for (const auto& [control, id] : CaptionedControls)
        if (std::strcmp(control, name) == 0)
            return id;
    return 0;
}

std::wstring Wide(const std::string& text) { return WideFromUtf8(text).value_or(L""); }

// The page a control belongs to, or -1 for the dialog's own controls.
int PageOf(int id) { return id >= 1000 && id < 1000 + 100 * TWin32SettingsDialog::PageCount ? (id - 1000) / 100 : -1; }

// Gives the 1-based place of an id in a table, so that 0 can mean "not in it" and callers can test
// the result directly in an if.
template <std::size_t N>
int NumberOf(const std::array<int, N>& ids, int id)
{
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() ? 0 : static_cast<int>(at - ids.begin()) + 1;
}

}  // namespace

// The cached fonts belong to this object and outlive a single Run, so that a second opening finds
// them ready.
TWin32SettingsDialog::~TWin32SettingsDialog()
{
    for (const auto& [pixels, font] : Fonts)
        DeleteObject(font);
}

bool TWin32SettingsDialog::Run(HWND owner)
{
    // The dialog box's loop shows each message to the thread's filter before the dialog manager
    // takes Ctrl+Tab for a plain Tab.
    const HHOOK filter = SetWindowsHookExW(WH_MSGFILTER, &TWin32SettingsDialog::KeyFilter, nullptr, GetCurrentThreadId());
    // The object travels as the init parameter and reaches Procedure with WM_INITDIALOG. Only
    // IDOK, which Button1Click gives after a successful save, counts as saved; a cancelled dialog
    // and one that could not be made both give false.
    const bool saved = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TABPAGER), owner,
                                       reinterpret_cast<DLGPROC>(&TWin32SettingsDialog::Procedure),
                                       reinterpret_cast<LPARAM>(this)) == IDOK;
    // Without the hook the dialog still works, only the page keys are missing.
    if (filter)
        UnhookWindowsHookEx(filter);
    return saved;
}

LRESULT CALLBACK TWin32SettingsDialog::KeyFilter(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_DIALOGBOX) {
        const auto& message = *reinterpret_cast<const MSG*>(lParam);
        // The file dialog and the message boxes run loops of their own through the same filter;
        // only a dialog of this procedure holds one of these objects.
        const HWND root = GetAncestor(message.hwnd, GA_ROOT);
        // The procedure must be compared before DWLP_USER is read: in another dialog that slot
        // holds something else, and the cast would yield a wild pointer.
        if (root && GetWindowLongPtrW(root, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(&Procedure)) {
            auto* self = reinterpret_cast<TWin32SettingsDialog*>(GetWindowLongPtrW(root, DWLP_USER));
            // A nonzero result tells the dialog manager that the key is used up, so it doesn't
            // also move the focus.
            if (self && self->TurnPage(message))
                return TRUE;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool TWin32SettingsDialog::TurnPage(const MSG& key)
{
    if (key.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return false;
    int step = 0;
    if (key.wParam == VK_TAB)
        step = GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
    else if (key.wParam == VK_NEXT)
        step = 1;
    else if (key.wParam == VK_PRIOR)
        step = -1;
    else
        return false;
    const HWND tabs = Control(IDC_SETTEI_TAB);
    const int page = (static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)) + step + PageCount) % PageCount;
    ShowPage(page);
    Routines.PageChosen(page);
    // Focus on a control of the page just hidden goes to the tabs, as a click on them takes it.
    if (!IsWindowVisible(GetFocus()))
        SendMessageW(Dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tabs), TRUE);
    return true;
}

INT_PTR CALLBACK TWin32SettingsDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer has to be stored before OnMessage runs, as InitDialog already uses Dialog to
    // find its controls. Messages that arrive earlier, such as WM_SETFONT, find no object and get
    // the default handling.
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<TWin32SettingsDialog*>(lParam);
        self->Dialog = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    auto* self = reinterpret_cast<TWin32SettingsDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self ? self->OnMessage(message, wParam, lParam) : FALSE;
}

int TWin32SettingsDialog::Scale(int designed) const { return TWin32Dpi::Scale(designed, Dpi); }

HWND TWin32SettingsDialog::Control(int id) const { return GetDlgItem(Dialog, id); }

HFONT TWin32SettingsDialog::Font(int pixels)
{
    for (const auto& [size, font] : Fonts)
        if (size == pixels)
            return font;
    const HFONT font = Services.Faces.Make(TWin32Fonts::TRole::Mincho, Scale(pixels));
    Fonts.emplace_back(pixels, font);
    return font;
}

void TWin32SettingsDialog::InitDialog()
{
    Dpi = TWin32Dpi::ForWindow(Dialog);
    TWin32Dpi::LayOutDialogItself(Dialog);
    const HINSTANCE instance = GetModuleHandleW(nullptr);

    SetWindowTextW(Dialog, Wide(TUserTexts::DialogCaption).c_str());
    for (const TUserTexts::TControlText& control : TUserTexts::DialogControls())
        if (const int id = CaptionedControl(control.Control))
            SetDlgItemTextW(Dialog, id, Wide(control.Text).c_str());
    const HWND tabs = Control(IDC_SETTEI_TAB);
    for (int page = 0; page < PageCount; ++page) {
        std::wstring caption = Wide(TUserTexts::PageCaptions[page]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tabs, TCM_INSERTITEMW, page, reinterpret_cast<LPARAM>(&item));
    }
    const HWND list = Control(IDC_LISTBOX1);
    for (const char* row : TUserTexts::SoundRows)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(row).c_str()));

    for (int n = 1; n <= UpDownCount; ++n) {
        const HWND upDown = Control(UpDownIds[n - 1]);
        const TUpDownModel& field = Model.UpDown(n);
        // Before the buddy is set: the control hooks the buddy's keys as its style then says.
        const LONG style = GetWindowLongW(upDown, GWL_STYLE);
        SetWindowLongW(upDown, GWL_STYLE, TModel::Field(n).ArrowKeys ? style | UDS_ARROWKEYS : style & ~UDS_ARROWKEYS);
        SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Control(EditIds[n - 1])), 0);
        SendMessageW(upDown, UDM_SETRANGE32, field.Min(), field.Max());
        // One step a press however long it is held, as the model steps.
        UDACCEL one{0, 1};
        SendMessageW(upDown, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&one));
    }

    HICON icon = nullptr;
    EnumResourceNamesW(
        instance, RT_GROUP_ICON,
        [](HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            *reinterpret_cast<HICON*>(found) = LoadIconW(module, name);
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&icon));
    SendMessageW(Control(IDC_IMAGE1), STM_SETICON, reinterpret_cast<WPARAM>(icon ? icon : LoadIconW(nullptr, IDI_APPLICATION)), 0);

    SetFonts();
    LayOut();
    PlaceHideField();
    SetTabOrder();
    // Placed before the load, so that what it has to tell stands over the dialog.
    CentreOnOwnersScreen();
    Routines.FormCreate();
}

std::vector<int> TWin32SettingsDialog::ControlIds(TDialogControl control)
{
    const int n = control.Number;
    switch (control.Kind) {
    case TDialogControl::RadioGroup: return {RadioIds.begin(), RadioIds.end()};
    case TDialogControl::Edit: return {EditIds[n - 1]};
    case TDialogControl::UpDown: return {UpDownIds[n - 1]};
    case TDialogControl::CheckBox: return {CheckBoxIds[n - 1]};
    case TDialogControl::ListBox: return {IDC_LISTBOX1};
    case TDialogControl::PageControl: return {IDC_SETTEI_TAB};
    case TDialogControl::Button: {
        constexpr int buttons[] = {IDC_BUTTON1, IDC_BUTTON2, IDC_BUTTON3, IDC_BUTTON4, IDC_BUTTON5, IDC_BUTTON6};
        return {buttons[n - 1]};
    }
    case TDialogControl::None: break;
    }
    return {};
}

void TWin32SettingsDialog::SetTabOrder()
{
    // The dialog manager's Tab follows the order of the child windows: the buttons below the
    // pages, the page control, then each page's controls as the settings table places them.
    // The controls that take no part keep their order below these.
    std::vector<int> order;
    for (const TDialogControl& control : DialogTabOrder(pgWaveFile))
        for (int id : ControlIds(control))
            order.push_back(id);
    for (int page = pgJihoTimer; page < DialogPageCount; ++page)
        for (const TDialogControl& control : PageTabOrder(static_cast<TDialogPage>(page)))
            for (int id : ControlIds(control))
                order.push_back(id);
    HWND after = HWND_TOP;
    for (int id : order) {
        SetWindowPos(Control(id), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = Control(id);
    }
}

// The number fields are as narrow as two digits: the margins an edit takes from its font
// leave room for one only, and a focused field then scrolls its first digit out of sight.
// The edit keeps a pixel of its own inside its border; the margins are set after the fonts,
// which set them again.
static void ClearNumberMargins(HWND dialog)
{
    for (int id : EditIds)
        SendDlgItemMessageW(dialog, id, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

void TWin32SettingsDialog::SetFonts()
{
    const std::pair<int, std::vector<int>> sizes[] = {
        {13, {IDC_BUTTON1, IDC_BUTTON2, IDC_BUTTON3, IDC_BUTTON4, IDC_BUTTON6, IDC_RADIOGROUP1, IDC_RADIOBUTTON1,
              IDC_RADIOBUTTON2, IDC_RADIOBUTTON3, IDC_RADIOBUTTON4}},
        {16, {IDC_LISTBOX1, IDC_BUTTON5, IDC_CHECKBOX1, IDC_CHECKBOX2, IDC_CHECKBOX3, IDC_LABEL10, IDC_LABEL13,
              IDC_LABEL16, IDC_EDIT16, IDC_LABEL21, IDC_LABEL22}},
        {19, {IDC_CHECKBOX4, IDC_CHECKBOX5, IDC_CHECKBOX6, IDC_CHECKBOX7, IDC_CHECKBOX8, IDC_LABEL19, IDC_LABEL20,
              IDC_LABEL1, IDC_LABEL2, IDC_LABEL3, IDC_LABEL4, IDC_LABEL5, IDC_LABEL6, IDC_LABEL7, IDC_LABEL8,
              IDC_LABEL9, IDC_LABEL11, IDC_LABEL12, IDC_LABEL14, IDC_LABEL15, IDC_LABEL17, IDC_LABEL18,
              IDC_EDIT1, IDC_EDIT2, IDC_EDIT3, IDC_EDIT4, IDC_EDIT5, IDC_EDIT6, IDC_EDIT7, IDC_EDIT8, IDC_EDIT9,
              IDC_EDIT10, IDC_EDIT11, IDC_EDIT12, IDC_EDIT13, IDC_EDIT14, IDC_EDIT15}},
    };
    for (const auto& [pixels, ids] : sizes)
        for (int id : ids)
            SendMessageW(Control(id), WM_SETFONT, reinterpret_cast<WPARAM>(Font(pixels)), FALSE);
    SendMessageW(Control(IDC_LISTBOX1), LB_SETITEMHEIGHT, 0, Scale(ListRowHeight));
    ClearNumberMargins(Dialog);
}

void TWin32SettingsDialog::LayOut()
{
    RECT client{0, 0, Scale(TWin32DialogLayout::ClientWidth), Scale(TWin32DialogLayout::ClientHeight)};
    TWin32Dpi::AdjustWindowRect(client, static_cast<DWORD>(GetWindowLongW(Dialog, GWL_STYLE)),
                                static_cast<DWORD>(GetWindowLongW(Dialog, GWL_EXSTYLE)), TWin32Dpi::ForWindow(Dialog));
    SetWindowPos(Dialog, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    const HWND tabs = Control(IDC_SETTEI_TAB);
    if (const auto* d = TWin32DialogLayout::Find(IDC_SETTEI_TAB))
        MoveWindow(tabs, Scale(d->X), Scale(d->Y), Scale(d->Width), Scale(d->Height), FALSE);
    // All five captions side by side, whole and without scroll arrows, in the controls' Mincho
    // face: the largest size that fits. The captions are measured, not the tabs, which a tab
    // control may squeeze to its width and cut.
    RECT tabArea;
    GetClientRect(tabs, &tabArea);
    SendMessageW(tabs, TCM_SETPADDING, 0, MAKELPARAM(Scale(TabPadding), Scale(3)));
    for (int pixels = 12; pixels >= 8; --pixels) {
        SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(Font(pixels)), FALSE);
        RECT last{};
        SendMessageW(tabs, TCM_GETITEMRECT, PageCount - 1, reinterpret_cast<LPARAM>(&last));
        if (last.right <= tabArea.right && TabCaptionsWidth(Font(pixels)) <= tabArea.right)
            break;
    }
    RECT pageArea = tabArea;
    MapWindowPoints(tabs, Dialog, reinterpret_cast<POINT*>(&pageArea), 2);
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pageArea));
    PageArea = {pageArea.left, pageArea.top, pageArea.right, pageArea.bottom};

    for (const TWin32DialogLayout::TPlace& d : TWin32DialogLayout::Places()) {
        if (d.Id == IDC_SETTEI_TAB)
            continue;
        const bool onPage = PageOf(d.Id) >= 0;
        int top = (onPage ? pageArea.top : 0) + Scale(d.Y);
        int height = Scale(d.Height);
        // A check box or a radio button centres its caption's line in its height: one shorter
        // than the line (17 pixels for 19-pixel characters) cuts the letters' tops and bottoms.
        // It grows about its middle to the line's height instead.
        const int line = ItemLineHeight(d.Id);
        if (height < line) {
            top -= (line - height) / 2;
            height = line;
        }
        MoveWindow(Control(d.Id), (onPage ? pageArea.left : 0) + Scale(d.X), top, Scale(d.Width), height, FALSE);
    }
    // The panel lies under the buttons drawn on it.
    SetWindowPos(Control(IDC_PANEL1), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int TWin32SettingsDialog::ItemLineHeight(int id) const
{
    const bool item = std::find(CheckBoxIds.begin(), CheckBoxIds.end(), id) != CheckBoxIds.end() ||
                      std::find(RadioIds.begin(), RadioIds.end(), id) != RadioIds.end();
    if (!item)
        return 0;
    const HWND control = Control(id);
    const HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return metrics.tmHeight;
}

int TWin32SettingsDialog::TabCaptionsWidth(HFONT font) const
{
    const HWND tabs = Control(IDC_SETTEI_TAB);
    const HDC dc = GetDC(tabs);
    const HGDIOBJ old = SelectObject(dc, font);
    // Each tab is its caption between two paddings and two edges; the chosen one stands out
    // by two edges more on each side.
    const int edge = TWin32Dpi::SystemMetric(SM_CXEDGE, Dpi);
    int width = 4 * edge;
    for (const char* page : TUserTexts::PageCaptions) {
        const std::wstring caption = Wide(page);
        SIZE text{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        width += text.cx + 2 * Scale(TabPadding) + 2 * edge;
    }
    SelectObject(dc, old);
    ReleaseDC(tabs, dc);
    return width;
}

void TWin32SettingsDialog::PlaceHideField()
{
    // The field covers the run of ideographic spaces in the caption of its check box, wherever
    // the face in use puts it.
    const HWND box = Control(IDC_CHECKBOX7);
    RECT place;
    GetWindowRect(box, &place);
    MapWindowPoints(nullptr, Dialog, reinterpret_cast<POINT*>(&place), 2);
    const HDC dc = GetDC(box);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0)));
    const std::wstring beforeText = Wide(TUserTexts::HideCaptionBefore);
    const std::wstring gapText = Wide(TUserTexts::HideCaptionGap);
    SIZE before{}, gap{};
    GetTextExtentPoint32W(dc, beforeText.c_str(), static_cast<int>(beforeText.size()), &before);
    GetTextExtentPoint32W(dc, gapText.c_str(), static_cast<int>(gapText.size()), &gap);
    SelectObject(dc, old);
    ReleaseDC(box, dc);

    const HWND edit = Control(IDC_EDIT16);
    const HWND upDown = Control(IDC_UPDOWN16);
    RECT editPlace, upDownPlace;
    GetWindowRect(edit, &editPlace);
    GetWindowRect(upDown, &upDownPlace);
    MapWindowPoints(nullptr, Dialog, reinterpret_cast<POINT*>(&editPlace), 2);
    TSettingsDialogRoutines::THideFieldMeasures measures;
    measures.TextLeft = place.left + TWin32Dpi::SystemMetric(SM_CXMENUCHECK, Dpi) + Scale(3);
    measures.BeforeWidth = before.cx;
    measures.GapWidth = gap.cx;
    measures.EditWidth = editPlace.right - editPlace.left;
    measures.UpDownWidth = upDownPlace.right - upDownPlace.left;
    const int editWidth = measures.EditWidth;
    const int upDownWidth = measures.UpDownWidth;
    const int left = TSettingsDialogRoutines::HideFieldLeft(measures);
    SetWindowPos(edit, nullptr, left, editPlace.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(upDown, nullptr, left + editWidth, editPlace.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The box comes before the pair in the Tab order, so it lies above them: it leaves their
    // place to them, for drawing and for the mouse.
    RECT pair{left, editPlace.top, left + editWidth + upDownWidth, editPlace.bottom};
    MapWindowPoints(Dialog, box, reinterpret_cast<POINT*>(&pair), 2);
    RECT whole;
    GetWindowRect(box, &whole);
    const HRGN shape = CreateRectRgn(0, 0, whole.right - whole.left, whole.bottom - whole.top);
    const HRGN hole = CreateRectRgnIndirect(&pair);
    CombineRgn(shape, shape, hole, RGN_DIFF);
    DeleteObject(hole);
    SetWindowRgn(box, shape, FALSE);
}

void TWin32SettingsDialog::ChangeDpi(int dpi, const RECT& suggested)
{
    Dpi = dpi;
    // The system's rectangle keeps the dialog where it was on the new monitor; the client area
    // is then made the designed one at the new DPI.
    SetWindowPos(Dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The controls let go of the old fonts before they are deleted.
    std::vector<std::pair<int, HFONT>> old;
    old.swap(Fonts);
    SetFonts();
    LayOut();
    PlaceHideField();
    // The page control's holes for the shown page follow the controls' new places.
    ShowPage(static_cast<int>(SendMessageW(Control(IDC_SETTEI_TAB), TCM_GETCURSEL, 0, 0)));
    for (const auto& [pixels, font] : old)
        DeleteObject(font);
    InvalidateRect(Dialog, nullptr, TRUE);
}

void TWin32SettingsDialog::ShowPage(int page)
{
    SendMessageW(Control(IDC_SETTEI_TAB), TCM_SETCURSEL, page, 0);
    const HWND tabs = Control(IDC_SETTEI_TAB);
    RECT whole;
    GetWindowRect(tabs, &whole);
    const HRGN shape = CreateRectRgn(0, 0, whole.right - whole.left, whole.bottom - whole.top);
    for (const TWin32DialogLayout::TPlace& d : TWin32DialogLayout::Places()) {
        const int on = PageOf(d.Id);
        if (on < 0)
            continue;
        const HWND control = Control(d.Id);
        ShowWindow(control, on == page ? SW_SHOWNA : SW_HIDE);
        if (on != page)
            continue;
        // The page control comes before its pages' controls in the Tab order, so it lies
        // above them: it leaves the shown page's controls their places.
        RECT place;
        GetWindowRect(control, &place);
        OffsetRect(&place, -whole.left, -whole.top);
        const HRGN hole = CreateRectRgnIndirect(&place);
        CombineRgn(shape, shape, hole, RGN_DIFF);
        DeleteObject(hole);
    }
    SetWindowRgn(tabs, shape, TRUE);
}

void TWin32SettingsDialog::CentreOnOwnersScreen()
{
    const HWND owner = GetWindow(Dialog, GW_OWNER);
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    // If the monitor can't be queried the dialog stays where the system put it.
    if (!GetMonitorInfoW(MonitorFromWindow(owner ? owner : Dialog, MONITOR_DEFAULTTONEAREST), &screen))
        return;
    RECT outer;
    GetWindowRect(Dialog, &outer);
    const RECT& work = screen.rcWork;
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Centres in the work area, which leaves out the taskbar. The lower limit keeps the caption
    // and left edge reachable when the dialog is larger than the area: 1400 pixels on a width of
    // 1366 would start at -17 and start at 0 instead.
    SetWindowPos(Dialog, nullptr, std::max<int>(work.left, work.left + (work.right - work.left - width) / 2),
                 std::max<int>(work.top, work.top + (work.bottom - work.top - height) / 2), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32SettingsDialog::SelectRow(int row) { SendMessageW(Control(IDC_LISTBOX1), LB_SETCURSEL, row, 0); }

bool TWin32SettingsDialog::LoadDialogValues()
{
    return TWin32StoreReport::Run(Dialog, Services.Store, [this] { Services.Store.LoadDialogValues(Model); });
}

bool TWin32SettingsDialog::SaveDialogValues()
{
    return TWin32StoreReport::Run(Dialog, Services.Store,
                                  [this] { Services.Store.SaveDialogValues(Model, Services.MainWindow); });
}

void TWin32SettingsDialog::MirrorFields()
{
    for (int n = 1; n <= UpDownCount; ++n)
        MirrorField(n);
}

void TWin32SettingsDialog::Close(bool saved) { EndDialog(Dialog, saved ? IDOK : IDCANCEL); }

// Writes the whole model to the controls. Setting a check by message sends no BN_CLICKED, so this
// doesn't come back through OnMessage as a user's click.
void TWin32SettingsDialog::Mirror()
{
    MirrorChimeIndex();
    for (int n = 1; n <= UpDownCount; ++n)
        MirrorField(n);
    for (int box = 1; box <= CheckBoxCount; ++box)
        SendMessageW(Control(CheckBoxIds[box - 1]), BM_SETCHECK, Model.Checked(box) ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TWin32SettingsDialog::MirrorField(int upDown)
{
    const TUpDownModel& field = Model.UpDown(upDown);
    // Setting the text sends EN_CHANGE before the call returns. The flag makes OnMessage ignore
    // it; otherwise the model's own text would be handled as typing, and a refused text would call
    // this method again from EditChanged.
    Filling = true;
    SetWindowTextW(Control(EditIds[upDown - 1]), WideFromUtf8(field.Text()).value_or(L"").c_str());
    Filling = false;
    SendMessageW(Control(UpDownIds[upDown - 1]), UDM_SETPOS32, 0, field.Position());
}

void TWin32SettingsDialog::MirrorChimeIndex()
{
    // An index that matches no item leaves every button unchecked.
    const int index = Model.ChimeIndex();
    for (int i = 0; i < TModel::ChimeItemCount; ++i)
        SendMessageW(Control(RadioIds[i]), BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TWin32SettingsDialog::EnableField(int upDown, bool enabled)
{
    EnableWindow(Control(EditIds[upDown - 1]), enabled);
    EnableWindow(Control(UpDownIds[upDown - 1]), enabled);
}

void TWin32SettingsDialog::EditChanged(int upDown)
{
    const HWND edit = Control(EditIds[upDown - 1]);
    // One character more than the text, because GetWindowTextW also writes a terminator; the
    // resize then drops it. For "25" the buffer has 3 characters and the string ends with 2.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    const std::string typed = Utf8FromWide(text);
    TUpDownModel& field = Model.UpDown(upDown);
    if (!field.MayType(typed)) {
        // Refused as the model's typing limit says; a longer text set from code stays whole.
        MirrorField(upDown);
        // Replacing the text puts the caret at the start; a selection beyond the end moves it
        // behind the last character, where typing can go on.
        SendMessageW(edit, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        return;
    }
    // Accepted text isn't written back to the edit, so the caret stays where the user is typing;
    // only the arrows' position follows.
    field.Typed(typed);
    SendMessageW(Control(UpDownIds[upDown - 1]), UDM_SETPOS32, 0, field.Position());
}

void TWin32SettingsDialog::Stepped(int upDown, int delta)
{
    // Only the direction is taken from the control: a delta of 5 still steps by 1.
    Model.UpDown(upDown).Step(delta > 0 ? 1 : -1);
    MirrorField(upDown);
}

void TWin32SettingsDialog::ShowError(const std::string& text)
{
    TWin32StoreReport::ShowCentred(Dialog, Wide(text), Wide(TUserTexts::MessageCaption).c_str(), MB_OK | MB_ICONERROR);
}

void TWin32SettingsDialog::ShowHelp(const std::string& path)
{
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(Dialog, L"open", Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        Routines.HelpNotShown(path);
}

// Gives -1 when no row is selected, and the callers pass that on to the model unchanged.
int TWin32SettingsDialog::SelectedRow() const
{
    const LRESULT row = SendMessageW(Control(IDC_LISTBOX1), LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

bool TWin32SettingsDialog::IsFolder(const std::string& path) const
{
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> TWin32SettingsDialog::ChooseFile(const TFileRequest& asked)
{
    // Room for a long path.
    std::wstring name(32768, L'\0');
    const std::wstring initial = Wide(asked.InitialName);
    std::copy(initial.begin(), initial.begin() + std::min(initial.size(), name.size() - 1), name.begin());
    const std::wstring startFolder = Wide(asked.StartFolder);
    // The shown name and the names it takes, each ended by a NUL, and a NUL after them.
    std::wstring filter = Wide(asked.FilterText);
    filter += L'\0';
    filter += Wide(asked.FilterPattern);
    filter += L'\0';
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = Dialog;
    request.lpstrFilter = filter.c_str();
    request.lpstrFile = name.data();
    request.nMaxFile = static_cast<DWORD>(name.size());
    request.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (asked.MustExist)
        request.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!GetOpenFileNameW(&request))
        return std::nullopt;
    name.resize(wcslen(name.c_str()));
    return Utf8FromWide(name);
}

INT_PTR TWin32SettingsDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        InitDialog();
        return TRUE;
    case WM_DPICHANGED:
        ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return TRUE;
    case WM_ERASEBKGND: {
        // Under visual styles the pages are the window colour, also where a group box leaves
        // the tab control clipped.
        const auto dc = reinterpret_cast<HDC>(wParam);
        RECT client;
        GetClientRect(Dialog, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        if (IsAppThemed())
        {
            const RECT pages{PageArea[0], PageArea[1], PageArea[2], PageArea[3]};
            FillRect(dc, &pages, GetSysColorBrush(COLOR_WINDOW));
        }
        SetWindowLongPtrW(Dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
        // The captions on a page stand on the page's colour, which under visual styles is the
        // window colour, not the dialog's.
        const auto control = reinterpret_cast<HWND>(lParam);
        wchar_t kind[16] = {};
        GetClassNameW(control, kind, 16);
        if (PageOf(GetDlgCtrlID(control)) < 0 || _wcsicmp(kind, L"Edit") == 0 || !IsAppThemed())
            return FALSE;
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_SETTEI_TAB && header->code == TCN_SELCHANGE) {
            const int page = static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0));
            ShowPage(page);
            Routines.PageChosen(page);
            return TRUE;
        }
        if (header->code == UDN_DELTAPOS) {
            if (const int n = NumberOf(UpDownIds, static_cast<int>(header->idFrom))) {
                Stepped(n, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
                // The model has stepped; the control keeps the position it was given.
                SetWindowLongPtrW(Dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
        }
        return FALSE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (code == EN_CHANGE) {
            if (const int n = NumberOf(EditIds, id); n && !Filling)
                EditChanged(n);
            return TRUE;
        }
        if (code == EN_KILLFOCUS) {
            // Left: text the field cannot take gives way to the value that will be saved.
            if (const int n = NumberOf(EditIds, id)) {
                Model.UpDown(n).Left();
                MirrorField(n);
            }
            return TRUE;
        }
        if (id == IDC_LISTBOX1) {
            if (code == LBN_DBLCLK)
                Routines.Button4Click();
            return TRUE;
        }
        if (code != BN_CLICKED)
            return FALSE;
        if (const int box = NumberOf(CheckBoxIds, id)) {
            Model.SetChecked(box, SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED);
            Routines.CheckBoxClick(box);
            return TRUE;
        }
        if (const int item = NumberOf(RadioIds, id)) {
            Model.SetChimeIndex(item - 1);
            return TRUE;
        }
        switch (id) {
        case IDC_BUTTON1: Routines.Button1Click(); return TRUE;
        case IDC_BUTTON2:
        case IDCANCEL: Routines.Button2Click(); return TRUE;
        case IDC_BUTTON3: Routines.Button3Click(TUserTexts::HelpFile); return TRUE;
        case IDC_BUTTON4: Routines.Button4Click(); return TRUE;
        case IDC_BUTTON5: Routines.Button5Click(); return TRUE;
        case IDC_BUTTON6: Routines.Button6Click(); return TRUE;
        default: return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

}  // namespace mirtel
