#include "DeviceContext.h"
#include "CBitmap.h"
#include "CBrush.h"
#include "CFont.h"
#include "CPen.h"
#include "CRgn.h"
#include "DibImage.h"
#include "GdiColors.h"
#include "GdiFigure.h"
#include "GdiFont.h"
#include "GdiObjectData.h"
#include "GdiObjectTable.h"
#include "GdiPaint.h"
#include "GdiRop.h"
#include "GdiTextRun.h"
#include "platform/base/CodePage1252.h"
#include "platform/base/NumberFormat.h"
#include <QFontMetricsF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// --- recording ---------------------------------------------------------------------

std::string Hex(COLORREF color)
{
    return FormatPrintf("0x%08X", color);
}

std::string Face(const LOGFONT& font)
{
    return CodePage1252ToUtf8(std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)));
}

std::string StockName(DWORD handle)
{
    static const char* const kNames[] = {
        "WHITE_BRUSH", "LTGRAY_BRUSH",   "GRAY_BRUSH",      "DKGRAY_BRUSH",  "BLACK_BRUSH",
        "NULL_BRUSH",  "WHITE_PEN",      "BLACK_PEN",       "NULL_PEN",      "",
        "OEM_FIXED_FONT", "ANSI_FIXED_FONT", "ANSI_VAR_FONT", "SYSTEM_FONT", "DEVICE_DEFAULT_FONT",
        "", "SYSTEM_FIXED_FONT", "DEFAULT_GUI_FONT", "", "", "", "DEFAULT_BITMAP"};
    for (int index = 0; index < static_cast<int>(std::size(kNames)); ++index) {
        if (GdiObjectTable::Stock(index).value == handle)
            return kNames[index];
    }
    return "?";
}

std::string Describe(const GdiObjectData& object)
{
    if (object.stock)
        return "stock " + StockName(object.handle.value);
    switch (object.type) {
    case OBJ_PEN:
        return FormatPrintf("pen %u %d %s", object.pen.lopnStyle, object.pen.lopnWidth.x,
                            Hex(object.pen.lopnColor).c_str());
    case OBJ_BRUSH:
        return FormatPrintf("brush %u %s %u", object.brush.lbStyle, Hex(object.brush.lbColor).c_str(),
                            object.brush.lbStyle == BS_PATTERN ? 0u : object.brush.lbHatch);
    case OBJ_FONT: {
        const LOGFONT& f = object.font;
        return FormatPrintf("font %d %d %d %d %d %d %d %d %d %d %d %d %d \"%s\"", f.lfHeight, f.lfWidth,
                            f.lfEscapement, f.lfOrientation, f.lfWeight, f.lfItalic, f.lfUnderline,
                            f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,
                            f.lfPitchAndFamily, Face(f).c_str());
    }
    case OBJ_BITMAP:
        return FormatPrintf("bitmap %dx%d %d", object.bits.width(), object.bits.height(), object.bitsPixel);
    case OBJ_REGION: {
        const QRect box = object.region.boundingRect();
        return FormatPrintf("region %d,%d,%d,%d %d", box.left(), box.top(), box.right() + 1, box.bottom() + 1,
                            object.region.rectCount());
    }
    default:
        return "object";
    }
}

std::string Points(const POINT* points, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        text += FormatPrintf("%d,%d", points[i].x, points[i].y);
    }
    return text;
}

std::string Rect(const RECT* rect)
{
    return rect ? FormatPrintf("%d,%d,%d,%d", rect->left, rect->top, rect->right, rect->bottom) : "null";
}

// --- geometry ----------------------------------------------------------------------

int Clamp(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

QPointF Centre(const QPoint& device)
{
    return QPointF(device.x() + 0.5, device.y() + 0.5);
}

// The rectangle between two device corners, right and bottom left out, cut to the range
// a surface can have; empty when the corners share a row or column.
QRect Between(const QPoint& a, const QPoint& b)
{
    return DeviceSpan::Between(a.x(), a.y(), b.x(), b.y()).Limited();
}

// The hatch lines of an 8 x 8 cell.
bool HatchPixel(DWORD hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 0;
    case HS_VERTICAL:
        return x == 0;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x + y == 7;
    case HS_CROSS:
        return x == 0 || y == 0;
    case HS_DIAGCROSS:
        return x == y || x + y == 7;
    default:
        return false;
    }
}

// The parametric angle (degrees, counter-clockwise on the device) of the radial through
// the point on the ellipse in the box.
double RadialAngle(const QRectF& box, const QPointF& point)
{
    const QPointF c = box.center();
    double dx = point.x() - c.x();
    double dy = c.y() - point.y();
    if (box.width() > 0 && box.height() > 0) {
        dx /= box.width() / 2;
        dy /= box.height() / 2;
    }
    if (dx == 0 && dy == 0)
        return 0;
    return std::atan2(dy, dx) * 180.0 / M_PI;
}

double Sweep(double start, double end, bool counterClockwise)
{
    double d = counterClockwise ? end - start : start - end;
    while (d <= 0)
        d += 360;
    while (d > 360)
        d -= 360;
    return counterClockwise ? d : -d;
}

// Dash runs of one-pixel styled pens, in pixels.
std::vector<int> PenDashes(UINT style)
{
    switch (style) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

enum ArcKind { kArc, kArcTo, kPie, kChord };

const char* const kArcNames[] = {"Arc", "ArcTo", "Pie", "Chord"};

} // namespace

// --- life ----------------------------------------------------------------------------

DeviceContext::DeviceContext(std::unique_ptr<GdiBackEnd> backEnd, bool memoryDC)
    : m_backEnd(std::move(backEnd)), m_memoryDC(memoryDC)
{
    SetCurrent(m_state.pen, GdiObjectTable::Find(GdiObjectTable::Stock(BLACK_PEN)));
    SetCurrent(m_state.brush, GdiObjectTable::Find(GdiObjectTable::Stock(WHITE_BRUSH)));
    SetCurrent(m_state.font, GdiObjectTable::Find(GdiObjectTable::Stock(SYSTEM_FONT)));
    if (m_memoryDC) {
        SetCurrent(m_state.bitmap, GdiObjectTable::Find(GdiObjectTable::Stock(DEFAULT_BITMAP)));
        RetargetBitmap();
    }
}

DeviceContext::~DeviceContext()
{
    if (m_memoryDC)
        m_backEnd->SetTarget(nullptr);
    Drop(m_state);
    for (const DCState& saved : m_saved)
        Drop(saved);
}

void DeviceContext::Hold(const DCState& state)
{
    Adopt(state.pen);
    Adopt(state.brush);
    Adopt(state.font);
    Adopt(state.bitmap);
}

void DeviceContext::Drop(const DCState& state)
{
    Release(state.pen);
    Release(state.brush);
    Release(state.font);
    Release(state.bitmap);
}

void DeviceContext::Log(const std::string& line)
{
    m_backEnd->Record(line);
}

