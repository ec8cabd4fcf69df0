#include "closedFigure.h"

#include "MouseCapture.h"
#include "kFigureShapeFactory.h"

#include "common/foundation/Sdc.h"
#include "common/foundation/kIntContext.h"
#include "common/foundation/kMouseEvent.h"
#include "common/styles/kStyleHead.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksDrawTracker.h"
#include "platform/base/CRuntimeClass.h"

#include <memory>

IMPLEMENT_SERIAL(closedFigure, kFigure, 1)

namespace {

constinit closedFigure::RectangleMaker g_rectangleMaker = nullptr;

// The exclusive-or rubber band of a creation drag, bound to the event's drawing context
// while it lives; without a context nothing is drawn.
class RubberBand
{
public:
    explicit RubberBand(const kMouseEvent& event)
        : m_pDC(event.m_pContext ? event.m_pContext->GetSdc() : nullptr)
    {
        if (!m_pDC)
            return;
        m_style.SetPresetStyle(2);
        m_scope.Apply(*m_pDC, m_style);
    }
    ~RubberBand()
    {
        if (m_pDC)
            m_scope.Restore();
    }
    RubberBand(const RubberBand&) = delete;
    RubberBand& operator=(const RubberBand&) = delete;

    void Draw(closedFigure& figure)
    {
        if (m_pDC)
            figure.DrawOutline(*m_pDC);
    }

private:
    Sdc* m_pDC;
    kStyleHead m_style;
    kStyleScope m_scope;
};

} // namespace

int closedFigure::TrackMouse(kMouseEvent& event, ksDrawTracker& tracker)
{
    if (event.m_nCode == kMouseEvent::kMove && (event.m_nFlags & kMouseEvent::kLeftButtonFlag)) {
        RubberBand band(event);
        if (tracker.m_nValue) {
            band.Draw(*this);
        } else {
            tracker.m_point1 = event.m_anchor;
            tracker.m_point2 = event.m_anchor;
            tracker.m_nValue = 1;
            SetMouseCapture(event, true);
        }
        tracker.m_point2 = event.m_point;
        SetFromDrag(tracker.m_point1, tracker.m_point2);
        band.Draw(*this);
        return kTrackGoOn;
    }
    if (event.m_nCode == kMouseEvent::kLeftUp) {
        if (tracker.m_nValue) {
            RubberBand band(event);
            band.Draw(*this);
            tracker.m_point2 = event.m_point;
            SetFromDrag(tracker.m_point1, tracker.m_point2);
            SetMouseCapture(event, false);
        }
        return kTrackDone;
    }
    return kTrackGoOn;
}

kShape* closedFigure::WrapInShape() const
{
    std::unique_ptr<kFigure> clone(Clone());
    auto* closed = dynamic_cast<closedFigure*>(clone.get());
    kFigureShapeFactory* factory = kFigureShapeFactory::Get();
    if (!closed || !factory)
        return nullptr;
    clone.release();
    return factory->MakeClosedFigureShape(closed, kPropertyBarId);
}

closedFigure::RectangleMaker closedFigure::SetRectangleMaker(RectangleMaker maker)
{
    const RectangleMaker previous = g_rectangleMaker;
    g_rectangleMaker = maker;
    return previous;
}

closedFigure* closedFigure::MakeRectangle(const SRect& bounds)
{
    if (g_rectangleMaker)
        return g_rectangleMaker(bounds);
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("cfRect"));
    auto* rect = dynamic_cast<closedFigure*>(object.get());
    if (!rect)
        return nullptr;
    object.release();
    rect->SetFromDrag(SPoint(bounds.left, bounds.top), SPoint(bounds.right, bounds.bottom));
    return rect;
}

closedFigure* closedFigure::ToRect() const
{
    return MakeRectangle(GetBounds());
}

closedFigure* closedFigure::ToSquare() const
{
    const std::unique_ptr<closedFigure> rect(MakeRectangle(GetBounds()));
    return rect ? rect->ToSquare() : nullptr;
}

closedFigure* closedFigure::ToCircle() const
{
    const std::unique_ptr<closedFigure> rect(MakeRectangle(GetBounds()));
    return rect ? rect->ToCircle() : nullptr;
}

closedFigure* closedFigure::ToEllipse() const
{
    const std::unique_ptr<closedFigure> rect(MakeRectangle(GetBounds()));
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
