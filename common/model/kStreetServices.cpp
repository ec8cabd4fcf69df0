#include "kStreetServices.h"
#include "platform/services/CSeam.h"

namespace {

kStreetServices*& Installed()
{
    static kStreetServices* services = nullptr;
    return services;
}

// A vehicle dropped on a street turns with it; a label snaps to it.
const CSeam g_seam("the streets' answers to drops", CSeam::kAlways, {}, [] { return Installed() == nullptr; });

} // namespace

kStreetServices* StreetServices()
{
    return Installed();
}

kStreetServices* SetStreetServices(kStreetServices* services)
{
    kStreetServices* previous = Installed();
    Installed() = services;
    return previous;
}

bool kStreetServices::GetAutoVehicleRotation(kShape&, const SPoint&, double&)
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