void DeviceContext::Adopt(const std::shared_ptr<GdiObjectData>& object)
{
    if (!object)
        return;
    ++object->selections;
    if (object->type == OBJ_BITMAP && !object->stock)
        object->bitmapHolder = this;
}

void DeviceContext::Release(const std::shared_ptr<GdiObjectData>& object)
{
    if (!object)
        return;
    --object->selections;
    if (object->selections > 0)
        return;
    if (object->type == OBJ_BITMAP && object->bitmapHolder == this)
        object->bitmapHolder = nullptr;
    // A wrapper went away while the object was selected: it goes now.
    if (object->orphan)
        GdiObjectTable::Remove(object->handle);
}

void DeviceContext::SetCurrent(std::shared_ptr<GdiObjectData>& slot, std::shared_ptr<GdiObjectData> object)
{
    Adopt(object);
    std::shared_ptr<GdiObjectData> previous = std::move(slot);
    slot = std::move(object);
    Release(previous);
}

void DeviceContext::RetargetBitmap()
{
    if (!m_memoryDC)
        return;
    // The shared 1 x 1 default bitmap is never drawn into.
    GdiObjectData* bitmap = m_state.bitmap.get();
    m_backEnd->SetTarget(bitmap && !bitmap->stock ? &bitmap->bits : nullptr);
}

bool DeviceContext::SelectedBitmapIsMonochrome() const
{
    return m_memoryDC && m_state.bitmap && m_state.bitmap->bitsPixel == 1;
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
    return dpi > 0 ? dpi : 96;
}

int DeviceContext::DpiY() const
{
    const int dpi = m_backEnd->Info().logPixelsY;
    return dpi > 0 ? dpi : 96;
}

int DeviceContext::DeviceColours() const
{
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
    return Between(ToDevice(left, top), ToDevice(right, bottom));
}

// --- mapping -------------------------------------------------------------------------

int DeviceContext::SetMapMode(int mode)
{
    if (Logging())
        Log(FormatPrintf("SetMapMode(%d)", mode));
    const int previous = m_state.mapping.mode;
    return m_state.mapping.SetMode(mode, DpiX(), DpiY()) ? previous : 0;
}

BOOL DeviceContext::SetWindowExtEx(int cx, int cy, SIZE* old)
{
    if (Logging())
        Log(FormatPrintf("SetWindowExt(%d,%d)", cx, cy));
    if (old)
        *old = m_state.mapping.windowExt;
    return m_state.mapping.SetWindowExt(cx, cy, DpiX(), DpiY());
}

BOOL DeviceContext::SetViewportExtEx(int cx, int cy, SIZE* old)
{
    if (Logging())
        Log(FormatPrintf("SetViewportExt(%d,%d)", cx, cy));
    if (old)
        *old = m_state.mapping.viewportExt;
    return m_state.mapping.SetViewportExt(cx, cy, DpiX(), DpiY());
}

BOOL DeviceContext::SetWindowOrgEx(int x, int y, POINT* old)
{
    if (Logging())
        Log(FormatPrintf("SetWindowOrg(%d,%d)", x, y));
    if (old)
        *old = m_state.mapping.windowOrg;
    m_state.mapping.windowOrg = {x, y};
    return TRUE;
}

BOOL DeviceContext::SetViewportOrgEx(int x, int y, POINT* old)
{
    if (Logging())
        Log(FormatPrintf("SetViewportOrg(%d,%d)", x, y));
    if (old)
        *old = m_state.mapping.viewportOrg;
    m_state.mapping.viewportOrg = {x, y};
    return TRUE;
}

BOOL DeviceContext::OffsetWindowOrgEx(int dx, int dy, POINT* old)
{
    if (Logging())
        Log(FormatPrintf("OffsetWindowOrg(%d,%d)", dx, dy));
    POINT& org = m_state.mapping.windowOrg;
    if (old)
        *old = org;
    org = {Clamp(static_cast<long long>(org.x) + dx), Clamp(static_cast<long long>(org.y) + dy)};
    return TRUE;
}

BOOL DeviceContext::OffsetViewportOrgEx(int dx, int dy, POINT* old)
{
    if (Logging())
        Log(FormatPrintf("OffsetViewportOrg(%d,%d)", dx, dy));
    POINT& org = m_state.mapping.viewportOrg;
    if (old)
        *old = org;
    org = {Clamp(static_cast<long long>(org.x) + dx), Clamp(static_cast<long long>(org.y) + dy)};
    return TRUE;
}

BOOL DeviceContext::ScaleWindowExtEx(int xNum, int xDenom, int yNum, int yDenom, SIZE* old)
{
    if (Logging())
        Log(FormatPrintf("ScaleWindowExt(%d,%d,%d,%d)", xNum, xDenom, yNum, yDenom));
    if (old)
        *old = m_state.mapping.windowExt;
    return m_state.mapping.ScaleWindowExt(xNum, xDenom, yNum, yDenom, DpiX(), DpiY());
}

BOOL DeviceContext::ScaleViewportExtEx(int xNum, int xDenom, int yNum, int yDenom, SIZE* old)
{
    if (Logging())
        Log(FormatPrintf("ScaleViewportExt(%d,%d,%d,%d)", xNum, xDenom, yNum, yDenom));
    if (old)
        *old = m_state.mapping.viewportExt;
    return m_state.mapping.ScaleViewportExt(xNum, xDenom, yNum, yDenom, DpiX(), DpiY());
}

BOOL DeviceContext::LPtoDP(POINT* points, int count) const
{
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
    if (Logging())
        Log("SaveDC()");
    // A saved state holds its objects as a selection does: they cannot be deleted.
    m_saved.push_back(m_state);
    Hold(m_saved.back());
    return static_cast<int>(m_saved.size());
}

BOOL DeviceContext::RestoreDC(int level)
{
    if (Logging())
        Log(FormatPrintf("RestoreDC(%d)", level));
    const int depth = static_cast<int>(m_saved.size());
    int index = -1;
    if (level > 0 && level <= depth)
        index = level - 1;
    else if (level < 0 && -static_cast<long long>(level) <= depth)
        index = depth + level;
    if (index < 0)
        return FALSE;
    // The restored state's holds become the current selections; newer states let go.
    DCState restored = std::move(m_saved[static_cast<std::size_t>(index)]);
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < m_saved.size(); ++i)
        Drop(m_saved[i]);
    m_saved.resize(static_cast<std::size_t>(index));
    const DCState previous = std::exchange(m_state, std::move(restored));
    Drop(previous);
    RetargetBitmap();
    return TRUE;
}

// --- objects -------------------------------------------------------------------------

