#include "ModalWindowClosed.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

void ModalWindowClosed()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    if (!connection)
        return;
    // A round trip: the server has dealt with the closed window's unmap by the time it
    // answers.
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
    std::free(reply);
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->handle() || !window->isVisible() || window->winId() != focus)
            continue;
        if (QGuiApplication::focusWindow() == window)
            return;
        // The server's notice that the window has the keyboard, once more: Qt takes it as it
        // does from the server (another modal window still open over it gets the focus
        // passed on again). Sent to ourselves only; no other client sees it.
        xcb_focus_in_event_t event = {};
        event.response_type = XCB_FOCUS_IN;
        event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        event.event = focus;
        event.mode = XCB_NOTIFY_MODE_NORMAL;
        xcb_send_event(connection, 0, focus, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(connection);
        return;
    }
}
