#pragma once
// How a figure reaches the shapes that hold figures. The figures lie below the shape
// model, so they cannot build a line shape or a closed-figure shape themselves: the
// shapes give a factory in the environment at start-up and WrapInShape asks the one of
// the environment it is given. Without one, a figure cannot be wrapped and WrapInShape
// answers null. The shapes it makes are handed on as objects: what a shape is, only the
// model above knows.
#include "platform/base/WinTypes.h"

class CObject;
class closedFigure;
class outlineFigure;

class FigureShapeFactory
{
public:
    virtual ~FigureShapeFactory() = default;

    // A line shape adopting the figure (the shape owns it from here on).
    virtual CObject* MakeLineShape(outlineFigure* figure) = 0;
    // A closed-figure shape adopting the figure, with its property-bar id.
    virtual CObject* MakeClosedFigureShape(closedFigure* figure, WORD propertyBarId) = 0;
};
