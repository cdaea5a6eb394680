#include <gtest/gtest.h>

#include "win32_confirmation_box.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace mirtel::test {
namespace {

// The box's make-up as it stands when it waits for the user.
struct TSeen {
    std::wstring Caption;
    std::wstring Question;
    std::vector<std::pair<int, std::wstring>> Buttons;
    int DefaultId = 0;
    bool HasIcon = false;
    bool HasSystemMenu = false;
    UINT CloseState = static_cast<UINT>(-1);
    RECT Box{};
};

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Owns the box and answers it: when the box's loop first waits for input (WM_ENTERIDLE, which
// a modal dialog sends its owner), it is read, and `answer` acts as the user would.
class TOwner {
public:
    explicit TOwner(std::function<void(HWND box)> answer) : Answer(std::move(answer))
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &TOwner::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"MIRTEL.Test.BoxOwner";
        RegisterClassW(&windowClass);
        Window = CreateWindowExW(0, windowClass.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW, 300, 250, 200, 100,
                                 nullptr, nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // A box that is never answered must not hold the test for ever.
        SetTimer(Window, 1, 10000, nullptr);
    }
    ~TOwner() { DestroyWindow(Window); }

    HWND Window;
    TSeen Seen;
    bool Answered = false;
    bool TimedOut = false;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<TOwner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !self->Answered) {
            self->Answered = true;
            self->Read(reinterpret_cast<HWND>(lParam));
            self->Answer(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        if (self && message == WM_TIMER) {
            self->TimedOut = true;
            if (const HWND box = GetLastActivePopup(window); box != window)
                EndDialog(box, 0);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Read(HWND box)
    {
        Seen.Caption = TextOf(box);
        Seen.Question = TextOf(GetDlgItem(box, TWin32ConfirmationBox::QuestionId));
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            if (std::wstring(name) == L"Button")
                Seen.Buttons.push_back({GetDlgCtrlID(child), TextOf(child)});
        }
        const LRESULT defaultId = SendMessageW(box, DM_GETDEFID, 0, 0);
        Seen.DefaultId = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : 0;
        Seen.HasIcon = SendDlgItemMessageW(box, TWin32ConfirmationBox::IconId, STM_GETICON, 0, 0) != 0;
        Seen.HasSystemMenu = (GetWindowLongW(box, GWL_STYLE) & WS_SYSMENU) != 0;
        if (const HMENU menu = GetSystemMenu(box, FALSE))
            Seen.CloseState = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
        GetWindowRect(box, &Seen.Box);
    }

    std::function<void(HWND)> Answer;
};

// "はい(&Y)", "いいえ(&N)"
const std::wstring Yes = L"\u306f\u3044(&Y)";
const std::wstring No = L"\u3044\u3044\u3048(&N)";

TEST(ConfirmationBox, ShowsTheQuestionWithJapaneseYesAndNoWhateverTheSystemsLanguage)
{
    TOwner owner([](HWND box) { PostMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0); });
    // "ログオフしますか？"
    EXPECT_FALSE(TWin32ConfirmationBox(owner.Window).Ask("\xe3\x83\xad\xe3\x82\xb0\xe3\x82\xaa\xe3\x83\x95\xe3\x81\x97"
                                                         "\xe3\x81\xbe\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f"));
    ASSERT_TRUE(owner.Answered);
    const TSeen& seen = owner.Seen;
    EXPECT_EQ(seen.Caption, L"\u78ba\u8a8d");
    EXPECT_EQ(seen.Question, L"\u30ed\u30b0\u30aa\u30d5\u3057\u307e\u3059\u304b\uff1f");
    EXPECT_TRUE(seen.HasIcon);
    // はい first; いいえ is the cancel button, which Escape and the close box press.
    const std::vector<std::pair<int, std::wstring>> buttons{{IDYES, Yes}, {IDCANCEL, No}};
    EXPECT_EQ(seen.Buttons, buttons);
    EXPECT_EQ(seen.DefaultId, IDYES);
    // A Yes/No message box greys its Close; this box keeps it.
    EXPECT_TRUE(seen.HasSystemMenu);
    ASSERT_NE(seen.CloseState, static_cast<UINT>(-1)) << "no Close in the system menu";
    EXPECT_EQ(seen.CloseState & (MF_GRAYED | MF_DISABLED), 0u);
    // Centred on the window it belongs to, which stands well inside the screen.
    RECT around;
    GetWindowRect(owner.Window, &around);
    EXPECT_NEAR((seen.Box.left + seen.Box.right) / 2, (around.left + around.right) / 2, 1);
    EXPECT_NEAR((seen.Box.top + seen.Box.bottom) / 2, (around.top + around.bottom) / 2, 1);
}

struct TAnswerCase {
    const char* Name;
    std::function<void(HWND box)> Answer;
    bool Yes;
};

class ConfirmationAnswer : public ::testing::TestWithParam<TAnswerCase> {};

TEST_P(ConfirmationAnswer, OnlyYesGoesOn)
{
    TOwner owner(GetParam().Answer);
    EXPECT_EQ(TWin32ConfirmationBox(owner.Window).Ask("?"), GetParam().Yes);
    EXPECT_TRUE(owner.Answered);
    EXPECT_FALSE(owner.TimedOut);
}

TEST(ConfirmationBox, TheProgramsEndAnswersNo)
{
    TOwner owner([](HWND) {});
    PostQuitMessage(0);
    EXPECT_FALSE(TWin32ConfirmationBox(owner.Window).Ask("?"));
    // The end is passed on to the program's own loop.
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Keys as the dialog's loop receives them, at the control that has the focus.
void Key(HWND box, UINT message, WPARAM key)
{
    const HWND focus = GetFocus();
    PostMessageW(focus && (focus == box || IsChild(box, focus)) ? focus : box, message, key, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConfirmationAnswer,
    ::testing::Values(
        TAnswerCase{"Escape", [](HWND box) { Key(box, WM_KEYDOWN, VK_ESCAPE); }, false},
        TAnswerCase{"CloseBox", [](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
        TAnswerCase{"NoClicked", [](HWND box) { PostMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0); }, false},
        TAnswerCase{"N", [](HWND box) { Key(box, WM_CHAR, 'n'); }, false},
        TAnswerCase{"YesClicked", [](HWND box) { PostMessageW(GetDlgItem(box, IDYES), BM_CLICK, 0, 0); }, true},
        TAnswerCase{"Y", [](HWND box) { Key(box, WM_CHAR, 'y'); }, true},
        TAnswerCase{"Enter", [](HWND box) { Key(box, WM_KEYDOWN, VK_RETURN); }, true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace mirtel::test
