#pragma once
// The circle: a closed-figure wrapper around the square that frames it. The square's
// centre is the circle's and half its width the radius. Grips, bounds, moves and
// mirrors are the square's; the circle answers its description, hit tests and distance
// itself, keeps the square upright and draws through the context's circle operation.
#include "cfWrap.h"

#include "common/context/SdcCircle.h"

class cfSq;

class cfCirc : public cfWrap, public SdcCircle
{
    DECLARE_SERIAL(cfCirc)
public:
    // Created by name: holds nothing until the record is read.
    cfCirc();
    // Takes ownership of the square.
    explicit cfCirc(cfSq* square);
    ~cfCirc() override;

    // Half the square's width.
    double GetRadius() const;
    // Replaces the points by a closed outline turning by step radians: n = 2 pi / step
    // points, the last back at the first.
    void Flatten(SPointArray& points, double step) const;

    // Version byte 1, then the square as a polymorphic object.
    void Serialize(CArchive& ar) override;

    // The rubber-band creation of closed figures, with the circle's own drawing.
    int TrackMouse(kMouseEvent& event, ksDrawTracker& tracker) override;
    UINT GetNameId() const override;
    UINT GetHintId() const override;
    // "Radius: " and the rounded radius.
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    bool IsInside(const SPoint& point) const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    // A new circle holding a clone of the square.
    kFigure* Clone() const override;
    // A closed-figure shape holding a clone of the circle.
    CObject* WrapInShape(const kEnvironment& environment) const override;
    HCURSOR GetCursor() const override;
    // Both keep a circle: an upright square of the transformed width.
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    // Only the centre moves; the square stays upright.
    void RotateAboutCentre(double angle) override;
    void Rotate(double angle, const SPoint& pivot) override;
    void Draw(Sdc& dc) override;
    void DrawOutline(Sdc& dc) override;
    // The conversions are those of any closed figure, from the bounds.
    bool CanRotate() const override;

    // What the drawing context asks of the circle.
    double CircleRadius() const override { return GetRadius(); }
    SRect CircleBounds() const override { return GetBounds(); }
    void FlattenCircle(SPointArray& points, double angleStep) const override { Flatten(points, angleStep); }

    // Points one flattening gives at most.
    static constexpr int kMaxPoints = 65536;

private:
    // Applies the operation to a copy of the square, then keeps an upright square of the
    // copy's width at its centre.
    template <class Apply> void KeepCircleAfter(Apply apply);
    // The held square replaced by (or set to) an upright one at the centre, of the width.
    void SetUprightSquare(const SPoint& squareCentre, int side);
};
