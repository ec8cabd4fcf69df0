#pragma once
// The private window messages of the editor's windows, with their numbers kept. A window
// that answers them implements CWndMessageTarget; SendWndMessage calls its handler at
// once, PostWndMessage queues the call. A message that reaches an object without a
// handler gets 0, as default processing would give.
#include "platform/base/WinTypes.h"
#include <cstdint>
#include <functional>
#include <memory>

class QEvent;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

class QObject;
class QWidget;

enum : UINT {
    WM_COMMAND = 0x0111,
    WM_INITMENUPOPUP = 0x0117, // lParam: the CMenu about to show, whose items the receiver greys
    WM_HSCROLL = 0x0114, // wParam: the scroll-bar code
    WM_VSCROLL = 0x0115,
    WM_USER = 0x0400,
    kMsgTextCommand = 0x464,         // lParam: a zero-terminated text, the sender's
    kMsgIdleUpdate = 0x465,          // refresh what shows the model's state
    kMsgDrawingChanged = 0x466,      // lParam: the changed drawing's extent, the sender's, or 0
    kMsgUpdateCommandStates = 0x467, // refresh command states at once
    kMsgAutoScrollTick = 0x468,
    kMsgIconGridNotify = 0x469,      // wParam: 0 pressed, 1 released, 4 double-click
    kMsgGetPrinterDC = 0x46A,        // result: the frame's cached printer reference context
    kMsgDiscardPrinterDC = 0x46B,
    kMsgSelectFirstDrawing = 0x4C9,
    kMsgZoomToRect = 0x4CA,          // lParam: a world rectangle that travels with the message
};

// The scroll-bar code of a turn of the mouse wheel, one rule for every window that
// scrolls by the wheel: a positive delta (turned away from the user) scrolls up by a
// line (0), a delta of 0 or below down (1).
inline UINT WheelScrollCode(int delta)
{
    return delta > 0 ? 0u : 1u;
}

class CWndMessageTarget
{
public:
    virtual ~CWndMessageTarget() = default;
    virtual LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// The target's handler called now; 0 for a null target or one without a handler.
LRESULT SendWndMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam);

// The handler called once control is back in the event loop; false for a null target
// (whose payload is freed at once).
// release, when given, frees what lParam points to: after the handler has returned, or
// when the message is never delivered (the target is gone first), so a payload that
// travels through the queue is freed on every path.
bool PostWndMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam,
                    std::function<void()> release = {});

// Posts a message whose lParam is an object handed over with it.
template<class T>
bool PostWndMessage(QObject* target, UINT message, WPARAM wParam, std::unique_ptr<T> payload)
{
    T* raw = payload.release();
    return PostWndMessage(target, message, wParam, reinterpret_cast<LPARAM>(raw), [raw] { delete raw; });
}

// Sends the message to every widget below root (not root itself), parents before their
// children.
void SendMessageToDescendants(QWidget* root, UINT message, WPARAM wParam, LPARAM lParam);

// Whether a window's change event says the system's settings changed (theme, fonts,
// palette or locale): what a settings-change message tells a window.
bool IsSettingsChange(const QEvent& event);
