#pragma once
// A chain of arcs whose first and last pieces may each be replaced by a sideways shift
// (an offset arc), so that the line starts or ends displaced to one side and joins the
// chain through a reverse curve. The user makes a shift by dragging the line's start or
// end grip sideways and moves it along its piece with its centre grip. The visible line
// is computed from the chain as drawn and the two shifts; it answers every path question.
// A chain of one piece has only the start slot: its shift sits at either end.
#include "ComputedCurve.h"
#include "olOffsetArc.h"

#include <memory>

class olPolyOffsetArc : public ComputedCurve
{
    DECLARE_SERIAL(olPolyOffsetArc)
public:
    // What a new shift piece starts with: its radius factor, and where its transition
    // centre lies on the start piece, on the end piece of a one-piece chain and on the
    // last piece of a longer one.
    static constexpr double kNewRadiusFactor = 1.33;
    static constexpr double kNewStartCentre = 0.66;
    static constexpr double kNewEndOfOneCentre = 0.33;
    static constexpr double kNewEndCentre = 0.5;

    // Created by name: no pieces, no shifts.
    olPolyOffsetArc() = default;
    // Over a copy of the chain, without shifts.
    explicit olPolyOffsetArc(const olPolyArc& chain);
    olPolyOffsetArc(const olPolyOffsetArc& other);
    olPolyOffsetArc& operator=(const olPolyOffsetArc& other);
    ~olPolyOffsetArc() override = default;

    // Version byte 1; the start piece and the end piece as object references (null when
    // there is none); the start shift when there is a start piece, the end shift when
    // there is an end piece; the chain's own record. The line is computed again on
    // loading; a record that fails leaves the figure as it was.
    void Serialize(CArchive& ar) override;
    void AppendGeometryKey(std::vector<std::uint64_t>& key) const override;

    UINT GetNameId() const override;
    UINT GetHintId() const override;
    // The line's start and end, and the centre of each shift.
    void CreateSecondaryHandles(Sdc& dc, kHandleList& list) const override;
    kFigure* Clone() const override;
    // The same as the secondary grips: the line's start (7), its end (8) and the centre
    // of the start shift (9, index 1) or of the end shift (9, index 2). Nothing changes
    // here: a shift that has to give way to the grip is discarded by the grip's move.
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    bool HitSecondaryGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    void Transform(const Matrix& matrix) override;
    // The shifts scale with the chain.
    void Scale(double factor) override;
    void Offset(const SSize& size) override;
    void Rotate(double angle, const SPoint& pivot) override;
    // The shifts keep their sides of travel.
    void MirrorX(int x) override;
    void MirrorY(int y) override;
    void DrawConstruction(Sdc& dc) override;
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle) override;
    // Shifts of nothing are removed.
    void Normalize(int how) override;

    bool HasOffset() const override;
    // The start shift's offset and the distance of its transition centre from the
    // line's start, then the same for the end shift; false and zeros without shifts.
    bool GetOffsetExtents(double& startOffset, double& startDistance, double& endOffset,
                          double& endDistance) const override;
    void SetStart(const SPoint& point) override;
    void SetEnd(const SPoint& point) override;
    // A chain of arcs becomes the chain; any other figure the arc through its start,
    // midpoint and end.
    void SetEndsFrom(const outlineFigure& other) override;

    // The chain, the line and copies of the other's shifts.
    void CopyFrom(const olPolyOffsetArc& other);
    void SetBase(const olPolyArc& chain);
    // The line from the chain and the shifts.
    void Recompute();

    // The chain as the user drew it.
    olPolyArc base;
    // The shifts replacing the first and the last piece, or none.
    std::unique_ptr<olOffsetArc> startPiece;
    std::unique_ptr<olOffsetArc> endPiece;
    // How far each shift piece's own base lies sideways of the piece it replaces (left
    // positive); 0 without the piece.
    double startShift = 0.0;
    double endShift = 0.0;

private:
    // The shift piece on its base piece moved sideways by the shift, its line appended.
    static void AppendShiftedPiece(olOffsetArc& piece, const olArc& basePiece, double shift, olArcArray& pieces);
    // Grips 7 and 8: the shift at the line's start or end.
    void MoveStartGrip(const SPoint& point, double angle);
    void MoveEndGrip(const SPoint& point, double angle);
};
