#include "kStreetToolShapes.h"

#include "kFrStrp.h"

#include "common/figures/olArc.h"

namespace {

// Installed when the library is loaded, as the model's readers are.
const bool g_installed = (InstallStreetToolShapes(), true);

} // namespace

kShape* kStreetToolShapes::MakeFreeStripe(std::unique_ptr<olArc> arc)
{
    return arc ? new kFrStrp(arc.release()) : nullptr;
}

void InstallStreetToolShapes()
{
    static kStreetToolShapes shapes;
    SetToolShapeServices(&shapes);
}
