#include "kSymbolServices.h"

namespace {

kSymbolServices*& Installed()
{
    static kSymbolServices* services = nullptr;
    return services;
}

} // namespace

kSymbolServices* SymbolServices()
{
    return Installed();
}

kSymbolServices* SetSymbolServices(kSymbolServices* services)
{
    kSymbolServices* previous = Installed();
    Installed() = services;
    return previous;
}
