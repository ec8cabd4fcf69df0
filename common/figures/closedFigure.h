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
    // Makes the rectangle figure spanning the bounds (centre, width, height, angle 0).
    using RectangleMaker = closedFigure* (*)(const SRect& bounds);

    closedFigure() = default;
    ~closedFigure() override = default;

    // Rubber-band creation: the drag's two corners set the figure, drawn and erased with
    // an exclusive-or pen.
    int TrackMouse(kMouseEvent& event, ksDrawTracker& tracker) override;
    // A closed-figure shape around a clone (through the installed shape factory).
    CObject* WrapInShape() const override;

    // New figures the caller owns; null when no rectangle can be made.
    virtual closedFigure* ToRect() const;
    virtual closedFigure* ToSquare() const;
    virtual closedFigure* ToCircle() const;
    virtual closedFigure* ToEllipse() const;
    // Of the frame: without one, angle 0, the bounds' width and centre.
    virtual double GetAngle() const;
    virtual int GetWidth() const;
    virtual SPoint GetFrameCentre() const;
    virtual bool CanRotate() const;

    // The property bar of closed-figure shapes.
    static constexpr WORD kPropertyBarId = 7068;

    // Who makes rectangles from bounds. Without a maker of its own the rectangle figure
    // is created by its class name ("cfRect") and set from the bounds' corners. Returns
    // the previous maker.
    static RectangleMaker SetRectangleMaker(RectangleMaker maker);
    // A new rectangle spanning the bounds, or null.
    static closedFigure* MakeRectangle(const SRect& bounds);

protected:
    closedFigure(const closedFigure&) = default;
    closedFigure& operator=(const closedFigure&) = default;
};
