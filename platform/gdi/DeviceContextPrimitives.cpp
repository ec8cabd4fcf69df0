/*
 * Turns drawing calls in logical units into device coordinates and hands them to the back end,
 * which puts down the pixels. Paint gathers the selected pen, brush, colours, raster mode and clip
 * into a GdiPaint for each call, so a change of state shows in the next one. Boxed shapes get
 * their geometry from BoxGeometry, and polygons pass through PolygonFigure. Copies from a context
 * or a DIB meet in StretchFrom, which samples the visible part, and Blit, which converts between
 * monochrome and colour. Of the context's state only the current position is changed here, by
 * MoveToEx, LineTo and ArcTo.
 */
#include "DeviceContext.h"
#include "DibImage.h"
#include "GdiCallText.h"
#include "GdiColors.h"
#include "GdiFigure.h"
#include "GdiObjectData.h"
#include "GdiObjectTable.h"
#include "GdiPaint.h"
#include "GdiRop.h"
#include "SpanSample.h"
#include "platform/base/NumberFormat.h"
#include <algorithm>
#include <climits>
#include <cmath>

// Drawing: lines, shapes, fills, blits and pixels in the current pen, brush and modes.

using GdiCallText::Describe;
using GdiCallText::Points;
using GdiCallText::Rect;

