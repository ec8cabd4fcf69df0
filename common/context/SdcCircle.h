#pragma once
// What the drawing context asks of a circle it draws. The circle figure answers it.
#include "common/geometry/SRect.h"

class SPointArray;

class SdcCircle
{
public:
    virtual ~SdcCircle() = default;

    virtual double CircleRadius() const = 0;
    virtual SRect CircleBounds() const = 0;
    // Replaces the array's contents by a closed outline turning by angleStep radians.
    virtual void FlattenCircle(SPointArray& points, double angleStep) const = 0;
};
