/*
 * Forwards device-context calls to up to two DeviceContext objects: m_hDC, which draws, and
 * m_hAttribDC, which carries the attributes. Adopt and Attach point both at the same context;
 * SetAttribDC can separate them. The setters go through Both so that the two stay in step, while
 * drawing goes to m_hDC alone, after which LineTo, ArcTo and text output carry the new current
 * position over to a separate attribute context. A context has to be created or attached first;
 * until then the drawing calls return a failure value. The CDC deletes m_hDC at its end unless
 * Detach has taken it back.
 */
#include "CDC.h"
#include "CBitmap.h"
#include "CBrush.h"
#include "CFont.h"
#include "CPen.h"
#include "CRgn.h"
#include "DeviceContext.h"
#include "RasterBackEnd.h"
#include "RecordingBackEnd.h"
#include "VectorBackEnd.h"
#include <QImage>
#include <cstring>

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

// Runs a setter on the output context (when it differs) and on the attribute context;
// the attribute context's answer is the result.
template <class F>
auto Both(HDC output, HDC attribute, F f) -> decltype(f(output))
{
    // With neither context present this value-initialised result is returned, so SetMapMode on an
    // empty CDC answers 0.
    decltype(f(output)) result{};
    // When both handles are the same context, f must run once only. Run twice,
    // OffsetViewportOrg(5, 0) would move the origin by 10 and report the already moved origin as
    // the old one.
    if (output && output != attribute)
        result = f(output);
    if (attribute)
        result = f(attribute);
    return result;
}

} // namespace

CDC::CDC() = default;

// Deletes the output context, also one that came in through Attach, so a context owned elsewhere
// must be detached before the CDC goes away. A separate attribute context is not deleted.
CDC::~CDC()
{
    if (m_hDC)
        DeleteDC();
}

// Takes ownership of dc in either case: when the CDC is already in use the new context is deleted,
// so callers can pass the result of new directly and need no cleanup of their own.
BOOL CDC::Adopt(HDC dc)
{
    if (m_hDC || m_hAttribDC) {
        delete dc;
        return FALSE;
    }
    m_hDC = dc;
    m_hAttribDC = dc;
    return TRUE;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    if (m_hDC || m_hAttribDC)
        return FALSE;
    // The description is a copy of the reference context's, or the screen's without one. The
    // changes below therefore do not reach the original, and a memory context made from a printer
    // context is not itself marked as printing.
    GdiDeviceInfo info = dc && dc->Query() ? dc->Query()->BackEnd().Info() : GdiDeviceInfo::Screen();
    info.rasterOps = true;
    info.printing = false;
    info.horzRes = 0;
    info.vertRes = 0;
    // No image is handed to the back end; a memory context draws into the bitmap that is selected
    // into it.
    return Adopt(new DeviceContext(std::make_unique<RasterBackEnd>(info, nullptr), true));
}

BOOL CDC::CreateImageDC(QImage* image, int dpi)
{
    if (m_hDC || m_hAttribDC || !image || image->isNull())
        return FALSE;
    GdiDeviceInfo info = GdiDeviceInfo::Screen();
    // A dpi of zero or less keeps the screen's resolution; a positive one is used for both axes.
    if (dpi > 0) {
        info.logPixelsX = dpi;
        info.logPixelsY = dpi;
    }
    return Adopt(new DeviceContext(std::make_unique<RasterBackEnd>(info, image), false));
}

BOOL CDC::CreateVectorDC(QPagedPaintDevice* device, BOOL printing)
{
    if (m_hDC || m_hAttribDC || !device)
        return FALSE;
    // The flag m_bPrinting is set only after Adopt has accepted the context, so a failed call
    // leaves it unchanged.
    if (!Adopt(new DeviceContext(std::make_unique<VectorBackEnd>(device, printing != FALSE), false)))
        return FALSE;
    m_bPrinting = printing;
    return TRUE;
}

BOOL CDC::CreateRecordingDC(const GdiDeviceInfo& info)
{
    // No check is needed up front: if a context is already attached, Adopt deletes the new one and
    // returns FALSE.
    if (!Adopt(new DeviceContext(std::make_unique<RecordingBackEnd>(info), false)))
        return FALSE;
    m_bPrinting = info.printing ? TRUE : FALSE;
    return TRUE;
}

