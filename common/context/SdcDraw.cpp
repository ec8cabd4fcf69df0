// Pen, brush and font selection from records and the drawing operations of the scaled
// drawing context: emulated dashes for wide pens, arcs, circles, ellipses, polygons,
// fills and frames.
#include "Sdc.h"
#include "SdcArc.h"
#include "SdcArcChain.h"
#include "SdcCircle.h"
#include "SdcEllipse.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/ReportZeroDivisor.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SPointArray.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A run of dashes longer than this is not emulated (the line is drawn whole): no
// drawing needs it, and a damaged length must not exhaust memory.
constexpr std::size_t kMaxDashPoints = 1u << 20;
// Curves are never flattened into more points than this: a curve that long in device
// pixels lies almost wholly off any surface.
constexpr double kMaxCurvePoints = 65536.0;

// The area a line drawn with the current pen can reach on the device, in logical units:
// the visible area grown by the pen's reach (its width, with room for mitred corners)
// and a few pixels. False when the device tells no visible area.
bool ReachableBox(const CDC& dc, double logUnitsPerPixel, RECT& box)
{
    // A result up to NULLREGION covers both a failed query and an empty region. Polyline then
    // draws every segment unculled.
    if (dc.GetClipBox(&box) <= NULLREGION)
        return false;
    LOGPEN pen{};
    const CPen* current = dc.GetCurrentPen();
    // The pen's width is read from the device's current pen, not from the record kept here, so it
    // also holds for a pen selected by other means.
    const long long width = current && current->GetLogPen(&pen) ? std::llabs(static_cast<long long>(pen.lopnWidth.x)) : 0;
    const double pixels = std::isfinite(logUnitsPerPixel) ? std::fabs(logUnitsPerPixel) * 4.0 : 0.0;
    // With a pen 20 units wide and 2 logical units per pixel the reach is 5 * 20 + 8 + 4 = 112
    // units on each side. The pixel part is capped before the cast, so a huge scale cannot
    // overflow it.
    const long long reach = 5 * width + static_cast<long long>(std::min(pixels, 1e9)) + 4;
    box.left = SaturateToInt(static_cast<long long>(box.left) - reach);
    box.top = SaturateToInt(static_cast<long long>(box.top) - reach);
    box.right = SaturateToInt(static_cast<long long>(box.right) + reach);
    box.bottom = SaturateToInt(static_cast<long long>(box.bottom) + reach);
    return true;
}

// The sides of the box (top the smallest y) a point lies beyond, one bit each.
int OutCode(const SPoint& p, const RECT& box)
{
    // Two points whose codes share a bit lie beyond the same side, so the segment between them
    // cannot touch the box. For a box from 0 to 100 on both axes, the point (-5, 120) gives 1 | 8
    // = 9.
    return (p.x < box.left ? 1 : 0) | (p.x > box.right ? 2 : 0) | (p.y < box.top ? 4 : 0) | (p.y > box.bottom ? 8 : 0);
}

// Lets the array grow in steps of about the expected count, not one point at a time.
void ReserveCurvePoints(SPointArray& points, double expected)
{
    // The second argument of SetSize is the growth step; the size stays 0 because the flattening
    // functions append. An expected 3 points gives a step of 16, an expected 500 gives 502.
    const double bounded = std::clamp(expected + 2.0, 16.0, kMaxCurvePoints + 2.0);
    points.SetSize(0, static_cast<int>(bounded));
}

std::vector<POINT> ToPoints(const SPoint* points, int count)
{
    std::vector<POINT> out;
    if (!points || count <= 0)
        return out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(points[i].ToPOINT());
    return out;
}

LOGPEN MakeLogPen(UINT style, int width, COLORREF colour)
{
    LOGPEN pen;
    pen.lopnStyle = style;
    pen.lopnWidth = POINT{width, 0};
    pen.lopnColor = colour;
    return pen;
}

} // namespace

// --- pens ------------------------------------------------------------------------------

BOOL Sdc::SelectMappedPen(const LOGPEN& mapped)
{
    // The cache is asked before anything changes, so on failure the device's pen, m_pPen and
    // m_curLogPen stay as they were.
    CPen* pen = nullptr;
    if (!m_penCache.Find(mapped, pen) || !pen)
        return FALSE;
    // With no colour the device gets the null pen, yet the cached pen and its record are still
    // remembered below, so PenWidth and RestorePen keep working. The caller must have set m_crPen
    // before this test.
    if (m_crPen == kNoColor)
        CDC::SelectStockObject(NULL_PEN);
    else
        CDC::SelectOnly(pen);
    m_pPen = pen;
    m_curLogPen = mapped;
    return TRUE;
}

