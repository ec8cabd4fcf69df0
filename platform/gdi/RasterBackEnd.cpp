#include "RasterBackEnd.h"
#include "CosmeticLine.h"
#include "GdiColors.h"
#include "GdiFigure.h"
#include "GdiPaint.h"
#include "GdiQtPainter.h"
#include "GdiRop.h"
#include "GdiTextRun.h"
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QRgb PatternAt(const GdiPaint& paint, int x, int y)
{
    if (paint.brushTexture.isNull())
        return paint.brushColor;
    const int w = paint.brushTexture.width();
    const int h = paint.brushTexture.height();
    int tx = (x - paint.brushOrigin.x()) % w;
    int ty = (y - paint.brushOrigin.y()) % h;
    if (tx < 0)
        tx += w;
    if (ty < 0)
        ty += h;
    return paint.brushTexture.pixel(tx, ty);
}

} // namespace

RasterBackEnd::RasterBackEnd(const GdiDeviceInfo& info, QImage* image) : GdiBackEnd(info)
{
    SetTarget(image);
}

RasterBackEnd::~RasterBackEnd()
{
    EndFigurePainter();
}

void RasterBackEnd::SetBatchDrawing(bool batched)
{
    EndFigurePainter();
    m_batched = batched;
}

QPainter& RasterBackEnd::FigurePainter()
{
    if (m_figurePainter && !m_image->isDetached())
        EndFigurePainter();
    if (!m_figurePainter)
        m_figurePainter = std::make_unique<QPainter>(m_image);
    return *m_figurePainter;
}

void RasterBackEnd::EndFigurePainter()
{
    m_figurePainter.reset();
}

bool RasterBackEnd::SetTarget(QImage* image)
{
    EndFigurePainter();
    if (image && !image->isNull() && image->format() != QImage::Format_ARGB32_Premultiplied)
        *image = image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_image = image;
    return true;
}

namespace {

bool OpaquePlainBrush(const GdiPaint& paint)
{
    return paint.rop2 == R2_COPYPEN && paint.brushTexture.isNull() && qAlpha(paint.brushColor) == 255;
}

} // namespace

bool RasterBackEnd::BoxFillApplies(const GdiPaint& paint, const QRect& fillPixels)
{
    return OpaquePlainBrush(paint) && !fillPixels.isNull();
}

bool RasterBackEnd::ScanFillApplies(const GdiPaint& paint)
{
    return OpaquePlainBrush(paint) && !paint.clipped;
}

bool RasterBackEnd::CosmeticLineApplies(const GdiPaint& paint)
{
    return paint.rop2 == R2_COPYPEN && paint.penWidth <= 1;
}

const QRegion* RasterBackEnd::OnlyRegion(const GdiPaint& paint, const QRegion& writable)
{
    return paint.clipped && writable.rectCount() != 1 ? &writable : nullptr;
}

bool RasterBackEnd::NeedsClip(const QRegion& clip) const
{
    // A window's paint clips to what it repaints, often the whole buffer: drawing through
    // such a clip took the painter and region ways everywhere instead of the fast ones.
    return !m_image || clip.rectCount() != 1 || !clip.boundingRect().contains(m_image->rect());
}

QSize RasterBackEnd::SurfaceSize() const
{
    return m_image ? m_image->size() : QSize();
}

const QImage* RasterBackEnd::Pixels() const
{
    return m_image;
}

QRegion RasterBackEnd::Writable(const QRect& rect, const GdiPaint& paint) const
{
    if (!m_image || m_image->isNull())
        return QRegion();
    QRegion region(rect.intersected(m_image->rect()));
    if (paint.clipped)
        region &= paint.clip;
    return region;
}

// A one-pixel outline's box grown by what the pen may reach beyond it.
QRectF RasterBackEnd::OutlineExtent(const QRectF& box, const GdiPaint& paint)
{
    const qreal grow = paint.penWidth / 2.0 + 2;
    return box.adjusted(-grow, -grow, grow, grow);
}

