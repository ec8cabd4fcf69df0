#pragma once
// The rounded rectangle: a rotatable rectangle whose corners are quarter circles of a
// radius. The outline uses the radius up to half the smaller side; hit tests, bounds,
// grips and descriptions are the plain rectangle's.
#include "cfRect.h"

class SPointArray;

class cfRndRect : public cfRect
{
    DECLARE_SERIAL(cfRndRect)
public:
    // Created by name: everything 0 until the record is read.
    cfRndRect();
    cfRndRect(const SPoint& frameCentre, int frameWidth, int frameHeight, int cornerRadius, double frameAngle);
    // Copies the frame and the radius.
    cfRndRect(const cfRndRect& other);
    cfRndRect& operator=(const cfRndRect& other);
    ~cfRndRect() override;

    void SetRadius(int cornerRadius);
    int GetRadius() const { return radius; }
    // Appends the flattened rounded outline, clockwise from the top-left corner.
    void BuildOutline(SPointArray& points, double tolerance) const;

    // Version byte 1, the whole rectangle record, radius (int32).
    void Serialize(CArchive& ar) override;

    kFigure* Clone() const override;
    // The radius follows the longer side's change.
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    // Flattened at the context's flatness for each draw; nothing is kept.
    void Draw(Sdc& dc) override;

private:
    int radius = 0;
};
