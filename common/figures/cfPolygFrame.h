#pragma once
// The frame rectangle of a polygon, made on demand from the polygon's bounds, for the
// rotation-aware queries of closed figures (angle, width, frame centre). It follows
// offsets, rotations and mirrors; any other change of the polygon discards it.
#include "closedFigure.h"

#include <memory>

class cfPolyg;

class cfPolygFrame
{
public:
    cfPolygFrame() = default;
    virtual ~cfPolygFrame();
    cfPolygFrame(const cfPolygFrame&) = delete;
    cfPolygFrame& operator=(const cfPolygFrame&) = delete;

    // Discards the rectangle.
    void Clear();
    // The rectangle spanning the polygon's bounds, angle 0; none when no rectangle can be
    // made.
    void Rebuild(const cfPolyg& polygon);
    // Of the rectangle, made first when missing; without one 0, the bounds' width and
    // the bounds' centre.
    double GetAngle(const cfPolyg& polygon);
    int GetWidth(const cfPolyg& polygon);
    SPoint GetFrameCentre(const cfPolyg& polygon);
    // Passed on to the rectangle when there is one.
    void Offset(const SSize& size);
    void Rotate(double angle, const SPoint& pivot);
    void MirrorX(int x);
    void MirrorY(int y);

    // Null until needed.
    const closedFigure* GetRect() const { return rect.get(); }

private:
    closedFigure* Ensure(const cfPolyg& polygon);

    std::unique_ptr<closedFigure> rect;
};
