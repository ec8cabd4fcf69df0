/*
 * Supplies the fallback behaviour of the symbol services: the operations defined here make nothing
 * and answer null or false, except the two repeated parts, which are built from the shape model's
 * own wrap classes. ImportDxfFile is the free entry point in front of them. It looks the services
 * up in the environment and forwards to their ImportDxf, or gives the same refusal as the base, so
 * a caller sees a null shape and an error text either way.
 */
#include "kSymbolServices.h"
#include "kMultiFigWrap.h"
#include "kMultiShapeWrap.h"
#include "common/application/kEnvironment.h"
#include "common/figures/outlineFigure.h"
#include "platform/base/CObject.h"
#include "platform/services/CSeam.h"
#include "platform/services/StringTable.h"

namespace {

// Grouping, icons, symbols along a line and the import make their shapes through them.
const CSeam g_symbolServicesSeam("the symbol shapes", CSeam::kAlways, {}, kEnvironment::Lacks<kSymbolServices>);

// "Import: Format error reading DXF file".
constexpr UINT kDxfFormatErrorId = 35921;

kShape* RefuseImport(std::string& error)
{
    error = LoadString(kDxfFormatErrorId);
    return nullptr;
}

} // namespace

// Leaves the vector as it came, so after the null the caller still owns all the parts.
kShape* kSymbolServices::MakeRSymb(std::vector<kShape*>&, BYTE)
{
    return nullptr;
}

kShape* kSymbolServices::MakeRSymbFromList(const kShapeList&, BYTE)
{
    return nullptr;
}

void kSymbolServices::ShowOutlineOnly(kShape&) {}

bool kSymbolServices::AssignIcon(kShape&, const kShape&)
{
    return false;
}

kShape* kSymbolServices::ImportDxf(const std::string&, const kScale&, const kEnvironment*, std::string& error)
{
    return RefuseImport(error);
}

kShape* ImportDxfFile(const kEnvironment& environment, const std::string& path, const kScale& scale,
                      bool showProgress, std::string& error)
{
    // Cleared first, so that a text left from an earlier import cannot be taken for the outcome of
    // this one.
    error.clear();
    // The environment pointer doubles as the progress switch: with showProgress false the services
    // get null and have nowhere to take a window from.
    if (kSymbolServices* services = environment.Find<kSymbolServices>())
        return services->ImportDxf(path, scale, showProgress ? &environment : nullptr, error);
    return RefuseImport(error);
}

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
