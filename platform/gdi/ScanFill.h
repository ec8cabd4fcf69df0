#pragma once
// Filling a path in a plain opaque colour without a painter: the pixels Qt's painter sets
// for the path (aliased, untransformed, unclipped), found the way its raster engine finds
// them (curves flattened as it flattens them, corners on its 1/64-pixel grid, a pixel
// filled when its centre lies inside by the path's fill rule), at a fraction of the cost
// of the painter's state changes and span machinery for each small figure.
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <vector>

class ScanFill
{
public:
    // Sets the pixels and says true; says false, with nothing drawn, for a path that
    // reaches the image's edges, where Qt cuts the path's edges, so that only its own
    // filling gives its pixels.
    bool Fill(const QPainterPath& path, QRgb colour, QImage& target);
    // The same for a path of one closed sub-path of cubic curves (the start, then three
    // points a curve) under the odd-even rule, without the path made.
    bool FillCurves(const QPointF* points, int count, QRgb colour, QImage& target);
    // The same for a path of closed polygons (counts[i] corners each, one after the
    // other) under the rule, without the path made.
    bool FillPolygons(const QPoint* points, const int* counts, int polygons, Qt::FillRule rule, QRgb colour,
                      QImage& target);

private:
    // An edge crossing the rows from top to bottom: x (16.16 fixed point, half a pixel on)
    // on the row being filled, and what it moves a row.
    struct Edge
    {
        qint64 x;
        qint64 delta;
        int top;
        int bottom;
        int winding;
        int next; // the next edge starting on the same row, or -1
    };
    struct Vertex
    {
        long x; // 26.6 fixed point
        long y;
    };

    bool Outline(const QPainterPath& path);
    // Fills the outline made (of a path within the target) by the rule.
    bool FillOutline(Qt::FillRule rule, QRgb colour, QImage& target);
    bool AddEdge(Vertex a, Vertex b, int top, int bottom, qint64 left, qint64 right);

    std::vector<QPointF> m_points;
    std::vector<int> m_ends; // the last point of each closed sub-path
    std::vector<Vertex> m_vertices;
    std::vector<Edge> m_edges;
    std::vector<int> m_rowFirst; // the first edge starting on each row, or -1
    std::vector<Edge*> m_active;
};
