/*
 * Supplies the answers of creation-tool services that make nothing: null for a shape, false for an
 * operation on one. An implementation overrides the operations it supports and inherits the
 * refusal for the others. Figures arrive as unique_ptr by value, so a refusal consumes them too,
 * and a caller cannot fall back on the same arc or outline after a null or false.
 */
#include "kToolShapeServices.h"
#include "common/application/kEnvironment.h"
#include "common/figures/olArc.h"
#include "common/figures/outlineFigure.h"
#include "platform/services/CSeam.h"

namespace {

// Streets, stripes, text boxes, tapes, callouts, stalls and pictures are made through them.
const CSeam g_toolShapeServicesSeam("the shapes of the creation tools", CSeam::kAlways, {}, kEnvironment::Lacks<kToolShapeServices>);

} // namespace

kShape* kToolShapeServices::MakeTextBox(const SRect&)
{
    return nullptr;
}

kShape* kToolShapeServices::MakeCommandButton(const SRect&)
{
    return nullptr;
}

kShape* kToolShapeServices::MakeStreet(const SPoint&, const SPoint&, const kScale&, kSettings&, int, int, int, int)
{
    return nullptr;
}

// The arc is destroyed with the parameter when the call ends, although no stripe was made from it.
kShape* kToolShapeServices::MakeFreeStripe(std::unique_ptr<olArc>)
{
    return nullptr;
}

kShape* kToolShapeServices::MakeMeasuringTape(std::unique_ptr<olArc>, kSettings&)
{
    return nullptr;
}

kShape* kToolShapeServices::MakeCallout()
{
    return nullptr;
}

kShape* kToolShapeServices::MakeParkingStalls(const SPoint&, int, int)
{
    return nullptr;
}

kShape* kToolShapeServices::MakeTriangulationBase(const SPoint&, const SPoint&)
{
    return nullptr;
}

kShape* kToolShapeServices::MakeTriangulatedPoint()
{
    return nullptr;
}

bool kToolShapeServices::SetLineFigure(kShape&, std::unique_ptr<outlineFigure>)
{
    return false;
}

kShape* kToolShapeServices::MakePicture(HGLOBAL, Sdc&)
{
    return nullptr;
}

bool kToolShapeServices::CopyPictureToClipboard(const kEnvironment&, kShape&, const kScale&)
{
    return false;
}
