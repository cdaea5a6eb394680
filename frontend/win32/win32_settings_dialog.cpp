#include "win32_settings_dialog.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <uxtheme.h>

#include <algorithm>
#include <array>

#include "settings_dialog_ids.h"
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
// ＷａｖｅＦｉｌｅ, 時報／タイマー, カウントダウンタイマー, オプション, Ｖｅｒｓｉｏｎ
constexpr std::array<const wchar_t*, TWin32SettingsDialog::PageCount> PageCaptions{
    L"\uff37\uff41\uff56\uff45\uff26\uff49\uff4c\uff45", L"\u6642\u5831\uff0f\u30bf\u30a4\u30de\u30fc",
    L"\u30ab\u30a6\u30f3\u30c8\u30c0\u30a6\u30f3\u30bf\u30a4\u30de\u30fc", L"\u30aa\u30d7\u30b7\u30e7\u30f3",
    L"\uff36\uff45\uff52\uff53\uff49\uff4f\uff4e"};
// ００分時報 .. カウントダウンタイマー
constexpr std::array<const wchar_t*, 8> ListRows{
    L"\uff10\uff10\u5206\u6642\u5831", L"\uff11\uff15\u5206\u6642\u5831", L"\uff13\uff10\u5206\u6642\u5831",
    L"\uff14\uff15\u5206\u6642\u5831", L"\u30bf\u30a4\u30de\u30fc\uff11",  L"\u30bf\u30a4\u30de\u30fc\uff12",
    L"\u30bf\u30a4\u30de\u30fc\uff13", L"\u30ab\u30a6\u30f3\u30c8\u30c0\u30a6\u30f3\u30bf\u30a4\u30de\u30fc"};
constexpr const wchar_t* ManualName = L"Razeror.html";

// The page a control belongs to, or -1 for the dialog's own controls.
int PageOf(int id) { return id >= 1000 && id < 1000 + 100 * TWin32SettingsDialog::PageCount ? (id - 1000) / 100 : -1; }

template <std::size_t N>
int NumberOf(const std::array<int, N>& ids, int id)
{
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() ? 0 : static_cast<int>(at - ids.begin()) + 1;
}

}  // namespace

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
    const bool saved = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TABPAGER), owner,
                                       reinterpret_cast<DLGPROC>(&TWin32SettingsDialog::Procedure),
                                       reinterpret_cast<LPARAM>(this)) == IDOK;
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
        if (root && GetWindowLongPtrW(root, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(&Procedure)) {
            auto* self = reinterpret_cast<TWin32SettingsDialog*>(GetWindowLongPtrW(root, DWLP_USER));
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
    SendMessageW(tabs, TCM_SETCURSEL, page, 0);
    ShowPage(page);
    // Focus on a control of the page just hidden goes to the tabs, as a click on them takes it.
    if (!IsWindowVisible(GetFocus()))
        SendMessageW(Dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tabs), TRUE);
    return true;
}

INT_PTR CALLBACK TWin32SettingsDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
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
    const HFONT font = Faces.Make(TWin32Fonts::TRole::Mincho, Scale(pixels));
    Fonts.emplace_back(pixels, font);
    return font;
}