BOOL CDC::CreateRecordingDC()
{
    return CreateRecordingDC(RecordingBackEnd::DefaultInfo());
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach runs before the delete, so both handles are already null while the context is being
    // destroyed, and a second DeleteDC returns FALSE.
    delete Detach();
    return TRUE;
}

// Refuses to replace an output context, which would otherwise be lost. An attribute context set on
// its own beforehand is replaced by dc. From here on the CDC is responsible for deleting dc.
BOOL CDC::Attach(HDC dc)
{
    if (m_hDC || !dc)
        return FALSE;
    m_hDC = dc;
    m_hAttribDC = dc;
    return TRUE;
}

// Hands the output context to the caller, who must delete it or attach it again. A separate
// attribute context is only forgotten, not returned, so its owner needs a pointer of its own.
HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return dc;
}

// Separates the attribute context from the output context, or joins them again when given m_hDC.
// Ownership is not taken: neither DeleteDC nor the destructor deletes a context that was set only
// here. Settings made earlier on m_hDC are not carried over.
void CDC::SetAttribDC(HDC dc)
{
    m_hAttribDC = dc;
}

void CDC::ReleaseAttribDC()
{
    m_hAttribDC = nullptr;
}

RecordingBackEnd* CDC::GetRecorder() const
{
    // The cast gives null when the context draws through another kind of back end, so the result
    // also answers whether this CDC is recording.
    return m_hDC ? dynamic_cast<RecordingBackEnd*>(&m_hDC->BackEnd()) : nullptr;
}

const DCState* CDC::GetState() const
{
    // Points into the output context itself, so it must not be used after that context is deleted.
    return m_hDC ? &m_hDC->State() : nullptr;
}

// --- device --------------------------------------------------------------------------

int CDC::GetDeviceCaps(int index) const
{
    return Query() ? Query()->GetDeviceCaps(index) : 0;
}

BOOL CDC::CanDrawRop2(int rop2) const
{
    // Asked of the output context, because that is the one that has to carry out the raster
    // operation.
    return m_hDC && m_hDC->CanDrawRop2(rop2);
}

COLORREF CDC::GetNearestColor(COLORREF color) const
{
    return m_hDC ? m_hDC->GetNearestColor(color) : CLR_INVALID;
}

// --- mapping -------------------------------------------------------------------------

int CDC::SetMapMode(int mode)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SetMapMode(mode); });
}

int CDC::GetMapMode() const
{
    // GDI's mapping modes start at 1, so 0 can only mean that there was no context to ask.
    return Query() ? Query()->GetMapMode() : 0;
}

POINT CDC::GetViewportOrg() const
{
    return Query() ? Query()->GetViewportOrg() : POINT{};
}

POINT CDC::SetViewportOrg(int x, int y)
{
    // Each context writes its own previous origin into old. Both then returns the attribute
    // context's, or the output context's when there is no attribute context.
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) {
        POINT old;
        dc->SetViewportOrgEx(x, y, &old);
        return old;
    });
}

POINT CDC::SetViewportOrg(POINT point)
{
    return SetViewportOrg(point.x, point.y);
}

POINT CDC::OffsetViewportOrg(int dx, int dy)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) {
        POINT old;
        dc->OffsetViewportOrgEx(dx, dy, &old);
        return old;
    });
}

SIZE CDC::GetViewportExt() const
{
    return Query() ? Query()->GetViewportExt() : SIZE{};
}

SIZE CDC::SetViewportExt(int cx, int cy)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) {
        SIZE old;
        // A refused extent gives a zero size instead of the old one, so the caller can tell the
        // failure from the result.
        return dc->SetViewportExtEx(cx, cy, &old) ? old : SIZE{};
    });
}

SIZE CDC::SetViewportExt(SIZE size)
{
    return SetViewportExt(size.cx, size.cy);
}

SIZE CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) {
        SIZE old;
        // As in SetViewportExt, a zero size reports that the scaling was refused.
        return dc->ScaleViewportExtEx(xNum, xDenom, yNum, yDenom, &old) ? old : SIZE{};
    });
}

POINT CDC::GetWindowOrg() const
{
    return Query() ? Query()->GetWindowOrg() : POINT{};
}

POINT CDC::SetWindowOrg(int x, int y)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) {
        POINT old;
        dc->SetWindowOrgEx(x, y, &old);
        return old;
    });
}

POINT CDC::SetWindowOrg(POINT point)
{
    return SetWindowOrg(point.x, point.y);
}

