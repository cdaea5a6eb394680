/*
 * Acts out a table of user cases on a real Win32 clock window in the test's own process, with the
 * clock, sound, registry key and power replaced by fakes. A thread timer polls the running case,
 * which hands each step to the driver, and the driver answers done, not yet or failed. Because the
 * timer also fires inside the loops of menus and dialogs, steps can go on while a modal window is
 * open. The driver finds those windows by class and control id, and most steps wait until none is
 * left. Two globals link the timer callback to the current case, so only one case can run at a
 * time.
 */
#include <gtest/gtest.h>

#include "settings_dialog_ids.h"
#include "settings_store.h"
#include "store_fakes.h"
#include "win32_clock_window.h"
#include "win32_confirmation_box.h"

#include "core_fakes.h"
#include "user_case_run.h"

#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mirtel::test {
namespace {

using namespace mirtel::user_cases;

// A key in memory that, once told, takes no write: a key the user may read but not change.
class ReadOnlyRegistry : public RecordingRegistry {
public:
    // While Refusing is set this returns false and the base class never sees the value, so the
    // stored values stay as they were. Otherwise the base class records the write and its own
    // result is passed on.
    bool SetValue(const std::string& name, const TRegValue& value) override
    {
        return !Refusing && RecordingRegistry::SetValue(name, value);
    }
    // Off at first, so a clock can write freely until a RefuseWrites step turns it on. Nothing
    // turns it off again within a case.
    bool Refusing = false;
};

// Turns UTF-8 into UTF-16 for comparing with window texts and for typing characters.
std::wstring Wide(const std::string& text)
{
    // UTF-16 never needs more units than UTF-8 has bytes, so the text's size is room enough. The
    // extra unit keeps the buffer from being empty.
    std::wstring wide(text.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                      static_cast<int>(wide.size()));
    // The call returns 0 for an empty or failed conversion, and the result is then an empty
    // string. Otherwise the spare room is cut off: three bytes that make one kana leave a length
    // of 1.
    wide.resize(n > 0 ? n : 0);
    return wide;
}

// Turns window texts back into UTF-8, the form the steps hold their expected texts in.
std::string Narrow(const std::wstring& text)
{
    // One UTF-16 unit takes at most three bytes in UTF-8, so four per unit cannot run short.
    std::string narrow(text.size() * 4 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                                      static_cast<int>(narrow.size()), nullptr, nullptr);
    narrow.resize(n > 0 ? n : 0);
    return narrow;
}

// Gives an empty string for a window with no text, and cuts a longer text at 511 characters, since
// the last place is kept for the ending zero.
std::wstring TextOf(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// The class name is how menus, dialogs, buttons and static texts are told apart here. 63
// characters are kept at most.
std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The dialog's controls by the names the table gives them.
const std::map<int, std::string>& DialogNames()
{
    // Built on the first call and shared by later ones. The five radio ids carry one name, so a
    // tab walk reads the same whichever button of the group holds the tab stop.
    static const std::map<int, std::string> names = [] {
        std::map<int, std::string> n{
            {IDC_BUTTON1, "Button1"},   {IDC_BUTTON2, "Button2"},       {IDC_BUTTON3, "Button3"},
            {IDC_BUTTON4, "Button4"},   {IDC_BUTTON5, "Button5"},       {IDC_BUTTON6, "Button6"},
            {IDC_LISTBOX1, "ListBox1"}, {IDC_SETTEI_TAB, "Settei_Tab"}, {IDC_RADIOGROUP1, "RadioGroup1"},
            {IDC_RADIOBUTTON1, "RadioGroup1"}, {IDC_RADIOBUTTON2, "RadioGroup1"},
            {IDC_RADIOBUTTON3, "RadioGroup1"}, {IDC_RADIOBUTTON4, "RadioGroup1"},
        };
        // The place in the array gives the number in the name: edits[0] becomes Edit1 and
        // edits[15] becomes Edit16. Reordering these lists renames the controls for the steps.
        const int edits[] = {IDC_EDIT1,  IDC_EDIT2,  IDC_EDIT3,  IDC_EDIT4,  IDC_EDIT5,  IDC_EDIT6,
                             IDC_EDIT7,  IDC_EDIT8,  IDC_EDIT9,  IDC_EDIT10, IDC_EDIT11, IDC_EDIT12,
                             IDC_EDIT13, IDC_EDIT14, IDC_EDIT15, IDC_EDIT16};
        const int upDowns[] = {IDC_UPDOWN1,  IDC_UPDOWN2,  IDC_UPDOWN3,  IDC_UPDOWN4,  IDC_UPDOWN5,  IDC_UPDOWN6,
                               IDC_UPDOWN7,  IDC_UPDOWN8,  IDC_UPDOWN9,  IDC_UPDOWN10, IDC_UPDOWN11, IDC_UPDOWN12,
                               IDC_UPDOWN13, IDC_UPDOWN14, IDC_UPDOWN15, IDC_UPDOWN16};
        for (int i = 0; i < 16; ++i) {
            n[edits[i]] = "Edit" + std::to_string(i + 1);
            n[upDowns[i]] = "UpDown" + std::to_string(i + 1);
        }
        const int boxes[] = {IDC_CHECKBOX1, IDC_CHECKBOX2, IDC_CHECKBOX3, IDC_CHECKBOX4,
                             IDC_CHECKBOX5, IDC_CHECKBOX6, IDC_CHECKBOX7, IDC_CHECKBOX8};
        for (int i = 0; i < 8; ++i)
            n[boxes[i]] = "CheckBox" + std::to_string(i + 1);
        return n;
    }();
    return names;
}

// Searches in rising order of id, so a name shared by several controls gives the lowest of them.
// An unknown name gives 0.
int DialogId(const std::string& name)
{
    for (const auto& [id, n] : DialogNames())
        if (n == name)
            return id;
    return 0;
}

// The Win32 clock as the program makes it, in this process, over a key in memory, a clock
// that stands still until told and sounds that are only recorded. What may open a modal
// window is posted, as the system posts the user's input.
class Win32Driver : public IUserDriver {
public:
    Win32Driver()
    {
        // The zone is a setting of the whole process, so the old one is kept for the destructor to
        // put back.
        if (const char* old = std::getenv("TZ"))
            OldZone = old;
        // The variable has to be set before _tzset, which reads it. Each case thus starts in UTC,
        // whatever the machine's own zone.
        SetZone("UTC0");
        _tzset();
        // The layout tests and click points below are given in 96ths of an inch and scaled by this
        // value.
        const HDC screen = GetDC(nullptr);
        Dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    ~Win32Driver() override
    {
        // The window goes first, while the fakes it was built over still live, and before the
        // queue is cleared of what its end may post.
        Window.reset();
        MSG message;
        // Takes any leftover quit message off the thread's queue. One left there would be read by
        // the next case's loop as the end of its own clock.
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        SetZone(OldZone ? *OldZone : "");
        _tzset();
    }

    // Closes whatever modal window a failed case left open; true when none is left.
    bool Unwind()
    {
        // Puts away one window per call, from the top down: menu, question box, settings dialog. A
        // failure message hides the dialog from Dialog(), so control falls to Settled, which
        // closes the message. Callers repeat the call until it returns true.
        if (const HWND menu = Top(L"#32768"))
            EndMenu();
        else if (const HWND box = Box())
            PostMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
        else if (const HWND dialog = Dialog())
            PostMessageW(dialog, WM_COMMAND, IDC_BUTTON2, 0);
        else
            return Settled();
        return false;
    }

    // Carries out one step or checks one expectation. NotYet means that the windows are not in the
    // state the step needs, and nothing has been done to the clock. Fail carries a text with what
    // was found instead. Steps that act on the clock itself first ask Settled, while steps for the
    // dialog or box ask for that window.
    TOutcome Do(const TStep& step) override
    {
        switch (step.Act) {
        case TAct::Store:
            FirstStartsKey(Registry);
            // Goes straight into the stored values and not through SetValue, so a step can set up
            // a key even after writes are refused.
            Registry.Values[step.Name] = RecordingRegistry::Dword(step.Number);
            return Done();
        case TAct::StoreText:
            FirstStartsKey(Registry);
            Registry.Values[step.Name] = TRegValue{TRegType::String, step.Text};
            return Done();
        case TAct::RefuseWrites: Registry.Refusing = true; return Done();
        case TAct::Zone:
            SetZone(step.Text);
            // The system tells every window when the zone changes; the C library is told nothing.
            if (Handle)
                SendMessageW(Handle, WM_TIMECHANGE, 0, 0);
            else
                _tzset();
            return Done();
        case TAct::Start:
            // Built in place over the driver's own fakes, which the steps then turn and read from
            // outside.
            Window.emplace(Clock, Sound, Store, Power, Files);
            if (!Window->Create())
                return Fail("the window is not made");
            Window->Show();
            // A copy of the handle is kept because the window object's own handle is null after
            // its end, while ExpectEnded still has to ask the system about the old one.
            Handle = Window->Handle();
            return Done();
        case TAct::Tick:
            if (!Settled())
                return NotYet();
            // The clock is moved before the timer message is sent, so the handler sees the new
            // time. Sending waits for the handler, and a following expectation finds its effects
            // in place.
            Clock.Now = UtcMs(2026, 1, 1, step.Hour, step.Minute, step.Second, step.Ms);
            SendMessageW(Handle, WM_TIMER, 1, 0);
            return Done();
        // Moves the time without a tick, so the window gets no message about it. It needs no
        // settled window and can also come before the start.
        case TAct::At: Clock.Now = UtcMs(2026, 1, 1, step.Hour, step.Minute, step.Second, step.Ms); return Done();
        case TAct::LeftClick: {
            if (!Settled())
                return NotYet();
            // A press on the bare face goes to the window as two mouse messages. Any other name
            // has to be one of the child buttons, which gets a click of its own.
            if (step.Name == "Window") {
                const POINT at = FacePoint("Window");
                SendMessageW(Handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
                SendMessageW(Handle, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
                return Done();
            }
            const HWND button = SpeedButton(step.Name);
            if (!button)
                return Fail("no " + step.Name);
            SendMessageW(button, BM_CLICK, 0, 0);
            return Done();
        }
        case TAct::RightRelease: {
            if (!Settled())
                return NotYet();
            HWND target = Handle;
            POINT at{};
            if (const HWND button = SpeedButton(step.Name)) {
                target = button;
                RECT r;
                GetClientRect(button, &r);
                // The client area starts at 0,0, so half its right and bottom edges is the middle:
                // a button of 40 by 20 is hit at 20,10.
                at = {r.right / 2, r.bottom / 2};
            } else {
                at = FacePoint(step.Name);
            }
            // Posted, because the release may open a menu whose loop runs until it is closed.
            // Sending would hold this step inside that loop, and the next step, which chooses from
            // the menu, could not begin.
            PostMessageW(target, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
            PostMessageW(target, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            return Done();
        }
        case TAct::Key: {
            if (!Settled())
                return NotYet();
            // Typed, through the system's input: what the keys mean is the system's to say.
            std::vector<WORD> keys;
            if (step.Name == "ShiftF10")
                keys = {VK_SHIFT, VK_F10};
            else if (step.Name == "Menu")
                keys = {VK_APPS};
            if (!keys.empty()) {
                // Typed input goes to the foreground window's focus, so the clock must have both
                // before the keys are sent.
                SetForegroundWindow(Handle);
                SetFocus(Handle);
                std::vector<INPUT> typed;
                for (WORD key : keys) {
                    INPUT press{};
                    press.type = INPUT_KEYBOARD;
                    press.ki.wVk = key;
                    typed.push_back(press);
                }
                // Keys are let go in the reverse order of pressing. ShiftF10 becomes four inputs:
                // Shift down, F10 down, F10 up, Shift up, so that Shift is still held when F10
                // arrives.
                for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
                    INPUT release{};
                    release.type = INPUT_KEYBOARD;
                    release.ki.wVk = *key;
                    release.ki.dwFlags = KEYEVENTF_KEYUP;
                    typed.push_back(release);
                }
                // The call returns how many inputs were taken, and a smaller number means that the
                // system blocked some or all of them.
                if (SendInput(static_cast<UINT>(typed.size()), typed.data(), sizeof(INPUT)) != typed.size())
                    return Fail("the keys cannot be typed");
            } else {
                return Fail("no such key");
            }
            return Done();
        }
        case TAct::Move:
            if (!Settled())
                return NotYet();
            // The numbers are screen pixels for the outer corner, the same measure ExpectPosition
            // reads. The zero sizes are ignored because of the no-size flag.
            SetWindowPos(Handle, nullptr, step.Number, step.Number2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return Done();
        case TAct::SecondStart: {
            if (!Settled())
                return NotYet();
            // As the new start asks: the clock's window found by its class, sent the request to
            // show itself, and answered before the step is over.
            const HWND running = FindWindowW(TWin32ClockWindow::ClassName, nullptr);
            if (!running)
                return Fail("no clock window is found");
            DWORD_PTR answer = 0;
            // A window that hangs, or gives no answer within two seconds, fails the step and does
            // not stall the whole run.
            if (!SendMessageTimeoutW(running, RegisterWindowMessageW(TWin32ClockWindow::PresentMessage), 0, 0,
                                     SMTO_ABORTIFHUNG, 2000, &answer))
                return Fail("the request is not answered");
            return Done();
        }
        case TAct::ExpectMenuOpens:
            if (!Top(L"#32768"))
                return NotYet();
            // The menu is closed again once seen, so a case that wants to choose from it has to
            // open it anew.
            EndMenu();
            return Done();
        case TAct::Choose: return Choose(step.Text);
        case TAct::ExpectBox: return ExpectBox(step.Name, step.Text);
        case TAct::Answer: {
            const HWND box = Box();
            if (!box)
                return NotYet();
            if (step.Name == "Escape") {
                // A real Escape reaches the control that has the focus, so the key is posted there
                // when that control belongs to the box. Otherwise the box itself gets it.
                const HWND focus = GetFocus();
                PostMessageW(focus && IsChild(box, focus) ? focus : box, WM_KEYDOWN, VK_ESCAPE, 1);
            } else if (step.Name == "CloseBox") {
                PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
            } else if (step.Name == "No") {
                PostMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
            } else {
                return Fail("no such answer");
            }
            return Done();
        }
        case TAct::ExpectExitRequests:
            if (!Settled())
                return NotYet();
            return Power.Requests == step.Number ? Done() : Fail(std::to_string(Power.Requests) + " requests");
        case TAct::ExpectDialog:
            // A nonzero number waits for the dialog with nothing standing over it, and zero waits
            // until every modal window is gone. Neither fails here; they keep answering not yet.
            if (step.Number)
                return Dialog() ? Done() : NotYet();
            return Settled() ? Done() : NotYet();
        case TAct::Page: {
            const HWND dialog = Dialog();
            if (!dialog)
                return NotYet();
            const HWND tabs = GetDlgItem(dialog, IDC_SETTEI_TAB);
            RECT r{};
            // Gives the tab's rectangle inside the tab control, and returns zero when there is no
            // such tab.
            if (!SendMessageW(tabs, TCM_GETITEMRECT, step.Number, reinterpret_cast<LPARAM>(&r)))
                return Fail("no tab " + std::to_string(step.Number));
            // A click in the middle of the tab lets the control change its selection and notify
            // the dialog. Setting the selection by message would send no such notice.
            const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageW(tabs, WM_LBUTTONUP, 0, at);
            return Done();
        }
        case TAct::ExpectPage: {
            const HWND dialog = Dialog();
            if (!dialog)
                return NotYet();
            const int page = static_cast<int>(SendMessageW(GetDlgItem(dialog, IDC_SETTEI_TAB), TCM_GETCURSEL, 0, 0));
            if (page != step.Number)
                return Fail("page " + std::to_string(page));
            // One control stands for each of the first four pages, by page number: page 2 is
            // judged by Edit10. This catches a tab that changed without its controls being shown.
            // Later pages are checked by number only.
            const int shown[] = {IDC_LISTBOX1, IDC_EDIT1, IDC_EDIT10, IDC_CHECKBOX4};
            if (step.Number < 4 && !IsWindowVisible(GetDlgItem(dialog, shown[step.Number])))
                return Fail("the page's controls are hidden");
            return Done();
        }
        case TAct::Press: {
            const HWND dialog = Dialog();
            if (!dialog)
                return NotYet();
            const HWND button = GetDlgItem(dialog, DialogId(step.Name));
            if (!button)
                return Fail("no " + step.Name);
            // Posted, since the button may open a box or close the dialog, and this step has to
            // return before either is dealt with.
            PostMessageW(button, BM_CLICK, 0, 0);
            return Done();
        }
        case TAct::CloseDialog: {
            const HWND dialog = Dialog();
            if (!dialog)
                return NotYet();
            PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            return Done();
        }
        case TAct::Check: {
            const HWND dialog = Dialog();
            if (!dialog)
                return NotYet();
            const HWND box = GetDlgItem(dialog, DialogId(step.Name));
            if (!box)
                return Fail("no " + step.Name);
            // Clicks only when the present state differs from the wanted one. A checked box with
            // Number 1 is left alone, and with Number 0 it gets one click, so the dialog also sees
            // a change as the user would make it.
            if ((SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != (step.Number != 0))
                SendMessageW(box, BM_CLICK, 0, 0);
            return Done();
        }
        case TAct::Type: {
            const HWND dialog = Dialog();
            if (!dialog)
                return NotYet();
            const HWND edit = GetDlgItem(dialog, DialogId(step.Name));
            if (!edit)
                return Fail("no " + step.Name);
            // Moves the focus through the dialog manager, so that the default button and the focus
            // stay in step. TRUE says that the first parameter is a window handle.
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
            // Selects the whole old text, so the first typed character replaces it and the rest
            // follow.
            SendMessageW(edit, EM_SETSEL, 0, -1);
            for (wchar_t c : Wide(step.Text))
                SendMessageW(edit, WM_CHAR, c, 1);
            return Done();
        }
        case TAct::ExpectTabOrder: return ExpectTabOrder(step.Text);
        case TAct::ExpectFieldShows: return ExpectFieldShows(step.Name, step.Text);
        case TAct::ExpectText: {
            if (!Settled())
                return NotYet();
            std::string shown;
            // The labels and panels are painted on the face and have no window to ask, so the
            // clock is asked what it painted. Buttons are child windows and give their own text.
            if (const auto painted = Painted(step.Name); painted && Window)
                shown = Narrow(Window->PaintedText(*painted));
            else if (const HWND button = SpeedButton(step.Name))
                shown = Narrow(TextOf(button));
            else
                return Fail("no " + step.Name);
            return shown == step.Text ? Done() : Fail("shows \"" + shown + "\"");
        }
        case TAct::ExpectDown: {
            if (!Settled())
                return NotYet();
            const HWND button = SpeedButton(step.Name);
            if (!button)
                return Fail("no " + step.Name);
            return (SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) == (step.Number != 0) ? Done()
                                                                                                 : Fail("is not so");
        }
        case TAct::ExpectExpanded: {
            if (!Settled())
                return NotYet();
            RECT client;
            GetClientRect(Handle, &client);
            // A client area taller than 40 units counts as expanded. At 96 dpi the limit is 40
            // pixels, at 144 dpi it is 60, and a height equal to the limit still counts as folded.
            return (client.bottom > MulDiv(40, Dpi, 96)) == (step.Number != 0)
                       ? Done()
                       : Fail("client height " + std::to_string(client.bottom));
        }
        case TAct::ExpectVisible:
            if (!Settled())
                return NotYet();
            return (IsWindowVisible(Handle) != FALSE) == (step.Number != 0) ? Done() : Fail("is not so");
        case TAct::ExpectOnTop:
            if (!Settled())
                return NotYet();
            return ((GetWindowLongW(Handle, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) == (step.Number != 0)
                       ? Done()
                       : Fail("is not so");
        case TAct::ExpectFrameless:
            if (!Settled())
                return NotYet();
            // WS_CAPTION is made of two style bits, so comparing with zero asks that both the
            // border and the title frame are gone.
            return ((GetWindowLongW(Handle, GWL_STYLE) & WS_CAPTION) == 0) == (step.Number != 0) ? Done()
                                                                                                : Fail("is not so");
        case TAct::ExpectPosition: {
            if (!Settled())
                return NotYet();
            RECT r;
            GetWindowRect(Handle, &r);
            return r.left == step.Number && r.top == step.Number2
                       ? Done()
                       : Fail("at " + std::to_string(r.left) + "," + std::to_string(r.top));
        }
        case TAct::ExpectStored:
            if (!Settled())
                return NotYet();
            return StoredOutcome(Registry, step);
        case TAct::ExpectNoError: {
            if (!Settled())
                return NotYet();
            // Messages are gathered over the whole case and not cleared between steps, so this
            // speaks of everything told since the start.
            return Told.empty() ? Done() : Fail("told: " + Joined(Told));
        }
        case TAct::ExpectError: {
            if (!Settled())
                return NotYet();
            // Exactly one message is wanted since the start of the case. The step's text need only
            // be a part of it.
            if (Told.size() != 1)
                return Fail("told " + std::to_string(Told.size()) + " times: " + Joined(Told));
            return Told[0].find(step.Text) != std::string::npos ? Done() : Fail("told: " + Told[0]);
        }
        case TAct::ExpectEnded:
            // The window is destroyed and the program's loop told to end.
            if (!Settled() || !Ended() || !QuitPosted || IsWindow(Handle))
                return NotYet();
            return Done();
        case TAct::ExpectSounds:
            if (!Settled())
                return NotYet();
            return SoundsOutcome(Sound, step);
        }
        // Reached by any act the switch does not name, so a case using it fails with a reason.
        return Fail("no such step on this side");
    }

    // The thread's loop took the message that ends the program.
    bool QuitPosted = false;

private:
    // The clock's window was destroyed.
    bool Ended() const { return Window && !Window->Handle(); }

    static void SetZone(const std::string& zone)
    {
        _putenv_s("TZ", zone.c_str());
    }

    // The thread's visible top-level window of that class (and, given, with that control).
    static HWND Top(const wchar_t* className, int withControl = 0, int withoutControl = 0)
    {
        // The callback is a plain function and can capture nothing, so the wanted class, the
        // control ids and the result travel through its one parameter.
        struct TSearch {
            const wchar_t* Class;
            int With, Without;
            HWND Found;
        } search{className, withControl, withoutControl, nullptr};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM param) -> BOOL {
                auto& s = *reinterpret_cast<TSearch*>(param);
                // Hidden windows do not count. TRUE goes on to the next window and FALSE ends the
                // search, so the first match is the one returned.
                if (!IsWindowVisible(window) || ClassOf(window) != s.Class)
                    return TRUE;
                if (s.With && !GetDlgItem(window, s.With))
                    return TRUE;
                if (s.Without && GetDlgItem(window, s.Without))
                    return TRUE;
                s.Found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.Found;
    }

    // Dialogs share one window class, so the settings dialog is known by its tab control and the
    // question box by its question's id.
    static HWND Dialog()
    {
        const HWND dialog = Top(L"#32770", IDC_SETTEI_TAB);
        // Only while no box or menu stands over it.
        return dialog && !Box() && !Top(L"#32768") && !Other() ? dialog : nullptr;
    }
    static HWND Box() { return Top(L"#32770", TWin32ConfirmationBox::QuestionId); }
    // A message box of the program's own: what the user is told of a failure.
    static HWND Other()
    {
        struct TSearch {
            HWND Found;
        } search{nullptr};
        // Looks for a visible dialog that has neither the tab control nor the question, which
        // leaves the message boxes.
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM param) -> BOOL {
                if (IsWindowVisible(window) && ClassOf(window) == L"#32770" &&
                    !GetDlgItem(window, IDC_SETTEI_TAB) && !GetDlgItem(window, TWin32ConfirmationBox::QuestionId)) {
                    reinterpret_cast<TSearch*>(param)->Found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.Found;
    }

    // No modal window is open. A message box that tells of a failure is read and put away.
    bool Settled()
    {
        if (const HWND other = Other()) {
            std::wstring said;
            // Joins the texts of the box's static controls. One without text, such as an icon's,
            // adds nothing.
            for (HWND child = GetWindow(other, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (ClassOf(child) == L"Static" && !TextOf(child).empty())
                    said += TextOf(child);
            // A posted OK takes a while to close the box, and further polls may meet it before
            // then. Remembering its handle keeps one message from being counted twice and answered
            // twice.
            if (std::find(Closing.begin(), Closing.end(), other) == Closing.end()) {
                Told.push_back(Narrow(said));
                Closing.push_back(other);
                PostMessageW(other, WM_COMMAND, IDOK, 0);
            }
            return false;
        }
        // A modal window disables its owner, so an enabled clock is asked for besides the absence
        // of known windows. After the clock's end there is none to be enabled. Before the start
        // this is false, so a step that waits on it needs Start before it.
        return !Top(L"#32768") && !Box() && !Top(L"#32770", IDC_SETTEI_TAB) && (Ended() || IsWindowEnabled(Handle));
    }

    // Gives nothing for a name that is not painted, and the caller then tries the buttons.
    static std::optional<TWin32ClockWindow::TPainted> Painted(const std::string& name)
    {
        using P = TWin32ClockWindow::TPainted;
        const std::pair<const char*, P> names[] = {
            {"Label1", P::Label1}, {"Label2", P::Label2}, {"Panel1", P::Panel1}, {"Panel2", P::Panel2}};
        for (const auto& [n, painted] : names)
            if (name == n)
                return painted;
        return std::nullopt;
    }

    HWND SpeedButton(const std::string& name) const
    {
        if (name.rfind("SpeedButton", 0) != 0 || !Handle)
            return nullptr;
        // The prefix is 11 characters long, so the number starts there: SpeedButton3 gives 3. A
        // name without a number gives 0, which is refused below.
        const int n = std::atoi(name.c_str() + 11);
        std::vector<HWND> buttons;
        for (HWND child = GetWindow(Handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            buttons.push_back(child);
        // The number is a place in the order of control ids, not an id. Every direct child is
        // counted, so a new child control with a lower id would shift the names.
        std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) { return GetDlgCtrlID(a) < GetDlgCtrlID(b); });
        return n >= 1 && n <= static_cast<int>(buttons.size()) ? buttons[n - 1] : nullptr;
    }

    // Where the date, the time, a panel or the bare face lie in the client area.
    POINT FacePoint(const std::string& name) const
    {
        // For a client area of 200 by 60 at 96 dpi, Label1 is hit at 10,5 and Label2 at 190,5,
        // while Panel1 is hit at 50,52 and Panel2 at 150,52. Any other name gives the middle of
        // the top, at 100,5.
        RECT client;
        GetClientRect(Handle, &client);
        const int top = MulDiv(5, Dpi, 96);
        const int panel = client.bottom - MulDiv(8, Dpi, 96);
        if (name == "Label1")
            return {MulDiv(10, Dpi, 96), top};
        if (name == "Label2")
            return {client.right - MulDiv(10, Dpi, 96), top};
        if (name == "Panel1")
            return {client.right / 4, panel};
        if (name == "Panel2")
            return {client.right * 3 / 4, panel};
        return {client.right / 2, top};
    }

    // Chooses an item by keys, as a user would. The path is a caption, or two captions with a
    // slash between for an item of a submenu.
    TOutcome Choose(const std::string& path)
    {
        const HWND menuWindow = Top(L"#32768");
        if (!menuWindow)
            return NotYet();
        // The popup's window is asked for the menu it shows, so that captions can be looked up in
        // it.
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
        if (!menu)
            return Fail("the menu's window gives no menu");
        const std::size_t slash = path.find('/');
        // Gives the position of the item whose caption matches in full, ampersand and all, or -1
        // when there is none.
        const auto find = [](HMENU in, const std::string& caption) {
            for (int i = 0; i < GetMenuItemCount(in); ++i) {
                wchar_t text[128] = {};
                GetMenuStringW(in, i, text, 128, MF_BYPOSITION);
                if (Wide(caption) == text)
                    return i;
            }
            return -1;
        };
        const int first = find(menu, path.substr(0, slash));
        if (first < 0)
            return Fail("no item " + path.substr(0, slash));
        // A menu opens with nothing selected, so the item at position 0 takes one Down and
        // position 2 takes three. This relies on Down stopping at each position before the item.
        std::vector<WPARAM> keys(first + 1, VK_DOWN);
        if (slash != std::string::npos) {
            const HMENU sub = GetSubMenu(menu, first);
            const int second = sub ? find(sub, path.substr(slash + 1)) : -1;
            if (second < 0)
                return Fail("no item " + path.substr(slash + 1));
            // Right opens the submenu on its first item.
            keys.push_back(VK_RIGHT);
            // The submenu already has its first item selected, so one Down fewer is needed.
            // Positions 1 and then 2 give Down, Down, Right, Down, Down, Return.
            keys.insert(keys.end(), second, VK_DOWN);
        }
        keys.push_back(VK_RETURN);
        // The menu's own loop reads the keys from the queue in the order posted, after this step
        // has returned.
        for (WPARAM key : keys)
            PostMessageW(menuWindow, WM_KEYDOWN, key, 1);
        return Done();
    }

    // What Windows documents of the box, not what Wine lets pass: the buttons, in their order
    // on the screen, with いいえ as IDCANCEL and enabled (which Escape and the close box press),
    // はい as the default, and a Close in the system menu that is not greyed.
    TOutcome ExpectBox(const std::string& caption, const std::string& question)
    {
        const HWND box = Box();
        if (!box)
            return NotYet();
        if (Narrow(TextOf(box)) != caption)
            return Fail("caption " + Narrow(TextOf(box)));
        const std::string asked = Narrow(TextOf(GetDlgItem(box, TWin32ConfirmationBox::QuestionId)));
        if (asked != question)
            return Fail("question " + asked);
        std::vector<HWND> buttons;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (ClassOf(child) == L"Button" && IsWindowVisible(child))
                buttons.push_back(child);
        // Sorted by the left edge on the screen, since the order of child windows need not be the
        // order the user sees.
        std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) {
            RECT ra, rb;
            GetWindowRect(a, &ra);
            GetWindowRect(b, &rb);
            return ra.left < rb.left;
        });
        std::vector<std::string> texts;
        for (HWND b : buttons)
            texts.push_back(Narrow(TextOf(b)));
        // Has to come before the checks below, which read buttons[0] and buttons[1] and need both
        // to be there.
        if (Joined(texts) != "\xe3\x81\xaf\xe3\x81\x84(&Y) \xe3\x81\x84\xe3\x81\x84\xe3\x81\x88(&N)")
            return Fail("buttons " + Joined(texts));
        if (GetDlgCtrlID(buttons[1]) != IDCANCEL || !IsWindowEnabled(buttons[1]))
            return Fail("いいえ is not an enabled IDCANCEL");
        // The high word says whether the dialog has a default button and the low word gives its
        // id, so both are checked.
        const LRESULT defaultId = SendMessageW(box, DM_GETDEFID, 0, 0);
        if (HIWORD(defaultId) != DC_HASDEFID || LOWORD(defaultId) != GetDlgCtrlID(buttons[0]))
            return Fail("はい is not the default");
        const HMENU system = (GetWindowLongW(box, GWL_STYLE) & WS_SYSMENU) ? GetSystemMenu(box, FALSE) : nullptr;
        // GetMenuState returns -1 for a missing item. A box without a system menu is given the
        // same value, so one test covers both.
        const UINT close = system ? GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) : static_cast<UINT>(-1);
        if (close == static_cast<UINT>(-1) || (close & (MF_GRAYED | MF_DISABLED)))
            return Fail("the close box is missing or greyed");
        return Done();
    }

    TOutcome ExpectTabOrder(const std::string& order)
    {
        const HWND dialog = Dialog();
        if (!dialog)
            return NotYet();
        // The dialog manager's Tab goes to the next of GetNextDlgTabItem.
        const HWND first = GetDlgItem(dialog, IDC_BUTTON1);
        // The walk starts at Button1 and ends when it comes round to it, so each stop is listed
        // once. The limit of 60 ends a walk that circles without meeting Button1 again.
        std::vector<std::string> walked;
        HWND at = first;
        for (int i = 0; i < 60 && at; ++i) {
            const auto name = DialogNames().find(GetDlgCtrlID(at));
            // A tab stop without a name is listed by its id, so an unexpected control shows up in
            // the failure text.
            walked.push_back(name == DialogNames().end() ? "id" + std::to_string(GetDlgCtrlID(at)) : name->second);
            at = GetNextDlgTabItem(dialog, at, FALSE);
            if (at == first)
                break;
        }
        const std::string got = Joined(walked);
        return got == Joined(Words(order)) ? Done() : Fail("walked " + got);
    }

    // The field, focused, shows the text whole: its formatting rectangle holds the text's
    // extent in the field's font, and the first character is not scrolled out of it.
    TOutcome ExpectFieldShows(const std::string& name, const std::string& text)
    {
        const HWND dialog = Dialog();
        if (!dialog)
            return NotYet();
        const HWND edit = GetDlgItem(dialog, DialogId(name));
        if (!edit)
            return Fail("no " + name);
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
        // The later measures are for a focused field, so one that cannot take the focus is a
        // failure of its own.
        if (GetFocus() != edit)
            return Fail("takes no focus");
        const std::wstring shown = TextOf(edit);
        if (Narrow(shown) != text)
            return Fail("holds \"" + Narrow(shown) + "\"");
        RECT room{};
        SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
        const HDC dc = GetDC(edit);
        // A fresh device context holds the system's default font, so the field's font must be
        // selected before measuring. The old one is put back before the context is released.
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        // Equal widths pass. With 48 pixels of room and a text of 50, the step fails and tells
        // both numbers.
        if (room.right - room.left < extent.cx)
            return Fail("room " + std::to_string(room.right - room.left) + " for " + std::to_string(extent.cx) +
                        " pixels");
        // For the record: how much room the text leaves.
        std::printf("%s: %ld pixels of room for \"%s\", %ld wide\n", name.c_str(), room.right - room.left,
                    text.c_str(), extent.cx);
        // A character scrolled off to the left has a negative place. The cast to short keeps the
        // sign: without it -5 would read as 65531 and pass the test below.
        const auto firstX = static_cast<short>(LOWORD(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)));
        if (firstX < room.left)
            return Fail("the first character is scrolled out");
        return Done();
    }

    // Empty when the process had no TZ set, which is not the same as one set to some text.
    std::optional<std::string> OldZone;
    int Dpi = 96;
    // The order of the members matters: Sound is built over Clock and Store over Registry, and
    // Window, which uses them all, comes after them and so is destroyed before them.
    FakeClock Clock;
    FakeSound Sound{Clock};
    ReadOnlyRegistry Registry;
    TSettingsStore Store{Registry};
    CountingPower Power;
    NoDataFiles Files;
    std::optional<TWin32ClockWindow> Window;
    HWND Handle = nullptr;
    // The texts of the message boxes met so far, in order, one entry for each box.
    std::vector<std::string> Told;
    // Boxes already read and sent their OK, kept so that Settled does not handle them again.
    std::vector<HWND> Closing;
};

// A timer callback is given no data of the caller's, so the case and its driver are reached
// through these two. They are null except while a test body runs.
TCaseRun* Running = nullptr;
Win32Driver* Driving = nullptr;

// The steps run from a thread timer, which the menu's, the boxes' and the dialog's loops
// dispatch as the program's own loop does.
void CALLBACK PollSteps(HWND, UINT, UINT_PTR, DWORD)
{
    // A timer message already in the queue can still be dispatched after the timer is killed, and
    // finds no case to poll.
    if (!Running)
        return;
    Running->Poll();
    // A case can end while a menu or dialog runs its own loop. The test's loop is then not
    // reached, so the window has to be closed from here for that inner loop to return.
    if (Running->IsOver())
        Driving->Unwind();
}

class Win32UserCase : public ::testing::TestWithParam<TUserCase> {};

// Runs one case from start to end on a fresh driver, so no settings, messages or windows pass from
// one case to the next.
TEST_P(Win32UserCase, ActedOut)
{
    Win32Driver driver;
    TCaseRun run(GetParam(), driver);
    Running = &run;
    Driving = &driver;
    // With no window, the system picks the timer's id and returns it. Timer messages come only
    // when no posted message waits, so what one step posts is taken up before the next poll.
    const UINT_PTR timer = SetTimer(nullptr, 0, 2, &PollSteps);
    MSG message;
    // Unwind is asked only once the case is over. The loop then goes on until no modal window is
    // left, since the driver must not be destroyed under one.
    while (!(run.IsOver() && driver.Unwind())) {
        // Waits for the next message. It gives 0 for the quit message and -1 for an error, and an
        // error ends the loop.
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got < 0)
            break;
        // The clock's end is for the steps to see: the case goes on to its last step.
        if (got == 0) {
            driver.QuitPosted = true;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The timer stops and the pointers are cleared before the run and the driver they point to go
    // out of scope.
    KillTimer(nullptr, timer);
    Running = nullptr;
    Driving = nullptr;
    // An empty text means that the case passed; otherwise the text is printed with the test's
    // result.
    EXPECT_TRUE(run.Failure().empty()) << run.Failure();
}

// Makes one test for each case and names it after the case, so a single case can be picked by a
// filter. The names therefore have to be unique and fit for a test name.
INSTANTIATE_TEST_SUITE_P(Table, Win32UserCase, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace mirtel::test
