/*
 * Turns mouse drags into closed figures and gives them default conversions and frame queries.
 * TrackMouse keeps its state in the tracker between events, sets the geometry through SetFromDrag
 * and shows it through DrawOutline. ToSquare, ToCircle, ToEllipse and the frame queries build a
 * temporary rectangle from GetBounds and ask it instead, so the rectangle class must override
 * them; with these defaults it would build rectangles without end. WrapInShape hands a clone of
 * the figure to the environment's factory.
 */
#include "closedFigure.h"

#include "MouseCapture.h"
#include "RubberBand.h"
#include "FigureShapeFactory.h"
#include "common/application/kEnvironment.h"

#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/styles/ksDrawTracker.h"
#include "platform/base/CRuntimeClass.h"

#include <memory>

IMPLEMENT_SERIAL(closedFigure, kFigure, 1)

int closedFigure::TrackMouse(kMouseEvent& event, ksDrawTracker& tracker)
{
    const auto drawBand = [this](const RubberBand& band) {
        if (Sdc* dc = band.Context())
            DrawOutline(*dc);
    };
    if (event.m_nCode == kMouseEvent::kMove && (event.m_nFlags & kMouseEvent::kLeftButtonFlag)) {
        RubberBand band(event);
        // A nonzero m_nValue means a band is already on screen. Drawing the same outline again
        // with the exclusive-or pen erases it, so this must happen before SetFromDrag changes the
        // geometry.
        if (tracker.m_nValue) {
            drawBand(band);
        } else {
            tracker.m_point1 = event.m_anchor;
            tracker.m_point2 = event.m_anchor;
            tracker.m_nValue = 1;
            SetMouseCapture(event, true);
        }
        tracker.m_point2 = event.m_point;
        SetFromDrag(tracker.m_point1, tracker.m_point2);
        drawBand(band);
        return kTrackGoOn;
    }
    // A button released without a drag before it also ends the creation, but leaves the geometry
    // and the capture as they were.
    if (event.m_nCode == kMouseEvent::kLeftUp) {
        if (tracker.m_nValue) {
            RubberBand band(event);
            drawBand(band);
            tracker.m_point2 = event.m_point;
            SetFromDrag(tracker.m_point1, tracker.m_point2);
            SetMouseCapture(event, false);
        }
        return kTrackDone;
    }
    return kTrackGoOn;
}

CObject* closedFigure::WrapInShape(const kEnvironment& environment) const
{
    std::unique_ptr<kFigure> clone(Clone());
    auto* closed = dynamic_cast<closedFigure*>(clone.get());
    FigureShapeFactory* factory = environment.Find<FigureShapeFactory>();
    if (!closed || !factory)
        return nullptr;
    // Ownership is given up only once both checks have passed; on the null return above, the clone
    // is still deleted.
    clone.release();
    return factory->MakeClosedFigureShape(closed, kPropertyBarId);
}

closedFigure* closedFigure::MakeRectangle(const SRect& bounds)
{
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("cfRect"));
    auto* rect = dynamic_cast<closedFigure*>(object.get());
    if (!rect)
        return nullptr;
    object.release();
    rect->SetFromDrag(SPoint(bounds.left, bounds.top), SPoint(bounds.right, bounds.bottom));
    return rect;
}

closedFigure* closedFigure::MakeBoundsRectangle() const
{
    return MakeRectangle(GetBounds());
}

closedFigure* closedFigure::ToRect() const
{
    return MakeBoundsRectangle();
}

closedFigure* closedFigure::ToSquare() const
{
    // The temporary rectangle is deleted on return, so its answer must be a separate figure.
    const std::unique_ptr<closedFigure> rect(MakeBoundsRectangle());
    return rect ? rect->ToSquare() : nullptr;
}

closedFigure* closedFigure::ToCircle() const
{
    const std::unique_ptr<closedFigure> rect(MakeBoundsRectangle());
    return rect ? rect->ToCircle() : nullptr;
}

closedFigure* closedFigure::ToEllipse() const
{
    const std::unique_ptr<closedFigure> rect(MakeBoundsRectangle());
    return rect ? rect->ToEllipse() : nullptr;
}

double closedFigure::GetAngle() const
{
    const std::unique_ptr<closedFigure> rect(ToRect());
    return rect ? rect->GetAngle() : 0.0;
}

int closedFigure::GetWidth() const
{
    const std::unique_ptr<closedFigure> rect(ToRect());
    return rect ? rect->GetWidth() : GetBounds().Width();
}

SPoint closedFigure::GetFrameCentre() const
{
    const std::unique_ptr<closedFigure> rect(ToRect());
    return rect ? rect->GetFrameCentre() : GetBounds().Center();
}

void closedFigure::ReservedHook(int, int)
{
}

bool closedFigure::CanRotate() const
{
    return true;
}
