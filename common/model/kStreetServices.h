#pragma once
// What a layer asks of the streets when a palette shape is dropped on one: the direction a
// vehicle takes there, the street's centre line and cross-section width, and the corner
// a curb return was built at; the layout of a street after a member was dragged, and the
// lane width a street symbol takes. The streets lie above the shape model and give these
// services in the environment; without them a drop is neither turned nor snapped to a
// street, a dragged member's street is not laid out again and no lane width changes.
class SPoint;
class kShape;
class kSettings;

class kStreetServices
{
public:
    virtual ~kStreetServices() = default;
    // The direction (radians) a vehicle dropped at the point on the street faces; false
    // when the street gives none there (or the store's settings ask for none).
    virtual bool GetAutoVehicleRotation(kShape& street, const SPoint& point, kSettings& settings, double& angle);
    // The point of the street's centre line nearest to the point; false for a shape that
    // is no street.
    virtual bool NearestCentreLinePoint(kShape& street, const SPoint& point, SPoint& nearest);
    // The street's cross-section width, the sum of its components' widths; 0 for a shape
    // that is no street.
    virtual int GetTotalWidth(kShape& street);
    // The corner point a curb return was built at (its first point); false for a shape
    // that is no curb return.
    virtual bool GetCornerPoint(kShape& curbReturn, SPoint& corner);
    // Lays the street out again (its caches dropped already); nothing for a shape that is
    // no street.
    virtual void LayOut(kShape& street);
    // Every lane of the street without a width of its own takes the width (logical
    // units); the street is laid out again. Nothing for a shape that is no street.
    virtual void SetLaneWidth(kShape& street, int width);
};