HGDIOBJ DeviceContext::SelectObject(HGDIOBJ handle)
{
    std::shared_ptr<GdiObjectData> object = GdiObjectTable::Find(handle);
    if (Logging())
        Log("SelectObject(" + (object ? Describe(*object) : std::string("invalid")) + ")");
    if (!object)
        return HGDIOBJ{};
    std::shared_ptr<GdiObjectData>* slot = nullptr;
    switch (object->type) {
    case OBJ_PEN:
        slot = &m_state.pen;
        break;
    case OBJ_BRUSH:
        slot = &m_state.brush;
        break;
    case OBJ_FONT:
        slot = &m_state.font;
        break;
    case OBJ_BITMAP:
        if (!m_memoryDC || (!object->stock && object->bitmapHolder && object->bitmapHolder != this))
            return HGDIOBJ{};
        slot = &m_state.bitmap;
        break;
    default:
        return HGDIOBJ{};
    }
    const HGDIOBJ previous = *slot ? (*slot)->handle : HGDIOBJ{};
    SetCurrent(*slot, std::move(object));
    if (slot == &m_state.bitmap)
        RetargetBitmap();
    return previous;
}

HGDIOBJ DeviceContext::SelectStockObject(int index)
{
    const HGDIOBJ stock = GdiObjectTable::Stock(index);
    if (!stock) {
        if (Logging())
            Log(FormatPrintf("SelectStockObject(%d)", index));
        return HGDIOBJ{};
    }
    return SelectObject(stock);
}

HGDIOBJ DeviceContext::GetCurrentObject(int type) const
{
    const std::shared_ptr<GdiObjectData>* slot = nullptr;
    switch (type) {
    case OBJ_PEN:
        slot = &m_state.pen;
        break;
    case OBJ_BRUSH:
        slot = &m_state.brush;
        break;
    case OBJ_FONT:
        slot = &m_state.font;
        break;
    case OBJ_BITMAP:
        slot = &m_state.bitmap;
        break;
    default:
        return HGDIOBJ{};
    }
    return *slot ? (*slot)->handle : HGDIOBJ{};
}

CGdiObject* DeviceContext::Wrapper(HGDIOBJ handle, int type)
{
    if (!handle)
        return nullptr;
    const CRuntimeClass* wanted = RUNTIME_CLASS(CGdiObject);
    switch (type) {
    case OBJ_PEN:
        wanted = RUNTIME_CLASS(CPen);
        break;
    case OBJ_BRUSH:
        wanted = RUNTIME_CLASS(CBrush);
        break;
    case OBJ_FONT:
        wanted = RUNTIME_CLASS(CFont);
        break;
    case OBJ_BITMAP:
        wanted = RUNTIME_CLASS(CBitmap);
        break;
    case OBJ_REGION:
        wanted = RUNTIME_CLASS(CRgn);
        break;
    default:
        break;
    }
    std::shared_ptr<GdiObjectData> object = GdiObjectTable::Find(handle);
    if (object && object->owner && object->owner->IsKindOf(wanted))
        return object->owner;
    std::unique_ptr<CGdiObject>& temporary = m_temporaries[handle.value];
    if (!temporary || !temporary->IsKindOf(wanted)) {
        switch (type) {
        case OBJ_PEN:
            temporary = std::make_unique<CPen>();
            break;
        case OBJ_BRUSH:
            temporary = std::make_unique<CBrush>();
            break;
        case OBJ_FONT:
            temporary = std::make_unique<CFont>();
            break;
        case OBJ_BITMAP:
            temporary = std::make_unique<CBitmap>();
            break;
        case OBJ_REGION:
            temporary = std::make_unique<CRgn>();
            break;
        default:
            temporary = std::make_unique<CGdiObject>();
            break;
        }
        temporary->m_temporary = true;
    }
    temporary->m_hObject = handle;
    return temporary.get();
}

// --- colours and modes ---------------------------------------------------------------

COLORREF DeviceContext::SetColour(const char* name, COLORREF& field, COLORREF color)
{
    if (Logging())
        Log(FormatPrintf("%s(%s)", name, Hex(color).c_str()));
    return GdiColors::IsValid(color) ? std::exchange(field, color) : CLR_INVALID;
}

int DeviceContext::SetChoice(const char* name, int& field, int value, bool valid)
{
    if (Logging())
        Log(FormatPrintf("%s(%d)", name, value));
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
    if (Logging())
        Log(FormatPrintf("SetTextAlign(%u)", flags));
    return std::exchange(m_state.textAlign, flags & TA_MASK);
}

int DeviceContext::SetArcDirection(int direction)
{
    return SetChoice("SetArcDirection", m_state.arcDirection, direction,
                     direction == AD_COUNTERCLOCKWISE || direction == AD_CLOCKWISE);
}

BOOL DeviceContext::SetBrushOrgEx(int x, int y, POINT* old)
{
    if (Logging())
        Log(FormatPrintf("SetBrushOrg(%d,%d)", x, y));
    if (old)
        *old = m_state.brushOrg;
    m_state.brushOrg = {x, y};
    return TRUE;
}

// --- clipping ------------------------------------------------------------------------

void DeviceContext::SetClip(const QRegion& region)
{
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
    if (Logging())
        Log("SelectClipRgn(" + (object ? Describe(*object) : std::string("null")) + FormatPrintf(",%d)", mode));
    if (!object) {
        if (region || mode != RGN_COPY)
            return RGN_ERROR;
        m_state.hasClip = false;
        m_state.clip = QRegion();
        return SIMPLEREGION;
    }
    if (object->type != OBJ_REGION)
        return RGN_ERROR;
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
    if (Logging())
        Log(FormatPrintf("IntersectClipRect(%d,%d,%d,%d)", left, top, right, bottom));
    const QRegion rect(DeviceRect(left, top, right, bottom));
    SetClip(m_state.hasClip ? m_state.clip.intersected(rect) : rect);
    return ClipKind();
}

int DeviceContext::ExcludeClipRect(int left, int top, int right, int bottom)
{
    if (Logging())
        Log(FormatPrintf("ExcludeClipRect(%d,%d,%d,%d)", left, top, right, bottom));
    const QRegion current = m_state.hasClip ? m_state.clip : QRegion(SurfaceRect());
    SetClip(current.subtracted(QRegion(DeviceRect(left, top, right, bottom))));
    return ClipKind();
}

int DeviceContext::OffsetClipRgn(int dx, int dy)
{
    if (Logging())
        Log(FormatPrintf("OffsetClipRgn(%d,%d)", dx, dy));
    if (!m_state.hasClip)
        return SIMPLEREGION;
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
            POINT corners[2] = {{box.left(), box.top()}, {box.right() + 1, box.bottom() + 1}};
            DPtoLP(corners, 2);
            *rect = RECT{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                         std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
        }
    }
    return CRgn::RegionKind(visible);
}

