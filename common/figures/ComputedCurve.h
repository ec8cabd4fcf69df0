#pragma once
// An outline figure whose visible line is a chain it computes from data of its own (a
// sideways shift, or a chain with shifted ends): the path is the computed chain, so
// every question about the path, its hits and its drawing goes to that chain. The
// figures built on it keep the chain in step with their data themselves.
#include "olPolyArc.h"
#include "outlineFigure.h"

class ComputedCurve : public outlineFigure
{
public:
    ~ComputedCurve() override = default;

    // The computed chain's.
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    SRect GetBounds() const override;
    HCURSOR GetCursor() const override;
    void Draw(Sdc& dc) override;

    SPoint GetStart() const override;
    SPoint GetEnd() const override;
    SPoint GetMidpoint() const override;
    double GetLength() const override;
    bool IsStraight() const override;
    SPoint PointAtDistance(double distance) const override;
    SPoint OffsetPerpendicular(const SPoint& point, double distance) const override;
    SPoint PointAndAngleAt(double distance, double offset, double* angle) const override;
    SPoint NearestPoint(const SPoint& point) const override;
    double DistanceAlong(const SPoint& point) const override;
    void AppendPoints(SPointArray& points, double tol, double from, double to) const override;
    // A copy of the computed chain, so always a chain of arcs.
    outlineFigure* ParallelCopy(int distance) const override;
    // The computed chain answers as the chain of arcs it is.
    int IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const override;
    int IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const override;
    int IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const override;
    int Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const override;
    // The computed line has no end points of its own to type in.
    bool EditEndPoint(const kEnvironment& environment, const SPoint& point) override;

    // Rebuilt from the figure's own data after every change of it; never edited directly.
    olPolyArc curve;

protected:
    ComputedCurve() = default;
    ComputedCurve(const ComputedCurve&) = default;
    ComputedCurve& operator=(const ComputedCurve&) = default;
};