namespace {

QPointF Centre(const QPoint& device)
{
    return GdiFigure::PixelCentre(device);
}

// Boxes whose corners lie within this of the origin have their pixels named: far
// larger ones are left to the path, which surfaces cut to their size.
constexpr double kPixelBoxLimit = 1 << 22;

// The hatch lines of an 8 x 8 cell.
bool HatchPixel(DWORD hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 0;
    case HS_VERTICAL:
        return x == 0;
    // Rows count downwards, so x == y runs from the top left corner to the bottom right, and x + y
    // == 7 from the bottom left (0,7) to the top right (7,0). Both meet themselves at the cell's
    // edges when it is tiled.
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
    // Device y grows downwards; the difference is turned round so that angles grow
    // counter-clockwise.
    double dy = c.y() - point.y();
    // Dividing by the half axes turns the ellipse into a circle. In a box 20 wide and 10 high
    // centred on (10,5), the point (20,0) gives dx = 10/10 and dy = 5/5, so 45 degrees, where the
    // plain slope would give about 27.
    if (box.width() > 0 && box.height() > 0) {
        dx /= box.width() / 2;
        dy /= box.height() / 2;
    }
    // A point on the centre has no direction and counts as angle 0.
    if (dx == 0 && dy == 0)
        return 0;
    return std::atan2(dy, dx) * 180.0 / M_PI;
}

// Signed degrees from start to end in the given direction, positive for counter-clockwise. From
// 350 to 10 the counter-clockwise sweep is -340 + 360 = 20; the clockwise one is -340.
double Sweep(double start, double end, bool counterClockwise)
{
    double d = counterClockwise ? end - start : start - end;
    // Zero is raised to 360 too: equal start and end angles give the whole ellipse, not an empty
    // arc.
    while (d <= 0)
        d += 360;
    while (d > 360)
        d -= 360;
    return counterClockwise ? d : -d;
}

// Dash runs of one-pixel styled pens, in pixels.
std::vector<int> PenDashes(UINT style)
{
    // Runs alternate dash and gap, and each list has an even number of them, so the pattern
    // repeats in step: PS_DASHDOT starts again after 9 + 6 + 3 + 6 = 24 pixels. An empty list
    // means an unbroken line.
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

// The values index kArcNames, so both must keep the same order.
enum ArcKind { kArc, kArcTo, kPie, kChord };

const char* const kArcNames[] = {"Arc", "ArcTo", "Pie", "Chord"};

} // namespace

// --- paint ---------------------------------------------------------------------------

int DeviceContext::PenDeviceWidth() const
{
    // A negative width counts by its size. The lowest LONG has no positive counterpart, so it
    // becomes the highest one before std::abs could overflow. The result is at least 1: a pen of
    // width 0, or one scaled down to nothing, still draws one pixel.
    const LONG width = m_state.pen ? m_state.pen->pen.lopnWidth.x : 0;
    const LONG magnitude = width == LONG(0x80000000) ? LONG(0x7FFFFFFF) : std::abs(width);
    return std::max(1, m_state.mapping.LogicalToDeviceWidth(magnitude));
}

// True just for pens wider than one device pixel, since a thinner one has no width to move
// inwards. BoxGeometry uses this to keep the whole stroke within the box.
bool DeviceContext::PenInsideFrame() const
{
    return m_state.pen && (m_state.pen->pen.lopnStyle & PS_STYLE_MASK) == PS_INSIDEFRAME && PenDeviceWidth() > 1;
}

// The tile for a hatched or pattern brush, built from the context's present colours. Because those
// colours can change while the brush stays selected, the tile is made for each paint and not kept
// in the brush.
QImage DeviceContext::BrushTexture(const GdiObjectData& brush) const
{
    const int colours = DeviceColours();
    // Zero is a fully transparent pixel, so in transparent mode the gaps between hatch lines leave
    // the surface as it is.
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
    // Coloured patterns carry their own colours; neither the text nor the background colour
    // touches them.
    if (!brush.monoPattern)
        return brush.pattern;
    // Monochrome patterns: black pixels in the text colour, white in the background.
    QImage texture = brush.pattern.copy();
    // Unlike a hatch, a monochrome pattern covers its white pixels with the background colour even
    // in transparent mode.
    const QRgb ink = GdiColors::ToPixel(m_state.textColor, colours);
    const QRgb paper = GdiColors::ToPixel(m_state.bkColor, colours);
    for (int y = 0; y < texture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(texture.scanLine(y));
        for (int x = 0; x < texture.width(); ++x)
            line[x] = qGray(line[x]) >= 128 ? paper : ink;
    }
    return texture;
}

// The one place where context state becomes back end paint. A brush passed in takes the place of
// the selected one for this call, which lets FillRect and the like paint without selecting. The
// pen and brush flags are set just when there is something to draw with, so a null pen or null
// brush looks the same as none, and callers test paint.brush to find that out.
GdiPaint DeviceContext::Paint(bool withPen, bool withBrush, const GdiObjectData* brush) const
{
    GdiPaint paint;
    const int colours = DeviceColours();
    paint.bkColor = GdiColors::ToPixel(m_state.bkColor, colours);
    paint.opaque = m_state.bkMode == OPAQUE;
    paint.rop2 = m_state.rop2;
    paint.brushOrigin = QPoint(m_state.brushOrg.x, m_state.brushOrg.y);
    // The clip is handed over just when the back end asks for it. So paint.clipped may be false
    // although the context has a clip.
    paint.clipped = m_state.hasClip && m_backEnd->NeedsClip(m_state.clip);
    if (paint.clipped)
        paint.clip = m_state.clip;
    if (withPen && m_state.pen) {
        const UINT style = m_state.pen->pen.lopnStyle & PS_STYLE_MASK;
        if (style != PS_NULL) {
            paint.pen = true;
            paint.penWidth = PenDeviceWidth();
            paint.penColor = GdiColors::ToPixel(m_state.pen->pen.lopnColor, colours);
            // Dash styles apply to one-pixel pens alone; a wider pen is drawn unbroken whatever
            // its style.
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
        // Null brushes, and styles not handled above, leave paint.brush unset.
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
    Trace("MoveTo(%d,%d)", x, y);
    // Both the old and the new position are in logical units. A later change of mapping therefore
    // moves the place on the device that the next line starts from.
    if (old)
        *old = m_state.currentPosition;
    m_state.currentPosition = {x, y};
    return TRUE;
}

BOOL DeviceContext::LineTo(int x, int y)
{
    Trace("LineTo(%d,%d)", x, y);
    // The start has to be mapped before the current position is overwritten with the end point.
    const QPoint from = ToDevice(m_state.currentPosition.x, m_state.currentPosition.y);
    const QPoint to = ToDevice(x, y);
    m_state.currentPosition = {x, y};
    m_backEnd->DrawLine(from, to, Paint(true, false));
    return TRUE;
}

BOOL DeviceContext::Polyline(const POINT* points, int count)
{
    Trace([&] { return "Polyline(" + Points(points, count) + ")"; });
    // One point makes no line. The current position is neither used nor moved here.
    if (!points || count < 2)
        return FALSE;
    GdiFigure figure;
    figure.outline.reserve(count);
    figure.outline.moveTo(Centre(ToDevice(points[0].x, points[0].y)));
    for (int i = 1; i < count; ++i)
        figure.outline.lineTo(Centre(ToDevice(points[i].x, points[i].y)));
    return Draw(figure, true, false);
}

BOOL DeviceContext::PolyPolyline(const POINT* points, const DWORD* counts, int polylines)
{
    if (!points || !counts || polylines <= 0)
        return FALSE;
    // Every count is checked before a point is mapped, so a bad entry late in the list draws
    // nothing at all. The sum is held in a wide type because the counts together may pass INT_MAX,
    // which the path's reserve could not take.
    std::size_t total = 0;
    for (int i = 0; i < polylines; ++i) {
        if (counts[i] < 2)
            return FALSE;
        total += counts[i];
    }
    if (total > static_cast<std::size_t>(INT_MAX))
        return FALSE;
    Trace([&] { return "PolyPolyline(" + Points(points, static_cast<int>(total)) + ")"; });
    GdiFigure figure;
    figure.outline.reserve(static_cast<int>(total));
    // Index of the first point of the current polyline. With counts {3, 2} the first takes points
    // 0 to 2, then this becomes 3 and the second takes points 3 and 4. Each begins with a moveTo,
    // so no line joins them.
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
    Trace([&] { return "Polygon(" + Points(points, count) + ")"; });
    if (!points || count < 2)
        return FALSE;
    const int counts[1] = {count};
    return PolygonFigure(points, counts, 1);
}

BOOL DeviceContext::PolyPolygon(const POINT* points, const int* counts, int polygons)
{
    // This sum serves the trace text alone, and runs before the arguments are checked: hence the
    // test for null counts and the skipping of negative ones. PolygonFigure adds up its own.
    long long total = 0;
    for (int i = 0; counts && i < polygons; ++i)
        total += counts[i] > 0 ? counts[i] : 0;
    Trace([&] {
        return "PolyPolygon(" + (total <= INT_MAX ? Points(points, static_cast<int>(total)) : std::string()) + ")";
    });
    return PolygonFigure(points, counts, polygons);
}

// Shared by Polygon and PolyPolygon. All polygons go to the back end in one call, so that the fill
// mode can work across them: under the odd-even rule a polygon inside another leaves a hole. Any
// count below 2 refuses the whole call.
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
    // Into a buffer the context keeps: a paint draws thousands of polygons.
    m_devicePoints.resize(static_cast<std::size_t>(total));
    for (long long k = 0; k < total; ++k)
        m_devicePoints[static_cast<std::size_t>(k)] = ToDevice(points[k].x, points[k].y);
    // The points lie end to end and are split up by counts. They sit in the context's own buffer,
    // which the next polygon call writes over.
    m_backEnd->DrawPolygons(m_devicePoints.data(), counts, polygons,
                            m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill, Paint(true, true));
    return TRUE;
}

// Gives the boxes for the interior and for the middle of the pen line, or false when the box has
// no width or height on the device; callers then return TRUE with nothing drawn. Corners may come
// in any order. For 10,10,20,20 at one unit per pixel the fill box is (10,10) sized 9 x 9, and a
// thin pen runs along (10.5,10.5) sized 9 x 9, through the centres of pixels 10 to 19.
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
        // The line is moved in by half its width on each side. A pen of 4 on the 10 x 10 box above
        // runs along (12,12) sized 6 x 6 and so covers 10 to 20. Limiting the pen to the shorter
        // side keeps the size from going negative.
        const double pen = std::min<double>(PenDeviceWidth(), std::min(w, h));
        outlineBox = QRectF(l + pen / 2, t + pen / 2, w - pen, h - pen);
    } else {
        outlineBox = QRectF(l + 0.5, t + 0.5, w - 1, h - 1);
    }
    return true;
}

