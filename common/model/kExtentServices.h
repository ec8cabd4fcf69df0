#pragma once
// What the model asks the subsystems above it about shapes whose classes it does not
// know: whether a shape's extent on a drawing context is the same at every scale, zoom
// and device (outlines and strokes in logical units, no text, no label, nothing of paper
// size), so that a print measuring the drawing at one scale after another may measure it
// once. They give the service in the environment at start-up; without it every shape is
// taken to follow the scale.
class kShape;

class kExtentServices
{
public:
    virtual ~kExtentServices() = default;
    // True only when certain: a wrong true prints a drawing on too few pages.
    virtual bool KeepsExtentAtAnyScale(const kShape& shape) const = 0;
};
