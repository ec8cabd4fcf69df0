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

    // The points of the path QPainterPath::addEllipse makes for a box that is not null (a
    // side not 0): the start, then three for each of its four curves, the very numbers Qt
    // works out, so that pixels found from them are those of Qt's path.
    static constexpr int kEllipsePoints = 13;
    static void EllipseCurves(const QRectF& box, QPointF (&points)[kEllipsePoints])
    {
        // Qt's length of the control arms of a quarter circle of radius 1.
        constexpr qreal kKappa = 0.5522847498;
        const qreal x = box.x();
        const qreal y = box.y();
        const qreal w = box.width();
        const qreal w2 = box.width() / 2;
        const qreal w2k = w2 * kKappa;
        const qreal h = box.height();
        const qreal h2 = box.height() / 2;
        const qreal h2k = h2 * kKappa;
        points[0] = QPointF(x + w, y + h2);
        points[1] = QPointF(x + w, y + h2 + h2k);
        points[2] = QPointF(x + w2 + w2k, y + h);
        points[3] = QPointF(x + w2, y + h);
        points[4] = QPointF(x + w2 - w2k, y + h);
        points[5] = QPointF(x, y + h2 + h2k);
        points[6] = QPointF(x, y + h2);
        points[7] = QPointF(x, y + h2 - h2k);
        points[8] = QPointF(x + w2 - w2k, y);
        points[9] = QPointF(x + w2, y);
        points[10] = QPointF(x + w2 + w2k, y);
        points[11] = QPointF(x + w, y + h2 - h2k);
        points[12] = QPointF(x + w, y + h2);
    }
    // The box of the points as QPainterPath::controlPointRect gives it for a path of them.
    static QRectF ControlBox(const QPointF* points, int count)
    {
        qreal minX = points[0].x();
        qreal maxX = minX;
        qreal minY = points[0].y();
        qreal maxY = minY;
        for (int i = 1; i < count; ++i) {
            minX = qMin(minX, points[i].x());
            maxX = qMax(maxX, points[i].x());
            minY = qMin(minY, points[i].y());
            maxY = qMax(maxY, points[i].y());
        }
        return QRectF(minX, minY, maxX - minX, maxY - minY);
    }
};