BOOL DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    Trace("Rectangle(%d,%d,%d,%d)", left, top, right, bottom);
    QRectF fillBox;
    QRectF outlineBox;
    if (!BoxGeometry(left, top, right, bottom, fillBox, outlineBox))
        return TRUE;
    // The box's corners are whole numbers: its pixels are those whose centres it holds.
    QRect fillPixels;
    const QRectF within(-kPixelBoxLimit, -kPixelBoxLimit, 2 * kPixelBoxLimit, 2 * kPixelBoxLimit);
    // Outside the limit fillPixels stays empty and the back end has the real-number box to go by.
    // Within it the conversions to int are exact, since the box holds whole numbers.
    if (within.contains(fillBox))
        fillPixels = QRect(static_cast<int>(fillBox.x()), static_cast<int>(fillBox.y()),
                           static_cast<int>(fillBox.width()), static_cast<int>(fillBox.height()));
    m_backEnd->DrawBox(fillBox, outlineBox, fillPixels, Paint(true, true));
    return TRUE;
}

BOOL DeviceContext::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    Trace("RoundRect(%d,%d,%d,%d,%d,%d)", left, top, right, bottom, width, height);
    QRectF fillBox;
    QRectF outlineBox;
    if (!BoxGeometry(left, top, right, bottom, fillBox, outlineBox))
        return TRUE;
    // Width and height are the full axes of the corner ellipse, so the radii are half of them: 20
    // gives 10. INT_MIN is swapped for INT_MAX because std::abs cannot represent its opposite.
    const double rx = m_state.mapping.LogicalToDeviceWidth(width == INT_MIN ? INT_MAX : std::abs(width)) / 2.0;
    const double ry = m_state.mapping.LogicalToDeviceHeight(height == INT_MIN ? INT_MAX : std::abs(height)) / 2.0;
    GdiFigure figure;
    // Each path limits the radii to half its own box, as the two boxes differ in size with an
    // inside-frame pen. A radius of 10 in a box 9 wide becomes 4.5, and the corners meet in the
    // middle.
    figure.fill.addRoundedRect(fillBox, std::min(rx, fillBox.width() / 2), std::min(ry, fillBox.height() / 2));
    figure.outline.addRoundedRect(outlineBox, std::min(rx, outlineBox.width() / 2),
                                  std::min(ry, outlineBox.height() / 2));
    return Draw(figure, true, true);
}

