/*
 * Keeps a drawing context's state in one DCState and answers queries from it, leaving the painting
 * surface, its resolution and its recording to a back end. Logical coordinates pass through the
 * state's mapping to become device units, in which the clip region is kept, so later mapping
 * changes leave an existing clip where it is. Saved states form a stack of whole DCState copies,
 * each with its own hold on its objects that must be dropped exactly once. The calls here that
 * change the state are traced before their arguments are checked, so a recording back end also
 * sees the refused ones.
 */
#include "DeviceContext.h"
#include "CRgn.h"
#include "GdiCallText.h"
#include "GdiColors.h"
#include "GdiFont.h"
#include "GdiObjectData.h"
#include "GdiObjectTable.h"
#include "platform/base/NumberFormat.h"
#include <algorithm>
#include <climits>
#include <cstdarg>
#include <utility>

// The state of a context: its life, the device, mapping, saved states, colours and modes,
// clipping and documents. Selection, drawing and text live beside this file.

using GdiCallText::Describe;

// --- life ----------------------------------------------------------------------------

DeviceContext::DeviceContext(std::unique_ptr<GdiBackEnd> backEnd, bool memoryDC)
    : m_backEnd(std::move(backEnd)), m_memoryDC(memoryDC)
{
    // The stock objects go in through SetCurrent like later selections, so the matching Drop in
    // the destructor is balanced.
    SetCurrent(m_state.pen, GdiObjectTable::Find(GdiObjectTable::Stock(BLACK_PEN)));
    SetCurrent(m_state.brush, GdiObjectTable::Find(GdiObjectTable::Stock(WHITE_BRUSH)));
    SetCurrent(m_state.font, GdiObjectTable::Find(GdiObjectTable::Stock(SYSTEM_FONT)));
    if (m_memoryDC) {
        SetCurrent(m_state.bitmap, GdiObjectTable::Find(GdiObjectTable::Stock(DEFAULT_BITMAP)));
        // Needs the bitmap slot filled first, since the selected bitmap is what a memory context
        // draws into.
        RetargetBitmap();
    }
}

DeviceContext::~DeviceContext()
{
    // The back end lets go of its target before the holds are dropped, so it is not left pointing
    // at a bitmap that may go away with them.
    if (m_memoryDC)
        m_backEnd->SetTarget(nullptr);
    Drop(m_state);
    for (const DCState& saved : m_saved)
        Drop(saved);
}

void DeviceContext::Trace(const char* format, ...)
{
    // Tested before any formatting, so a back end that does not record pays nothing for the
    // message.
    if (!Logging())
        return;
    va_list args;
    va_start(args, format);
    Log(FormatPrintfV(format, args));
    va_end(args);
}

void DeviceContext::Log(const std::string& line)
{
    m_backEnd->Record(line);
}