BOOL Sdc::SelectPenRec(const PenRec& rec)
{
    // Two colours are kept: m_crPen holds the one asked for and m_curLogPen the one MapColor made
    // of it. SelectMappedPen reads m_crPen, so it has to be set first.
    m_crPen = rec.pen.lopnColor;
    LOGPEN mapped = rec.pen;
    mapped.lopnColor = MapColor(rec.pen.lopnColor);
    const BOOL ok = SelectMappedPen(mapped);
    m_nDashStyle = rec.dashStyle;
    m_nDashUnit = rec.dashUnit;
    m_nCustomDash = rec.customDash;
    m_nCustomGap = rec.customGap;
    return ok;
}

PenRec Sdc::GetPen()
{
    // Until a pen has been selected by record there is nothing to report, so a solid pen of width
    // 0 is selected now. Asking for the pen can therefore change the device's selection.
    if (!m_pPen)
        SelectMappedPen(MakeLogPen(PS_SOLID, 0, MapColor(m_crPen)));
    PenRec rec;
    rec.pen = m_curLogPen;
    // The unmapped colour goes back into the record. A caller can hand the record to SelectPenRec
    // later without the colour being mapped twice.
    rec.pen.lopnColor = m_crPen;
    rec.dashStyle = m_nDashStyle;
    rec.dashUnit = m_nDashUnit;
    rec.customDash = m_nCustomDash;
    rec.customGap = m_nCustomGap;
    return rec;
}

CPen* Sdc::PenToRestore() const
{
    // A pen of the cache is selected again from its record, which survives the cache.
    return m_pPen ? nullptr : CDC::GetCurrentPen();
}

// Counterpart of PenToRestore, called with its result after a temporary pen. SelectBackgroundPen
// and Draw3dBorder leave m_pPen and m_curLogPen alone, so these still describe the pen to bring
// back, including the null pen for no colour.
void Sdc::RestorePen(CPen* previous)
{
    if (m_pPen)
        SelectMappedPen(m_curLogPen);
    else if (previous)
        CDC::SelectObject(previous);
}

// Answers 0 when no pen was selected by record. The drawing methods treat that like a hairline and
// leave dash styles up to 4 to the platform.
int Sdc::PenWidth() const
{
    return m_pPen ? m_curLogPen.lopnWidth.x : 0;
}

// Chooses the pen for the layer under emulated dashes: none for a transparent background,
// otherwise a solid one of the dashes' width in the background colour. It selects on the device
// only, and RestorePen must follow.
void Sdc::SelectBackgroundPen(bool opaque)
{
    if (!opaque) {
        CDC::SelectStockObject(NULL_PEN);
        return;
    }
    CPen* pen = nullptr;
    if (m_penCache.Find(MakeLogPen(PS_SOLID, PenWidth(), CDC::GetBkColor()), pen) && pen)
        CDC::SelectObject(pen);
}

// --- brushes ---------------------------------------------------------------------------

BOOL Sdc::SelectBrushRec(const LOGBRUSH& rec)
{
    return FindBrush(rec);
}

// Returns FALSE in two cases: no brush was found and the old one stays selected, or a missing
// pattern was replaced by a solid brush, which is then selected and remembered.
BOOL Sdc::FindBrush(const LOGBRUSH& rec)
{
    m_crBrush = rec.lbColor;
    LOGBRUSH mapped = rec;
    mapped.lbColor = MapColor(rec.lbColor);
    int patternId = 0;
    if (rec.lbStyle == BS_PATTERN) {
        // A pattern id is a resource id, a 16-bit number: any other names no bitmap.
        CBitmap* bitmap = nullptr;
        // Without this test the cast to WORD would cut a larger number down to a valid-looking id:
        // 0x10005 would pick bitmap 5.
        if (rec.lbHatch <= 0xFFFF) {
            patternId = static_cast<int>(rec.lbHatch);
            bitmap = AppEnv().GetBitmap(static_cast<WORD>(patternId));
        }
        if (bitmap) {
            // The cache is searched with the bitmap's handle in lbHatch, while the resource id is
            // kept in m_nPatternId so that GetBrush can give it back.
            mapped.lbHatch = bitmap->m_hObject.value;
        } else {
            // No pattern to paint with: the area is still filled, in the brush's colour,
            // rather than with whatever brush happened to be selected before.
            mapped.lbStyle = BS_SOLID;
            mapped.lbHatch = 0;
            patternId = 0;
        }
    }
    CBrush* brush = nullptr;
    if (!m_brushCache.Find(mapped, brush) || !brush)
        return FALSE;
    CDC::SelectOnly(brush);
    m_pBrush = brush;
    m_curLogBrush = mapped;
    m_nPatternId = patternId;
    return mapped.lbStyle == rec.lbStyle ? TRUE : FALSE;
}