POINT CDC::OffsetWindowOrg(int dx, int dy)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) {
        POINT old;
        dc->OffsetWindowOrgEx(dx, dy, &old);
        return old;
    });
}

SIZE CDC::GetWindowExt() const
{
    return Query() ? Query()->GetWindowExt() : SIZE{};
}

SIZE CDC::SetWindowExt(int cx, int cy)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) {
        SIZE old;
        return dc->SetWindowExtEx(cx, cy, &old) ? old : SIZE{};
    });
}

SIZE CDC::SetWindowExt(SIZE size)
{
    return SetWindowExt(size.cx, size.cy);
}

SIZE CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) {
        SIZE old;
        return dc->ScaleWindowExtEx(xNum, xDenom, yNum, yDenom, &old) ? old : SIZE{};
    });
}

void CDC::LPtoDP(POINT* points, int count) const
{
    // Without a context the points stay as they are, and the caller gets no sign of it.
    if (Query())
        Query()->LPtoDP(points, count);
}

void CDC::LPtoDP(RECT* rect) const
{
    if (!rect)
        return;
    // The two corners are converted as independent points and not sorted afterwards, so under a
    // mapping that flips an axis, left can end up greater than right.
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    LPtoDP(corners, 2);
    *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CDC::LPtoDP(SIZE* size) const
{
    if (!size || !Query())
        return;
    const GdiMapping& mapping = Query()->State().mapping;
    // Only the magnitude is converted and the sign is put back below: if 100 logical units are 50
    // pixels, -100 gives -50. The absolute value of INT32_MIN does not fit an int, so INT32_MAX
    // stands in for it.
    const int cx = mapping.LogicalToDeviceWidth(size->cx == INT32_MIN ? INT32_MAX : std::abs(size->cx));
    const int cy = mapping.LogicalToDeviceHeight(size->cy == INT32_MIN ? INT32_MAX : std::abs(size->cy));
    size->cx = size->cx < 0 ? -cx : cx;
    size->cy = size->cy < 0 ? -cy : cy;
}

void CDC::DPtoLP(POINT* points, int count) const
{
    if (Query())
        Query()->DPtoLP(points, count);
}

void CDC::DPtoLP(RECT* rect) const
{
    if (!rect)
        return;
    // As in LPtoDP, the corners are converted one by one and may come back in swapped order.
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    DPtoLP(corners, 2);
    *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CDC::DPtoLP(SIZE* size) const
{
    if (!size || !Query())
        return;
    const GdiMapping& mapping = Query()->State().mapping;
    // The same handling of sign and INT32_MIN as in LPtoDP for sizes, in the opposite direction.
    const int cx = mapping.DeviceToLogicalWidth(size->cx == INT32_MIN ? INT32_MAX : std::abs(size->cx));
    const int cy = mapping.DeviceToLogicalHeight(size->cy == INT32_MIN ? INT32_MAX : std::abs(size->cy));
    size->cx = size->cx < 0 ? -cx : cx;
    size->cy = size->cy < 0 ? -cy : cy;
}

// --- saved states --------------------------------------------------------------------

int CDC::SaveDC()
{
    int level = 0;
    // When both handles are the same context, this is the only save and its level is returned as
    // it is.
    if (m_hAttribDC)
        level = m_hAttribDC->SaveDC();
    // Two separate contexts may be at different save levels, so no single number would fit both.
    // The answer is then -1, which GDI's RestoreDC understands as the most recent save.
    if (m_hDC && m_hDC != m_hAttribDC && m_hDC->SaveDC() != 0)
        level = -1;
    return level;
}

BOOL CDC::RestoreDC(int savedDC)
{
    BOOL ok = TRUE;
    if (m_hDC && m_hDC != m_hAttribDC)
        ok = m_hDC->RestoreDC(savedDC);
    if (m_hAttribDC)
        ok = m_hAttribDC->RestoreDC(savedDC) && ok;
    return ok;
}

// --- objects -------------------------------------------------------------------------

HGDIOBJ CDC::Select(HGDIOBJ object)
{
    // Selects into both contexts; the handle returned is the object the attribute context held
    // before, when there is one.
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SelectObject(object); });
}

CPen* CDC::SelectObject(CPen* pen)
{
    if (!pen || !Query())
        return nullptr;
    // Select runs first and yields the previous pen's handle, which Wrapper turns into a CPen for
    // the caller to select again later. The cast relies on OBJ_PEN being passed as the type.
    return static_cast<CPen*>(Query()->Wrapper(Select(pen->m_hObject), OBJ_PEN));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!brush || !Query())
        return nullptr;
    return static_cast<CBrush*>(Query()->Wrapper(Select(brush->m_hObject), OBJ_BRUSH));
}

