#pragma once
// The one curved primitive of the figures: a circular arc from start to end about a
// centre, or with direction 0 a straight piece. An arc is edited through its ends and
// the point halfway along it and re-fitted through that point; rotations and mirrors
// move the ends and keep the mid-ordinate. Direction 3 comes only from files: such a
// piece is measured like a clockwise arc, flattens to its ends and is not drawn.
#include "outlineFigure.h"

#include "common/context/SdcArc.h"

class olArc : public outlineFigure, public SdcArc
{
    DECLARE_SERIAL(olArc)
public:
    enum Direction : BYTE { kStraight = 0, kClockwise = 1, kCounterClockwise = 2, kUndrawn = 3 };

    // Created by name: every point (0, 0), radius 0, straight.
    olArc() = default;
    // The radius is the distance from start to centre, rounded, unless straight.
    olArc(const SPoint& startPoint, const SPoint& endPoint, BYTE arcDirection, const SPoint& arcCentre);
    olArc(const olArc& other) = default;
    olArc& operator=(const olArc& other) = default;
    ~olArc() override = default;

    // Copies start, end, direction, centre and radius.
    void Assign(const olArc& other);

    // Version byte 1; start, end and centre in the compact point form; radius (int32);
    // direction (byte).
    void Serialize(CArchive& ar) override;
    void AppendGeometryKey(std::vector<std::uint64_t>& key) const override;

    UINT GetNameId() const override;
    UINT GetHintId() const override;
    // Straight: "Length: ..."; curved: chord, mid-ordinate and radius.
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    // Square grips at the ends, a diamond at the middle.
    void CreateHandles(Sdc& dc, kHandleList& list) const override;
    SRect GetBounds() const override;
    kFigure* Clone() const override;
    HCURSOR GetCursor() const override;
    // Exactly on the start (2), the end (3) or the midpoint (4).
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    void Offset(const SSize& size) override;
    void Rotate(double angle, const SPoint& pivot) override;
    void MirrorX(int x) override;
    void MirrorY(int y) override;
    void Draw(Sdc& dc) override;
    // The middle grip dragged to within 6 device pixels of the chord snaps onto the
    // chord's midpoint (and straightens the arc).
    void SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event) override;
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle) override;

    SPoint GetStart() const override;
    SPoint GetEnd() const override;
    SPoint GetMidpoint() const override;
    double GetLength() const override;
    bool IsStraight() const override;
    // Not clamped: positions beyond the end continue (round the circle when curved).
    SPoint PointAtDistance(double distance) const override;
    // Positive distances to the left of travel: toward the centre of a counter-clockwise
    // arc, away from the centre of a clockwise one.
    SPoint OffsetPerpendicular(const SPoint& point, double distance) const override;
    SPoint PointAndAngleAt(double distance, double offset, double* angle) const override;
    SPoint NearestPoint(const SPoint& point) const override;
    double DistanceAlong(const SPoint& point) const override;
    void AppendPoints(SPointArray& points, double tol, double from, double to) const override;
    outlineFigure* ParallelCopy(int distance) const override;
    int IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const override;
    int IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const override;
    int IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const override;
    int Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const override;
    // The end edits keep the bulge ratio.
    void SetStart(const SPoint& point) override;
    void SetEnd(const SPoint& point) override;
    // Becomes the arc through the other figure's start, midpoint and end.
    void SetEndsFrom(const outlineFigure& other) override;
    bool EditEndPoint(const kEnvironment& environment, const SPoint& point) override;

    // Re-fits centre, radius and direction so that the arc passes through start, end and
    // the foot of the point on the chord's perpendicular bisector (all three within a unit
    // of the integer circle); degenerate cases make it straight.
    void FitThroughPoint(const SPoint& point);
    // Re-fits through the chord's midpoint moved sideways by m (0 makes it straight).
    void SetMidOrdinate(double m);
    double MidOrdinate() const;
    // Mid-ordinate over chord length; 0 without a chord.
    double BulgeRatio() const;
    // More than half a turn.
    bool IsMajor() const;
    // Appends the arc's points with chords of about the step (no more than kMaxPieces of
    // them); returns the array's count.
    int Flatten(SPointArray& points, double step) const;

    // What the drawing context asks of the arc.
    bool ArcIsStraight() const override { return direction == kStraight; }
    SPoint ArcStart() const override { return start; }
    SPoint ArcEnd() const override { return end; }
    SPoint ArcCentre() const override { return centre; }
    int ArcRadius() const override { return radius; }
    int ArcDirection() const override { return direction; }
    double ArcLength() const override { return GetLength(); }
    int FlattenArc(SPointArray& points, double step) const override { return Flatten(points, step); }

    // Inner points one flattening gives at most.
    static constexpr int kMaxPieces = 65536;

    SPoint start;
    SPoint end;
    // (0, 0) for a straight piece made by the fitting operations. (Read it here or through
    // ArcCentre: a GetCentre of the arc's own would replace the figure's centre of bounds.)
    SPoint centre;
    int radius = 0;
    BYTE direction = kStraight;

private:
    bool IsCurved() const { return direction != kStraight; }
    bool IsCounterClockwise() const { return direction == kCounterClockwise; }
    // Radius 0, centre (0, 0), direction 0.
    void MakeStraight();
    // Whether a point of the circle lies on the sweep.
    bool OnSweep(const SPoint& point) const;
    // After the ends moved: re-fit with the old bulge ratio.
    void KeepBulgeRatio(double ratio);
    // Moves the ends (and the midpoint of a curved arc, through which it is re-fitted).
    template <class Move>
    void MoveThroughMidpoint(Move move);
};