// Before any brush has been selected by record, this selects a solid one in m_crBrush's mapped
// colour, so the call can change the device. If the cache gives none, the last record is returned
// with the unmapped colour.
LOGBRUSH Sdc::GetBrush()
{
    if (!m_pBrush) {
        const LOGBRUSH solid = SolidBrush(MapColor(m_crBrush));
        CBrush* brush = nullptr;
        if (m_brushCache.Find(solid, brush) && brush) {
            CDC::SelectObject(brush);
            m_pBrush = brush;
            m_curLogBrush = solid;
            m_nPatternId = 0;
        }
    }
    LOGBRUSH rec = m_curLogBrush;
    rec.lbColor = m_crBrush;
    // The record must carry the resource id again, not the bitmap handle, because FindBrush takes
    // lbHatch for an id.
    if (rec.lbStyle == BS_PATTERN)
        rec.lbHatch = static_cast<DWORD>(m_nPatternId);
    return rec;
}

LOGBRUSH Sdc::SolidBrush(COLORREF colour)
{
    LOGBRUSH solid;
    solid.lbStyle = BS_SOLID;
    solid.lbColor = colour;
    return solid;
}

CBrush* Sdc::BrushToRestore() const
{
    return m_pBrush ? nullptr : CDC::GetCurrentBrush();
}

// The remembered brush is looked up again by its record rather than through the old pointer, and
// m_pBrush is updated to what the cache returns. A brush set by other means comes back through the
// pointer from BrushToRestore.
void Sdc::RestoreBrush(CBrush* previous)
{
    if (!m_pBrush) {
        if (previous)
            CDC::SelectObject(previous);
        return;
    }
    CBrush* brush = nullptr;
    if (m_brushCache.Find(m_curLogBrush, brush) && brush) {
        CDC::SelectObject(brush);
        m_pBrush = brush;
    }
}

// --- fonts -----------------------------------------------------------------------------

BOOL Sdc::SelectFontHeight(const LOGFONT& rec, int height)
{
    LOGFONT selected = rec;
    // A negative lfHeight asks the platform for a character height without internal leading. Zero
    // would mean a default size, so a height of 0 becomes 1.
    selected.lfHeight = height == 0 ? 1 : -height;
    CFont* font = nullptr;
    if (!m_fontCache.Find(selected, font) || !font)
        return FALSE;
    CDC::SelectObject(font);
    m_pFont = font;
    // The caller's record is kept untouched, with its own lfHeight. The height really used is held
    // separately in m_nFontHeight.
    m_fontRec = rec;
    m_nFontHeight = height;
    int line = 0;
    // The font's measured line height is used only when both units are 1. Otherwise, or when the
    // metrics fail, the line is estimated below.
    if (m_scale.m_nPaperUnit == 1 && m_scale.m_nWorldUnit == 1) {
        TEXTMETRIC tm;
        if (CDC::GetTextMetrics(&tm))
            line = tm.tmHeight;
    }
    if (line == 0) {
        // Leading is a tenth of the height, rounded up and at least 2: height 12 gives 12 + 2 =
        // 14, height 205 gives 205 + 21 = 226.
        const int leading = std::max(2, static_cast<int>(std::ceil(0.1 * height)));
        line = SaturateToInt(static_cast<long long>(height) + leading);
    }
    m_nLineHeight = line;
    return TRUE;
}

BOOL Sdc::SelectFontRec(const LOGFONT& rec)
{
    // A positive lfHeight is taken as logical units and is not zoomed. Zero or a negative one
    // counts as twips: -200 with a text zoom of 1.5 becomes -300 twips, which are converted to
    // logical units and stripped of their sign.
    int height = rec.lfHeight;
    if (height <= 0) {
        const long long twips = m_scale.TwipsToLogical(RoundToInt(rec.lfHeight * m_dTextZoom));
        height = SaturateToInt(std::llabs(twips));
    }
    return SelectFontHeight(rec, height);
}

LOGFONT Sdc::GetFont()
{
    if (!m_pFont) {
        LOGFONT def;
        // Clearing the whole record also ends the face name with a zero, since strncpy below
        // copies at most LF_FACESIZE - 1 characters.
        std::memset(static_cast<void*>(&def), 0, sizeof def);
        def.lfHeight = 200;
        std::strncpy(def.lfFaceName, "Arial", LF_FACESIZE - 1);
        // The default is 200 twips, which is 10 points, and the text zoom is not applied to it.
        SelectFontHeight(def, SaturateToInt(std::llabs(static_cast<long long>(m_scale.TwipsToLogical(200)))));
    }
    return m_fontRec;
}

