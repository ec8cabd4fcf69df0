#pragma once
// Finding the grip of a shape that a drag starts from.
class SPoint;
class Sdc;
class kShape;

// The point of the grip under the point (the press point of a drag, not where the pointer
// went since), the shape's grips built for the context first when it has none; false when
// no grip lies there.
bool GripUnder(kShape& shape, Sdc& dc, const SPoint& point, SPoint& grip);
