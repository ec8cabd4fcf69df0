#pragma once
// The geometry of one primitive in device units. The fill uses the corner convention
// (a pixel is inside when its centre is) and carries the fill rule; the outline runs
// through pixel centres (device point p at p + 0.5), so a one-pixel outline lands on
// the pixels the original platform draws.
#include <QPainterPath>
#include <QRect>

struct GdiFigure
{
    QPainterPath fill;    // empty: nothing is filled
    QPainterPath outline; // empty: nothing is outlined; open sub-paths end before their last pixel
    // Not null when the fill is a box with whole-number corners: exactly these pixels,
    // which a surface of pixels may fill without walking the path.
    QRect fillPixels;

    // Where an outline through device point p runs: the pixel's centre.
    static QPointF PixelCentre(const QPoint& p) { return QPointF(p.x() + 0.5, p.y() + 0.5); }
};
