#pragma once
// The interaction context of a drawing window: everything shapes and tools reach the
// window through. The window owns it, fills in the scaled drawing context, the drawing
// and the template lists, and after each event carries out what was requested (cursor,
// popup menu, drag); the requests do nothing to the window by themselves.
#include "common/context/InteractionWindow.h"
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "platform/base/GlobalMemory.h"
#include "platform/services/Cursors.h"
#include <memory>
#include <string>

class CDC;
class CMenu;
class CWnd;
class CObject;
class Sdc;
class kEnvironment;
class kTemplateLists;

class kIntContext
{
public:
    // Made with the environment of the window's owner (not owned; it outlives the
    // context).
    explicit kIntContext(kEnvironment& environment, InteractionWindow* window = nullptr, Sdc* sdc = nullptr);
    virtual ~kIntContext();
    kIntContext(const kIntContext&) = delete;
    kIntContext& operator=(const kIntContext&) = delete;

    // Called by the window once it and its device context exist.
    void Attach(InteractionWindow* window, Sdc* sdc);
    InteractionWindow* GetWindow() const { return m_pWindow; }
    Sdc* GetSdc() const { return m_pSdc; }
    void SetSdc(Sdc* sdc) { m_pSdc = sdc; }
    // The drawing (held as an object: the drawing lives in a layer above this one).
    CObject* GetDrawing() const { return m_pDrawing; }
    void SetDrawing(CObject* drawing) { m_pDrawing = drawing; }
    // The environment of the window's owner (settings, dialogs, services): the one the
    // context was made with.
    kEnvironment& Environment() const { return m_environment; }
    // The window object itself (the parent of dialogs, what a shell knows frames by);
    // null without a window.
    CWnd* GetWnd() const;
    // The printer reference context the window's top-level frame keeps (not owned), as it
    // answers 0x46A; null without a window or a frame that keeps one.
    virtual CDC* GetFramePrinterDC() const;
    kTemplateLists* GetTemplateLists() const { return m_pTemplateLists; }
    void SetTemplateLists(kTemplateLists* lists) { m_pTemplateLists = lists; }

    // The world rectangle mapped to device units, grown by 28 pixels on every side and
    // invalidated with erase; nothing (false) without a window and a scaled context.
    virtual bool Invalidate(const SRect& world);
    // Whether Invalidate repaints anything: a caller may skip working out a rectangle
    // that would go nowhere.
    virtual bool Repaints() const { return m_pWindow && m_pSdc; }
    // Three device pixels in world units.
    virtual double PickTolerance() const;
    // Kept only when the priority is strictly higher than that of the cursor already
    // requested for the current event, so the first of equal requests wins.
    virtual void RequestCursor(HCURSOR cursor, int priority);
    // Before each event: the arrow at priority 0.
    void ResetCursor();
    // Shows the requested cursor over the window.
    void ApplyCursor();
    // The snap-marker shape the window draws at the snapped point (not owned); held as
    // an object for the same reason as the drawing.
    virtual void SetMarker(CObject* shape);
    // The whole window in its own client coordinates (a frame makes left and top
    // negative); empty without a window.
    virtual SRect GetWindowRect() const;
    // After the event the window shows the menu's first submenu at the world point. The
    // context takes the menu; one requested earlier is deleted.
    virtual void RequestPopupMenu(CMenu* menu, const SPoint& point);
    // The same request, as the shapes' context menus and the window's pending menu name it.
    void SetContextMenu(CMenu* menu, const SPoint& point) { RequestPopupMenu(menu, point); }
    void SetPendingMenu(CMenu* menu, const SPoint& point) { RequestPopupMenu(menu, point); }
    // The same with the menu resource of the id; false when there is none.
    bool RequestPopupMenu(UINT menuId, const SPoint& point);
    // Deletes the requested menu; its point stays.
    void ClearPopupMenu();
    CMenu* GetPopupMenu() const { return m_pPopupMenu.get(); }
    const SPoint& GetPopupPoint() const { return m_popupPoint; }
    // After the event the window starts a drag-and-drop with the block, which the
    // context holds until the window takes it.
    virtual void RequestDrag(HGLOBAL block, UINT clipboardFormat);
    // Frees a pending block: nothing to drag.
    void ClearDrag();
    // The pending block (null when none), with its format when there is one.
    HGLOBAL GetPendingDrag(UINT& clipboardFormat) const;
    // Hands the pending drag block over to the caller and forgets it.
    HGLOBAL TakePendingDrag();
    // Before each event of an icon view: cursor, popup menu, prompt and drag cleared.
    void Reset();
    // Posts the idle update (0x465) to the frame of the window.
    virtual void PostIdleUpdate();
    virtual void SetModified();
    // False without a window.
    virtual bool LockUpdate();
    virtual void ReleaseUpdate();
    // Only with a window and a scaled drawing context.
    virtual void UpdateWindow();
    // Only with a window and a scaled drawing context; 0 otherwise.
    virtual int PostMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HCURSOR GetRequestedCursor() const { return m_hCursor; }
    int GetCursorPriority() const { return m_nCursorPriority; }
    CObject* GetMarker() const { return m_pMarker; }

    // Text the model leaves for the window's owner: the drawing's command prompt, or in
    // icon views "CMDID: <id>" or "LPaint:" with a symbol-set path and a name.
    std::string m_strPrompt;

    static constexpr UINT kMsgIdleUpdate = 0x465;
    static constexpr UINT kMsgGetPrinterDC = 0x46A;

private:
    InteractionWindow* m_pWindow;
    Sdc* m_pSdc;
    CObject* m_pDrawing = nullptr;
    kTemplateLists* m_pTemplateLists = nullptr;
    kEnvironment& m_environment;
    HCURSOR m_hCursor;
    int m_nCursorPriority = 0;
    CObject* m_pMarker = nullptr;
    std::unique_ptr<CMenu> m_pPopupMenu;
    SPoint m_popupPoint;
    HGLOBAL m_hPendingDrag = nullptr;
    UINT m_nPendingDragFormat = 0;
};
