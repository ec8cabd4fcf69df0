#pragma once
// The window that shows one drawing through a scaled drawing context of its own. It
// paints and erases, keeps the drawing's scale and centre when resized, scrolls and
// zooms, and hands mouse input and the commands it does not handle itself to the drawing
// as records carrying its interaction context. A plain drawing window is a viewer: its
// mouse events carry the viewer codes, on which the layers do nothing. The edit window
// derives from it.
//
// The window's own device context is a memory context over a back buffer the size of the
// client area; it keeps the world mapping between paints, so points convert in mouse
// handlers, and paints go to the buffer before they are shown.
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/context/InteractionWindow.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WndMessages.h"
#include <QAbstractScrollArea>
#include <QRegion>
#include <memory>

class CBrush;
class kDrawing;

class kDrawingIntWnd : public QAbstractScrollArea, public InteractionWindow, public CWndMessageTarget, public CCmdTarget
{
public:
    // The window class every drawing window is created with.
    static constexpr const char* kWindowClassName = "kDrawingIntWnd";
    // Scroll-bar codes.
    enum : UINT {
        SB_LINEUP = 0,
        SB_LINELEFT = 0,
        SB_LINEDOWN = 1,
        SB_LINERIGHT = 1,
        SB_PAGEUP = 2,
        SB_PAGELEFT = 2,
        SB_PAGEDOWN = 3,
        SB_PAGERIGHT = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
        SB_ENDSCROLL = 8,
    };
    // Key-state flags of mouse events.
    enum : UINT { MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8 };

    // The window's context is made with the environment its owner gives (not owned; it
    // outlives the window).
    explicit kDrawingIntWnd(kEnvironment& environment);
    ~kDrawingIntWnd() override;

    // Registers the window class on the first call without a class name, then makes the
    // window a child of parent at the rectangle (client size) and gives it its device
    // context, the scaled context's and the interaction context's; false when no device
    // context can be made.
    virtual bool Create(const char* className, const char* windowName, DWORD style, const QRect& rect,
                        QWidget* parent, UINT id);
    // Detaches the scaled context from the device context, then the window is gone: a plain
    // drawing window deletes itself (later, once control is back in the event loop).
    void DestroyWindow();
    static bool IsWindowClassRegistered();
    // At the application's exit: the class is forgotten.
    static void UnregisterWindowClass();

    kIntContext* GetContext() { return &m_context; }
    Sdc& GetSdc() { return m_dc; }
    kDrawing* GetDrawing() const;
    const SPoint& GetPressPoint() const { return m_pressPoint; }
    bool IsButtonUp() const { return m_bButtonUp; }

    // Makes the named layer current when a drawing is attached.
    void SetCurrentLayer(const std::string& layerName);
    // Moves the picture by device pixels (positive dx right, positive dy down).
    void ScrollBy(int dx, int dy);
    // Tells the current layer that zoom or size changed.
    void BroadcastViewChanged();
    // Positions in per mille of the drawing's bounds, from the client's top-left corner.
    virtual void UpdateScrollBars();

    // The scroll-bar messages.
    virtual void OnHScroll(UINT code, int thumbPosition);
    virtual void OnVScroll(UINT code, int thumbPosition);
    // The picture's shift in pixels for a line or page step of either bar (towards the
    // start is positive); 0 for any other code.
    static int StepShift(UINT code);
    // The command fallback: the window's own commands, then the drawing's; false when no
    // one handled the command.
    virtual bool OnCommand(UINT id);
    // The paint rectangle of a device rectangle: in world units, widened by about two
    // device pixels.
    SRect WorldPaintRect(const QRect& device) const;
    // The client rectangle in device units.
    RECT ClientRect() const;
    // What the window shows: the drawing and the feedback drawn over it.
    QImage BackBuffer() const;

    // InteractionWindow
    CWnd* GetWnd() const override;
    RECT GetClientRect() const override { return ClientRect(); }
    RECT GetWindowRectInClient() const override;
    void InvalidateRect(const RECT& rect, bool erase) override;
    bool RectInUpdateRegion(const RECT& rect) const override;
    void UpdateWindow() override;
    bool LockWindowUpdate(bool lock) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override;
    bool PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostToParentFrame(UINT message, WPARAM wParam, LPARAM lParam) override;
    LPARAM SendToTopLevelFrame(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetCursor(HCURSOR cursor) override;
    void SetDocumentModified() override;

    // CWndMessageTarget: WM_COMMAND; everything else gets default processing (0).
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // CCmdTarget
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

protected:
    // After the window is gone; a plain window deletes itself, an edit window, which its
    // owner holds, replaces this with nothing.
    virtual void PostNcDestroy();
    // While the window is being destroyed, before its device context goes.
    virtual void OnDestroy() {}
    // The world point of a device point of the client area.
    SPoint ToWorld(const QPoint& device) const;
    // The event protocol: the record to the drawing with the cursor request reset, then
    // the cursor requested shown.
    void SendMouseEvent(int code, UINT flags, const QPoint& device);
    static UINT KeyFlags(const QMouseEvent& event);
    bool HasDeviceContext() const { return m_dc.GetSafeHdc() != nullptr; }
    // The visible world rectangle.
    SRect VisibleWorld() const;
    // After a repaint of the device rectangle of the buffer (the clip still set to it):
    // exclusive-or feedback that is shown draws itself again there, so that drawing it
    // once more still erases it.
    virtual void ReapplyFeedback(const QRect& area);
    // What the background is erased with; null for white.
    virtual CBrush* BackgroundBrush() const { return nullptr; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    Sdc m_dc;
    kIntContext m_context;
    SPoint m_pressPoint;
    bool m_bButtonUp = true;

private:
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomToFit();
    void OnZoom100();
    // The per-mille positions of the client's top-left corner in the drawing's bounds.
    bool CurrentPerMille(int& horizontal, int& vertical) const;
    void OnScrollAction(bool horizontal, int action);
    void ResizeBuffer(int width, int height);
    // The paint of what was invalidated: erases the device rectangle of the buffer and
    // draws the drawing into it; paintEvent then shows the buffer.
    void OnPaint(const QRect& area);
    // Fills the device rectangle of the buffer with the background brush.
    void EraseBackground(const QRect& device);

    CDC m_memory;
    std::unique_ptr<CBitmap> m_buffer;
    CBitmap* m_pOriginalBitmap = nullptr;
    QRegion m_invalid;
    bool m_bLocked = false;
};