BOOL Sdc::CreateFontIndirect(CFont* font, const LOGFONT& logFont)
{
    return font ? font->CreateFontIndirect(&logFont) : FALSE;
}

// --- hooks and plain primitives --------------------------------------------------------

CObject* Sdc::FilterFigure(CObject* figure)
{
    return figure;
}

int Sdc::AcceptFigure(CObject*, int, int)
{
    return 1;
}

void Sdc::MoveTo(const SPoint& point)
{
    CDC::MoveTo(point.x, point.y);
}

void Sdc::MoveToXY(int x, int y)
{
    CDC::MoveTo(x, y);
}

BOOL Sdc::Pie(const SRect& rect, const SPoint& start, const SPoint& end)
{
    return CDC::Pie(rect.left, rect.top, rect.right, rect.bottom, start.x, start.y, end.x, end.y);
}

BOOL Sdc::DeviceRectangle(const RECT& rect)
{
    return CDC::Rectangle(rect.left, rect.top, rect.right, rect.bottom);
}

BOOL Sdc::Rectangle(const SRect& rect)
{
    return CDC::Rectangle(rect.left, rect.top, rect.right, rect.bottom);
}

BOOL Sdc::DeviceEllipse(int left, int top, int right, int bottom)
{
    return CDC::Ellipse(left, top, right, bottom);
}

BOOL Sdc::Ellipse(const SRect& rect)
{
    return CDC::Ellipse(rect.left, rect.top, rect.right, rect.bottom);
}

BOOL Sdc::DevicePolygon(const POINT* points, int count)
{
    return CDC::Polygon(points, count);
}

// --- dashes ----------------------------------------------------------------------------

std::vector<int> Sdc::DashPattern(int dashStyle, int unit, int customDash, int customGap)
{
    // A custom pattern lacking its dash or its gap falls back to style 1, which is built from the
    // unit.
    if (dashStyle == 5 && (customDash == 0 || customGap == 0))
        dashStyle = 1;
    // Entries alternate between drawn length and gap, and each pattern has an even number of them,
    // so going round it keeps that order. Style 3 with unit 10 gives 80 drawn, 20 gap, 20 drawn,
    // 20 gap. Other styles give an empty pattern.
    switch (dashStyle) {
    case 1:
        return {8 * unit, 2 * unit};
    case 2:
        return {2 * unit, 2 * unit};
    case 3:
        return {8 * unit, 2 * unit, 2 * unit, 2 * unit};
    case 4:
        return {8 * unit, 2 * unit, 2 * unit, 2 * unit, 2 * unit, 2 * unit};
    case 5:
        return {customDash, customGap};
    default:
        return {};
    }
}

// Appends the points between a and b where a dash starts or ends. On entry offset is the distance
// from a to the next such point and index the pattern entry that begins there; both are carried on
// to the next segment, so a pattern runs round corners.
void Sdc::DashSegment(const SPoint& a, const SPoint& b, const std::vector<int>& pattern, int& index,
                      double& offset, std::vector<SPoint>& points)
{
    const double length = a.Distance(b);
    if (pattern.empty())
        return;
    // For length 100 and pattern {80, 20} starting at offset 0, points are set at 0, 80 and 100.
    // The loop may go one point past the limit, which is how BuildDashRun notices an overlong run.
    while (length >= offset && points.size() <= kMaxDashPoints) {
        SPoint p = a;
        // At offset 0 the point is a itself. This also serves a segment of no length, which has no
        // direction to move in.
        if (offset != 0.0)
            p.MoveToward(b, offset);
        points.push_back(p);
        offset += pattern[static_cast<std::size_t>(index)];
        index = (index + 1) % static_cast<int>(pattern.size());
    }
    // What is left over becomes the distance into the next segment. In the example offset has
    // reached 180, so the next segment's first point lies 80 along it.
    offset -= length;
}

// Fills run so that points 0 and 1, 2 and 3 and so on bound one dash each. Returns false when the
// pattern has a length that is not positive or the run grows too long; the caller then draws the
// figure whole.
bool Sdc::BuildDashRun(const SPoint* points, int count, bool closed, std::vector<SPoint>& run) const
{
    const std::vector<int> pattern = DashPattern(m_nDashStyle, m_nDashUnit, m_nCustomDash, m_nCustomGap);
    // Lengths of 0 or less cannot be walked along a line.
    if (std::any_of(pattern.begin(), pattern.end(), [](int v) { return v <= 0; }))
        return false;
    int index = 0;
    double offset = 0.0;
    for (int i = 1; i < count; ++i) {
        DashSegment(points[i - 1], points[i], pattern, index, offset, run);
        // The corner is added twice to keep the pairing. Inside a dash, the first copy ends it at
        // the corner and the second starts its continuation; inside a gap, the two form an empty
        // pair that DrawDashPairs skips.
        run.push_back(points[i]);
        run.push_back(points[i]);
    }
    if (closed && count > 1) {
        DashSegment(points[count - 1], points[0], pattern, index, offset, run);
        // One copy is enough here, as no segment follows: it ends an open dash, or stays unpaired
        // and is ignored.
        run.push_back(points[0]);
    }
    return run.size() <= kMaxDashPoints;
}