BOOL CDC::SelectOnly(CPen* pen)
{
    // Skips the wrapper for the previous pen and tells only whether the selection gave back a
    // handle. Use SelectObject when the old pen has to be restored.
    return pen && Query() && Select(pen->m_hObject) ? TRUE : FALSE;
}

BOOL CDC::SelectOnly(CBrush* brush)
{
    return brush && Query() && Select(brush->m_hObject) ? TRUE : FALSE;
}

CFont* CDC::SelectObject(CFont* font)
{
    if (!font || !Query())
        return nullptr;
    return static_cast<CFont*>(Query()->Wrapper(Select(font->m_hObject), OBJ_FONT));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    if (!bitmap || !Query())
        return nullptr;
    return static_cast<CBitmap*>(Query()->Wrapper(Select(bitmap->m_hObject), OBJ_BITMAP));
}

int CDC::SelectObject(CRgn* region)
{
    // A region becomes the clip region, so the result is a region code and not a previous object
    // to select back.
    return SelectClipRgn(region);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object || !Query())
        return nullptr;
    // The type of the new object is also that of the one it replaces, so it serves for the wrapper
    // of the returned handle. Regions are turned away because selecting one returns no object.
    const int type = static_cast<int>(object->GetObjectType());
    if (type == OBJ_REGION)
        return nullptr;
    return Query()->Wrapper(Select(object->m_hObject), type);
}

CGdiObject* CDC::SelectStockObject(int index)
{
    if (!Query())
        return nullptr;
    CGdiObject stock;
    if (!stock.CreateStockObject(index))
        return nullptr;
    // An index alone does not say what kind of object it names, so the kind is read from the
    // temporary wrapper.
    const int type = static_cast<int>(stock.GetObjectType());
    return Query()->Wrapper(Select(stock.m_hObject), type);
}

CPen* CDC::GetCurrentPen() const
{
    return Query() ? static_cast<CPen*>(Query()->Wrapper(Query()->GetCurrentObject(OBJ_PEN), OBJ_PEN)) : nullptr;
}

CBrush* CDC::GetCurrentBrush() const
{
    return Query() ? static_cast<CBrush*>(Query()->Wrapper(Query()->GetCurrentObject(OBJ_BRUSH), OBJ_BRUSH))
                   : nullptr;
}

CFont* CDC::GetCurrentFont() const
{
    return Query() ? static_cast<CFont*>(Query()->Wrapper(Query()->GetCurrentObject(OBJ_FONT), OBJ_FONT)) : nullptr;
}

// --- colours and modes ---------------------------------------------------------------

COLORREF CDC::SetBkColor(COLORREF color)
{
    // Tested up front because Both would answer 0 for an empty CDC, and 0 is a valid colour,
    // black. CLR_INVALID is distinct from it.
    if (!Query())
        return CLR_INVALID;
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SetBkColor(color); });
}

COLORREF CDC::GetBkColor() const
{
    return Query() ? Query()->GetBkColor() : CLR_INVALID;
}

int CDC::SetBkMode(int mode)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SetBkMode(mode); });
}

int CDC::GetBkMode() const
{
    return Query() ? Query()->GetBkMode() : 0;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    // As in SetBkColor, a missing context must not look like black.
    if (!Query())
        return CLR_INVALID;
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SetTextColor(color); });
}

COLORREF CDC::GetTextColor() const
{
    return Query() ? Query()->GetTextColor() : CLR_INVALID;
}

int CDC::SetROP2(int rop2)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SetROP2(rop2); });
}

int CDC::GetROP2() const
{
    return Query() ? Query()->GetROP2() : 0;
}

int CDC::SetPolyFillMode(int mode)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SetPolyFillMode(mode); });
}

int CDC::SetStretchBltMode(int mode)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SetStretchBltMode(mode); });
}

UINT CDC::SetTextAlign(UINT flags)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SetTextAlign(flags); });
}

UINT CDC::GetTextAlign() const
{
    // In GDI 0 is also the default alignment, TA_LEFT | TA_TOP, so this answer does not reveal a
    // missing context.
    return Query() ? Query()->GetTextAlign() : 0;
}