BOOL DeviceContext::PtVisible(int x, int y) const
{
    const QPoint p = ToDevice(x, y);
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

// --- paint ---------------------------------------------------------------------------

int DeviceContext::PenDeviceWidth() const
{
    const LONG width = m_state.pen ? m_state.pen->pen.lopnWidth.x : 0;
    const LONG magnitude = width == LONG(0x80000000) ? LONG(0x7FFFFFFF) : std::abs(width);
    return std::max(1, m_state.mapping.LogicalToDeviceWidth(magnitude));
}

bool DeviceContext::PenInsideFrame() const
{
    return m_state.pen && (m_state.pen->pen.lopnStyle & PS_STYLE_MASK) == PS_INSIDEFRAME && PenDeviceWidth() > 1;
}

QImage DeviceContext::BrushTexture(const GdiObjectData& brush) const
{
    const int colours = DeviceColours();
    const QRgb background = m_state.bkMode == OPAQUE ? GdiColors::ToPixel(m_state.bkColor, colours) : 0;
    if (brush.brush.lbStyle == BS_HATCHED) {
        QImage texture(8, 8, QImage::Format_ARGB32_Premultiplied);
        const QRgb ink = GdiColors::ToPixel(brush.brush.lbColor, colours);
        for (int y = 0; y < 8; ++y) {
            auto* line = reinterpret_cast<QRgb*>(texture.scanLine(y));
            for (int x = 0; x < 8; ++x)
                line[x] = HatchPixel(brush.brush.lbHatch, x, y) ? ink : background;
        }
        return texture;
    }
    if (!brush.monoPattern)
        return brush.pattern;
    // Monochrome patterns: black pixels in the text colour, white in the background.
    QImage texture = brush.pattern.copy();
    const QRgb ink = GdiColors::ToPixel(m_state.textColor, colours);
    const QRgb paper = GdiColors::ToPixel(m_state.bkColor, colours);
    for (int y = 0; y < texture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(texture.scanLine(y));
        for (int x = 0; x < texture.width(); ++x)
            line[x] = qGray(line[x]) >= 128 ? paper : ink;
    }
    return texture;
}

GdiPaint DeviceContext::Paint(bool withPen, bool withBrush, const GdiObjectData* brush) const
{
    GdiPaint paint;
    const int colours = DeviceColours();
    paint.bkColor = GdiColors::ToPixel(m_state.bkColor, colours);
    paint.opaque = m_state.bkMode == OPAQUE;
    paint.rop2 = m_state.rop2;
    paint.brushOrigin = QPoint(m_state.brushOrg.x, m_state.brushOrg.y);
    paint.clipped = m_state.hasClip;
    paint.clip = m_state.clip;
    if (withPen && m_state.pen) {
        const UINT style = m_state.pen->pen.lopnStyle & PS_STYLE_MASK;
        if (style != PS_NULL) {
            paint.pen = true;
            paint.penWidth = PenDeviceWidth();
            paint.penColor = GdiColors::ToPixel(m_state.pen->pen.lopnColor, colours);
            if (paint.penWidth <= 1)
                paint.penDashes = PenDashes(style);
        }
    }
    if (!brush)
        brush = m_state.brush.get();
    if (withBrush && brush) {
        switch (brush->brush.lbStyle) {
        case BS_SOLID:
            paint.brush = true;
            paint.brushColor = GdiColors::ToPixel(brush->brush.lbColor, colours);
            break;
        case BS_HATCHED:
        case BS_PATTERN:
            paint.brush = true;
            paint.brushTexture = BrushTexture(*brush);
            break;
        default:
            break;
        }
    }
    return paint;
}

BOOL DeviceContext::Draw(const GdiFigure& figure, bool withPen, bool withBrush)
{
    m_backEnd->DrawFigure(figure, Paint(withPen, withBrush));
    return TRUE;
}

// --- lines and shapes ----------------------------------------------------------------

BOOL DeviceContext::MoveToEx(int x, int y, POINT* old)
{
    if (Logging())
        Log(FormatPrintf("MoveTo(%d,%d)", x, y));
    if (old)
        *old = m_state.currentPosition;
    m_state.currentPosition = {x, y};
    return TRUE;
}

BOOL DeviceContext::LineTo(int x, int y)
{
    if (Logging())
        Log(FormatPrintf("LineTo(%d,%d)", x, y));
    GdiFigure figure;
    figure.outline.moveTo(Centre(ToDevice(m_state.currentPosition.x, m_state.currentPosition.y)));
    figure.outline.lineTo(Centre(ToDevice(x, y)));
    m_state.currentPosition = {x, y};
    return Draw(figure, true, false);
}

BOOL DeviceContext::Polyline(const POINT* points, int count)
{
    if (Logging())
        Log("Polyline(" + (points && count > 0 ? Points(points, count) : std::string()) + ")");
    if (!points || count < 2)
        return FALSE;
    GdiFigure figure;
    figure.outline.moveTo(Centre(ToDevice(points[0].x, points[0].y)));
    for (int i = 1; i < count; ++i)
        figure.outline.lineTo(Centre(ToDevice(points[i].x, points[i].y)));
    return Draw(figure, true, false);
}

BOOL DeviceContext::PolyPolyline(const POINT* points, const DWORD* counts, int polylines)
{
    if (!points || !counts || polylines <= 0)
        return FALSE;
    std::size_t total = 0;
    for (int i = 0; i < polylines; ++i) {
        if (counts[i] < 2)
            return FALSE;
        total += counts[i];
    }
    if (total > static_cast<std::size_t>(INT_MAX))
        return FALSE;
    if (Logging())
        Log("PolyPolyline(" + Points(points, static_cast<int>(total)) + ")");
    GdiFigure figure;
    std::size_t at = 0;
    for (int i = 0; i < polylines; ++i) {
        figure.outline.moveTo(Centre(ToDevice(points[at].x, points[at].y)));
        for (DWORD k = 1; k < counts[i]; ++k)
            figure.outline.lineTo(Centre(ToDevice(points[at + k].x, points[at + k].y)));
        at += counts[i];
    }
    return Draw(figure, true, false);
}

BOOL DeviceContext::Polygon(const POINT* points, int count)
{
    if (Logging())
        Log("Polygon(" + (points && count > 0 ? Points(points, count) : std::string()) + ")");
    if (!points || count < 2)
        return FALSE;
    const int counts[1] = {count};
    return PolygonFigure(points, counts, 1);
}

BOOL DeviceContext::PolyPolygon(const POINT* points, const int* counts, int polygons)
{
    long long total = 0;
    for (int i = 0; counts && i < polygons; ++i)
        total += counts[i] > 0 ? counts[i] : 0;
    if (Logging())
        Log("PolyPolygon(" + (points && total <= INT_MAX ? Points(points, static_cast<int>(total)) : std::string()) +
            ")");
    return PolygonFigure(points, counts, polygons);
}

BOOL DeviceContext::PolygonFigure(const POINT* points, const int* counts, int polygons)
{
    if (!points || !counts || polygons <= 0)
        return FALSE;
    long long total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return FALSE;
        total += counts[i];
    }
    if (total > INT_MAX)
        return FALSE;
    GdiFigure figure;
    figure.fill.setFillRule(m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    long long at = 0;
    for (int i = 0; i < polygons; ++i) {
        QPolygonF corners;
        QPolygonF centres;
        for (int k = 0; k < counts[i]; ++k) {
            const QPoint p = ToDevice(points[at + k].x, points[at + k].y);
            corners.append(QPointF(p));
            centres.append(Centre(p));
        }
        at += counts[i];
        figure.fill.addPolygon(corners);
        figure.fill.closeSubpath();
        figure.outline.addPolygon(centres);
        figure.outline.closeSubpath();
    }
    return Draw(figure, true, true);
}

bool DeviceContext::BoxGeometry(int left, int top, int right, int bottom, QRectF& fillBox,
                                QRectF& outlineBox) const
{
    // In real numbers: a box far larger than the surface keeps its shape.
    const QPoint a = ToDevice(left, top);
    const QPoint b = ToDevice(right, bottom);
    const double l = std::min(a.x(), b.x());
    const double t = std::min(a.y(), b.y());
    const double w = std::abs(double(b.x()) - a.x()); // right edge left out
    const double h = std::abs(double(b.y()) - a.y());
    if (w == 0 || h == 0)
        return false;
    fillBox = QRectF(l, t, w - 1, h - 1);
    if (PenInsideFrame()) {
        const double pen = std::min<double>(PenDeviceWidth(), std::min(w, h));
        outlineBox = QRectF(l + pen / 2, t + pen / 2, w - pen, h - pen);
    } else {
        outlineBox = QRectF(l + 0.5, t + 0.5, w - 1, h - 1);
    }
    return true;
}

BOOL DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    if (Logging())
        Log(FormatPrintf("Rectangle(%d,%d,%d,%d)", left, top, right, bottom));
    QRectF fillBox;
    QRectF outlineBox;
    if (!BoxGeometry(left, top, right, bottom, fillBox, outlineBox))
        return TRUE;
    GdiFigure figure;
    figure.fill.addRect(fillBox);
    figure.outline.addRect(outlineBox);
    return Draw(figure, true, true);
}