BOOL Sdc::PlatformFigure(const SPoint* points, int count, bool closed)
{
    if (count <= 0)
        return TRUE;
    const std::vector<POINT> device = ToPoints(points, count);
    return closed ? CDC::Polygon(device.data(), count) : CDC::Polyline(device.data(), count);
}

// Draws in two layers: first the run as an ordinary figure for background and filling, then the
// dashes over it. The run contains the corners as well as the dash ends, so it traces the same
// outline as the figure.
BOOL Sdc::DrawDashed(const SPoint* points, int count, bool closed)
{
    std::vector<SPoint> run;
    if (!BuildDashRun(points, count, closed, run))
        return PlatformFigure(points, count, closed);
    // The background first: the gaps of an opaque line, the inside of a filled figure.
    const bool opaque = CDC::GetBkMode() == OPAQUE;
    const bool hollow = m_pBrush && m_curLogBrush.lbStyle == BS_NULL;
    // An open line on a transparent background, or a closed hollow figure on one, shows nothing
    // beneath its dashes and needs no first layer.
    if (opaque || (closed && !hollow)) {
        CPen* previous = PenToRestore();
        SelectBackgroundPen(opaque);
        PlatformFigure(run.data(), static_cast<int>(run.size()), closed);
        RestorePen(previous);
    }
    return DrawDashPairs(run);
}

BOOL Sdc::DrawDashPairs(const std::vector<SPoint>& points)
{
    BOOL ok = TRUE;
    // Stepping by two visits complete pairs only, so a single point left at the end is not drawn.
    for (std::size_t i = 1; i < points.size(); i += 2) {
        if (points[i - 1] == points[i])
            continue;
        CDC::MoveTo(points[i - 1].x, points[i - 1].y);
        if (!CDC::LineTo(points[i].x, points[i].y))
            ok = FALSE;
    }
    return ok;
}

BOOL Sdc::LineTo(const SPoint& point)
{
    // A solid pen, or a built-in dash style with unit 0, has no lengths to emulate and goes
    // straight to the platform.
    if (m_nDashStyle == 0 || (m_nDashUnit == 0 && m_nDashStyle >= 1 && m_nDashStyle <= 4))
        return CDC::LineTo(point.x, point.y);
    if (DashPattern(m_nDashStyle, m_nDashUnit, m_nCustomDash, m_nCustomGap).empty())
        return TRUE;
    // Each call starts the pattern afresh.
    const SPoint segment[2] = {SPoint(CDC::GetCurrentPosition()), point};
    const BOOL ok = DrawDashed(segment, 2, false);
    // The next segment starts where this one was meant to end, not at the last dash.
    CDC::MoveTo(point.x, point.y);
    return ok;
}

BOOL Sdc::LineToXY(int x, int y)
{
    return LineTo(SPoint(x, y));
}

// Plain figures when the pen draws them as they are: hairlines (with the platform's own
// dash styles) and solid pens.
BOOL Sdc::Polyline(const SPoint* points, int count)
{
    if (!points || count <= 0)
        return FALSE;
    // Only plain copying is split into separate lines. Wide lines overlap at their joints, and an
    // inverting raster operation would act there twice, so other operations take the single
    // platform call below.
    if (m_nDashStyle == 0 && CDC::GetROP2() == R2_COPYPEN) {
        // A segment wholly beyond one side of what the pen can reach draws nothing and is
        // passed over: a curve flattened into many points far off the surface costs what
        // it shows, not what it holds. The position still ends at the last point.
        RECT box{};
        const bool cull = ReachableBox(*this, m_dLogUnitsPerPixel, box);
        MoveTo(points[0]);
        BOOL ok = TRUE;
        int previous = cull ? OutCode(points[0], box) : 0;
        bool passed = false;
        for (int i = 0; i < count; ++i) {
            // Without a box all codes are 0 and each segment is drawn. With a box from 0 to 100,
            // points at x = -50, -20 and 10 inside its height have codes 1, 1 and 0: the first
            // segment is passed over and the second drawn.
            const int code = cull ? OutCode(points[i], box) : 0;
            if ((previous & code) != 0) {
                passed = true;
            } else {
                // After skipped segments the device position is stale, so it is moved to the start
                // of this one. At i = 0 passed is still false, so i - 1 is a valid index here.
                if (passed)
                    MoveTo(points[i - 1]);
                passed = false;
                if (!LineTo(points[i]))
                    ok = FALSE;
            }
            previous = code;
        }
        if (passed)
            MoveTo(points[count - 1]);
        return ok;
    }
    // Hairlines in styles 1 to 4 are left to the platform pen. Custom style 5 is emulated at any
    // width.
    if ((PenWidth() == 0 || m_nDashStyle == 0) && m_nDashStyle <= 4)
        return PlatformFigure(points, count, false);
    return DrawDashed(points, count, false);
}