int CDC::SetArcDirection(int direction)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SetArcDirection(direction); });
}

POINT CDC::SetBrushOrg(int x, int y)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) {
        POINT old;
        dc->SetBrushOrgEx(x, y, &old);
        return old;
    });
}

POINT CDC::SetBrushOrg(POINT point)
{
    return SetBrushOrg(point.x, point.y);
}

// --- clipping ------------------------------------------------------------------------

int CDC::SelectClipRgn(CRgn* region)
{
    return SelectClipRgn(region, RGN_COPY);
}

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    // A null region travels as an empty handle; with RGN_COPY, GDI takes that as the request to
    // remove the clip region.
    const HRGN handle = region ? region->m_hObject : HRGN{};
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SelectClipRgn(handle, mode); });
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->IntersectClipRect(left, top, right, bottom); });
}

int CDC::IntersectClipRect(const RECT* rect)
{
    // A null rectangle changes no clip region and is reported as RGN_ERROR.
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->ExcludeClipRect(left, top, right, bottom); });
}

int CDC::ExcludeClipRect(const RECT* rect)
{
    return rect ? ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::OffsetClipRgn(int dx, int dy)
{
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->OffsetClipRgn(dx, dy); });
}

int CDC::GetClipBox(RECT* rect) const
{
    // Clip box and visibility are asked of the output context, since its clip region decides what
    // drawing shows.
    return m_hDC ? m_hDC->GetClipBox(rect) : RGN_ERROR;
}

BOOL CDC::PtVisible(int x, int y) const
{
    return m_hDC ? m_hDC->PtVisible(x, y) : FALSE;
}

BOOL CDC::RectVisible(const RECT* rect) const
{
    return m_hDC ? m_hDC->RectVisible(rect) : FALSE;
}

// --- lines and shapes ----------------------------------------------------------------

POINT CDC::MoveTo(int x, int y)
{
    // Both contexts move, so a following LineTo starts at the point that GetCurrentPosition
    // reports.
    return Both(m_hDC, m_hAttribDC, [&](HDC dc) {
        POINT old;
        dc->MoveToEx(x, y, &old);
        return old;
    });
}

POINT CDC::MoveTo(POINT point)
{
    return MoveTo(point.x, point.y);
}

POINT CDC::GetCurrentPosition() const
{
    return Query() ? Query()->GetCurrentPosition() : POINT{};
}

BOOL CDC::LineTo(int x, int y)
{
    if (!m_hDC)
        return FALSE;
    // The attribute context's current position follows.
    if (m_hAttribDC && m_hAttribDC != m_hDC)
        m_hAttribDC->MoveToEx(x, y, nullptr);
    // Only the output context draws the line; the attribute context was merely moved to the same
    // end point, which is known before drawing.
    return m_hDC->LineTo(x, y);
}

BOOL CDC::LineTo(POINT point)
{
    return LineTo(point.x, point.y);
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    // GDI's Polyline neither uses nor changes the current position, so there is nothing to carry
    // over to the attribute context.
    return m_hDC ? m_hDC->Polyline(points, count) : FALSE;
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int polylines)
{
    return m_hDC ? m_hDC->PolyPolyline(points, counts, polylines) : FALSE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    return m_hDC ? m_hDC->Polygon(points, count) : FALSE;
}

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polygons)
{
    return m_hDC ? m_hDC->PolyPolygon(points, counts, polygons) : FALSE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    return m_hDC ? m_hDC->Rectangle(left, top, right, bottom) : FALSE;
}

BOOL CDC::Rectangle(const RECT* rect)
{
    return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    return m_hDC ? m_hDC->RoundRect(left, top, right, bottom, width, height) : FALSE;
}

BOOL CDC::RoundRect(const RECT* rect, POINT corner)
{
    // The corner point is used as a size: x is the width and y the height of the ellipse that
    // rounds the corners.
    return rect ? RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y) : FALSE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    return m_hDC ? m_hDC->Ellipse(left, top, right, bottom) : FALSE;
}

BOOL CDC::Ellipse(const RECT* rect)
{
    return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL CDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    // Unlike ArcTo, GDI's Arc leaves the current position alone, so no update follows.
    return m_hDC ? m_hDC->Arc(left, top, right, bottom, xStart, yStart, xEnd, yEnd) : FALSE;
}

BOOL CDC::Arc(const RECT* rect, POINT start, POINT end)
{
    return rect ? Arc(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y) : FALSE;
}