int DeviceContext::Clamp(long long value)
{
    // Saturates instead of wrapping: 2147483648 becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// --- device --------------------------------------------------------------------------

int DeviceContext::GetDeviceCaps(int index) const
{
    return m_backEnd->Caps(index);
}

bool DeviceContext::CanDrawRop2(int rop2) const
{
    return m_backEnd->CanDrawRop2(rop2);
}

int DeviceContext::DpiX() const
{
    const int dpi = m_backEnd->Info().logPixelsX;
    // A back end that reports no positive resolution counts as 96 dots per inch, so the mapping is
    // never handed a zero or negative one.
    return dpi > 0 ? dpi : 96;
}

int DeviceContext::DpiY() const
{
    const int dpi = m_backEnd->Info().logPixelsY;
    return dpi > 0 ? dpi : 96;
}

int DeviceContext::DeviceColours() const
{
    // A monochrome bitmap limits the context to two colours, however many the device itself
    // reports.
    return SelectedBitmapIsMonochrome() ? 2 : m_backEnd->Info().numColors;
}

COLORREF DeviceContext::GetNearestColor(COLORREF color) const
{
    if (!GdiColors::IsValid(color))
        return CLR_INVALID;
    return GdiColors::Nearest(color, DeviceColours());
}

QRect DeviceContext::SurfaceRect() const
{
    return QRect(QPoint(0, 0), m_backEnd->SurfaceSize());
}

QPoint DeviceContext::ToDevice(int x, int y) const
{
    const POINT p = m_state.mapping.LPtoDP(POINT{x, y});
    return QPoint(p.x, p.y);
}

QRect DeviceContext::DeviceRect(int left, int top, int right, int bottom) const
{
    // Only the two corners are mapped. With both origins at zero in MM_TEXT, (2,3)-(5,7) covers
    // columns 2 to 4 and rows 3 to 6.
    const QPoint a = ToDevice(left, top);
    const QPoint b = ToDevice(right, bottom);
    return DeviceSpan::Between(a.x(), a.y(), b.x(), b.y()).Limited();
}

// --- mapping -------------------------------------------------------------------------

int DeviceContext::SetMapMode(int mode)
{
    Trace("SetMapMode(%d)", mode);
    // Read before SetMode overwrites it. A refused mode gives 0, which is no mapping mode, so
    // callers can tell failure from a previous mode.
    const int previous = m_state.mapping.mode;
    return m_state.mapping.SetMode(mode, DpiX(), DpiY()) ? previous : 0;
}

BOOL DeviceContext::SetWindowExtEx(int cx, int cy, SIZE* old)
{
    Trace("SetWindowExt(%d,%d)", cx, cy);
    // Filled before the change is tried, so the caller gets the current extent even when the new
    // one is refused.
    if (old)
        *old = m_state.mapping.windowExt;
    return m_state.mapping.SetWindowExt(cx, cy, DpiX(), DpiY());
}

BOOL DeviceContext::SetViewportExtEx(int cx, int cy, SIZE* old)
{
    Trace("SetViewportExt(%d,%d)", cx, cy);
    if (old)
        *old = m_state.mapping.viewportExt;
    return m_state.mapping.SetViewportExt(cx, cy, DpiX(), DpiY());
}

BOOL DeviceContext::SetWindowOrgEx(int x, int y, POINT* old)
{
    Trace("SetWindowOrg(%d,%d)", x, y);
    if (old)
        *old = m_state.mapping.windowOrg;
    m_state.mapping.windowOrg = {x, y};
    return TRUE;
}

BOOL DeviceContext::SetViewportOrgEx(int x, int y, POINT* old)
{
    Trace("SetViewportOrg(%d,%d)", x, y);
    if (old)
        *old = m_state.mapping.viewportOrg;
    m_state.mapping.viewportOrg = {x, y};
    return TRUE;
}

BOOL DeviceContext::OffsetWindowOrgEx(int dx, int dy, POINT* old)
{
    Trace("OffsetWindowOrg(%d,%d)", dx, dy);
    POINT& org = m_state.mapping.windowOrg;
    if (old)
        *old = org;
    // The sums are made in 64 bits and then clamped: an origin of 2147483000 moved by 1000 stops
    // at 2147483647. As org refers to the state itself, the old value has to be copied out before
    // this line.
    org = {Clamp(static_cast<long long>(org.x) + dx), Clamp(static_cast<long long>(org.y) + dy)};
    return TRUE;
}

BOOL DeviceContext::OffsetViewportOrgEx(int dx, int dy, POINT* old)
{
    Trace("OffsetViewportOrg(%d,%d)", dx, dy);
    POINT& org = m_state.mapping.viewportOrg;
    if (old)
        *old = org;
    org = {Clamp(static_cast<long long>(org.x) + dx), Clamp(static_cast<long long>(org.y) + dy)};
    return TRUE;
}

BOOL DeviceContext::ScaleWindowExtEx(int xNum, int xDenom, int yNum, int yDenom, SIZE* old)
{
    Trace("ScaleWindowExt(%d,%d,%d,%d)", xNum, xDenom, yNum, yDenom);
    if (old)
        *old = m_state.mapping.windowExt;
    return m_state.mapping.ScaleWindowExt(xNum, xDenom, yNum, yDenom, DpiX(), DpiY());
}

BOOL DeviceContext::ScaleViewportExtEx(int xNum, int xDenom, int yNum, int yDenom, SIZE* old)
{
    Trace("ScaleViewportExt(%d,%d,%d,%d)", xNum, xDenom, yNum, yDenom);
    if (old)
        *old = m_state.mapping.viewportExt;
    return m_state.mapping.ScaleViewportExt(xNum, xDenom, yNum, yDenom, DpiX(), DpiY());
}

BOOL DeviceContext::LPtoDP(POINT* points, int count) const
{
    // Points are converted in place. A count of zero succeeds, but only with a non-null pointer.
    if (!points || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = m_state.mapping.LPtoDP(points[i]);
    return TRUE;
}

BOOL DeviceContext::DPtoLP(POINT* points, int count) const
{
    if (!points || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = m_state.mapping.DPtoLP(points[i]);
    return TRUE;
}

// --- saved states --------------------------------------------------------------------

int DeviceContext::SaveDC()
{
    Trace("SaveDC()");
    // A saved state holds its objects as a selection does: they cannot be deleted.
    m_saved.push_back(m_state);
    Hold(m_saved.back());
    // The level is the depth after the push, so the first save returns 1 and RestoreDC finds it at
    // index 0.
    return static_cast<int>(m_saved.size());
}

BOOL DeviceContext::RestoreDC(int level)
{
    Trace("RestoreDC(%d)", level);
    const int depth = static_cast<int>(m_saved.size());
    // With three saved states, level 2 gives index 1, -1 gives 2 and -3 gives 0, while 0, 4 and -4
    // leave -1 and fail. The negative level is widened before it is negated because -INT_MIN does
    // not fit an int.
    int index = -1;
    if (level > 0 && level <= depth)
        index = level - 1;
    else if (level < 0 && -static_cast<long long>(level) <= depth)
        index = depth + level;
    if (index < 0)
        return FALSE;
    // The restored state's holds become the current selections; newer states let go.
    DCState restored = std::move(m_saved[static_cast<std::size_t>(index)]);
    // Starts one past the restored state, whose holds have moved into the local copy; only the
    // newer states still have holds to give up.
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < m_saved.size(); ++i)
        Drop(m_saved[i]);
    m_saved.resize(static_cast<std::size_t>(index));
    // The restored state is in place before the replaced one gives up its holds, which are
    // separate from those of the saved copies.
    const DCState previous = std::exchange(m_state, std::move(restored));
    Drop(previous);
    // The restored state may have another bitmap selected, so the back end must be pointed at it
    // again.
    RetargetBitmap();
    return TRUE;
}

// --- colours and modes ---------------------------------------------------------------

COLORREF DeviceContext::SetColour(const char* name, COLORREF& field, COLORREF color)
{
    Trace("%s(0x%08X)", name, color);
    return GdiColors::IsValid(color) ? std::exchange(field, color) : CLR_INVALID;
}

int DeviceContext::SetChoice(const char* name, int& field, int value, bool valid)
{
    Trace("%s(%d)", name, value);
    // The valid values of the modes set through here start at 1, so a result of 0 can only mean
    // refusal.
    return valid ? std::exchange(field, value) : 0;
}

COLORREF DeviceContext::SetTextColor(COLORREF color)
{
    return SetColour("SetTextColor", m_state.textColor, color);
}

COLORREF DeviceContext::SetBkColor(COLORREF color)
{
    return SetColour("SetBkColor", m_state.bkColor, color);
}

int DeviceContext::SetBkMode(int mode)
{
    return SetChoice("SetBkMode", m_state.bkMode, mode, mode == TRANSPARENT || mode == OPAQUE);
}

int DeviceContext::SetROP2(int rop2)
{
    // The sixteen binary raster operations are numbered without gaps, so a range test is enough.
    return SetChoice("SetROP2", m_state.rop2, rop2, rop2 >= R2_BLACK && rop2 <= R2_WHITE);
}

int DeviceContext::SetPolyFillMode(int mode)
{
    return SetChoice("SetPolyFillMode", m_state.polyFillMode, mode, mode == ALTERNATE || mode == WINDING);
}

int DeviceContext::SetStretchBltMode(int mode)
{
    return SetChoice("SetStretchBltMode", m_state.stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE);
}

UINT DeviceContext::SetTextAlign(UINT flags)
{
    Trace("SetTextAlign(%u)", flags);
    // Unknown bits are masked off rather than refused, so this setter has no failure result.
    return std::exchange(m_state.textAlign, flags & TA_MASK);
}

int DeviceContext::SetArcDirection(int direction)
{
    return SetChoice("SetArcDirection", m_state.arcDirection, direction,
                     direction == AD_COUNTERCLOCKWISE || direction == AD_CLOCKWISE);
}

BOOL DeviceContext::SetBrushOrgEx(int x, int y, POINT* old)
{
    Trace("SetBrushOrg(%d,%d)", x, y);
    if (old)
        *old = m_state.brushOrg;
    // Stored as given, without passing through the mapping.
    m_state.brushOrg = {x, y};
    return TRUE;
}

// --- clipping ------------------------------------------------------------------------

void DeviceContext::SetClip(const QRegion& region)
{
    // An empty region still counts as a clip and hides everything; only hasClip being false means
    // unclipped.
    m_state.hasClip = true;
    m_state.clip = region;
}

int DeviceContext::ClipKind() const
{
    return m_state.hasClip ? CRgn::RegionKind(m_state.clip) : SIMPLEREGION;
}

int DeviceContext::SelectClipRgn(HRGN region, int mode)
{
    std::shared_ptr<GdiObjectData> object = GdiObjectTable::Find(region);
    Trace([&] { return "SelectClipRgn(" + Describe(object.get(), "null") + FormatPrintf(",%d)", mode); });
    // A null handle with RGN_COPY removes the clip. A null handle with another mode, or a handle
    // the table does not know, is an error and leaves the clip alone.
    if (!object) {
        if (region || mode != RGN_COPY)
            return RGN_ERROR;
        m_state.hasClip = false;
        m_state.clip = QRegion();
        return SIMPLEREGION;
    }
    if (object->type != OBJ_REGION)
        return RGN_ERROR;
    // Without a clip the whole surface stands in as the first operand, so RGN_DIFF, for example,
    // cuts a hole in the surface. The region itself is already in device units and is not mapped.
    const QRegion current = m_state.hasClip ? m_state.clip : QRegion(SurfaceRect());
    switch (mode) {
    case RGN_COPY:
        SetClip(object->region);
        break;
    case RGN_AND:
        SetClip(current.intersected(object->region));
        break;
    case RGN_OR:
        SetClip(current.united(object->region));
        break;
    case RGN_XOR:
        SetClip(current.xored(object->region));
        break;
    case RGN_DIFF:
        SetClip(current.subtracted(object->region));
        break;
    default:
        return RGN_ERROR;
    }
    return ClipKind();
}

int DeviceContext::IntersectClipRect(int left, int top, int right, int bottom)
{
    Trace("IntersectClipRect(%d,%d,%d,%d)", left, top, right, bottom);
    const QRegion rect(DeviceRect(left, top, right, bottom));
    // With no clip yet, the rectangle is taken whole, even where it reaches past the surface; the
    // visibility queries cut it to the surface later.
    SetClip(m_state.hasClip ? m_state.clip.intersected(rect) : rect);
    return ClipKind();
}

int DeviceContext::ExcludeClipRect(int left, int top, int right, int bottom)
{
    Trace("ExcludeClipRect(%d,%d,%d,%d)", left, top, right, bottom);
    // Excluding needs something to subtract from, so an unclipped context takes on its surface
    // rectangle as it is at this moment.
    const QRegion current = m_state.hasClip ? m_state.clip : QRegion(SurfaceRect());
    SetClip(current.subtracted(QRegion(DeviceRect(left, top, right, bottom))));
    return ClipKind();
}

int DeviceContext::OffsetClipRgn(int dx, int dy)
{
    Trace("OffsetClipRgn(%d,%d)", dx, dy);
    if (!m_state.hasClip)
        return SIMPLEREGION;
    // Subtracting the mapped origin leaves only the scaled distance. With a viewport origin of
    // (10,10) in MM_TEXT, an offset of (5,0) maps to (15,10), and the clip moves by (5,0).
    const QPoint origin = ToDevice(0, 0);
    const QPoint moved = ToDevice(dx, dy);
    m_state.clip.translate(moved - origin);
    return ClipKind();
}

int DeviceContext::GetClipBox(RECT* rect) const
{
    const QRegion visible = m_state.hasClip ? m_state.clip.intersected(SurfaceRect()) : QRegion(SurfaceRect());
    const QRect box = visible.boundingRect();
    if (rect) {
        if (box.isEmpty()) {
            *rect = RECT{};
        } else {
            // QRect's right and bottom are the last pixels inside, so one is added for RECT's
            // exclusive edges: columns 0 to 99 give 0 and 100. A mapping may flip an axis, hence
            // the minimum and maximum after conversion.
            POINT corners[2] = {{box.left(), box.top()}, {box.right() + 1, box.bottom() + 1}};
            DPtoLP(corners, 2);
            *rect = RECT{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                         std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
        }
    }
    // Judged on the clip cut to the surface, unlike ClipKind, so a clip lying wholly outside the
    // surface comes out as empty here.
    return CRgn::RegionKind(visible);
}

BOOL DeviceContext::PtVisible(int x, int y) const
{
    const QPoint p = ToDevice(x, y);
    // Checked apart from the clip, which may reach beyond the surface.
    if (!SurfaceRect().contains(p))
        return FALSE;
    return !m_state.hasClip || m_state.clip.contains(p);
}

BOOL DeviceContext::RectVisible(const RECT* rect) const
{
    if (!rect)
        return FALSE;
    const QRect r = DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    const QRegion visible = m_state.hasClip ? m_state.clip.intersected(SurfaceRect()) : QRegion(SurfaceRect());
    return visible.intersects(r);
}

// --- documents -----------------------------------------------------------------------

int DeviceContext::StartDoc(const std::string& name)
{
    // The line is built by a function instead of a format, so a percent sign in the name stays
    // plain text. The name goes only into this line; the back end's StartDoc is not given it.
    Trace([&] { return "StartDoc(\"" + name + "\")"; });
    return m_backEnd->StartDoc();
}

int DeviceContext::StartPage()
{
    Trace("StartPage()");
    return m_backEnd->StartPage();
}

int DeviceContext::EndPage()
{
    Trace("EndPage()");
    return m_backEnd->EndPage();
}

int DeviceContext::EndDoc()
{
    Trace("EndDoc()");
    return m_backEnd->EndDoc();
}