BOOL Sdc::Polygon(const SPoint* points, int count)
{
    if (!points || count <= 0)
        return FALSE;
    if ((PenWidth() == 0 || m_nDashStyle == 0) && m_nDashStyle <= 4)
        return PlatformFigure(points, count, true);
    return DrawDashed(points, count, true);
}

// --- arcs and curves -------------------------------------------------------------------

bool Sdc::UseGdiArc(const SdcArc& arc) const
{
    // Decides whether the platform can draw this curve itself; when it returns false, DrawArc and
    // DrawPolyArc flatten the curve into chords instead.
    if (arc.ArcIsStraight() || m_nDashStyle == 5)
        return false;
    const SPoint start = arc.ArcStart();
    const SPoint end = arc.ArcEnd();
    // The ends' distance as a length on the device: ends closer than that make the
    // platform draw the whole circle.
    const double manhattan = std::fabs(static_cast<double>(end.x) - start.x) +
                             std::fabs(static_cast<double>(end.y) - start.y);
    if (LogicalToDeviceLength(manhattan) < 10.0)
        return false;
    const long long radius = arc.ArcRadius();
    if (radius > m_nGdiCoordinateLimit)
        return false;
    // The square around the centre must itself be a rectangle of the coordinate range.
    const SPoint centre = arc.ArcCentre();
    // Done in 64 bits, this also guarantees that the casts to int in DrawArc lose nothing.
    if (centre.x - radius < INT32_MIN || centre.x + radius > INT32_MAX || centre.y - radius < INT32_MIN ||
        centre.y + radius > INT32_MAX)
        return false;
    // Dashes whose unit exceeds one device pixel are emulated on the flattened curve: at 15
    // logical units per pixel, a unit of 20 is flattened and a unit of 10 is not.
    if (m_nDashStyle != 0 && m_dLogUnitsPerPixel < m_nDashUnit)
        return false;
    // The scale is tested first because it is the divisor. A curve shorter than four pixels is
    // left to chords.
    if (m_dLogUnitsPerPixel <= 0.0 || arc.ArcLength() / m_dLogUnitsPerPixel < 4.0)
        return false;
    return true;
}

BOOL Sdc::DrawFlattened(const SPointArray& points, int minimum)
{
    if (points.GetSize() < minimum)
        return TRUE;
    return Polyline(points.GetData(), points.GetSize());
}

BOOL Sdc::DrawArc(const SdcArc& arc)
{
    // Straight pieces have to leave here, before the radius is looked at. They go through LineTo
    // and so get emulated dashes too.
    if (arc.ArcIsStraight()) {
        MoveTo(arc.ArcStart());
        return LineTo(arc.ArcEnd());
    }
    if (arc.ArcRadius() == 0) {
        // A curve around no circle: nothing to draw, nothing that is not a number.
        ReportZeroDivisor(__FILE__, __LINE__);
        return FALSE;
    }
    if (UseGdiArc(arc)) {
        const long long r = arc.ArcRadius();
        const SPoint c = arc.ArcCentre();
        // The platform draws arcs counter-clockwise by default, so a clockwise arc is passed with
        // its ends exchanged.
        const SPoint start = arc.ArcDirection() == 2 ? arc.ArcStart() : arc.ArcEnd();
        const SPoint end = arc.ArcDirection() == 2 ? arc.ArcEnd() : arc.ArcStart();
        const BOOL ok = CDC::Arc(static_cast<int>(c.x - r), static_cast<int>(c.y + r), static_cast<int>(c.x + r),
                                 static_cast<int>(c.y - r), start.x, start.y, end.x, end.y);
        // If the platform refuses the arc, the flattened curve below is drawn instead.
        if (ok)
            return ok;
    }
    // Chords span about 10 pixels, longer only to keep to the point limit. At 2 units per pixel
    // the step is 20, but a length of 2,621,440 units raises it to 40.
    const double step = std::max(10.0 * m_dLogUnitsPerPixel, arc.ArcLength() / kMaxCurvePoints);
    SPointArray points;
    ReserveCurvePoints(points, arc.ArcLength() / step);
    arc.FlattenArc(points, step);
    // Two points are a curve too short for inner points: still drawn, as its chord.
    return DrawFlattened(points, 2);
}

