#include "kStreetToolShapes.h"

#include "kFrStrp.h"

#include "common/figures/olArc.h"

kShape* kStreetToolShapes::MakeFreeStripe(std::unique_ptr<olArc> arc)
{
    return arc ? new kFrStrp(arc.release()) : nullptr;
}

void InstallStreetToolShapes()
{
    static kStreetToolShapes shapes;
    SetToolShapeServices(&shapes);
}
