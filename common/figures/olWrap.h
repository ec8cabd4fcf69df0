#pragma once
// An outline figure that owns one other outline figure and passes every question on to
// it, so that its holder keeps one stable figure while the figure inside is replaced (a
// line shape swapping a segment for an arc or a chain). It always holds a figure.
#include "outlineFigure.h"

#include <memory>

class olWrap : public outlineFigure
{
    DECLARE_SERIAL(olWrap)
public:
    // Holds a segment from (0, 0) to (100, 100).
    olWrap();
    ~olWrap() override;
    olWrap(const olWrap&) = delete;
    olWrap& operator=(const olWrap&) = delete;

    // Takes ownership of the figure and deletes the one held so far; null (or the
    // wrapper itself) changes nothing.
    void SetFigure(outlineFigure* figure);
    // Holds a clone of the figure; when it cannot be cloned nothing changes.
    void SetFigureCopy(const outlineFigure& figure);
    outlineFigure& GetFigure() const { return *m_pFigure; }

    // Only the held figure, as a polymorphic object. A record without one, or with
    // another kind of figure, is damaged.
    void Serialize(CArchive& ar) override;

    int TrackMouse(kMouseEvent& event, ksDrawTracker& tracker) override;
    UINT GetNameId() const override;
    UINT GetHintId() const override;
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    void DescribeGrip(std::string& text, const kScale& scale, kSettings& settings, int gripKind, int gripIndex) const override;
    void DescribeLastPiece(std::string& text, const kScale& scale, kSettings& settings) const override;
    bool ReservedFlag() const override;
    bool IsInside(const SPoint& point) const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    void CreateHandles(Sdc& dc, kHandleList& list) const override;
    void CreateSecondaryHandles(Sdc& dc, kHandleList& list) const override;
    SRect GetBounds() const override;
    SRect GetDrawBounds(Sdc& dc, BOOL recompute) const override;
    SPoint GetCentre() const override;
    // A clone of the figure inside, not a new wrapper.
    kFigure* Clone() const override;
    CObject* WrapInShape(const kEnvironment& environment) const override;
    HCURSOR GetCursor() const override;
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    bool HitSecondaryGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    void Offset(const SSize& size) override;
    void MoveCentreTo(const SPoint& point) override;
    void RotateAboutCentre(double angle) override;
    void Rotate(double angle, const SPoint& pivot) override;
    void MirrorX(int x) override;
    void MirrorY(int y) override;
    void Draw(Sdc& dc) override;
    void DrawConstruction(Sdc& dc) override;
    void DrawOutline(Sdc& dc) override;
    void SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event) override;
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle) override;
    void Normalize(int how) override;
    void SetFromDrag(const SPoint& start, const SPoint& end) override;

    void* ReservedLink() const override;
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
    outlineFigure* ParallelCopy(int distance) const override;
    bool HasOffset() const override;
    bool GetOffsetExtents(double& a, double& b, double& c, double& d) const override;
    int IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const override;
    int IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const override;
    int IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const override;
    int Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const override;
    void SetStart(const SPoint& point) override;
    void SetEnd(const SPoint& point) override;
    void SetEndsFrom(const outlineFigure& other) override;
    bool EditEndPoint(const kEnvironment& environment, const SPoint& point) override;

private:
    std::unique_ptr<outlineFigure> m_pFigure;
};
