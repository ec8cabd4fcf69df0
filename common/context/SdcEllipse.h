#pragma once
// What the drawing context asks of an ellipse it draws. The ellipse figure answers it.
#include "common/geometry/SRect.h"
#include "platform/base/WinTypes.h"

class Sdc;

class SdcEllipse
{
public:
    virtual ~SdcEllipse() = default;

    // The frame's angle in radians; 0 for an upright ellipse.
    virtual double EllipseAngle() const = 0;
    virtual SRect EllipseBounds() const = 0;
    // Draws the ellipse as its own flattened polygon on the context.
    virtual BOOL DrawEllipsePolygon(Sdc& dc) const = 0;
};