QRect RasterBackEnd::ExtentPixelsPlain(const QRectF& extent, const QSize& size)
{
    // Cut to the image in real numbers first: far-away figures make no huge rectangles.
    const QRect image(QPoint(0, 0), size);
    const QRectF inside = extent.adjusted(-1, -1, 1, 1).intersected(QRectF(image));
    if (inside.isEmpty())
        return QRect();
    return inside.toAlignedRect().intersected(image);
}

QRect RasterBackEnd::ExtentPixels(const QRectF& extent, const QSize& size)
{
    // Each step as Qt's QRectF::adjusted, intersected and toAlignedRect take it.
    const double x = extent.x() + -1.0;
    const double y = extent.y() + -1.0;
    const double w = extent.width() + 1.0 - -1.0;
    const double h = extent.height() + 1.0 - -1.0;
    double left = x;
    double right = x;
    (w < 0 ? left : right) += w;
    double top = y;
    double bottom = y;
    (h < 0 ? top : bottom) += h;
    const double width = size.width();
    const double height = size.height();
    if (left == right || top == bottom || width <= 0 || height <= 0 || left >= width || 0 >= right ||
        top >= height || 0 >= bottom)
        return QRect();
    const double insideX = left < 0 ? 0.0 : left;
    const double insideY = top < 0 ? 0.0 : top;
    const double insideW = (right < width ? right : width) - insideX;
    const double insideH = (bottom < height ? bottom : height) - insideY;
    if (!(insideW > 0) || !(insideH > 0))
        return QRect();
    // From 0 on already; the far edges cut to the image.
    const int x0 = static_cast<int>(std::floor(insideX));
    const int x1 = std::min(static_cast<int>(std::ceil(insideX + insideW)), size.width());
    const int y0 = static_cast<int>(std::floor(insideY));
    const int y1 = std::min(static_cast<int>(std::ceil(insideY + insideH)), size.height());
    if (x1 <= x0 || y1 <= y0)
        return QRect();
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

bool RasterBackEnd::DrawingArea(QRectF extent, const GdiPaint& paint, QRect& area, QRegion& writable) const
{
    area = ExtentPixels(extent, m_image->size());
    if (area.isEmpty())
        return false;
    // A region only under a clip: most figures are drawn without one, into a rectangle.
    if (paint.clipped) {
        writable = Writable(area, paint);
        area = writable.boundingRect();
    }
    return !area.isEmpty();
}

void RasterBackEnd::DrawFigure(const GdiFigure& figure, const GdiPaint& paint)
{
    if (!m_image || m_image->isNull() || paint.rop2 == R2_NOP)
        return;
    const bool outlined = paint.pen && !figure.outline.isEmpty();
    const bool filled = paint.brush && !figure.fill.isEmpty();
    if (!outlined && !filled)
        return;
    // The control points' box holds the curve's and costs no solving for a curve's
    // extremes; a few more pixels of it only make the area searched larger.
    QRectF extent;
    if (filled)
        extent = figure.fill.controlPointRect();
    if (outlined)
        extent |= OutlineExtent(figure.outline.controlPointRect(), paint);
    QRect area;
    QRegion writable;
    if (!DrawingArea(extent, paint, area, writable))
        return;
    const QRegion* only = OnlyRegion(paint, writable);
    const bool cosmetic = paint.penWidth <= 1;

    if (paint.rop2 == R2_COPYPEN) {
        // A box of whole pixels in a plain colour is filled row by row: the pixels Qt's
        // fill of its path sets, at a fraction of the cost.
        const bool box = filled && BoxFillApplies(paint, figure.fillPixels);
        if (box)
            FillPixels(figure.fillPixels, paint);
        // Other plain fills in the pixels Qt's fill sets, without its painter where they can.
        const bool scanned = filled && !box && ScanFillApplies(paint) && ScanFilled(figure.fill, paint.brushColor);
        // A painter only where Qt paints: a figure with a one-pixel outline and no fill
        // (most lines) costs none.
        const bool painted = filled && !box && !scanned;
        if (painted || (outlined && !cosmetic)) {
            std::optional<QPainter> own;
            QPainter& painter = m_batched ? FigurePainter() : own.emplace(m_image);
            GdiQtPainter::Clip(painter, paint);
            if (painted)
                GdiQtPainter::Fill(painter, figure, paint);
            if (outlined && !cosmetic)
                GdiQtPainter::Stroke(painter, figure, paint);
        }
        if (outlined && CosmeticLineApplies(paint))
            CosmeticLine::Draw(figure.outline, paint, area, *m_image, QPoint(0, 0), only);
        return;
    }

    // Other operations: paint the primitive on a transparent layer, then combine.
    EndFigurePainter();
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.translate(-area.topLeft());
        GdiPaint local = paint;
        local.clipped = false;
        GdiQtPainter::Fill(painter, figure, local);
        if (outlined && !cosmetic)
            GdiQtPainter::Stroke(painter, figure, local);
    }
    if (outlined && cosmetic)
        CosmeticLine::Draw(figure.outline, paint, area, layer, area.topLeft());
    Combine(layer, area.topLeft(), paint);
}

