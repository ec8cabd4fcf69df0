#pragma once
// One-pixel lines drawn pixel by pixel as the original platform draws them: each segment
// leaves out its last pixel (so a closed outline touches every pixel once and XOR drawing
// stays reversible), and a style's on and off runs continue across the segments of a
// sub-path.
#include <QtGlobal>

class QImage;
class QPainterPath;
class QPoint;
class QPointF;
class QRect;
class QRegion;
struct GdiPaint;

class CosmeticLine
{
public:
    // Sets the pixels of the outline (pixel-centre convention) to the paint's pen colour,
    // with its dashes and, in opaque mode, the background colour in the gaps. Device
    // pixel (x, y) is the target's pixel (x, y) - origin. Only pixels inside the bounds
    // (which lie within the target) are visited, so far-away coordinates cost nothing;
    // with a region given, only the pixels in it are set.
    static void Draw(const QPainterPath& outline, const GdiPaint& paint, const QRect& bounds,
                     QImage& target, const QPoint& origin, const QRegion* only = nullptr);
    // The same for one open sub-path through the points, without a path made of them:
    // the pixels Draw sets for a path of these points.
    static void DrawPolyline(const QPointF* points, qsizetype count, const GdiPaint& paint, const QRect& bounds,
                             QImage& target, const QPoint& origin, const QRegion* only = nullptr);
    // The same for one sub-path of cubic curves (the start, then three points a curve),
    // without a path made of them: the pixels Draw sets for such a path.
    static void DrawCurves(const QPointF* points, qsizetype count, const GdiPaint& paint, const QRect& bounds,
                           QImage& target, const QPoint& origin, const QRegion* only = nullptr);
};