BOOL CDC::ArcTo(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    if (!m_hDC)
        return FALSE;
    const BOOL ok = m_hDC->ArcTo(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        // The arc ends where the line towards (xEnd, yEnd) meets the ellipse, not at that point
        // itself. The position is therefore read back from the output context after drawing, where
        // LineTo could set it beforehand.
        const POINT end = m_hDC->GetCurrentPosition();
        m_hAttribDC->MoveToEx(end.x, end.y, nullptr);
    }
    return ok;
}

BOOL CDC::ArcTo(const RECT* rect, POINT start, POINT end)
{
    return rect ? ArcTo(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y) : FALSE;
}

BOOL CDC::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return m_hDC ? m_hDC->Pie(left, top, right, bottom, xStart, yStart, xEnd, yEnd) : FALSE;
}

BOOL CDC::Pie(const RECT* rect, POINT start, POINT end)
{
    return rect ? Pie(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y) : FALSE;
}

BOOL CDC::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return m_hDC ? m_hDC->Chord(left, top, right, bottom, xStart, yStart, xEnd, yEnd) : FALSE;
}

BOOL CDC::Chord(const RECT* rect, POINT start, POINT end)
{
    return rect ? Chord(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y) : FALSE;
}

// --- fills and blits -----------------------------------------------------------------

BOOL CDC::FillRect(const RECT* rect, CBrush* brush)
{
    // The brush is passed for this call alone and is not selected, so the context's current brush
    // stays as it was.
    return m_hDC && brush ? m_hDC->FillRect(rect, brush->m_hObject) : FALSE;
}

BOOL CDC::FrameRect(const RECT* rect, CBrush* brush)
{
    return m_hDC && brush ? m_hDC->FrameRect(rect, brush->m_hObject) : FALSE;
}

BOOL CDC::InvertRect(const RECT* rect)
{
    return m_hDC ? m_hDC->InvertRect(rect) : FALSE;
}

BOOL CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    if (!m_hDC || !rect)
        return FALSE;
    // An opaque text call with an empty string fills the rectangle with the background colour and
    // needs no brush. The colour stays set on m_hDC afterwards, so a caller that later draws
    // opaque text must set its own again.
    m_hDC->SetBkColor(color);
    return m_hDC->ExtTextOut(0, 0, ETO_OPAQUE, rect, std::string());
}

BOOL CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Width and height become right and bottom edges: x = 10, y = 20, cx = 30, cy = 5 gives the
    // rectangle (10, 20, 40, 25).
    const RECT rect{x, y, x + cx, y + cy};
    return FillSolidRect(&rect, color);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    return m_hDC && region && brush ? m_hDC->FillRgn(region->m_hObject, brush->m_hObject) : FALSE;
}

BOOL CDC::PaintRgn(CRgn* region)
{
    // No brush is passed, since GDI paints a region with the brush selected in the context.
    return m_hDC && region ? m_hDC->PaintRgn(region->m_hObject) : FALSE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    return m_hDC ? m_hDC->PatBlt(x, y, width, height, rop) : FALSE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    if (!m_hDC)
        return FALSE;
    // The pixels come from the source's output context, not its attribute context. A null source
    // is passed on as null, for raster operations that use no source, such as BLACKNESS.
    return m_hDC->BitBlt(x, y, width, height, source ? source->m_hDC : nullptr, xSrc, ySrc, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    if (!m_hDC)
        return FALSE;
    return m_hDC->StretchBlt(x, y, width, height, source ? source->m_hDC : nullptr, xSrc, ySrc, srcWidth,
                             srcHeight, rop);
}

int CDC::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                       const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop, std::size_t bitsSize)
{
    // GDI answers with a number of scan lines here, so failure is 0.
    if (!m_hDC)
        return 0;
    return m_hDC->StretchDIBits(x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, bits, info, usage, rop,
                                bitsSize);
}

void CDC::SetBatchDrawing(bool batched)
{
    // A setting of the output context's back end, not of the drawing state, so it does not go
    // through Both.
    if (m_hDC)
        m_hDC->BackEnd().SetBatchDrawing(batched);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    return m_hDC ? m_hDC->SetPixel(x, y, color) : CLR_INVALID;
}

COLORREF CDC::SetPixel(POINT point, COLORREF color)
{
    return SetPixel(point.x, point.y, color);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    return m_hDC ? m_hDC->GetPixel(x, y) : CLR_INVALID;
}