QRgb* RasterBackEnd::OwnBits()
{
    // Writing a shared image makes it a copy of its own, which a painter begun before
    // would not see.
    if (m_figurePainter && !m_image->isDetached())
        EndFigurePainter();
    return reinterpret_cast<QRgb*>(m_image->bits());
}

bool RasterBackEnd::ScanFilled(const QPainterPath& path, QRgb colour)
{
    return OwnBits() && m_scanFill.Fill(path, colour, *m_image);
}

void RasterBackEnd::FillPixels(const QRect& box, const GdiPaint& paint)
{
    const QRect inside = box.intersected(m_image->rect());
    if (inside.isEmpty())
        return;
    QRgb* const bits = OwnBits();
    if (!bits)
        return;
    const qsizetype stride = m_image->bytesPerLine() / qsizetype(sizeof(QRgb));
    const auto fill = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(bits + y * stride + r.left(), r.width(), paint.brushColor);
    };
    if (!paint.clipped) {
        fill(inside);
        return;
    }
    for (const QRect& r : Writable(inside, paint))
        fill(r);
}

void RasterBackEnd::DrawLine(const QPoint& from, const QPoint& to, const GdiPaint& paint)
{
    // Wide pens and other operations take the figure's way.
    if (!CosmeticLineApplies(paint)) {
        GdiBackEnd::DrawLine(from, to, paint);
        return;
    }
    if (!m_image || m_image->isNull() || !paint.pen || from == to)
        return;
    const QPointF ends[2] = {GdiFigure::PixelCentre(from), GdiFigure::PixelCentre(to)};
    const QRectF box(QPointF(std::min(ends[0].x(), ends[1].x()), std::min(ends[0].y(), ends[1].y())),
                     QPointF(std::max(ends[0].x(), ends[1].x()), std::max(ends[0].y(), ends[1].y())));
    QRect area;
    QRegion writable;
    if (!DrawingArea(OutlineExtent(box, paint), paint, area, writable))
        return;
    CosmeticLine::DrawPolyline(ends, 2, paint, area, *m_image, QPoint(0, 0), OnlyRegion(paint, writable));
}

