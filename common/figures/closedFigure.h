#pragma once
// A closed outline with a frame: rectangles, squares, circles, ellipses, polygons,
// medians, crosswalks and the closed-figure wrapper. Its frame queries and its
// conversions ("Convert To" of closed-figure shapes) go through a rectangle made from
// the figure's bounds unless the figure knows better.
#include "kFigure.h"

class closedFigure : public kFigure
{
    DECLARE_SERIAL(closedFigure)
public:
    closedFigure() = default;
    ~closedFigure() override = default;

    // Rubber-band creation: the drag's two corners set the figure, drawn and erased with
    // an exclusive-or pen.
    int TrackMouse(kMouseEvent& event, ksDrawTracker& tracker) override;
    // A closed-figure shape around a clone (through the shape factory of the environment).
    CObject* WrapInShape(const kEnvironment& environment) const override;

    // New figures the caller owns; null when no rectangle can be made.
    virtual closedFigure* ToRect() const;
    virtual closedFigure* ToSquare() const;
    virtual closedFigure* ToCircle() const;
    virtual closedFigure* ToEllipse() const;
    // Of the frame: without one, angle 0, the bounds' width and centre.
    virtual double GetAngle() const;
    virtual int GetWidth() const;
    virtual SPoint GetFrameCentre() const;
    // A hook kept for kinds of closed figure; no figure does anything with it.
    virtual void ReservedHook(int first, int second);
    virtual bool CanRotate() const;

    // The property bar of closed-figure shapes.
    static constexpr WORD kPropertyBarId = 7068;

    // A new rectangle spanning the bounds, or null: the rectangle figure created by its
    // class name ("cfRect") and set from the bounds' corners.
    static closedFigure* MakeRectangle(const SRect& bounds);

protected:
    // The rectangle of the figure's bounds its conversions and frame queries start from
    // (MakeRectangle of the bounds), or null; a figure with a frame of its own may make
    // another.
    virtual closedFigure* MakeBoundsRectangle() const;

    closedFigure(const closedFigure&) = default;
    closedFigure& operator=(const closedFigure&) = default;
};