BOOL DeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    Trace("Ellipse(%d,%d,%d,%d)", left, top, right, bottom);
    QRectF fillBox;
    QRectF outlineBox;
    if (!BoxGeometry(left, top, right, bottom, fillBox, outlineBox))
        return TRUE;
    m_backEnd->DrawEllipse(fillBox, outlineBox, Paint(true, true));
    return TRUE;
}

// Draws the four arc shapes, which differ in how the path begins and ends. The start and end
// points need not lie on the ellipse: only their direction from its centre counts. An empty box
// draws nothing, and then ArcTo leaves the current position alone as well.
BOOL DeviceContext::ArcFigure(int kind, int left, int top, int right, int bottom, int xStart, int yStart,
                              int xEnd, int yEnd)
{
    Trace("%s(%d,%d,%d,%d,%d,%d,%d,%d)", kArcNames[kind], left, top, right, bottom, xStart, yStart, xEnd,
          yEnd);
    QRectF fillBox;
    QRectF outlineBox;
    if (!BoxGeometry(left, top, right, bottom, fillBox, outlineBox))
        return TRUE;
    // Both angles are measured on the outline box and used for the fill box too, so that interior
    // and outline open at the same angles.
    const double start = RadialAngle(outlineBox, Centre(ToDevice(xStart, yStart)));
    const double end = RadialAngle(outlineBox, Centre(ToDevice(xEnd, yEnd)));
    const double sweep = Sweep(start, end, m_state.arcDirection == AD_COUNTERCLOCKWISE);

    GdiFigure figure;
    switch (kind) {
    case kArc:
        // arcMoveTo puts the path on the arc's first point; without it, arcTo would draw a line
        // there from the path's origin.
        figure.outline.arcMoveTo(outlineBox, start);
        figure.outline.arcTo(outlineBox, start, sweep);
        break;
    case kArcTo:
        // Here the joining line is wanted: arcTo links the current position to the start of the
        // arc.
        figure.outline.moveTo(Centre(ToDevice(m_state.currentPosition.x, m_state.currentPosition.y)));
        figure.outline.arcTo(outlineBox, start, sweep);
        break;
    case kPie:
        // Starting at the centre makes arcTo add the first radius, and closing the path adds the
        // second.
        figure.outline.moveTo(outlineBox.center());
        figure.outline.arcTo(outlineBox, start, sweep);
        figure.outline.closeSubpath();
        figure.fill.moveTo(fillBox.center());
        figure.fill.arcTo(fillBox, start, sweep);
        figure.fill.closeSubpath();
        break;
    // A chord: closing the path joins the two ends of the arc with a straight line.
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
        // The path ends on a real-number device point. Floor picks the pixel that holds it, also
        // for negative coordinates, where a plain cast would round towards zero. DPtoLP then turns
        // it into the logical units the current position is kept in.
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
    // The brush is used through its handle and never selected, so the context's own brush stays in
    // place. A handle of another type fails the call; a null brush is valid and succeeds without
    // painting.
    std::shared_ptr<GdiObjectData> object = GdiObjectTable::Find(brush);
    Trace([&] { return "FillRect(" + Rect(rect) + "," + Describe(object.get()) + ")"; });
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
    Trace([&] { return "FrameRect(" + Rect(rect) + "," + Describe(object.get()) + ")"; });
    if (!rect || !object || object->type != OBJ_BRUSH)
        return FALSE;
    const QRect box = DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    const GdiPaint paint = Paint(false, true, object.get());
    if (box.isEmpty() || !paint.brush)
        return TRUE;
    // The border is one logical unit wide.
    const int bw = std::clamp(m_state.mapping.LogicalToDeviceWidth(1), 1, box.width());
    // A mapping that shrinks one unit to nothing still gives a border of one pixel. The upper
    // bound is at least 1 because an empty box has already returned.
    const int bh = std::clamp(m_state.mapping.LogicalToDeviceHeight(1), 1, box.height());
    QRegion frame(box);
    // What is left is the border, as rectangles that do not overlap, so each pixel is painted
    // once. A 10 x 10 box with a border of 1 loses its inner 8 x 8; a 2 x 2 box has no inside and
    // is filled whole.
    frame -= QRegion(box.adjusted(bw, bh, -bw, -bh));
    bool ok = true;
    // The call stands before "&& ok" so that the remaining sides are still painted after one has
    // failed.
    for (const QRect& part : frame)
        ok = m_backEnd->PatBlt(part, paint, PATCOPY) && ok;
    return ok;
}

BOOL DeviceContext::InvertRect(const RECT* rect)
{
    Trace([&] { return "InvertRect(" + Rect(rect) + ")"; });
    if (!rect)
        return FALSE;
    const QRect target = DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    if (target.isEmpty())
        return TRUE;
    // The operation needs neither pen nor brush; the paint is passed for its clip.
    return m_backEnd->PatBlt(target, Paint(false, false), DSTINVERT);
}

// The region is taken in device units: it is not passed through the mapping, unlike the rectangle
// of FillRect.
BOOL DeviceContext::FillRgn(HRGN region, HBRUSH brush)
{
    std::shared_ptr<GdiObjectData> shape = GdiObjectTable::Find(region);
    std::shared_ptr<GdiObjectData> object = GdiObjectTable::Find(brush);
    Trace([&] { return "FillRgn(" + Describe(shape.get()) + "," + Describe(object.get()) + ")"; });
    if (!shape || shape->type != OBJ_REGION || !object || object->type != OBJ_BRUSH)
        return FALSE;
    GdiPaint paint = Paint(false, true, object.get());
    if (!paint.brush || shape->region.isEmpty())
        return TRUE;
    // The region becomes the clip and its bounding box is filled through it. An existing clip is
    // cut down to the region, not replaced, so painting stays inside both.
    paint.clip = paint.clipped ? paint.clip.intersected(shape->region) : shape->region;
    paint.clipped = true;
    return m_backEnd->PatBlt(shape->region.boundingRect(), paint, PATCOPY);
}

BOOL DeviceContext::PaintRgn(HRGN region)
{
    // Goes by the selected brush's handle, so FillRgn looks it up in the table again.
    return m_state.brush ? FillRgn(region, m_state.brush->handle) : FALSE;
}

BOOL DeviceContext::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    Trace("PatBlt(%d,%d,%d,%d,0x%08X)", x, y, width, height, rop);
    // There is no source here, so operations that read one are refused. StretchBlt sends the
    // others this way.
    if (GdiRop::UsesSource(rop))
        return FALSE;
    // The far corner is added up in 64 bits and then limited, since x + width may pass the range
    // of int.
    const QRect target =
        DeviceRect(x, y, Clamp(static_cast<long long>(x) + width), Clamp(static_cast<long long>(y) + height));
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
    // Equal sizes are in logical units: if the two contexts have different mappings, the copy is
    // still scaled.
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

// Last step of each copy: adapts the colours when just one side is monochrome, then passes the
// pixels on. Two monochrome or two coloured sides need no change. The loops treat each pixel as a
// 32-bit QRgb.
BOOL DeviceContext::Blit(const QRect& target, const QImage& source, bool sourceMonochrome, COLORREF sourceBk,
                         DWORD rop)
{
    // Shares its data with the source until the first scanLine call detaches it, so recolouring
    // never reaches the caller's image.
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

// Samples just the part of the target that can show, so a huge stretch costs no more than the
// surface. A target wholly outside the surface or the clip counts as success.
BOOL DeviceContext::StretchFrom(const QImage& image, const DeviceSpan& target, const DeviceSpan& from,
                                bool sourceMonochrome, COLORREF sourceBk, DWORD rop)
{
    QRegion visible(target.Limited().intersected(SurfaceRect()));
    if (m_state.hasClip)
        visible &= m_state.clip;
    if (visible.isEmpty())
        return TRUE;
    // This box may hold pixels that a clip of irregular shape leaves out; the clip in Blit's paint
    // still has to remove them.
    const QRect area = visible.boundingRect();
    // Reversals cancel out: with both spans mirrored the picture is copied upright, and it is
    // turned when just one of them is. The same goes for flipped.
    const QImage part =
        SpanSample::Of(image, from, target.mirrored != from.mirrored, target.flipped != from.flipped, target, area);
    if (part.isNull())
        return FALSE;
    return Blit(area, part, sourceMonochrome, sourceBk, rop);
}

BOOL DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext* source, int xSrc,
                               int ySrc, int srcWidth, int srcHeight, DWORD rop)
{
    Trace("StretchBlt(%d,%d,%d,%d,%d,%d,%d,%d,0x%08X)", x, y, width, height, xSrc, ySrc, srcWidth, srcHeight,
          rop);
    if (!GdiRop::UsesSource(rop))
        return PatBlt(x, y, width, height, rop);
    if (!source)
        return FALSE;
    const QPoint a = ToDevice(x, y);
    const QPoint b = ToDevice(Clamp(static_cast<long long>(x) + width), Clamp(static_cast<long long>(y) + height));
    // The source rectangle goes through the source context's mapping, not this one's.
    const QPoint sa = source->ToDevice(xSrc, ySrc);
    const QPoint sb = source->ToDevice(Clamp(static_cast<long long>(xSrc) + srcWidth),
                                       Clamp(static_cast<long long>(ySrc) + srcHeight));
    const DeviceSpan target = DeviceSpan::Between(a.x(), a.y(), b.x(), b.y());
    const DeviceSpan from = DeviceSpan::Between(sa.x(), sa.y(), sb.x(), sb.y());
    if (target.Empty() || from.Empty())
        return TRUE;
    // Without source pixels there is nothing to sample. That is a failure, unless this back end
    // answers true to Records().
    const QImage* image = source->BackEnd().Pixels();
    if (!image || image->isNull())
        return m_backEnd->Records() ? TRUE : FALSE;
    return StretchFrom(*image, target, from, source->SelectedBitmapIsMonochrome(), source->m_state.bkColor, rop);
}

// Returns the number of source lines, not a BOOL: the size of srcHeight on success, also when
// nothing was visible, and 0 on failure. Colour tables are accepted in DIB_RGB_COLORS form alone.
int DeviceContext::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                                 int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop,
                                 std::size_t bitsSize)
{
    Trace("StretchDIBits(%d,%d,%d,%d,%d,%d,%d,%d,0x%08X)", x, y, width, height, xSrc, ySrc, srcWidth, srcHeight,
          rop);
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
    // Source coordinates are pixels of the bitmap and are not mapped. For a bottom-up image 100
    // rows high, ySrc 0 with srcHeight 30 means the lowest 30 rows, so the top becomes 100 - (0 +
    // 30) = 70.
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

// Returns the colour really shown, which may differ from the one asked for when the device has few
// colours, or CLR_INVALID if nothing was set.
COLORREF DeviceContext::SetPixel(int x, int y, COLORREF color)
{
    Trace("SetPixel(%d,%d,0x%08X)", x, y, color);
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
    // The back end's GetPixel receives no paint and so knows no clip; it is tested here.
    if (m_state.hasClip && !m_state.clip.contains(p))
        return CLR_INVALID;
    return m_backEnd->GetPixel(p.x(), p.y());
}

// Moves the pixels of the area, then reports what the move laid bare: as a region in device units
// and as a rectangle in logical units. Either output may be left out.
BOOL DeviceContext::ScrollDC(int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect)
{
    Trace([&] { return FormatPrintf("ScrollDC(%d,%d,", dx, dy) + Rect(scroll) + "," + Rect(clip) + ")"; });
    QRect area = scroll ? DeviceRect(scroll->left, scroll->top, scroll->right, scroll->bottom) : SurfaceRect();
    if (clip)
        area &= DeviceRect(clip->left, clip->top, clip->right, clip->bottom);
    // An empty area skips the move but goes on, so that the outputs are still set to empty.
    if (!area.isEmpty() && !m_backEnd->Scroll(area, dx, dy))
        return FALSE;
    // The area less the part its moved copy covers. An area of 100 x 100 at the origin moved by dx
    // = 10 leaves the strip of columns 0 to 9.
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
            // QRect's right and bottom name the last pixel inside, while a RECT's edges lie one
            // past it, hence the + 1 before mapping back.
            POINT corners[2] = {{box.left(), box.top()}, {box.right() + 1, box.bottom() + 1}};
            DPtoLP(corners, 2);
            *updateRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        }
    }
    return TRUE;
}