BOOL Sdc::DrawPolyArc(const SdcArcChain& chain)
{
    const int pieces = chain.PieceCount();
    if (pieces <= 0)
        return TRUE;
    // One piece the platform cannot draw makes the whole chain go flattened. It is then a single
    // polyline, in which emulated dashes run on across the joints.
    bool platform = true;
    for (int i = 0; i < pieces && platform; ++i) {
        const SdcArc& piece = chain.Piece(i);
        platform = piece.ArcIsStraight() || UseGdiArc(piece);
    }
    if (platform) {
        BOOL ok = TRUE;
        // Later pieces are still drawn after one has failed; the failure only shows in the result.
        for (int i = 0; i < pieces; ++i)
            ok &= DrawArc(chain.Piece(i));
        return ok;
    }
    const double step = std::max(10.0 * m_dLogUnitsPerPixel, chain.ChainLength() / kMaxCurvePoints);
    SPointArray points;
    // The piece count is added because each piece may end in a chord shorter than the step.
    ReserveCurvePoints(points, chain.ChainLength() / step + pieces);
    chain.FlattenChain(points, step);
    return DrawFlattened(points, 2);
}

BOOL Sdc::DrawCircle(const SdcCircle& circle)
{
    if (PenWidth() == 0 || m_nDashStyle == 0) {
        const SRect bounds = circle.CircleBounds();
        return CDC::Ellipse(bounds.left, bounds.top, bounds.right, bounds.bottom);
    }
    const double radius = circle.CircleRadius();
    // Written as a negated comparison so that a radius that is not a number is refused too, before
    // it is used as a divisor.
    if (!(radius > 0.0) || !std::isfinite(radius)) {
        ReportZeroDivisor(__FILE__, __LINE__);
        return FALSE;
    }
    // The step is an angle: a chord of about 10 pixels divided by the radius. At 2 units per pixel
    // and radius 200 it is 20 / 200 = 0.1 radians, or about 63 points for the full turn.
    const double step = std::max(10.0 * m_dLogUnitsPerPixel / radius, k2Pi / kMaxCurvePoints);
    SPointArray points;
    ReserveCurvePoints(points, k2Pi / step);
    circle.FlattenCircle(points, step);
    return Polygon(points.GetData(), points.GetSize());
}

