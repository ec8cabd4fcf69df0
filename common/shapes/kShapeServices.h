#pragma once
// What this library installs for the layers below it: the factory that wraps a figure in
// a line shape or a closed-figure shape, the shapes of the creation tools it holds (text
// boxes, command buttons, callouts, measuring tapes, parking stalls, pictures, the line a
// tool's figure goes into), which of its shapes keep their extent at every scale, and the
// figure a closed shape's sheet changed. Tool shapes it does not hold are asked of the
// services installed before it.
#include "common/figures/FigureShapeFactory.h"
#include "common/model/kExtentServices.h"
#include "common/model/kFigureCopy.h"
#include "common/model/kToolShapeServices.h"

class kEnvironment;

class kShapeFigureFactory : public FigureShapeFactory
{
public:
    CObject* MakeLineShape(outlineFigure* figure) override;
    CObject* MakeClosedFigureShape(closedFigure* figure, WORD propertyBarId) override;
};

// The figure of a closed-figure shape (kCfWrap) copied from the preview of its sheet.
class kShapeFigureCopy : public kFigureCopy
{
public:
    void CopyFigure(kShape& target, kShape& preview) override;
};

class kShapeToolShapes : public kToolShapeServices
{
public:
    // Over the services that make the shapes this library does not hold (not owned).
    explicit kShapeToolShapes(kToolShapeServices* next = nullptr) : m_pNext(next) {}

    kShape* MakeTextBox(const SRect& rect) override;
    kShape* MakeCommandButton(const SRect& rect) override;
    kShape* MakeStreet(const SPoint& start, const SPoint& end, const kScale& scale, kSettings& settings, int lanes,
                       int laneWidth, int shoulders, int shoulderWidth) override;
    kShape* MakeFreeStripe(std::unique_ptr<olArc> arc) override;
    kShape* MakeMeasuringTape(std::unique_ptr<olArc> arc, kSettings& settings) override;
    kShape* MakeCallout() override;
    kShape* MakeParkingStalls(const SPoint& origin, int stallWidth, int stallLength) override;
    kShape* MakeTriangulationBase(const SPoint& start, const SPoint& end) override;
    kShape* MakeTriangulatedPoint() override;
    bool SetLineFigure(kShape& line, std::unique_ptr<outlineFigure> figure) override;
    kShape* MakePicture(HGLOBAL dib, Sdc& dc) override;
    bool CopyPictureToClipboard(const kEnvironment& environment, kShape& picture, const kScale& scale) override;

private:
    kToolShapeServices* m_pNext = nullptr;
};

// Plain closed-figure and line shapes without text or label: their figure and stroke are
// in logical units. Their subclasses add marks, symbols or texts of their own and are
// not counted.
class kShapeExtents : public kExtentServices
{
public:
    bool KeepsExtentAtAnyScale(const kShape& shape) const override;
    // Closed-figure shapes and text boxes of those classes with a text, from a bound of
    // their text's block.
    bool BoundExtent(kShape& shape, Sdc& dc, SRect& bound) const override;
};

// Gives the environment services of its own over what it holds (the tool shapes lead on to
// those it held); part of the engine's installation, after the layers beside this one. May
// be run again.
void InstallShapeServices(kEnvironment& environment);
