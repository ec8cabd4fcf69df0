#include "kStreetServices.h"
#include "common/application/kEnvironment.h"
#include "platform/services/CSeam.h"

namespace {

// A vehicle dropped on a street turns with it; a label snaps to it.
const CSeam g_streetServicesSeam("the streets' answers to drops", CSeam::kAlways, {}, kEnvironment::Lacks<kStreetServices>);

} // namespace

bool kStreetServices::GetAutoVehicleRotation(kShape&, const SPoint&, kSettings&, double&)
{
    return false;
}

bool kStreetServices::NearestCentreLinePoint(kShape&, const SPoint&, SPoint&)
{
    return false;
}

int kStreetServices::GetTotalWidth(kShape&)
{
    return 0;
}

bool kStreetServices::GetCornerPoint(kShape&, SPoint&)
{
    return false;
}

void kStreetServices::LayOut(kShape&) {}

void kStreetServices::SetLaneWidth(kShape&, int) {}
