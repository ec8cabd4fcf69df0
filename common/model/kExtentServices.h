#pragma once
// What the model asks the subsystems above it about shapes whose classes it does not
// know: whether a shape's extent on a drawing context is the same at every scale, zoom
// and device (outlines and strokes in logical units, no text, no label, nothing of paper
// size), so that a print measuring the drawing at one scale after another may measure it
// once. They give the service in the environment at start-up; without it every shape is
// taken to follow the scale.
class Sdc;
class kShape;
class SRect;

class kExtentServices
{
public:
    virtual ~kExtentServices() = default;
    // True only when certain: a wrong true prints a drawing on too few pages.
    virtual bool KeepsExtentAtAnyScale(const kShape& shape) const = 0;
    // A rectangle certain to hold the shape's extent on the context (its bounds without
    // handles there), found at a fraction of what measuring its text costs; false when
    // none is known. A print's scale search measures no member whose bound lies inside
    // what it measured already.
    virtual bool BoundExtent(kShape& /*shape*/, Sdc& /*dc*/, SRect& /*bound*/) const { return false; }
};