BOOL Sdc::DrawEllipse(const SdcEllipse& ellipse)
{
    // The platform call knows only ellipses with upright axes and cannot emulate wide dashes, so
    // in both cases the figure draws itself as a polygon through this context.
    if (ellipse.EllipseAngle() != 0.0 || (PenWidth() != 0 && m_nDashStyle != 0))
        return ellipse.DrawEllipsePolygon(*this);
    const SRect bounds = ellipse.EllipseBounds();
    return CDC::Ellipse(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

// --- fills, frames, bitmaps ------------------------------------------------------------

BOOL Sdc::FillRect(const SRect& rect, CBrush* brush)
{
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    return CDC::FillRect(&r, brush ? brush : CDC::GetCurrentBrush());
}

BOOL Sdc::InvertRect(const SRect& rect)
{
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    return CDC::InvertRect(&r);
}

void Sdc::FillStock(int left, int top, int right, int bottom, int stockBrush)
{
    CBrush brush;
    if (!brush.CreateStockObject(stockBrush))
        return;
    const RECT r{left, top, right, bottom};
    CDC::FillRect(&r, &brush);
}

// Paints a frame three device pixels beyond the rectangle on each side, whatever the scale. The
// middle is filled as well, so contents must be drawn afterwards.
void Sdc::DrawRaisedButtonFrame(const SRect& rect)
{
    SRect d = rect;
    LPtoDPRect(d);
    // Conversion to device units can exchange top and bottom, hence the smaller and larger value
    // of each pair. It must happen before SetDeviceMapping, while the logical mapping still
    // applies.
    const int l = std::min(d.left, d.right) - 3;
    const int t = std::min(d.top, d.bottom) - 3;
    const int r = std::max(d.left, d.right) + 3;
    const int b = std::max(d.top, d.bottom) + 3;
    SetDeviceMapping();
    // Each fill covers all but a one-pixel edge of the one before, so the order matters. What
    // remains is black then gray at the right and bottom, light gray then white at the left and
    // top.
    FillStock(l, t, r, b, BLACK_BRUSH);
    FillStock(l, t, r - 1, b - 1, LTGRAY_BRUSH);
    FillStock(l + 1, t + 1, r - 1, b - 1, GRAY_BRUSH);
    FillStock(l + 1, t + 1, r - 2, b - 2, WHITE_BRUSH);
    FillStock(l + 2, t + 2, r - 2, b - 2, LTGRAY_BRUSH);
    RestoreMapping();
}

// Works in logical units inside the rectangle and expects y to grow upwards, so t - 1 and b + 1
// both move inwards. As in the raised frame, each fill leaves a one-unit edge of the previous one,
// and the middle ends up light gray.
void Sdc::DrawSunkenButtonFrame(const SRect& rect)
{
    const int l = rect.left;
    const int t = rect.top;
    const int r = rect.right;
    const int b = rect.bottom;
    FillStock(l, t, r, b, WHITE_BRUSH);
    FillStock(l, t, r - 1, b + 1, GRAY_BRUSH);
    FillStock(l + 1, t - 1, r - 1, b + 1, LTGRAY_BRUSH);
    FillStock(l + 1, t - 1, r - 2, b + 2, BLACK_BRUSH);
    FillStock(l + 2, t - 2, r - 2, b + 2, LTGRAY_BRUSH);
}

void Sdc::DrawSunkenFrame(const SRect& rect)
{
    DrawRaisedButtonFrame(rect);
}

void Sdc::DrawRaisedFrame(const SRect& rect)
{
    DrawSunkenButtonFrame(rect);
}

void Sdc::Draw3dBorder(const SRect& rect)
{
    const int l = rect.left;
    const int t = rect.top;
    const int r = rect.right;
    const int b = rect.bottom;
    CPen* previous = PenToRestore();
    // The CDC calls are used directly so that the border ignores the context's current dash style;
    // RestorePen at the end brings the selected pen back.
    CDC::SelectStockObject(WHITE_PEN);
    CDC::MoveTo(l, t);
    CDC::LineTo(l, b + 1);
    CDC::LineTo(r - 1, b + 1);
    CDC::LineTo(r - 1, t);
    CDC::LineTo(l, t);
    CPen* gray = nullptr;
    if (m_penCache.Find(MakeLogPen(PS_SOLID, 0, 0x808080), gray) && gray)
        CDC::SelectObject(gray);
    CDC::MoveTo(l + 1, b + 2);
    CDC::LineTo(l + 1, t - 1);
    CDC::LineTo(r - 1, t - 1);
    CDC::MoveTo(l, b);
    CDC::LineTo(r, b);
    CDC::LineTo(r, t + 1);
    RestorePen(previous);
}

int Sdc::StretchDIBits(const SRect& rect, const BITMAPINFO* header, const void* bits, std::size_t bitsSize)
{
    if (!header)
        return 0;
    int width = 0;
    int height = 0;
    // The older core header stores width and height as 16-bit fields at other places, so it is
    // copied out into its own type instead of being read through BITMAPINFO.
    if (header->bmiHeader.biSize == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER core;
        std::memcpy(static_cast<void*>(&core), header, sizeof core);
        width = core.bcWidth;
        height = core.bcHeight;
    } else {
        width = header->bmiHeader.biWidth;
        // A negative height marks a bitmap stored from the top row down; its size is the absolute
        // value. Negating in 64 bits keeps the lowest int from overflowing: it becomes 2147483647.
        height = header->bmiHeader.biHeight < 0 ? SaturateToInt(-static_cast<long long>(header->bmiHeader.biHeight))
                                                : header->bmiHeader.biHeight;
    }
    return CDC::StretchDIBits(rect.left, rect.top, SaturateToInt(static_cast<long long>(rect.right) - rect.left),
                              SaturateToInt(static_cast<long long>(rect.bottom) - rect.top), 0, 0, width, height, bits,
                              header, DIB_RGB_COLORS, SRCCOPY, bitsSize);
}

// Copies from the source's origin without scaling. The target is converted to device units first
// and the copy made under device mapping, so its size is in pixels; RestoreMapping must follow
// whether or not the copy succeeds.
BOOL Sdc::BitBltFrom(CDC* source, const SRect& rect, DWORD rop)
{
    SRect d = rect;
    LPtoDPRect(d);
    SetDeviceMapping();
    const BOOL ok = CDC::BitBlt(d.left, d.top, SaturateToInt(static_cast<long long>(d.right) - d.left),
                                SaturateToInt(static_cast<long long>(d.bottom) - d.top), source, 0, 0, rop);
    RestoreMapping();
    return ok;
}
