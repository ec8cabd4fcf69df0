#pragma once
// The square: a rotatable rectangle whose width always equals its height. It shows only
// its corner grips, so a grip drag scales it proportionally.
#include "cfRect.h"

class cfSq : public cfRect
{
    DECLARE_SERIAL(cfSq)
public:
    // Created by name: everything 0 until the record is read.
    cfSq();
    cfSq(const SPoint& frameCentre, int side, double frameAngle);
    // Centre, angle and width of the other square; the width serves as both sides.
    cfSq(const cfSq& other);
    cfSq& operator=(const cfSq& other);
    ~cfSq() override;

    // Version byte 1, then the whole rectangle record (with its own version byte).
    void Serialize(CArchive& ar) override;

    UINT GetNameId() const override;
    UINT GetHintId() const override;
    // "Width: " and the side, then the rotation.
    void Describe(std::string& text, const kScale& scale, kSettings& settings) const override;
    // The four corner grips.
    void CreateHandles(Sdc& dc, kHandleList& list) const override;
    kFigure* Clone() const override;
    HCURSOR GetCursor() const override;
    // Both keep the sides equal: the mean of two neighbouring transformed sides.
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    // The second point is first moved onto the diagonal through the first.
    void SetFromDrag(const SPoint& start, const SPoint& end) override;

private:
    // The square the transformed corners give, turned like their bottom edge.
    template <class Apply> void AssignMoved(Apply apply);
};
