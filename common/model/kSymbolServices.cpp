#include "kSymbolServices.h"
#include "kMultiFigWrap.h"
#include "kMultiShapeWrap.h"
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

kShape* kSymbolServices::MakeMultiFigWrap(const kFigure& figure, const outlineFigure& axis, int along, int across,
                                          int spacing)
{
    return new kMultiFigWrap(figure, axis, along, across, spacing);
}

kShape* kSymbolServices::MakeMultiShapeWrap(const kShape& shape, const outlineFigure& axis, int along, int across,
                                            int spacing)
{
    return new kMultiShapeWrap(shape, axis, along, across, spacing);
}

kShape* kSymbolServices::MakeLnShadow(const kShape&, int)
{
    return nullptr;
}

kShape* kSymbolServices::MakeLnSymb(std::vector<kShape*>&, std::unique_ptr<outlineFigure>&)
{
    return nullptr;
}
