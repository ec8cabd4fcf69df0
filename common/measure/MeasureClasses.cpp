/*
 * Registers the triangulation classes for loading by name and puts a tool shape service in front
 * of the one already installed. The service makes the baseline and the triangulated point itself
 * and hands the other requests to its predecessor.
 */
#include "MeasureClasses.h"
#include "kTrigBase.h"
#include "kTrigLegs.h"
#include "common/application/kEnvironment.h"
#include "common/shapes/ShapeClasses.h"
#include "common/figures/olArc.h"
#include "common/model/kToolShapeServices.h"
#include "platform/base/RuntimeClassRegistry.h"

void RegisterMeasureClasses()
{
    RegisterShapeClasses();
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(kTrigBase),
        RUNTIME_CLASS(kTrigLegs),
    };
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}

namespace {

// The triangulation tools' shapes; the rest are asked of the services installed before.
class kMeasureToolShapes : public kToolShapeServices
{
public:
    // The predecessor is a plain pointer that is not owned here, so it has to outlive this object.
    explicit kMeasureToolShapes(kToolShapeServices* next) : m_pNext(next) {}

    kShape* MakeTriangulationBase(const SPoint& start, const SPoint& end) override
    {
        return new kTrigBase(start, end);
    }
    kShape* MakeTriangulatedPoint() override { return new kTrigLegs; }

    kShape* MakeStreet(const SPoint& start, const SPoint& end, const kScale& scale, kSettings& settings, int lanes,
                       int laneWidth, int shoulders, int shoulderWidth) override
    {
        // With no predecessor the answer is null, so the caller must be ready to get no shape.
        return m_pNext ? m_pNext->MakeStreet(start, end, scale, settings, lanes, laneWidth, shoulders, shoulderWidth)
                       : nullptr;
    }
    kShape* MakeFreeStripe(std::unique_ptr<olArc> arc) override
    {
        // Ownership of the arc moves on with the call; without a predecessor the arc is destroyed
        // with the parameter.
        return m_pNext ? m_pNext->MakeFreeStripe(std::move(arc)) : nullptr;
    }
    bool SetLineFigure(kShape& line, std::unique_ptr<outlineFigure> figure) override
    {
        return m_pNext ? m_pNext->SetLineFigure(line, std::move(figure)) : false;
    }

private:
    kToolShapeServices* m_pNext = nullptr;
};

} // namespace

void InstallMeasureToolShapes(kEnvironment& environment)
{
    // The lookup is evaluated before Provide is entered, so the new service receives the one
    // installed until then and not itself.
    environment.Provide<kToolShapeServices>(std::make_unique<kMeasureToolShapes>(environment.Find<kToolShapeServices>()));
}
