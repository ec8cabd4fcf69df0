/*
 * Collects what shapes and tools ask for during an event and passes their direct calls on to the
 * window. Cursor, popup menu and drag requests only fill members here; the window acts on them
 * afterwards, and Reset empties them before the next event. The context owns the menu until it is
 * replaced or cleared, and the drag block until it is replaced, cleared or taken; the window, the
 * device context, the drawing and the marker are merely pointed to. Without a window, the calls
 * that need one do nothing or give an empty result.
 */
#include "kIntContext.h"
#include "Sdc.h"
#include "common/application/kEnvironment.h"
#include "platform/services/CMenu.h"
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

// Device pixels around an invalidated rectangle, for handles and wide pens drawn past
// the shapes' bounds.
constexpr int kInvalidateMargin = 28;

// Adds in 64 bits and clamps, so a rectangle at the edge of the int range cannot wrap round to the
// other side when it grows.
LONG Grown(LONG value, int by)
{
    return LONG(std::clamp<std::int64_t>(std::int64_t(value) + by, INT_MIN, INT_MAX));
}

} // namespace

kIntContext::kIntContext(kEnvironment& environment, InteractionWindow* window, Sdc* sdc)
    : m_pWindow(window), m_pSdc(sdc), m_environment(environment), m_hCursor(LoadStandardCursor(IDC_ARROW))
{
}

CWnd* kIntContext::GetWnd() const
{
    return m_pWindow ? m_pWindow->GetWnd() : nullptr;
}

CDC* kIntContext::GetFramePrinterDC() const
{
    if (!m_pWindow)
        return nullptr;
    return reinterpret_cast<CDC*>(m_pWindow->SendToTopLevelFrame(kMsgGetPrinterDC, 0, 0));
}

kIntContext::~kIntContext()
{
    // A block nobody took still belongs to the context and has to be freed by hand; the menu goes
    // with its unique_ptr.
    ClearDrag();
}

void kIntContext::Attach(InteractionWindow* window, Sdc* sdc)
{
    m_pWindow = window;
    m_pSdc = sdc;
}

bool kIntContext::Invalidate(const SRect& world)
{
    if (!Repaints())
        return false;
    SRect device = world;
    m_pSdc->LPtoDPRect(device);
    RECT rect;
    // The mapping may turn an axis, so the edges are sorted before they grow: a device top of 200
    // and bottom of 120 become 92 to 228.
    rect.left = Grown(std::min(device.left, device.right), -kInvalidateMargin);
    rect.right = Grown(std::max(device.left, device.right), kInvalidateMargin);
    rect.top = Grown(std::min(device.top, device.bottom), -kInvalidateMargin);
    rect.bottom = Grown(std::max(device.top, device.bottom), kInvalidateMargin);
    m_pWindow->InvalidateRect(rect, true);
    return true;
}

// Scaling by the units per pixel keeps the distance the same on the screen at every zoom: 15 units
// per pixel give 45.
double kIntContext::PickTolerance() const
{
    // A context without a device maps one logical unit to one pixel.
    return 3.0 * (m_pSdc ? m_pSdc->m_dLogUnitsPerPixel : 1.0);
}

void kIntContext::RequestCursor(HCURSOR cursor, int priority)
{
    // The priority starts at 0, so a request at 0 or below never replaces the arrow. Of requests
    // at 1, 3 and 3 the second is kept.
    if (priority <= m_nCursorPriority)
        return;
    m_hCursor = cursor;
    m_nCursorPriority = priority;
}

void kIntContext::ResetCursor()
{
    m_hCursor = LoadStandardCursor(IDC_ARROW);
    m_nCursorPriority = 0;
}

void kIntContext::ApplyCursor()
{
    if (m_pWindow)
        m_pWindow->SetCursor(m_hCursor);
}

void kIntContext::SetMarker(CObject* shape)
{
    m_pMarker = shape;
}

SRect kIntContext::GetWindowRect() const
{
    if (!m_pWindow)
        return SRect();
    const RECT r = m_pWindow->GetWindowRectInClient();
    return SRect(r.left, r.top, r.right, r.bottom);
}

void kIntContext::RequestPopupMenu(CMenu* menu, const SPoint& point)
{
    m_pPopupMenu.reset(menu);
    m_popupPoint = point;
}

bool kIntContext::RequestPopupMenu(UINT menuId, const SPoint& point)
{
    auto menu = std::make_unique<CMenu>();
    // On failure the new menu is deleted here and a menu requested earlier stays in place.
    if (!menu->LoadMenu(menuId))
        return false;
    RequestPopupMenu(menu.release(), point);
    return true;
}

void kIntContext::ClearPopupMenu()
{
    m_pPopupMenu.reset();
}

// Asking again with the block already pending only changes its format; freeing it then would leave
// the context holding a dead handle.
void kIntContext::RequestDrag(HGLOBAL block, UINT clipboardFormat)
{
    // A block asked for earlier in the same event and never taken would be lost.
    if (m_hPendingDrag && m_hPendingDrag != block)
        GlobalFree(m_hPendingDrag);
    m_hPendingDrag = block;
    m_nPendingDragFormat = clipboardFormat;
}

void kIntContext::ClearDrag()
{
    if (m_hPendingDrag)
        GlobalFree(m_hPendingDrag);
    m_hPendingDrag = nullptr;
    m_nPendingDragFormat = 0;
}

// The format is left untouched when nothing is pending, so callers must look at the returned block
// first.
HGLOBAL kIntContext::GetPendingDrag(UINT& clipboardFormat) const
{
    if (m_hPendingDrag)
        clipboardFormat = m_nPendingDragFormat;
    return m_hPendingDrag;
}

HGLOBAL kIntContext::TakePendingDrag()
{
    m_nPendingDragFormat = 0;
    // The member is emptied in the same step, so neither ClearDrag nor the destructor frees a
    // block the caller now owns.
    return std::exchange(m_hPendingDrag, nullptr);
}

// The marker, the popup point and the attached window and device context survive this.
void kIntContext::Reset()
{
    ResetCursor();
    ClearPopupMenu();
    m_strPrompt.clear();
    ClearDrag();
}

void kIntContext::PostIdleUpdate()
{
    if (m_pWindow)
        m_pWindow->PostToParentFrame(kMsgIdleUpdate, 0, 0);
}

void kIntContext::SetModified()
{
    if (m_pWindow)
        m_pWindow->SetDocumentModified();
}

bool kIntContext::LockUpdate()
{
    return m_pWindow ? m_pWindow->LockWindowUpdate(true) : false;
}

void kIntContext::ReleaseUpdate()
{
    if (m_pWindow)
        m_pWindow->LockWindowUpdate(false);
}

void kIntContext::UpdateWindow()
{
    if (m_pWindow && m_pSdc)
        m_pWindow->UpdateWindow();
}

int kIntContext::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_pWindow || !m_pSdc)
        return 0;
    return m_pWindow->PostMessage(message, wParam, lParam) ? 1 : 0;
}
