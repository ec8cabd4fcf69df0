/*
 * Supplies the behaviour a device gets when it overrides no more than the pure virtual methods.
 * The shape calls build a GdiFigure with separate fill and outline paths and pass it to
 * DrawFigure, so a device that implements that one method can draw them all. Pixel reading,
 * scrolling, retargeting and recording answer that they are not available, while the document
 * steps report success. A back end that overrides a shape call for speed has to match the figure
 * built here.
 */
#include "GdiBackEnd.h"
#include "GdiFigure.h"
#include <QPolygonF>
#include <QRegion>
#include <algorithm>
#include <climits>

GdiBackEnd::GdiBackEnd(const GdiDeviceInfo& info) : m_info(info)
{
}

GdiBackEnd::~GdiBackEnd() = default;

int GdiBackEnd::Caps(int index) const
{
    // The size is asked for on each call, so a changed surface shows at once. SurfaceSize is pure
    // virtual here, so this must not be called while the base is being constructed or destroyed.
    const QSize size = SurfaceSize();
    return m_info.Caps(index, size.width(), size.height());
}

bool GdiBackEnd::CanDrawRop2(int rop2) const
{
    // The operations run from 1 to 16 without gaps, so a range test is enough; 0 and 17 are
    // refused.
    if (m_info.rasterOps)
        return rop2 >= R2_BLACK && rop2 <= R2_WHITE;
    return rop2 == R2_COPYPEN || rop2 == R2_NOTCOPYPEN || rop2 == R2_BLACK || rop2 == R2_WHITE ||
           rop2 == R2_NOP;
}

bool GdiBackEnd::NeedsClip(const QRegion&) const
{
    return true;
}

void GdiBackEnd::DrawLine(const QPoint& from, const QPoint& to, const GdiPaint& paint)
{
    // Only the outline gets a path, so the paint's brush has no line area to fill.
    GdiFigure figure;
    figure.outline.moveTo(GdiFigure::PixelCentre(from));
    figure.outline.lineTo(GdiFigure::PixelCentre(to));
    DrawFigure(figure, paint);
}

void GdiBackEnd::DrawBox(const QRectF& fillBox, const QRectF& outlineBox, const QRect& fillPixels,
                         const GdiPaint& paint)
{
    GdiFigure figure;
    figure.fill.addRect(fillBox);
    figure.outline.addRect(outlineBox);
    figure.fillPixels = fillPixels;
    DrawFigure(figure, paint);
}

void GdiBackEnd::DrawEllipse(const QRectF& fillBox, const QRectF& outlineBox, const GdiPaint& paint)
{
    GdiFigure figure;
    figure.fill.addEllipse(fillBox);
    figure.outline.addEllipse(outlineBox);
    DrawFigure(figure, paint);
}

void GdiBackEnd::DrawPolygons(const QPoint* points, const int* counts, int polygons, Qt::FillRule rule,
                              const GdiPaint& paint)
{
    // Summed in 64 bits because many int counts together can exceed an int; the reserve size is
    // then capped at INT_MAX. Counts of 3 and 4 reserve 7 + 2 = 9 elements.
    long long total = 0;
    for (int i = 0; i < polygons; ++i)
        total += counts[i];
    GdiFigure figure;
    figure.fill.setFillRule(rule);
    // Room for every point and each closing line at once: a paint makes thousands of
    // these, and growing them point by point was a large part of its allocations.
    const int elements = static_cast<int>(std::min<long long>(total + polygons, INT_MAX));
    figure.fill.reserve(elements);
    figure.outline.reserve(elements);
    QPolygonF corners;
    QPolygonF centres;
    // Index of the current polygon's first point in the shared array: with counts of 3 and 4 it
    // goes 0, 3, 7.
    long long at = 0;
    for (int i = 0; i < polygons; ++i) {
        // Both lists are reused, so they must be emptied or the previous polygon's points would be
        // added again.
        corners.clear();
        centres.clear();
        corners.reserve(counts[i]);
        centres.reserve(counts[i]);
        for (int k = 0; k < counts[i]; ++k) {
            const QPoint& p = points[at + k];
            corners.append(QPointF(p));
            centres.append(GdiFigure::PixelCentre(p));
        }
        at += counts[i];
        figure.fill.addPolygon(corners);
        figure.fill.closeSubpath();
        figure.outline.addPolygon(centres);
        // Closing draws the edge back to the first point and joins it there, where an open path
        // would end in two pen caps.
        figure.outline.closeSubpath();
    }
    DrawFigure(figure, paint);
}

COLORREF GdiBackEnd::GetPixel(int, int) const
{
    return CLR_INVALID;
}

bool GdiBackEnd::Scroll(const QRect&, int, int)
{
    return false;
}

const QImage* GdiBackEnd::Pixels() const
{
    return nullptr;
}

void GdiBackEnd::SetBatchDrawing(bool) {}

bool GdiBackEnd::SetTarget(QImage*)
{
    return false;
}

int GdiBackEnd::StartDoc()
{
    // Callers of the document functions take a value above zero as success, so a device without
    // documents lets a print job run through.
    return 1;
}

int GdiBackEnd::StartPage()
{
    return 1;
}

int GdiBackEnd::EndPage()
{
    return 1;
}

int GdiBackEnd::EndDoc()
{
    return 1;
}

std::string GdiBackEnd::DocError() const
{
    return {};
}

bool GdiBackEnd::Records() const
{
    return false;
}

void GdiBackEnd::Record(const std::string&)
{
}
