/*
 * Makes concrete shapes for callers that hold only the abstract service interfaces, and installs
 * these makers in the environment. A caller gets back a base pointer to a new shape, or null when
 * an input or a service is lacking. The tool shapes form a chain: a request this link cannot meet
 * goes to the services that were installed before it. The extent queries answer only for exact
 * classes, so a subclass gets the cautious answer false.
 */
#include "kShapeServices.h"
#include "kBM.h"
#include "kCallout.h"
#include "kCfTxt.h"
#include "kCfWrap.h"
#include "kCmdBtn.h"
#include "kLnParking.h"
#include "kLnTp.h"
#include "kLnWrap.h"
#include "kShapeSymbolServices.h"
#include "common/application/kEnvironment.h"
#include "common/figures/cfRect.h"
#include "common/figures/olArc.h"
#include "common/styles/ksText.h"
#include <memory>
#include <typeinfo>

CObject* kShapeFigureFactory::MakeLineShape(outlineFigure* figure)
{
    return figure ? new kLnWrap(figure) : nullptr;
}

CObject* kShapeFigureFactory::MakeClosedFigureShape(closedFigure* figure, WORD propertyBarId)
{
    return figure ? new kCfWrap(figure, propertyBarId) : nullptr;
}

// Both shapes must be kCfWrap or derived from it, since the casts are unchecked. A preview without
// a figure leaves the target as it was.
void kShapeFigureCopy::CopyFigure(kShape& target, kShape& preview)
{
    const closedFigure* figure = static_cast<kCfWrap&>(preview).GetFigure();
    if (figure)
        static_cast<kCfWrap&>(target).SetFigureCopy(*figure);
}

kShape* kShapeToolShapes::MakeTextBox(const SRect& rect)
{
    return new kCfTxt(rect);
}

kShape* kShapeToolShapes::MakeCommandButton(const SRect& rect)
{
    return new kCmdBtn(rect);
}

kShape* kShapeToolShapes::MakeStreet(const SPoint& start, const SPoint& end, const kScale& scale, kSettings& settings,
                                     int lanes, int laneWidth, int shoulders, int shoulderWidth)
{
    return m_pNext ? m_pNext->MakeStreet(start, end, scale, settings, lanes, laneWidth, shoulders, shoulderWidth)
                   : nullptr;
}

kShape* kShapeToolShapes::MakeFreeStripe(std::unique_ptr<olArc> arc)
{
    return m_pNext ? m_pNext->MakeFreeStripe(std::move(arc)) : nullptr;
}

kShape* kShapeToolShapes::MakeMeasuringTape(std::unique_ptr<olArc> arc, kSettings& settings)
{
    // The arc is passed by reference and destroyed when this call ends, so the tape must not keep
    // a pointer to it.
    return arc ? new kLnTp(*arc, settings) : nullptr;
}

kShape* kShapeToolShapes::MakeCallout()
{
    return new kCallout;
}

kShape* kShapeToolShapes::MakeParkingStalls(const SPoint& origin, int stallWidth, int stallLength)
{
    // The same origin goes in for all three points, so the new shape starts with no distance
    // between them.
    return new kLnParking(origin, origin, olArc::kStraight, origin, stallWidth, stallLength);
}

kShape* kShapeToolShapes::MakeTriangulationBase(const SPoint& start, const SPoint& end)
{
    return m_pNext ? m_pNext->MakeTriangulationBase(start, end) : nullptr;
}

kShape* kShapeToolShapes::MakeTriangulatedPoint()
{
    return m_pNext ? m_pNext->MakeTriangulatedPoint() : nullptr;
}

bool kShapeToolShapes::SetLineFigure(kShape& line, std::unique_ptr<outlineFigure> figure)
{
    auto* wrap = dynamic_cast<kLnWrap*>(&line);
    // A shape of another kind, or a missing figure, is handed on with the figure's ownership; at
    // the end of the chain the answer is false.
    if (!wrap || !figure)
        return m_pNext ? m_pNext->SetLineFigure(line, std::move(figure)) : false;
    wrap->SetFigure(figure.release());
    return true;
}

kShape* kShapeToolShapes::MakePicture(HGLOBAL dib, Sdc& dc)
{
    // Held by a unique_ptr until the bitmap is accepted, so a refused one deletes the half-made
    // picture.
    auto picture = std::make_unique<kBM>();
    picture->SetFigure(new cfRect(SPoint(0, 0), 10, 10, 0.0));
    if (!picture->SetDib(dib, &dc))
        return nullptr;
    return picture.release();
}

bool kShapeToolShapes::CopyPictureToClipboard(const kEnvironment& environment, kShape& picture, const kScale& scale)
{
    auto* bitmap = dynamic_cast<kBM*>(&picture);
    return bitmap ? bitmap->CopyToClipboard(environment, scale) : false;
}

bool kShapeExtents::KeepsExtentAtAnyScale(const kShape& shape) const
{
    const ksText* text = shape.GetStyle().FindText();
    // typeid matches the exact class where dynamic_cast would also let subclasses through. A text
    // object holding an empty string counts as no text.
    if (typeid(shape) == typeid(kCfWrap) || typeid(shape) == typeid(kCfTxt))
        return !text || text->Text().empty();
    // A line showing its length is labelled at every scale.
    if (typeid(shape) == typeid(kLnWrap))
        return !text || (!static_cast<const kLnWrap&>(shape).ShowsDimensions() && text->Text().empty());
    return false;
}

bool kShapeExtents::BoundExtent(kShape& shape, Sdc& dc, SRect& bound) const
{
    if (typeid(shape) == typeid(kCfWrap) || typeid(shape) == typeid(kCfTxt))
        return static_cast<kCfWrap&>(shape).BoundBounds(bound, dc);
    return false;
}

void InstallShapeServices(kEnvironment& environment)
{
    environment.Provide<FigureShapeFactory>(std::make_unique<kShapeFigureFactory>());
    // Find runs before Provide, as its argument, so the new link points at the earlier services.
    // Looked up afterwards it could find itself, and MakeStreet would call itself without end. The
    // earlier services must outlive this link, which does not own them.
    environment.Provide<kToolShapeServices>(
        std::make_unique<kShapeToolShapes>(environment.Find<kToolShapeServices>()));
    environment.Provide<kSymbolServices>(std::make_unique<kShapeSymbolServices>());
    environment.Provide<kExtentServices>(std::make_unique<kShapeExtents>());
    // The sheet of a closed shape may have changed its corners.
    environment.Provide<kFigureCopy>(std::make_unique<kShapeFigureCopy>());
}