void RasterBackEnd::DrawBox(const QRectF& fillBox, const QRectF& outlineBox, const QRect& fillPixels,
                            const GdiPaint& paint)
{
    // A box's path holds nothing when both its sides are 0.
    const bool outlined = paint.pen && !outlineBox.isNull();
    const bool filled = paint.brush && !fillBox.isNull();
    // Copied, a plain opaque fill of whole pixels and a one-pixel outline are drawn as
    // DrawFigure draws them, from the corners; anything else takes the figure's way.
    if (!m_image || m_image->isNull() || paint.rop2 != R2_COPYPEN || (filled && !BoxFillApplies(paint, fillPixels)) ||
        (outlined && !CosmeticLineApplies(paint))) {
        GdiBackEnd::DrawBox(fillBox, outlineBox, fillPixels, paint);
        return;
    }
    if (!outlined && !filled)
        return;
    // The corners in the order of the box's path, and its control points' box from them.
    const QPointF corners[5] = {outlineBox.topLeft(),
                                QPointF(outlineBox.x() + outlineBox.width(), outlineBox.y()),
                                QPointF(outlineBox.x() + outlineBox.width(), outlineBox.y() + outlineBox.height()),
                                QPointF(outlineBox.x(), outlineBox.y() + outlineBox.height()),
                                outlineBox.topLeft()};
    QRectF extent;
    if (filled)
        extent = QRectF(fillBox.topLeft(), QPointF(fillBox.x() + fillBox.width(), fillBox.y() + fillBox.height()));
    if (outlined)
        extent |= OutlineExtent(QRectF(corners[0], corners[2]), paint);
    QRect area;
    QRegion writable;
    if (!DrawingArea(extent, paint, area, writable))
        return;
    if (filled)
        FillPixels(fillPixels, paint);
    if (outlined)
        CosmeticLine::DrawPolyline(corners, 5, paint, area, *m_image, QPoint(0, 0), OnlyRegion(paint, writable));
}

void RasterBackEnd::DrawEllipse(const QRectF& fillBox, const QRectF& outlineBox, const GdiPaint& paint)
{
    // An ellipse's path holds nothing when both sides of its box are 0.
    const bool outlined = paint.pen && !outlineBox.isNull();
    const bool filled = paint.brush && !fillBox.isNull();
    // Copied, an unclipped plain opaque fill and a one-pixel outline are drawn as DrawFigure
    // draws them, from the curves' points; anything else takes the figure's way.
    if (!m_image || m_image->isNull() || paint.rop2 != R2_COPYPEN || (filled && !ScanFillApplies(paint)) ||
        (outlined && !CosmeticLineApplies(paint))) {
        GdiBackEnd::DrawEllipse(fillBox, outlineBox, paint);
        return;
    }
    if (!outlined && !filled)
        return;
    QPointF fill[GdiFigure::kEllipsePoints];
    QPointF outline[GdiFigure::kEllipsePoints];
    QRectF extent;
    if (filled) {
        GdiFigure::EllipseCurves(fillBox, fill);
        extent = GdiFigure::ControlBox(fill, GdiFigure::kEllipsePoints);
    }
    if (outlined) {
        GdiFigure::EllipseCurves(outlineBox, outline);
        extent |= OutlineExtent(GdiFigure::ControlBox(outline, GdiFigure::kEllipsePoints), paint);
    }
    QRect area;
    QRegion writable;
    if (!DrawingArea(extent, paint, area, writable))
        return;
    // Where only the painter fills it as Qt does, nothing is drawn yet: the figure's way.
    if (filled && !(OwnBits() && m_scanFill.FillCurves(fill, GdiFigure::kEllipsePoints, paint.brushColor, *m_image))) {
        GdiBackEnd::DrawEllipse(fillBox, outlineBox, paint);
        return;
    }
    if (outlined)
        CosmeticLine::DrawCurves(outline, GdiFigure::kEllipsePoints, paint, area, *m_image, QPoint(0, 0),
                                 OnlyRegion(paint, writable));
}

