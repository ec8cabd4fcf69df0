#pragma once
// An open outline with a start, an end and a length: segments, arcs, chains, offset
// arcs, the outline wrapper and stripes. Positions along it are distances from its
// start; sideways distances are positive to the left of its direction of travel (y up).
// Intersections between outline figures go by double dispatch: Intersect names this
// figure's kind to the other figure, which runs the solver for the pair.
#include "kFigure.h"
#include "kPointCache.h"

class SPointArray;
class kIntersectColl;
class olArc;
class olLn;

class outlineFigure : public kFigure
{
    DECLARE_SERIAL(outlineFigure)
public:
    outlineFigure() = default;
    ~outlineFigure() override = default;

    // Rubber-band creation of a two-point outline: the drag sets start and end.
    int TrackMouse(kMouseEvent& event, ksDrawTracker& tracker) override;
    // "Length: " and the length as the user reads lengths.
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    // A line shape around a clone (through the shape factory of the environment).
    CObject* WrapInShape(const kEnvironment& environment) const override;
    // An end grip dragged snaps to the axes through the other end.
    void SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event) override;

    virtual void* ReservedLink() const;
    virtual SPoint GetStart() const;
    virtual SPoint GetEnd() const;
    // Halfway along.
    virtual SPoint GetMidpoint() const;
    virtual double GetLength() const;
    virtual bool IsStraight() const;
    virtual SPoint PointAtDistance(double distance) const;
    // The point moved sideways by the distance.
    virtual SPoint OffsetPerpendicular(const SPoint& point, double distance) const;
    // The point at the distance, moved sideways by the offset when it is not 0; the
    // counter-clockwise angle of the direction of travel there when angle is given.
    virtual SPoint PointAndAngleAt(double distance, double offset, double* angle) const;
    virtual SPoint NearestPoint(const SPoint& point) const;
    // Of a point on the outline, from the start.
    virtual double DistanceAlong(const SPoint& point) const;
    // Appends the flattened points between the two distances.
    virtual void AppendPoints(SPointArray& points, double tol, double from, double to) const;
    // A new outline the caller owns, offset sideways; null when none can be made.
    virtual outlineFigure* ParallelCopy(int distance) const;
    virtual bool HasOffset() const;
    virtual bool GetOffsetExtents(double& a, double& b, double& c, double& d) const;
    // The receiving side of the double dispatch: the argument is the caller's figure of
    // that kind (the chain of arcs as an outline figure). Each returns non-zero when a
    // hit was reported.
    virtual int IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const;
    virtual int IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const;
    virtual int IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const;
    // The requesting side: hands the question to the other figure, naming this kind.
    virtual int Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const;
    virtual void SetStart(const SPoint& point);
    virtual void SetEnd(const SPoint& point);
    // Takes the other figure's start and end.
    virtual void SetEndsFrom(const outlineFigure& other);
    // Lets the user type an end point equal to the point; true when it changed.
    virtual bool EditEndPoint(const kEnvironment& environment, const SPoint& point);

    // The points AppendPoints gives between the two distances, in a new cache the caller
    // owns.
    kPointCache* MakeStripePiece(double tol, double from, double to) const;
    // Dash pieces between start and end: dashes of the dash length separated by gaps,
    // beginning with the first dash (or first gap) when one is given, until no more than
    // the minimum rest is left.
    void AddDashPieces(kPointCacheList& list, double tol, double start, double end, double dash, double gap,
                       double firstDash, double firstGap, double minimumRest) const;
    // The same dashes measured along this figure (the centre line of a double stripe), cut
    // from the two side figures, which lie at plus and minus the side offset.
    void AddDoubleDashPieces(kPointCacheList& firstList, kPointCacheList& secondList, const outlineFigure& firstSide,
                             const outlineFigure& secondSide, short sideOffset, double tol, double start, double end,
                             double dash, double gap, double firstDash, double firstGap, double minimumRest) const;

    // Dash pieces one stripe may have at most.
    static constexpr int kMaxDashPieces = 1 << 20;

protected:
    outlineFigure(const outlineFigure&) = default;
    outlineFigure& operator=(const outlineFigure&) = default;
};