BOOL DeviceContext::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    if (Logging())
        Log(FormatPrintf("RoundRect(%d,%d,%d,%d,%d,%d)", left, top, right, bottom, width, height));
    QRectF fillBox;
    QRectF outlineBox;
    if (!BoxGeometry(left, top, right, bottom, fillBox, outlineBox))
        return TRUE;
    const double rx = m_state.mapping.LogicalToDeviceWidth(width == INT_MIN ? INT_MAX : std::abs(width)) / 2.0;
    const double ry = m_state.mapping.LogicalToDeviceHeight(height == INT_MIN ? INT_MAX : std::abs(height)) / 2.0;
    GdiFigure figure;
    figure.fill.addRoundedRect(fillBox, std::min(rx, fillBox.width() / 2), std::min(ry, fillBox.height() / 2));
    figure.outline.addRoundedRect(outlineBox, std::min(rx, outlineBox.width() / 2),
                                  std::min(ry, outlineBox.height() / 2));
    return Draw(figure, true, true);
}

BOOL DeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    if (Logging())
        Log(FormatPrintf("Ellipse(%d,%d,%d,%d)", left, top, right, bottom));
    QRectF fillBox;
    QRectF outlineBox;
    if (!BoxGeometry(left, top, right, bottom, fillBox, outlineBox))
        return TRUE;
    GdiFigure figure;
    figure.fill.addEllipse(fillBox);
    figure.outline.addEllipse(outlineBox);
    return Draw(figure, true, true);
}

BOOL DeviceContext::ArcFigure(int kind, int left, int top, int right, int bottom, int xStart, int yStart,
                              int xEnd, int yEnd)
{
    if (Logging())
        Log(FormatPrintf("%s(%d,%d,%d,%d,%d,%d,%d,%d)", kArcNames[kind], left, top, right, bottom, xStart, yStart,
                         xEnd, yEnd));
    QRectF fillBox;
    QRectF outlineBox;
    if (!BoxGeometry(left, top, right, bottom, fillBox, outlineBox))
        return TRUE;
    const double start = RadialAngle(outlineBox, Centre(ToDevice(xStart, yStart)));
    const double end = RadialAngle(outlineBox, Centre(ToDevice(xEnd, yEnd)));
    const double sweep = Sweep(start, end, m_state.arcDirection == AD_COUNTERCLOCKWISE);

    GdiFigure figure;
    switch (kind) {
    case kArc:
        figure.outline.arcMoveTo(outlineBox, start);
        figure.outline.arcTo(outlineBox, start, sweep);
        break;
    case kArcTo:
        figure.outline.moveTo(Centre(ToDevice(m_state.currentPosition.x, m_state.currentPosition.y)));
        figure.outline.arcTo(outlineBox, start, sweep);
        break;
    case kPie:
        figure.outline.moveTo(outlineBox.center());
        figure.outline.arcTo(outlineBox, start, sweep);
        figure.outline.closeSubpath();
        figure.fill.moveTo(fillBox.center());
        figure.fill.arcTo(fillBox, start, sweep);
        figure.fill.closeSubpath();
        break;
    default:
        figure.outline.arcMoveTo(outlineBox, start);
        figure.outline.arcTo(outlineBox, start, sweep);
        figure.outline.closeSubpath();
        figure.fill.arcMoveTo(fillBox, start);
        figure.fill.arcTo(fillBox, start, sweep);
        figure.fill.closeSubpath();
        break;
    }
    if (kind == kArcTo) {
        const QPointF end = figure.outline.currentPosition();
        POINT p{Clamp(std::llround(std::floor(end.x()))), Clamp(std::llround(std::floor(end.y())))};
        DPtoLP(&p, 1);
        m_state.currentPosition = p;
    }
    return Draw(figure, true, kind == kPie || kind == kChord);
}