void RasterBackEnd::DrawPolygons(const QPoint* points, const int* counts, int polygons, Qt::FillRule rule,
                                 const GdiPaint& paint)
{
    // Every polygon has two points or more, so neither path of them is empty.
    const bool outlined = paint.pen;
    const bool filled = paint.brush;
    // Copied, an unclipped plain opaque fill and a one-pixel outline are drawn as DrawFigure
    // draws them, from the corners; anything else takes the figure's way.
    const bool plainFill =
        !filled || (!paint.clipped && paint.brushTexture.isNull() && qAlpha(paint.brushColor) == 255);
    if (!m_image || m_image->isNull() || paint.rop2 != R2_COPYPEN || !plainFill || polygons <= 0 ||
        (outlined && paint.penWidth > 1)) {
        GdiBackEnd::DrawPolygons(points, counts, polygons, rule, paint);
        return;
    }
    if (!outlined && !filled)
        return;
    long long total = 0;
    for (int i = 0; i < polygons; ++i)
        total += counts[i];
    // The extent as DrawFigure finds it from the paths' control points.
    QRectF extent;
    if (filled) {
        int minX = points[0].x();
        int maxX = minX;
        int minY = points[0].y();
        int maxY = minY;
        for (long long k = 1; k < total; ++k) {
            minX = std::min(minX, points[k].x());
            maxX = std::max(maxX, points[k].x());
            minY = std::min(minY, points[k].y());
            maxY = std::max(maxY, points[k].y());
        }
        extent = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    }
    // The outline's points, each polygon closed by its first unless it ends there.
    m_centres.clear();
    long long at = 0;
    for (int i = 0; i < polygons; ++i) {
        const std::size_t first = m_centres.size();
        for (int k = 0; k < counts[i]; ++k)
            m_centres.push_back(GdiFigure::PixelCentre(points[at + k]));
        at += counts[i];
        if (m_centres.back() != m_centres[first])
            m_centres.push_back(m_centres[first]);
    }
    if (outlined)
        extent |= OutlineExtent(GdiFigure::ControlBox(m_centres.data(), static_cast<int>(m_centres.size())), paint);
    QRect area;
    QRegion writable;
    if (!DrawingArea(extent, paint, area, writable))
        return;
    // Where only the painter fills them as Qt does, nothing is drawn yet: the figure's way.
    if (filled && !(OwnBits() && m_scanFill.FillPolygons(points, counts, polygons, rule, paint.brushColor, *m_image))) {
        GdiBackEnd::DrawPolygons(points, counts, polygons, rule, paint);
        return;
    }
    if (!outlined)
        return;
    const QRegion* only = paint.clipped && writable.rectCount() != 1 ? &writable : nullptr;
    // Each polygon a sub-path of its own, its dashes begun afresh, as the path is walked.
    std::size_t first = 0;
    at = 0;
    for (int i = 0; i < polygons; ++i) {
        const std::size_t count = static_cast<std::size_t>(counts[i]) + (points[at + counts[i] - 1] != points[at] ? 1 : 0);
        at += counts[i];
        CosmeticLine::DrawPolyline(m_centres.data() + first, static_cast<qsizetype>(count), paint, area, *m_image,
                                   QPoint(0, 0), only);
        first += count;
    }
}

void RasterBackEnd::Combine(const QImage& layer, const QPoint& origin, const GdiPaint& paint)
{
    const QRegion writable = Writable(QRect(origin, layer.size()), paint);
    for (const QRect& r : writable) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y - origin.y()));
            auto* dst = reinterpret_cast<QRgb*>(m_image->scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb s = src[x - origin.x()];
                if (qAlpha(s) == 0)
                    continue;
                dst[x] = GdiRop::Rop2(paint.rop2, s, dst[x]);
            }
        }
    }
}

void RasterBackEnd::DrawText(const GdiTextRun& run)
{
    if (!m_image || m_image->isNull()) {
        EndFigurePainter();
        return;
    }
    // A batch keeps one painter for its figures and its text: beginning a painter for
    // every line of text costs more than drawing the line.
    if (m_batched) {
        GdiQtPainter::Text(FigurePainter(), run);
        return;
    }
    EndFigurePainter();
    QPainter painter(m_image);
    GdiQtPainter::Text(painter, run);
}

