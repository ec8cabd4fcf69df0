#include "kSymbolServices.h"
#include "common/figures/outlineFigure.h"
#include "platform/base/CObject.h"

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

kShape* kSymbolServices::MakeRSymb(std::vector<kShape*>&, BYTE)
{
    return nullptr;
}

kShape* kSymbolServices::MakeRSymbFromList(const kShapeList&, BYTE)
{
    return nullptr;
}

void kSymbolServices::ShowOutlineOnly(kShape&) {}

void kSymbolServices::SetLaneWidth(kShape&, int) {}

const kFigure* kSymbolServices::FigureOf(const kShape&)
{
    return nullptr;
}

kShape* kSymbolServices::MakeMultiFigWrap(const kFigure&, const outlineFigure&, int, int, int)
{
    return nullptr;
}

kShape* kSymbolServices::MakeMultiShapeWrap(const kShape&, const outlineFigure&, int, int, int)
{
    return nullptr;
}

kShape* kSymbolServices::MakeLnShadow(const kShape&, int)
{
    return nullptr;
}

kShape* kSymbolServices::MakeLnSymb(std::vector<kShape*>&, std::unique_ptr<outlineFigure>&)
{
    return nullptr;
}