BOOL DeviceContext::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcFigure(kArc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL DeviceContext::ArcTo(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcFigure(kArcTo, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL DeviceContext::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcFigure(kPie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL DeviceContext::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ArcFigure(kChord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

// --- fills and blits -----------------------------------------------------------------

BOOL DeviceContext::FillRect(const RECT* rect, HBRUSH brush)
{
    std::shared_ptr<GdiObjectData> object = GdiObjectTable::Find(brush);
    if (Logging())
        Log("FillRect(" + Rect(rect) + "," + (object ? Describe(*object) : std::string("invalid")) + ")");
    if (!rect || !object || object->type != OBJ_BRUSH)
        return FALSE;
    const QRect target = DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    const GdiPaint paint = Paint(false, true, object.get());
    if (target.isEmpty() || !paint.brush)
        return TRUE;
    return m_backEnd->PatBlt(target, paint, PATCOPY);
}

BOOL DeviceContext::FrameRect(const RECT* rect, HBRUSH brush)
{
    std::shared_ptr<GdiObjectData> object = GdiObjectTable::Find(brush);
    if (Logging())
        Log("FrameRect(" + Rect(rect) + "," + (object ? Describe(*object) : std::string("invalid")) + ")");
    if (!rect || !object || object->type != OBJ_BRUSH)
        return FALSE;
    const QRect box = DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    const GdiPaint paint = Paint(false, true, object.get());
    if (box.isEmpty() || !paint.brush)
        return TRUE;
    // The border is one logical unit wide.
    const int bw = std::clamp(m_state.mapping.LogicalToDeviceWidth(1), 1, box.width());
    const int bh = std::clamp(m_state.mapping.LogicalToDeviceHeight(1), 1, box.height());
    QRegion frame(box);
    frame -= QRegion(box.adjusted(bw, bh, -bw, -bh));
    bool ok = true;
    for (const QRect& part : frame)
        ok = m_backEnd->PatBlt(part, paint, PATCOPY) && ok;
    return ok;
}

BOOL DeviceContext::InvertRect(const RECT* rect)
{
    if (Logging())
        Log("InvertRect(" + Rect(rect) + ")");
    if (!rect)
        return FALSE;
    const QRect target = DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    if (target.isEmpty())
        return TRUE;
    return m_backEnd->PatBlt(target, Paint(false, false), DSTINVERT);
}

BOOL DeviceContext::FillRgn(HRGN region, HBRUSH brush)
{
    std::shared_ptr<GdiObjectData> shape = GdiObjectTable::Find(region);
    std::shared_ptr<GdiObjectData> object = GdiObjectTable::Find(brush);
    if (Logging())
        Log("FillRgn(" + (shape ? Describe(*shape) : std::string("invalid")) + "," +
            (object ? Describe(*object) : std::string("invalid")) + ")");
    if (!shape || shape->type != OBJ_REGION || !object || object->type != OBJ_BRUSH)
        return FALSE;
    GdiPaint paint = Paint(false, true, object.get());
    if (!paint.brush || shape->region.isEmpty())
        return TRUE;
    paint.clip = paint.clipped ? paint.clip.intersected(shape->region) : shape->region;
    paint.clipped = true;
    return m_backEnd->PatBlt(shape->region.boundingRect(), paint, PATCOPY);
}

BOOL DeviceContext::PaintRgn(HRGN region)
{
    return m_state.brush ? FillRgn(region, m_state.brush->handle) : FALSE;
}

BOOL DeviceContext::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    if (Logging())
        Log(FormatPrintf("PatBlt(%d,%d,%d,%d,0x%08X)", x, y, width, height, rop));
    if (GdiRop::UsesSource(rop))
        return FALSE;
    const QRect target = Between(ToDevice(x, y), ToDevice(Clamp(static_cast<long long>(x) + width),
                                                           Clamp(static_cast<long long>(y) + height)));
    if (target.isEmpty())
        return TRUE;
    GdiPaint paint = Paint(false, GdiRop::UsesPattern(rop));
    if (GdiRop::UsesPattern(rop) && !paint.brush)
        return TRUE; // a null brush paints nothing
    return m_backEnd->PatBlt(target, paint, rop);
}

BOOL DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext* source, int xSrc, int ySrc,
                           DWORD rop)
{
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

namespace {

// Samples the source box (mirrored or flipped as asked) into the target box, only for
// the visible part of the target. Pixels outside the image are black.
QImage Sample(const QImage& image, const DeviceSpan& from, bool mirrored, bool flipped, const DeviceSpan& target,
              const QRect& visible)
{
    QImage part(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (part.isNull())
        return part;
    const QRgb outside = qRgb(0, 0, 0);
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        long long k = static_cast<long long>((y - target.top + 0.5) * from.height / target.height);
        k = std::clamp<long long>(k, 0, from.height - 1);
        const long long sy = from.top + (flipped ? from.height - 1 - k : k);
        auto* out = reinterpret_cast<QRgb*>(part.scanLine(y - visible.top()));
        const bool rowInside = sy >= 0 && sy < image.height();
        const auto* in = rowInside ? reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(sy))) : nullptr;
        for (int x = visible.left(); x <= visible.right(); ++x) {
            long long j = static_cast<long long>((x - target.left + 0.5) * from.width / target.width);
            j = std::clamp<long long>(j, 0, from.width - 1);
            const long long sx = from.left + (mirrored ? from.width - 1 - j : j);
            out[x - visible.left()] = (in && sx >= 0 && sx < image.width()) ? in[sx] : outside;
        }
    }
    return part;
}

} // namespace

BOOL DeviceContext::Blit(const QRect& target, const QImage& source, bool sourceMonochrome, COLORREF sourceBk,
                         DWORD rop)
{
    QImage pixels = source;
    const int colours = DeviceColours();
    if (sourceMonochrome && !SelectedBitmapIsMonochrome()) {
        // Black becomes the text colour, white the background colour.
        const QRgb ink = GdiColors::ToPixel(m_state.textColor, colours);
        const QRgb paper = GdiColors::ToPixel(m_state.bkColor, colours);
        for (int y = 0; y < pixels.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                line[x] = qGray(line[x]) >= 128 ? paper : ink;
        }
    } else if (!sourceMonochrome && SelectedBitmapIsMonochrome()) {
        // The source's background colour becomes white, everything else black.
        const COLORREF key = GdiColors::ToRgb(sourceBk);
        for (int y = 0; y < pixels.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                line[x] = GdiColors::FromPixel(line[x]) == key ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    return m_backEnd->Blit(target, pixels, Paint(false, GdiRop::UsesPattern(rop)), rop);
}

BOOL DeviceContext::StretchFrom(const QImage& image, const DeviceSpan& target, const DeviceSpan& from,
                                bool sourceMonochrome, COLORREF sourceBk, DWORD rop)
{
    QRegion visible(target.Limited().intersected(SurfaceRect()));
    if (m_state.hasClip)
        visible &= m_state.clip;
    if (visible.isEmpty())
        return TRUE;
    const QRect area = visible.boundingRect();
    const QImage part =
        Sample(image, from, target.mirrored != from.mirrored, target.flipped != from.flipped, target, area);
    if (part.isNull())
        return FALSE;
    return Blit(area, part, sourceMonochrome, sourceBk, rop);
}

BOOL DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext* source, int xSrc,
                               int ySrc, int srcWidth, int srcHeight, DWORD rop)
{
    if (Logging())
        Log(FormatPrintf("StretchBlt(%d,%d,%d,%d,%d,%d,%d,%d,0x%08X)", x, y, width, height, xSrc, ySrc, srcWidth,
                         srcHeight, rop));
    if (!GdiRop::UsesSource(rop))
        return PatBlt(x, y, width, height, rop);
    if (!source)
        return FALSE;
    const QPoint a = ToDevice(x, y);
    const QPoint b = ToDevice(Clamp(static_cast<long long>(x) + width), Clamp(static_cast<long long>(y) + height));
    const QPoint sa = source->ToDevice(xSrc, ySrc);
    const QPoint sb = source->ToDevice(Clamp(static_cast<long long>(xSrc) + srcWidth),
                                       Clamp(static_cast<long long>(ySrc) + srcHeight));
    const DeviceSpan target = DeviceSpan::Between(a.x(), a.y(), b.x(), b.y());
    const DeviceSpan from = DeviceSpan::Between(sa.x(), sa.y(), sb.x(), sb.y());
    if (target.Empty() || from.Empty())
        return TRUE;
    const QImage* image = source->BackEnd().Pixels();
    if (!image || image->isNull())
        return m_backEnd->Records() ? TRUE : FALSE;
    return StretchFrom(*image, target, from, source->SelectedBitmapIsMonochrome(), source->m_state.bkColor, rop);
}

int DeviceContext::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                                 int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop,
                                 std::size_t bitsSize)
{
    if (Logging())
        Log(FormatPrintf("StretchDIBits(%d,%d,%d,%d,%d,%d,%d,%d,0x%08X)", x, y, width, height, xSrc, ySrc, srcWidth,
                         srcHeight, rop));
    if (usage != DIB_RGB_COLORS)
        return 0;
    const QImage image = DibImage::Decode(info, bits, bitsSize);
    if (image.isNull())
        return 0;
    int dibWidth = 0;
    int dibHeight = 0;
    DibImage::Dimensions(info, dibWidth, dibHeight);
    const QPoint a = ToDevice(x, y);
    const QPoint b = ToDevice(Clamp(static_cast<long long>(x) + width), Clamp(static_cast<long long>(y) + height));
    const DeviceSpan target = DeviceSpan::Between(a.x(), a.y(), b.x(), b.y());
    DeviceSpan from = DeviceSpan::Between(xSrc, ySrc, static_cast<long long>(xSrc) + srcWidth,
                                          static_cast<long long>(ySrc) + srcHeight);
    // Source rows count from the bottom of a bottom-up bitmap; the image is read top
    // row first, so an upright copy needs no flip.
    if (dibHeight > 0)
        from.top = image.height() - (from.top + from.height);
    const int lines = srcHeight == INT_MIN ? INT_MAX : std::abs(srcHeight);
    if (target.Empty() || from.Empty())
        return lines;
    if (!StretchFrom(image, target, from, false, 0, rop) && !m_backEnd->Records())
        return 0;
    return lines;
}

COLORREF DeviceContext::SetPixel(int x, int y, COLORREF color)
{
    if (Logging())
        Log(FormatPrintf("SetPixel(%d,%d,%s)", x, y, Hex(color).c_str()));
    if (!GdiColors::IsValid(color))
        return CLR_INVALID;
    const QPoint p = ToDevice(x, y);
    const COLORREF shown = GdiColors::Nearest(color, DeviceColours());
    if (!m_backEnd->SetPixel(p.x(), p.y(), GdiColors::ToPixel(shown, -1), Paint(false, false)))
        return CLR_INVALID;
    return shown;
}

COLORREF DeviceContext::GetPixel(int x, int y) const
{
    const QPoint p = ToDevice(x, y);
    if (m_state.hasClip && !m_state.clip.contains(p))
        return CLR_INVALID;
    return m_backEnd->GetPixel(p.x(), p.y());
}

BOOL DeviceContext::ScrollDC(int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect)
{
    if (Logging())
        Log(FormatPrintf("ScrollDC(%d,%d,", dx, dy) + Rect(scroll) + "," + Rect(clip) + ")");
    QRect area = scroll ? DeviceRect(scroll->left, scroll->top, scroll->right, scroll->bottom) : SurfaceRect();
    if (clip)
        area &= DeviceRect(clip->left, clip->top, clip->right, clip->bottom);
    if (!area.isEmpty() && !m_backEnd->Scroll(area, dx, dy))
        return FALSE;
    const QRegion uncovered = QRegion(area).subtracted(QRegion(area.translated(dx, dy).intersected(area)));
    if (update) {
        std::shared_ptr<GdiObjectData> region = GdiObjectTable::Find(update);
        if (region && region->type == OBJ_REGION)
            region->region = uncovered;
    }
    if (updateRect) {
        const QRect box = uncovered.boundingRect();
        if (box.isEmpty()) {
            *updateRect = RECT{};
        } else {
            POINT corners[2] = {{box.left(), box.top()}, {box.right() + 1, box.bottom() + 1}};
            DPtoLP(corners, 2);
            *updateRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        }
    }
    return TRUE;
}

// --- text ----------------------------------------------------------------------------

const GdiFont& DeviceContext::Font() const
{
    const LOGFONT& logFont = m_state.font->font;
    if (!m_font || !m_font->Matches(logFont, m_state.mapping, DpiY()))
        m_font = std::make_unique<GdiFont>(logFont, m_state.mapping, DpiY());
    return *m_font;
}

BOOL DeviceContext::OutputText(const QPoint& reference, bool updateCp, UINT options, const QRect* rect,
                               const std::string& text)
{
    const GdiFont& font = Font();
    GdiTextRun run;
    run.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    run.font = font.Font();
    const double width = run.text.isEmpty() ? 0.0 : font.Advance(run.text);
    const double radians = font.Angle() * M_PI / 180.0;
    const QPointF along(std::cos(radians), -std::sin(radians)); // the baseline's direction
    const QPointF down(-along.y(), along.x());                  // toward the descent
    QPointF start(reference);
    switch (m_state.textAlign & TA_HORIZONTAL_MASK) {
    case TA_CENTER:
        start -= along * (width / 2);
        break;
    case TA_RIGHT:
        start -= along * width;
        break;
    default:
        break;
    }
    QPointF baseline = start;
    switch (m_state.textAlign & TA_VERTICAL_MASK) {
    case TA_BASELINE:
        break;
    case TA_BOTTOM:
        baseline -= down * font.Descent();
        break;
    default:
        baseline += down * font.Ascent();
        break;
    }
    run.baseline = baseline;
    run.angle = font.Angle();
    const int colours = DeviceColours();
    run.color = GdiColors::ToPixel(m_state.textColor, colours);
    run.bkColor = GdiColors::ToPixel(m_state.bkColor, colours);
    run.opaqueCell = m_state.bkMode == OPAQUE && width > 0;
    const QPointF top = baseline - down * font.Ascent();
    const QPointF bottom = baseline + down * font.Descent();
    run.cell << top << top + along * width << bottom + along * width << bottom;
    if (rect) {
        run.rect = *rect;
        run.opaqueRect = (options & ETO_OPAQUE) != 0;
        run.clipToRect = (options & ETO_CLIPPED) != 0;
    }
    run.antialias = !SelectedBitmapIsMonochrome() && m_state.font->font.lfQuality != NONANTIALIASED_QUALITY;
    run.clipped = m_state.hasClip;
    run.clip = m_state.clip;
    m_backEnd->DrawText(run);
    if (updateCp) {
        QPointF next(reference);
        if ((m_state.textAlign & TA_HORIZONTAL_MASK) == TA_LEFT)
            next += along * width;
        else if ((m_state.textAlign & TA_HORIZONTAL_MASK) == TA_RIGHT)
            next -= along * width;
        POINT p{Clamp(std::llround(next.x())), Clamp(std::llround(next.y()))};
        DPtoLP(&p, 1);
        m_state.currentPosition = p;
    }
    return TRUE;
}

BOOL DeviceContext::TextOut(int x, int y, const std::string& text)
{
    if (Logging())
        Log(FormatPrintf("TextOut(%d,%d,\"", x, y) + text + "\")");
    const bool updateCp = (m_state.textAlign & TA_UPDATECP) != 0;
    const QPoint reference =
        updateCp ? ToDevice(m_state.currentPosition.x, m_state.currentPosition.y) : ToDevice(x, y);
    return OutputText(reference, updateCp, 0, nullptr, text);
}

BOOL DeviceContext::ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& text)
{
    if (Logging())
        Log(FormatPrintf("ExtTextOut(%d,%d,%u,", x, y, options) + Rect(rect) + ",\"" + text + "\")");
    const bool updateCp = (m_state.textAlign & TA_UPDATECP) != 0;
    const QPoint reference =
        updateCp ? ToDevice(m_state.currentPosition.x, m_state.currentPosition.y) : ToDevice(x, y);
    QRect box;
    if (rect)
        box = DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    return OutputText(reference, updateCp, options, rect ? &box : nullptr, text);
}

namespace {

// Lines of DrawText: paragraphs split at line breaks, words wrapped when asked.
std::vector<QString> LayOut(const QString& text, UINT format, double width, const QFontMetricsF& metrics)
{
    std::vector<QString> lines;
    if (format & DT_SINGLELINE) {
        QString line = text;
        line.remove(QLatin1Char('\r'));
        line.remove(QLatin1Char('\n'));
        lines.push_back(line);
        return lines;
    }
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        if (!(format & DT_WORDBREAK)) {
            lines.push_back(paragraph);
            continue;
        }
        const QStringList words = paragraph.split(QLatin1Char(' '));
        QString line;
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// Removes the '&' prefixes ("&&" stays one '&'); returns the index of the character the
// last single '&' marked, or -1.
int StripPrefixes(QString& line)
{
    int marked = -1;
    QString out;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('&')) {
            if (i + 1 < line.size() && line[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
                continue;
            }
            if (i + 1 < line.size())
                marked = static_cast<int>(out.size());
            continue;
        }
        out += line[i];
    }
    line = out;
    return marked;
}

} // namespace

int DeviceContext::DrawText(const std::string& text, RECT* rect, UINT format)
{
    if (Logging())
        Log(FormatPrintf("DrawText(\"%s\",", text.c_str()) + Rect(rect) + FormatPrintf(",%u)", format));
    if (!rect)
        return 0;
    const QPoint corner = ToDevice(rect->left, rect->top);
    const QPoint far = ToDevice(rect->right, rect->bottom);
    const int left = std::min(corner.x(), far.x());
    const int top = std::min(corner.y(), far.y());
    const int boxWidth = std::abs(far.x() - corner.x());
    const int boxHeight = std::abs(far.y() - corner.y());
    const GdiFont& font = Font();
    const QFontMetricsF metrics(font.Font());
    const int lineHeight = font.Height();

    std::vector<QString> lines =
        LayOut(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), format, boxWidth, metrics);
    std::vector<int> marked(lines.size(), -1);
    if (!(format & DT_NOPREFIX)) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            marked[i] = StripPrefixes(lines[i]);
    }
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int textHeight = lineHeight * static_cast<int>(lines.size());

    if (format & DT_CALCRECT) {
        POINT corners[2] = {{left, top}, {left + static_cast<int>(std::ceil(widest)), top + textHeight}};
        DPtoLP(corners, 2);
        rect->right = m_state.mapping.SignX() > 0 ? corners[1].x : corners[0].x;
        rect->left = m_state.mapping.SignX() > 0 ? corners[0].x : corners[1].x;
        rect->top = corners[0].y;
        rect->bottom = corners[1].y;
        return m_state.mapping.DeviceToLogicalHeight(textHeight);
    }

    int y = top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = top + (boxHeight - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = top + boxHeight - lineHeight;
    }
    const UINT savedAlign = m_state.textAlign;
    m_state.textAlign = TA_LEFT | TA_TOP;
    const QRect box(left, top, boxWidth, boxHeight);
    const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
        const double w = metrics.horizontalAdvance(lines[i]);
        int x = left;
        if (format & DT_CENTER)
            x = left + static_cast<int>(std::lround((boxWidth - w) / 2));
        else if (format & DT_RIGHT)
            x = left + static_cast<int>(std::lround(boxWidth - w));
        const std::string utf8 = lines[i].toStdString();
        OutputText(QPoint(x, y), false, options, &box, utf8);
        if (marked[i] >= 0 && marked[i] < lines[i].size()) {
            // The marked character is underlined.
            const double from = metrics.horizontalAdvance(lines[i].left(marked[i]));
            const double to = metrics.horizontalAdvance(lines[i].left(marked[i] + 1));
            GdiFigure figure;
            const double underline = y + font.Ascent() + 1.5;
            figure.outline.moveTo(x + from + 0.5, underline);
            figure.outline.lineTo(x + to + 0.5, underline);
            GdiPaint paint = Paint(false, false);
            paint.pen = true;
            paint.penColor = GdiColors::ToPixel(m_state.textColor, DeviceColours());
            paint.rop2 = R2_COPYPEN;
            m_backEnd->DrawFigure(figure, paint);
        }
    }
    m_state.textAlign = savedAlign;
    return m_state.mapping.DeviceToLogicalHeight(textHeight);
}

