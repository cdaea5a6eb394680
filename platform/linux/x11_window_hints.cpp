/*
 * Tells the window manager two things over Qt's own xcb connection: a client message to the root
 * window for the taskbar and pager, and a property on the window itself against moving. Both look
 * up their atoms by name on every call, waiting for the server's answer, and flush at the end so
 * that the request leaves at once. Without an X11 connection both do nothing.
 */
#include "x11_window_hints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_connection_t* Connection()
{
    // Null before the application object exists and when Qt runs on another platform, such as
    // Wayland.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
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

}  // namespace

void TX11WindowHints::SkipTaskbar(QWidget& window)
{
    xcb_connection_t* c = Connection();
    // The message asks about a mapped window, so it must come after the show.
    if (!c || !window.isVisible())
        return;
    constexpr std::uint32_t NetWmStateAdd = 1;
    constexpr std::uint32_t SourceApplication = 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = Atom(c, "_NET_WM_STATE");
    event.data.data32[0] = NetWmStateAdd;
    event.data.data32[1] = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    event.data.data32[2] = Atom(c, "_NET_WM_STATE_SKIP_PAGER");
    event.data.data32[3] = SourceApplication;
    // This mask addresses the message to the client that manages the root's children, which is the
    // window manager.
    xcb_send_event(c, 0, Root(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

void TX11WindowHints::ForbidMove(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    // flags: functions and decorations given; no function (so no move), no decoration.
    const std::uint32_t hints[5] = {3, 0, 0, 0, 0};
    const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), motif, motif, 32, 5,
                        hints);
    xcb_flush(c);
}
