#pragma once
// The straight segment from start to end: the profile of plain lines, the default
// content of the outline wrapper, a rectangle's edge when it is hit-tested and the
// segment of intersections and measurements. Lengths along it run from the start.
#include "outlineFigure.h"

class olLn : public outlineFigure
{
    DECLARE_SERIAL(olLn)
public:
    // Created by name: both points (0, 0).
    olLn() = default;
    olLn(const SPoint& startPoint, const SPoint& endPoint);
    olLn(const olLn& other) = default;
    olLn& operator=(const olLn& other) = default;
    ~olLn() override = default;

    // Copies the other segment's two points.
    void SetEnds(const olLn& other);

    // Version byte 1, then start and end in the compact point form.
    void Serialize(CArchive& ar) override;
    void AppendGeometryKey(std::vector<std::uint64_t>& key) const override;

    UINT GetNameId() const override;
    UINT GetHintId() const override;
    // Inside the ends' box widened by the tolerance rounded up, and within the tolerance.
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    // Square grips at the start and the end.
    void CreateHandles(Sdc& dc, kHandleList& list) const override;
    SRect GetBounds() const override;
    kFigure* Clone() const override;
    HCURSOR GetCursor() const override;
    // Kind 2 exactly on the start, else kind 3 exactly on the end.
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    void Draw(Sdc& dc) override;
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle) override;

    SPoint GetStart() const override;
    SPoint GetEnd() const override;
    // Integer halving toward zero.
    SPoint GetMidpoint() const override;
    double GetLength() const override;
    bool IsStraight() const override;
    // Extends the line beyond either end.
    SPoint PointAtDistance(double distance) const override;
    // Along the left normal; distances strictly between -1 and 1, and a segment without
    // a direction (start equals end), leave the point where it is.
    SPoint OffsetPerpendicular(const SPoint& point, double distance) const override;
    SPoint PointAndAngleAt(double distance, double offset, double* angle) const override;
    SPoint NearestPoint(const SPoint& point) const override;
    double DistanceAlong(const SPoint& point) const override;
    // Exactly two points; the stored ends where the distances are 0 and the length.
    void AppendPoints(SPointArray& points, double tol, double from, double to) const override;
    outlineFigure* ParallelCopy(int distance) const override;
    int IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const override;
    int IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const override;
    int IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const override;
    int Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const override;
    void SetStart(const SPoint& point) override;
    void SetEnd(const SPoint& point) override;
    void SetEndsFrom(const outlineFigure& other) override;
    bool EditEndPoint(const kEnvironment& environment, const SPoint& point) override;

    // Whether the point lies in the box spanned by the two corners, widened on every
    // side by the tolerance rounded up (edges included). Shared with the arc.
    static bool InWidenedBox(const SPoint& corner1, const SPoint& corner2, double tolerance, const SPoint& point);

    SPoint start;
    SPoint end;

protected:
    // The segment is its two ends: the base's transforms move both.
    void MapPoints(const std::function<void(SPoint&)>& map) override;
};