void TWin32SettingsDialog::InitDialog()
{
    Dpi = TWin32Dpi::ForWindow(Dialog);
    TWin32Dpi::LayOutDialogItself(Dialog);
    const HINSTANCE instance = GetModuleHandleW(nullptr);

    const HWND tabs = Control(IDC_SETTEI_TAB);
    for (int page = 0; page < PageCount; ++page) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(PageCaptions[page]);
        SendMessageW(tabs, TCM_INSERTITEMW, page, reinterpret_cast<LPARAM>(&item));
    }
    const HWND list = Control(IDC_LISTBOX1);
    for (const wchar_t* row : ListRows)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));

    for (int n = 1; n <= UpDownCount; ++n) {
        const HWND upDown = Control(UpDownIds[n - 1]);
        const TUpDownModel& field = Model.UpDown(n);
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
    ShowPage(0);
    FormCreate();
    CentreOnOwnersScreen();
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
              IDC_LABEL9, IDC_LABEL11, IDC_LABEL12, IDC_LABEL14, IDC_LABEL15, IDC_LABEL17, IDC_LABEL18}},
    };
    for (const auto& [pixels, ids] : sizes)
        for (int id : ids)
            SendMessageW(Control(id), WM_SETFONT, reinterpret_cast<WPARAM>(Font(pixels)), FALSE);
    for (int n = 1; n < TModel::HideField; ++n)
        SendMessageW(Control(EditIds[n - 1]), WM_SETFONT, reinterpret_cast<WPARAM>(Font(19)), FALSE);
    SendMessageW(Control(IDC_LISTBOX1), LB_SETITEMHEIGHT, 0, Scale(ListRowHeight));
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
        MoveWindow(Control(d.Id), (onPage ? pageArea.left : 0) + Scale(d.X), (onPage ? pageArea.top : 0) + Scale(d.Y),
                   Scale(d.Width), Scale(d.Height), FALSE);
    }
    // The tab control and the panel lie under the controls drawn on them.
    for (int id : {IDC_PANEL1, IDC_SETTEI_TAB})
        SetWindowPos(Control(id), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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
    for (const wchar_t* caption : PageCaptions) {
        SIZE text{};
        GetTextExtentPoint32W(dc, caption, static_cast<int>(wcslen(caption)), &text);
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
    SIZE before{}, gap{};
    GetTextExtentPoint32W(dc, L"\u5de6\u30af\u30ea\u30c3\u30af\u3067", 6, &before);  // 左クリックで
    GetTextExtentPoint32W(dc, L"\u3000\u3000\u3000\u3000\u3000", 5, &gap);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    const int textLeft = place.left + TWin32Dpi::SystemMetric(SM_CXMENUCHECK, Dpi) + Scale(3);

    const HWND edit = Control(IDC_EDIT16);
    const HWND upDown = Control(IDC_UPDOWN16);
    RECT editPlace, upDownPlace;
    GetWindowRect(edit, &editPlace);
    GetWindowRect(upDown, &upDownPlace);
    MapWindowPoints(nullptr, Dialog, reinterpret_cast<POINT*>(&editPlace), 2);
    const int editWidth = editPlace.right - editPlace.left;
    const int upDownWidth = upDownPlace.right - upDownPlace.left;
    const int left = textLeft + before.cx + (gap.cx - editWidth - upDownWidth) / 2;
    // The template puts the pair above the check box already; moving them to the top would
    // also make them the dialog's first Tab stops.
    SetWindowPos(edit, nullptr, left, editPlace.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(upDown, nullptr, left + editWidth, editPlace.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    for (const auto& [pixels, font] : old)
        DeleteObject(font);
    InvalidateRect(Dialog, nullptr, TRUE);
}

void TWin32SettingsDialog::ShowPage(int page)
{
    for (const TWin32DialogLayout::TPlace& d : TWin32DialogLayout::Places())
        if (const int on = PageOf(d.Id); on >= 0)
            ShowWindow(Control(d.Id), on == page ? SW_SHOWNA : SW_HIDE);
}

void TWin32SettingsDialog::CentreOnOwnersScreen()
{
    const HWND owner = GetWindow(Dialog, GW_OWNER);
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    if (!GetMonitorInfoW(MonitorFromWindow(owner ? owner : Dialog, MONITOR_DEFAULTTONEAREST), &screen))
        return;
    RECT outer;
    GetWindowRect(Dialog, &outer);
    const RECT& work = screen.rcWork;
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    SetWindowPos(Dialog, nullptr, std::max<int>(work.left, work.left + (work.right - work.left - width) / 2),
                 std::max<int>(work.top, work.top + (work.bottom - work.top - height) / 2), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32SettingsDialog::FormCreate()
{
    SendMessageW(Control(IDC_LISTBOX1), LB_SETCURSEL, 0, 0);
    // What a failed load read before it stopped shows, as it would have in the controls.
    const bool loaded =
        TWin32StoreReport::Run(Dialog, Services.Store, [this] { Services.Store.LoadDialogValues(Model); });
    Mirror();
    if (!loaded)
        return;
    for (int box : TModel::EnablingBoxes())
        ApplyEnablingRule(box);
}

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
    Filling = true;
    SetWindowTextW(Control(EditIds[upDown - 1]), WideFromUtf8(field.Text()).value_or(L"").c_str());
    Filling = false;
    SendMessageW(Control(UpDownIds[upDown - 1]), UDM_SETPOS32, 0, field.Position());
}

void TWin32SettingsDialog::MirrorChimeIndex()
{
    const int index = Model.ChimeIndex();
    for (int i = 0; i < TModel::ChimeItemCount; ++i)
        SendMessageW(Control(RadioIds[i]), BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TWin32SettingsDialog::ApplyEnablingRule(int checkBox)
{
    for (int field : TModel::GovernedFields(checkBox)) {
        const BOOL on = Model.FieldEnabled(field);
        EnableWindow(Control(EditIds[field - 1]), on);
        EnableWindow(Control(UpDownIds[field - 1]), on);
    }
}

void TWin32SettingsDialog::EditChanged(int upDown)
{
    const HWND edit = Control(EditIds[upDown - 1]);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    const std::string typed = Utf8FromWide(text);
    TUpDownModel& field = Model.UpDown(upDown);
    if (!field.MayType(typed)) {
        // Refused as the model's typing limit says; a longer text set from code stays whole.
        MirrorField(upDown);
        SendMessageW(edit, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        return;
    }
    field.Typed(typed);
    SendMessageW(Control(UpDownIds[upDown - 1]), UDM_SETPOS32, 0, field.Position());
}

void TWin32SettingsDialog::Stepped(int upDown, int delta)
{
    Model.UpDown(upDown).Step(delta > 0 ? 1 : -1);
    MirrorField(upDown);
}

void TWin32SettingsDialog::Button1Click()
{
    // A save reached without leaving the field (Enter, a failed save) still shows what it saves.
    Model.LeaveFields();
    for (int n = 1; n <= UpDownCount; ++n)
        MirrorField(n);
    if (TWin32StoreReport::Run(Dialog, Services.Store,
                               [this] { Services.Store.SaveDialogValues(Model, Services.MainWindow); }))
        EndDialog(Dialog, IDOK);
}

void TWin32SettingsDialog::ShowError(const std::wstring& text) const
{
    MessageBoxW(Dialog, text.c_str(), L"MIRTEL", MB_OK | MB_ICONERROR);
}

void TWin32SettingsDialog::Button3Click()
{
    const std::string manual = Services.DataFiles.Find(Utf8FromWide(ManualName));
    if (manual.empty()) {
        // ヘルプファイル %1 が見つかりません。
        ShowError(L"\u30d8\u30eb\u30d7\u30d5\u30a1\u30a4\u30eb " + std::wstring(ManualName) +
                  L" \u304c\u898b\u3064\u304b\u308a\u307e\u305b\u3093\u3002");
        return;
    }
    const std::wstring where = WideFromUtf8(manual).value_or(L"");
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(Dialog, L"open", where.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        // ヘルプを表示するプログラム（Web ブラウザー）が見つかりませんでした。
        // ヘルプファイルは次の場所にあります。ブラウザーで開いてください。
        ShowError(L"\u30d8\u30eb\u30d7\u3092\u8868\u793a\u3059\u308b\u30d7\u30ed\u30b0\u30e9\u30e0\uff08Web "
                  L"\u30d6\u30e9\u30a6\u30b6\u30fc\uff09\u304c\u898b\u3064\u304b\u308a\u307e\u305b\u3093\u3067"
                  L"\u3057\u305f\u3002\n\u30d8\u30eb\u30d7\u30d5\u30a1\u30a4\u30eb\u306f\u6b21\u306e\u5834\u6240"
                  L"\u306b\u3042\u308a\u307e\u3059\u3002\u30d6\u30e9\u30a6\u30b6\u30fc\u3067\u958b\u3044\u3066"
                  L"\u304f\u3060\u3055\u3044\u3002\n" +
                  where);
}

int TWin32SettingsDialog::SelectedRow() const
{
    const LRESULT row = SendMessageW(Control(IDC_LISTBOX1), LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

void TWin32SettingsDialog::Button4Click()
{
    // Room for a long path.
    std::wstring name(32768, L'\0');
    std::copy(LastChosenFile.begin(), LastChosenFile.end(), name.begin());
    std::wstring startFolder;
    if (LastChosenFile.empty()) {
        // The first time in a run, browsing starts among the sounds that come with the clock.
        const std::string sounds = Services.DataFiles.Find("sounds");
        const std::wstring folder = WideFromUtf8(sounds).value_or(L"");
        const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            startFolder = folder;
    }
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = Dialog;
    // ＷＡＶファイル(*.wav)
    request.lpstrFilter = L"\uff37\uff21\uff36\u30d5\u30a1\u30a4\u30eb(*.wav)\0*.wav\0";
    request.lpstrFile = name.data();
    request.nMaxFile = static_cast<DWORD>(name.size());
    request.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    request.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&request))
        return;
    name.resize(wcslen(name.c_str()));
    LastChosenFile = name;
    Model.Choose(SelectedRow(), Utf8FromWide(name));
}

void TWin32SettingsDialog::Button5Click() { Services.Sound.Play(Model.Test(SelectedRow()), TPlayMode::Background); }

void TWin32SettingsDialog::Button6Click() { Model.Clear(SelectedRow()); }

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
            ShowPage(static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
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
                Button4Click();
            return TRUE;
        }
        if (code != BN_CLICKED)
            return FALSE;
        if (const int box = NumberOf(CheckBoxIds, id)) {
            Model.SetChecked(box, SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED);
            const auto& enabling = TModel::EnablingBoxes();
            if (std::find(enabling.begin(), enabling.end(), box) != enabling.end())
                ApplyEnablingRule(box);
            return TRUE;
        }
        if (const int item = NumberOf(RadioIds, id)) {
            Model.SetChimeIndex(item - 1);
            return TRUE;
        }
        switch (id) {
        case IDC_BUTTON1: Button1Click(); return TRUE;
        case IDC_BUTTON2:
        case IDCANCEL: EndDialog(Dialog, IDCANCEL); return TRUE;
        case IDC_BUTTON3: Button3Click(); return TRUE;
        case IDC_BUTTON4: Button4Click(); return TRUE;
        case IDC_BUTTON5: Button5Click(); return TRUE;
        case IDC_BUTTON6: Button6Click(); return TRUE;
        default: return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

}  // namespace mirtel
