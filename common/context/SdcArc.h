#pragma once
// What the drawing context asks of a circular arc or straight piece it draws. The arc
// figure answers it; the drawing context lives below the figures and knows no more.
#include "common/geometry/SPoint.h"

class SPointArray;

class SdcArc
{
public:
    virtual ~SdcArc() = default;

    virtual bool ArcIsStraight() const = 0;
    virtual SPoint ArcStart() const = 0;
    virtual SPoint ArcEnd() const = 0;
    virtual SPoint ArcCentre() const = 0;
    virtual int ArcRadius() const = 0;
    // 0 straight, 1 clockwise, 2 counter-clockwise (y up).
    virtual int ArcDirection() const = 0;
    virtual double ArcLength() const = 0;
    // Appends the arc's points with chords of about step logical units; returns the
    // array's count.
    virtual int FlattenArc(SPointArray& points, double step) const = 0;
};
