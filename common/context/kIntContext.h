#pragma once
// The interaction context of a drawing window: everything shapes and tools reach the
// window through. The window owns it, fills in the scaled drawing context, the drawing
// and the template lists, and after each event picks up what was requested (cursor,
// context menu, drag); the requests do nothing to the window by themselves.
#include "kIntWindow.h"
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "platform/base/GlobalMemory.h"
#include "platform/services/Cursors.h"
#include <memory>
#include <string>

class CMenu;
class CObject;
class Sdc;
class kTemplateLists;

class kIntContext
{
public:
    explicit kIntContext(kIntWindow* window = nullptr, Sdc* sdc = nullptr);
    virtual ~kIntContext();
    kIntContext(const kIntContext&) = delete;
    kIntContext& operator=(const kIntContext&) = delete;

    kIntWindow* GetWindow() const { return m_pWindow; }
    void SetWindow(kIntWindow* window) { m_pWindow = window; }
    Sdc* GetSdc() const { return m_pSdc; }
    void SetSdc(Sdc* sdc) { m_pSdc = sdc; }
    // The drawing shown in the window. The context lies below the shape model, so it
    // holds the drawing as the object it is; the window knows it for a kDrawing.
    CObject* GetDrawing() const { return m_pDrawing; }
    void SetDrawing(CObject* drawing) { m_pDrawing = drawing; }
    kTemplateLists* GetTemplateLists() const { return m_pTemplateLists; }
    void SetTemplateLists(kTemplateLists* lists) { m_pTemplateLists = lists; }

    // The world rectangle mapped to device units, grown by 28 pixels on every side and
    // invalidated with erase; nothing without a window.
    virtual void Invalidate(const SRect& world);
    // Three device pixels in world units.
    virtual double PickTolerance() const;
    // Kept only when the priority is strictly higher than that of the cursor already
    // requested for the current mouse event.
    virtual void RequestCursor(HCURSOR cursor, int priority);
    // The snap-marker shape the window draws at the snapped point (not owned); held as
    // an object for the same reason as the drawing.
    virtual void SetMarker(CObject* shape);
    // The window's client rectangle in device units; empty without a window.
    virtual SRect GetWindowRect() const;
    // After the event the window shows the menu's first submenu at the world point. The
    // context takes the menu; one requested earlier in the same event is deleted.
    virtual void SetPendingMenu(CMenu* menu, const SPoint& point);
    // The same with the menu resource of the id; false when there is none.
    bool SetPendingMenu(UINT menuId, const SPoint& point);
    // After the event the window starts a drag-and-drop with the block, which it takes.
    virtual void RequestDrag(HGLOBAL block, UINT clipboardFormat);
    virtual void SetModified();
    virtual void LockUpdate();
    virtual void UnlockUpdate();
    // Only with a window and a scaled drawing context.
    virtual void UpdateWindow();
    // Only with a window and a scaled drawing context; 0 otherwise.
    virtual int PostMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Called by the window before each mouse event: no cursor is requested yet.
    void BeginMouseEvent();
    HCURSOR GetRequestedCursor() const { return m_hCursor; }
    int GetCursorPriority() const { return m_nCursorPriority; }
    CObject* GetMarker() const { return m_pMarker; }
    CMenu* GetPendingMenu() const { return m_pPendingMenu.get(); }
    const SPoint& GetPendingMenuPoint() const { return m_pendingMenuPoint; }
    // Deletes the pending menu.
    void ClearPendingMenu();
    HGLOBAL GetPendingDrag() const { return m_hPendingDrag; }
    UINT GetPendingDragFormat() const { return m_nPendingDragFormat; }
    // Hands the pending drag block over to the caller and forgets it.
    HGLOBAL TakePendingDrag();

    // The text of the window's prompt line.
    std::string m_strPrompt;
    // Set by icon layers: "CMDID: <id>" or "LPaint:" with a symbol-set path and a name.
    std::string m_strCommand;
    // The point of the last mouse event (world).
    SPoint m_lastPoint;
    // Set once the left button came up after a press in a window that does not edit.
    BOOL m_bButtonUp = FALSE;

private:
    kIntWindow* m_pWindow;
    Sdc* m_pSdc;
    CObject* m_pDrawing = nullptr;
    kTemplateLists* m_pTemplateLists = nullptr;
    HCURSOR m_hCursor = nullptr;
    int m_nCursorPriority = 0;
    bool m_bCursorRequested = false;
    CObject* m_pMarker = nullptr;
    std::unique_ptr<CMenu> m_pPendingMenu;
    SPoint m_pendingMenuPoint;
    HGLOBAL m_hPendingDrag = nullptr;
    UINT m_nPendingDragFormat = 0;
};
