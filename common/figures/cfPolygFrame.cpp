/*
 * Keeps an owned rectangle that answers a polygon's angle, width and centre queries. It is built
 * from the polygon's bounds on the first query after a Clear and then moved, turned or mirrored
 * along with the polygon. Without a rectangle these moves do nothing, because the next query
 * measures the polygon as it then stands.
 */
#include "cfPolygFrame.h"

#include "cfPolyg.h"

cfPolygFrame::~cfPolygFrame() = default;

void cfPolygFrame::Clear()
{
    rect.reset();
}

void cfPolygFrame::Rebuild(const cfPolyg& polygon)
{
    rect.reset(closedFigure::MakeRectangle(polygon.GetBounds()));
}

closedFigure* cfPolygFrame::Ensure(const cfPolyg& polygon)
{
    if (!rect)
        Rebuild(polygon);
    return rect.get();
}

double cfPolygFrame::GetAngle(const cfPolyg& polygon)
{
    const closedFigure* frame = Ensure(polygon);
    return frame ? frame->GetAngle() : 0.0;
}

int cfPolygFrame::GetWidth(const cfPolyg& polygon)
{
    const closedFigure* frame = Ensure(polygon);
    // Falls back to the polygon's own bounds when no rectangle could be made.
    return frame ? frame->GetWidth() : polygon.GetBounds().Width();
}

SPoint cfPolygFrame::GetFrameCentre(const cfPolyg& polygon)
{
    const closedFigure* frame = Ensure(polygon);
    return frame ? frame->GetFrameCentre() : polygon.GetBounds().Center();
}

void cfPolygFrame::Offset(const SSize& size)
{
    if (rect)
        rect->Offset(size);
}

void cfPolygFrame::Rotate(double angle, const SPoint& pivot)
{
    if (rect)
        rect->Rotate(angle, pivot);
}

void cfPolygFrame::MirrorX(int x)
{
    if (rect)
        rect->MirrorX(x);
}

void cfPolygFrame::MirrorY(int y)
{
    if (rect)
        rect->MirrorY(y);
}
