#include "kStreetToolShapes.h"

#include "kFrStrp.h"
#include "kStrt.h"

#include "common/figures/olArc.h"
#include "common/model/kCmdDrag.h"
#include "common/model/kSymbolServices.h"

namespace {

void LayOutStreet(kShape& shape)
{
    if (auto* street = dynamic_cast<kStrt*>(&shape))
        street->Recalc();
}

void SetStreetLaneWidth(kShape& shape, int width)
{
    if (auto* street = dynamic_cast<kStrt*>(&shape))
        street->SetLaneWidth(width);
}

} // namespace

kShape* kStreetToolShapes::MakeStreet(const SPoint& start, const SPoint& end, const kScale& scale, int lanes,
                                      int laneWidth, int shoulders, int shoulderWidth)
{
    return new kStrt(start, end, scale, lanes, laneWidth, shoulders, shoulderWidth);
}

kShape* kStreetToolShapes::MakeFreeStripe(std::unique_ptr<olArc> arc)
{
    return arc ? new kFrStrp(arc.release()) : nullptr;
}

void InstallStreetToolShapes()
{
    static kStreetToolShapes shapes;
    SetToolShapeServices(&shapes);
    kCmdDrag::SetStreetLayout(LayOutStreet);
    kSymbolServices::SetStreetLaneWidth(SetStreetLaneWidth);
}
