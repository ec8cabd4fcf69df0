#pragma once
// The window behind an interaction context, as the engine sees it: the drawing windows
// implement it over their widgets, tests with a recording fake. All rectangles are in
// device units of the window's client area.
#include "platform/base/WinTypes.h"
#include "platform/services/Cursors.h"
#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

class CWnd;

class InteractionWindow
{
public:
    virtual ~InteractionWindow() = default;

    // The window object itself: the parent of dialogs, the way to its frames.
    virtual CWnd* GetWnd() const = 0;
    virtual RECT GetClientRect() const = 0;
    // The whole window, frame included, in client coordinates (a frame makes left and
    // top negative).
    virtual RECT GetWindowRectInClient() const = 0;
    // Adds the rectangle to the update region, to be erased before it is painted.
    virtual void InvalidateRect(const RECT& rect, bool erase) = 0;
    // Whether any of the rectangle lies in the region waiting to be painted.
    virtual bool RectInUpdateRegion(const RECT& rect) const = 0;
    // Paints the update region now.
    virtual void UpdateWindow() = 0;
    // While locked the window does not repaint; whether the lock (or release) took.
    virtual bool LockWindowUpdate(bool lock) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    // Queues the message for the window; false when it cannot be queued.
    virtual bool PostMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Queues the message for the frame the window sits in; nothing without one.
    virtual void PostToParentFrame(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Sends the message to the top-level frame the window sits in and returns its answer;
    // 0 when the window is not inside a frame.
    virtual LPARAM SendToTopLevelFrame(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Shows the cursor over the window.
    virtual void SetCursor(HCURSOR cursor) = 0;
    // Marks the active document of the window's parent frame as modified.
    virtual void SetDocumentModified() = 0;
};