COLORREF CDC::GetPixel(POINT point) const
{
    return GetPixel(point.x, point.y);
}

BOOL CDC::ScrollDC(int dx, int dy, const RECT* scroll, const RECT* clip, CRgn* update, RECT* updateRect)
{
    if (!m_hDC)
        return FALSE;
    // The update region is optional: an empty handle stands for a caller that did not ask for it.
    return m_hDC->ScrollDC(dx, dy, scroll, clip, update ? update->m_hObject : HRGN{}, updateRect);
}

// --- text ----------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, const std::string& text)
{
    if (!m_hDC)
        return FALSE;
    const BOOL ok = m_hDC->TextOut(x, y, text);
    // With TA_UPDATECP the attribute context's current position follows.
    if (m_hAttribDC && m_hAttribDC != m_hDC && (m_hDC->GetTextAlign() & TA_UPDATECP)) {
        // Read after drawing, because the output context has moved its position past the text by
        // then. Without the copy, GetCurrentPosition could report the place before the text.
        const POINT cp = m_hDC->GetCurrentPosition();
        m_hAttribDC->MoveToEx(cp.x, cp.y, nullptr);
    }
    return ok;
}

BOOL CDC::TextOut(int x, int y, const char* text, int count)
{
    if (!text)
        return FALSE;
    // A negative count means null-terminated text. Otherwise exactly count bytes are taken, so
    // "abc" with a count of 2 draws "ab", and the buffer must hold at least that many.
    const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    return TextOut(x, y, std::string(text, length));
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& text)
{
    if (!m_hDC)
        return FALSE;
    const BOOL ok = m_hDC->ExtTextOut(x, y, options, rect, text);
    // The same update of the position as in TextOut, needed when the alignment includes
    // TA_UPDATECP.
    if (m_hAttribDC && m_hAttribDC != m_hDC && (m_hDC->GetTextAlign() & TA_UPDATECP)) {
        const POINT cp = m_hDC->GetCurrentPosition();
        m_hAttribDC->MoveToEx(cp.x, cp.y, nullptr);
    }
    return ok;
}

int CDC::DrawText(const std::string& text, RECT* rect, UINT format)
{
    return m_hDC ? m_hDC->DrawText(text, rect, format) : 0;
}

bool CDC::SetCachingFonts(bool caching)
{
    // Read before the change, since the answer is the earlier setting; the result of Both is not
    // used.
    const bool previous = CachingFonts();
    Both(m_hDC, m_hAttribDC, [&](HDC dc) { return dc->SetCachingFonts(caching); });
    return previous;
}

bool CDC::CachingFonts() const
{
    // Caching counts as on when there is no context to ask.
    return Query() ? Query()->CachingFonts() : true;
}

SIZE CDC::GetTextExtent(const std::string& text) const
{
    SIZE size;
    if (Query())
        Query()->GetTextExtentPoint(text, &size);
    return size;
}

SIZE CDC::GetTextExtent(const char* text, int count) const
{
    if (!text)
        return SIZE{};
    // The count follows the same rule as in TextOut: negative for null-terminated text, otherwise
    // the exact number of bytes.
    const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    return GetTextExtent(std::string(text, length));
}

SIZE CDC::GetTextExtentBound(const std::string& codePage1252) const
{
    SIZE size;
    if (Query())
        Query()->GetTextExtentBound(codePage1252, &size);
    return size;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    return Query() ? Query()->GetTextMetrics(metrics) : FALSE;
}

std::string CDC::GetTextFace() const
{
    return Query() ? Query()->GetTextFace() : std::string();
}

// --- printing ------------------------------------------------------------------------

int CDC::StartDoc(const std::string& docName)
{
    // Document and page calls concern the output device, so they go to m_hDC alone. GDI expects
    // StartDoc first, then StartPage and EndPage around each page, and EndDoc last.
    return m_hDC ? m_hDC->StartDoc(docName) : -1;
}

int CDC::StartPage()
{
    return m_hDC ? m_hDC->StartPage() : 0;
}

int CDC::EndPage()
{
    return m_hDC ? m_hDC->EndPage() : 0;
}

int CDC::EndDoc()
{
    return m_hDC ? m_hDC->EndDoc() : 0;
}

std::string CDC::GetDocError() const
{
    // The text comes from the back end of the output context, so it has to be read before
    // DeleteDC.
    return m_hDC ? m_hDC->BackEnd().DocError() : std::string();
}
