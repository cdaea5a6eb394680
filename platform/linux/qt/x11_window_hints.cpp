/*
 * Passes window hints to the X11 window manager over the connection Qt already holds. The state of
 * a mapped window is changed by a client message to the root window, while the Motif hints are a
 * property stored on the window itself and so can be set before it is mapped. Without an X11
 * connection the methods return at once. xcb only queues requests, so each change ends with a
 * flush.
 */
#include "x11_window_hints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace mirtel {

namespace {

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    // Each call is a round trip to the server. The 0 lets the server create a name it does not
    // know yet; a failed request gives XCB_ATOM_NONE. The reply belongs to the caller and has to
    // be freed.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t Root(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

enum class TStateChange : std::uint32_t { Remove = 0, Add = 1 };

// Asks the window manager to change the state of a mapped window (EWMH _NET_WM_STATE).
void ChangeState(xcb_connection_t* c, QWidget& window, TStateChange change, const char* first,
                 const char* second = nullptr)
{
    constexpr std::uint32_t SourceApplication = 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = Atom(c, "_NET_WM_STATE");
    event.data.data32[0] = static_cast<std::uint32_t>(change);
    event.data.data32[1] = Atom(c, first);
    // Zero tells the window manager that there is no second state to change.
    event.data.data32[2] = second ? Atom(c, second) : 0;
    event.data.data32[3] = SourceApplication;
    // EWMH wants this message sent to the root window with both masks, as that is where the window
    // manager listens.
    xcb_send_event(c, 0, Root(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// _MOTIF_WM_HINTS: which functions the window manager offers and which decorations it draws.
namespace motif {
// The first pair says which of the later fields count; a field whose bit is not set is ignored.
constexpr std::uint32_t FunctionsGiven = 1, DecorationsGiven = 2;
constexpr std::uint32_t FuncMove = 4, FuncClose = 32;
constexpr std::uint32_t DecorBorder = 2, DecorTitle = 8;
}  // namespace motif

void SetMotifHints(QWidget& window, std::uint32_t functions, std::uint32_t decorations)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    // Flags 1 | 2 = 3, so a zero in functions or decorations means none at all rather than not
    // stated. The last two fields, input mode and status, are not flagged.
    const std::uint32_t hints[5] = {motif::FunctionsGiven | motif::DecorationsGiven, functions, decorations, 0, 0};
    const xcb_atom_t atom = Atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom, atom, 32, 5,
                        hints);
    xcb_flush(c);
}

}  // namespace

void TX11WindowHints::SkipTaskbar(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window.isVisible())
        return;
    ChangeState(c, window, TStateChange::Add, "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER");
    // KWin's Alt+Tab list, which the taskbar's state does not govern.
    ChangeState(c, window, TStateChange::Add, "_KDE_NET_WM_STATE_SKIP_SWITCHER");
    xcb_flush(c);
}

void TX11WindowHints::ForbidMove(QWidget& window)
{
    // No function (so no move) and no decoration.
    SetMotifHints(window, 0, 0);
}

void TX11WindowHints::SetCaptionButtons(QWidget& window, TCaptionButtons buttons)
{
    // A caption to drag by and a border; no window menu, no minimise or maximise, no resizing.
    std::uint32_t functions = motif::FuncMove;
    // CloseOnly gives 4 | 32 = 36, None leaves 4; the decorations are 2 | 8 = 10 in both cases.
    if (buttons == TCaptionButtons::CloseOnly)
        functions |= motif::FuncClose;
    SetMotifHints(window, functions, motif::DecorBorder | motif::DecorTitle);
}

void TX11WindowHints::WithdrawAttention(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window.isVisible())
        return;
    ChangeState(c, window, TStateChange::Remove, "_NET_WM_STATE_DEMANDS_ATTENTION");
    xcb_flush(c);
}

}  // namespace mirtel