BOOL DeviceContext::GetTextExtentPoint(const std::string& text, SIZE* size) const
{
    if (!size)
        return FALSE;
    const GdiFont& font = Font();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const long long advance = s.isEmpty() ? 0 : std::llround(font.Advance(s));
    size->cx = m_state.mapping.DeviceToLogicalWidth(Clamp(advance));
    size->cy = m_state.mapping.DeviceToLogicalHeight(font.Height());
    return TRUE;
}

BOOL DeviceContext::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (!metrics)
        return FALSE;
    *metrics = Font().Metrics(m_state.mapping, DpiX(), DpiY());
    return TRUE;
}

std::string DeviceContext::GetTextFace() const
{
    return Face(m_state.font->font);
}

// --- documents -----------------------------------------------------------------------

int DeviceContext::StartDoc(const std::string& name)
{
    if (Logging())
        Log("StartDoc(\"" + name + "\")");
    return m_backEnd->StartDoc();
}

int DeviceContext::StartPage()
{
    if (Logging())
        Log("StartPage()");
    return m_backEnd->StartPage();
}

int DeviceContext::EndPage()
{
    if (Logging())
        Log("EndPage()");
    return m_backEnd->EndPage();
}

int DeviceContext::EndDoc()
{
    if (Logging())
        Log("EndDoc()");
    return m_backEnd->EndDoc();
}