bool RasterBackEnd::PatBlt(const QRect& rect, const GdiPaint& paint, DWORD rop)
{
    EndFigurePainter();
    if (!m_image || m_image->isNull())
        return false;
    const QRegion writable = Writable(rect, paint);
    if (writable.isEmpty())
        return true;
    if (rop == PATCOPY && paint.brushTexture.isNull()) {
        QPainter painter(m_image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setClipRegion(writable);
        painter.fillRect(rect, QColor::fromRgba(paint.brushColor));
        return true;
    }
    const bool patterned = GdiRop::UsesPattern(rop);
    for (const QRect& r : writable) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* dst = reinterpret_cast<QRgb*>(m_image->scanLine(y));
            if (!patterned) {
                // Inverting and the other operations without a brush: a row at a time.
                GdiRop::Rop3Row(rop, nullptr, dst + r.left(), r.width());
                if (!GdiRop::UsesDestination(rop))
                    for (int x = r.left(); x <= r.right(); ++x)
                        dst[x] |= 0xFF000000;
                continue;
            }
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = PatternAt(paint, x, y);
                // Transparent parts of a hatch (transparent background) leave the pixel.
                if (qAlpha(p) == 0 && GdiRop::UsesPattern(rop))
                    continue;
                QRgb result = GdiRop::Rop3(rop, p, 0, dst[x]);
                if (!GdiRop::UsesDestination(rop))
                    result |= 0xFF000000;
                dst[x] = result;
            }
        }
    }
    return true;
}

bool RasterBackEnd::Blit(const QRect& rect, const QImage& source, const GdiPaint& paint, DWORD rop)
{
    EndFigurePainter();
    if (!m_image || m_image->isNull() || source.isNull())
        return false;
    const QRegion writable = Writable(rect, paint);
    if (writable.isEmpty())
        return true;
    const QImage src = source.format() == QImage::Format_ARGB32_Premultiplied
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (rop == SRCCOPY) {
        QPainter painter(m_image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setClipRegion(writable);
        painter.drawImage(rect.topLeft(), src);
        return true;
    }
    const bool opaqueResult = !GdiRop::UsesDestination(rop);
    const bool patterned = GdiRop::UsesPattern(rop);
    for (const QRect& r : writable) {
        // The columns the source covers.
        const int from = std::max(r.left(), rect.left());
        const int to = std::min(r.right(), rect.left() + src.width() - 1);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const int sy = y - rect.top();
            if (sy < 0 || sy >= src.height())
                continue;
            const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
            auto* dst = reinterpret_cast<QRgb*>(m_image->scanLine(y));
            if (!patterned) {
                // Exclusive-or pictures (dimension lines) and other operations without a
                // brush: a row at a time.
                if (to < from)
                    continue;
                GdiRop::Rop3Row(rop, s + (from - rect.left()), dst + from, to - from + 1);
                if (opaqueResult)
                    for (int x = from; x <= to; ++x)
                        dst[x] |= 0xFF000000;
                continue;
            }
            for (int x = r.left(); x <= r.right(); ++x) {
                const int sx = x - rect.left();
                if (sx < 0 || sx >= src.width())
                    continue;
                QRgb result = GdiRop::Rop3(rop, PatternAt(paint, x, y), s[sx], dst[x]);
                if (opaqueResult)
                    result |= 0xFF000000;
                dst[x] = result;
            }
        }
    }
    return true;
}

bool RasterBackEnd::SetPixel(int x, int y, QRgb colour, const GdiPaint& paint)
{
    EndFigurePainter();
    if (!m_image || !m_image->rect().contains(x, y))
        return false;
    if (paint.clipped && !paint.clip.contains(QPoint(x, y)))
        return false;
    reinterpret_cast<QRgb*>(m_image->scanLine(y))[x] = colour;
    return true;
}

COLORREF RasterBackEnd::GetPixel(int x, int y) const
{
    if (!m_image || !m_image->rect().contains(x, y))
        return CLR_INVALID;
    return GdiColors::FromPixel(reinterpret_cast<const QRgb*>(m_image->constScanLine(y))[x]);
}

bool RasterBackEnd::Scroll(const QRect& area, int dx, int dy)
{
    EndFigurePainter();
    if (!m_image || m_image->isNull())
        return false;
    const QRect inside = area.intersected(m_image->rect());
    if (inside.isEmpty())
        return true;
    const QImage moved = m_image->copy(inside);
    QPainter painter(m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRect(inside);
    painter.drawImage(inside.topLeft() + QPoint(dx, dy), moved);
    return true;
}
