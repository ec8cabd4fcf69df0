#pragma once
// A line that runs along a base arc (or straight base) and shifts from one side of it to
// the other through a reverse curve: it starts on the parallel at -offset, turns across
// through two arcs of radius T that meet tangentially at the transition centre, and ends
// on the parallel at +offset (positive sideways is left of the base's travel). The
// visible line is a chain of four pieces computed from the base and three numbers; with
// no shift, or when no transition fits, it is a copy of the base. Besides the base's
// grips it has grips on the start line (7), the end line (8) and the transition centre
// (9). It is also the end piece of a chain with offset ends.
#include "olArc.h"
#include "ComputedCurve.h"

// The cursor of the grips on a shift's straight parts and of a chain's shifted ends.
inline constexpr int kShiftGripCursorId = 5102;
// A square grip there with that cursor.
void AddShiftGripHandle(const SPoint& point, int priority, Sdc& dc, kHandleList& list);

class olOffsetArc : public ComputedCurve
{
    DECLARE_SERIAL(olOffsetArc)
public:
    static constexpr double kDefaultRadiusFactor = 1.33;
    static constexpr double kDefaultCentrePosition = 0.5;

    // Created by name: a straight base at (0, 0), no offset and an empty curve; valid
    // once loaded or copied into.
    olOffsetArc() = default;
    olOffsetArc(const olArc& baseArc, double shiftOffset, double shiftRadiusFactor, double shiftCentrePosition);
    olOffsetArc(const olOffsetArc& other) = default;
    olOffsetArc& operator=(const olOffsetArc& other) = default;
    ~olOffsetArc() override = default;

    // Version byte 1, the base's own arc record, then offset, radius factor and centre
    // position as doubles; the rest is computed again on loading. A record whose numbers
    // are no finite numbers is damaged.
    void Serialize(CArchive& ar) override;
    void AppendGeometryKey(std::vector<std::uint64_t>& key) const override;

    UINT GetNameId() const override;
    UINT GetHintId() const override;
    // The curve's description, then the whole shift when there is one; else the base's.
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    // The centre grip (with a shift), the base's grips, then the start- and end-line grips.
    void CreateHandles(Sdc& dc, kHandleList& list) const override;
    void CreateSecondaryHandles(Sdc& dc, kHandleList& list) const override;
    // The curve's and the base's together.
    SRect GetBounds() const override;
    kFigure* Clone() const override;
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    bool HitSecondaryGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    void Transform(const Matrix& matrix) override;
    // The offset scales with the base.
    void Scale(double factor) override;
    void Offset(const SSize& size) override;
    void Rotate(double angle, const SPoint& pivot) override;
    // A mirror turns left into right: the offset changes sign with the mirrored curve.
    void MirrorX(int x) override;
    void MirrorY(int y) override;
    void DrawConstruction(Sdc& dc) override;
    // The base's grips snap as the base's; the shift's grips do not snap.
    void SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event) override;
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle) override;

    bool HasOffset() const override;
    void SetStart(const SPoint& point) override;
    void SetEnd(const SPoint& point) override;
    // An arc becomes the base; another offset arc is copied; any other figure gives the
    // base as the arc through its start, midpoint and end.
    void SetEndsFrom(const outlineFigure& other) override;

    // The base and the three numbers of the other; recomputed.
    void CopyFrom(const olOffsetArc& other);
    void SetBase(const olArc& arc);
    // Makes the numbers valid, then the curve and the grip points from them.
    void Recompute();
    // Appends the transition-centre grip when there is a shift.
    void AddCentreHandle(Sdc& dc, kHandleList& list) const;
    // Only a figure with a shift has a centre grip.
    bool IsCentreGrip(const SPoint& point) const;
    // Appends copies of the curve's pieces.
    void AppendCurvePieces(olArcArray& arcs) const;

    // Stored.
    olArc base;
    // Half the sideways shift; positive moves from the right of the base to its left.
    double offset = 0.0;
    // The radius of each transition arc over the whole shift.
    double radiusFactor = kDefaultRadiusFactor;
    // Where the transition centre lies, as a fraction of the base's length.
    double centrePosition = kDefaultCentrePosition;

    // Computed by Recompute (besides the curve).
    SPoint curveStart;
    SPoint curveEnd;
    SPoint startGrip;
    SPoint endGrip;
    // T, the radius of each transition arc, kept at full width.
    int transitionRadius = 0;
    SPoint centreGrip;

private:
    // The numbers brought into range: small offsets vanish, the transition fits in half
    // the chord, the centre leaves room for it and huge circles straighten.
    void Validate();
    // The meeting point of the two transition arcs between the lines K and H on which
    // their centres lie.
    SPoint FindTransitionCentre(const olArc& k, const olArc& h, double a, double b) const;
    // Grips 7 and 8: the shift taken from the pointer's sideways position at one end of
    // the base, keeping the curve's other end in place.
    void MoveLineGrip(const SPoint& point, bool startLine);
    // Every point the figure holds, the curve's included, changed the same way.
    template <class Change>
    void ChangeAllPoints(Change change);
};
