#include "kStreetServices.h"

namespace {

kStreetServices*& Installed()
{
    static kStreetServices* services = nullptr;
    return services;
}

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
