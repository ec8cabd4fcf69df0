#pragma once
// Curves as Qt's painter turns them into straight lines: the control polygon halved until
// both inner control points lie near the chord, at most nine times. The points are the very
// numbers Qt's own flattening gives, so that pixels worked out from them here are those Qt
// sets for the same curve.
#include <QPointF>
#include <vector>

class PathFlattener
{
public:
    // How far (in device pixels, roughly) the inner control points may lie from the chord:
    // Qt's filling of paths, and its flattening of paths into polygons.
    static constexpr double kFillTolerance = 0.25;
    static constexpr double kPolygonTolerance = 0.5;

    // Appends the points of the cubic curve from p1 to p4, p1 left out and p4 last.
    static void AddCurve(std::vector<QPointF>& points, const QPointF& p1, const QPointF& p2, const QPointF& p3,
                         const QPointF& p4, double tolerance);
    // The same one coordinate at a time, as processors without SSE2 run it: the points
    // AddCurve gives, bit for bit, on every processor.
    static void AddCurveScalar(std::vector<QPointF>& points, const QPointF& p1, const QPointF& p2,
                               const QPointF& p3, const QPointF& p4, double tolerance);
};
