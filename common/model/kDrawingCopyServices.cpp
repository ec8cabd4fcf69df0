#include "kDrawingCopyServices.h"

namespace {

kDrawingCopyServices*& Installed()
{
    static kDrawingCopyServices* services = nullptr;
    return services;
}

} // namespace

kDrawingCopyServices* DrawingCopyServices()
{
    return Installed();
}

kDrawingCopyServices* SetDrawingCopyServices(kDrawingCopyServices* services)
{
    kDrawingCopyServices* previous = Installed();
    Installed() = services;
    return previous;
}
