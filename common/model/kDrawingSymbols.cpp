// A drawing as the source of shapes elsewhere: the symbol and the drag image of a
// symbol drawing, the icons of an icon library, the copy the enhanced-metafile picture
// draws and the picture of copied shapes.
#include "ScopedStyle.h"
#include "kDrawing.h"
#include "kStreetServices.h"
#include "kSymbolServices.h"
#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include <new>

namespace {

// A street takes the travel-lane width of the settings in the scale.
void ApplyTravelLaneWidth(kShape& shape, const kScale& scale, const kEnvironment& environment)
{
    kStreetServices* streets = environment.Find<kStreetServices>();
    kSettings& settings = environment.Settings();
    if (!streets || !IsOfClassNamed(shape, "kStrt"))
        return;
    const int width = scale.ReadLengthSetting(settings, "StreetDefaults", "TravelLaneWidth", "10 ft", 0);
    if (width != 0)
        streets->SetLaneWidth(shape, width);
}

} // namespace

kShape* kDrawing::MakeSymbol(const kScale& scale)
{
    kLayer* layer = FindLayer(kLayer::kSymbolName);
    if (!layer)
        return nullptr;
    std::unique_ptr<kShape> symbol(layer->MakeSymbol(scale, Environment().Find<kSymbolServices>()));
    if (!symbol)
        return nullptr;
    ApplyTravelLaneWidth(*symbol, scale, Environment());
    symbol->SetAttribute("Source", GetAttribute("File") + "\\" + m_strName);
    return symbol.release();
}

kShape* kDrawing::MakeDragImage(const kScale& scale)
{
    std::unique_ptr<kShape> image;
    SRect bounds;
    kLayer* drag = FindLayer(kLayer::kDragImageName);
    if (drag)
        drag->GetBounds(bounds);
    if (drag && !bounds.IsEmpty()) {
        image.reset(drag->MakeSymbolFromMembers(Environment().Find<kSymbolServices>()));
        if (image)
            ApplyTravelLaneWidth(*image, scale, Environment());
    } else {
        // The symbol itself has its lane width already.
        image.reset(MakeSymbol(scale));
    }
    kSymbolServices* services = Environment().Find<kSymbolServices>();
    if (image && services && IsOfClassNamed(*image, "kRSymb"))
        services->ShowOutlineOnly(*image);
    return image.release();
}

bool kDrawing::AddIconFromFile(const std::vector<std::string>& files, const SSize& iconSize, const ksText& nameStyle)
{
    bool changed = false;
    for (kLayer* layer : GetLayers()) {
        if (layer->SyncWithFiles(files, iconSize, nameStyle, Environment()))
            changed = true;
    }
    return changed;
}

int kDrawing::DrawShapesOfLayer(Sdc& dc, const std::string& layerName, const std::vector<DWORD>& ids)
{
    kLayer* layer = FindLayer(layerName);
    if (!layer)
        return 0;
    ScopedStyle scope(dc, m_style);
    dc.SetColorMode(Sdc::kColorNormal);
    return layer->DrawMembers(dc, ids);
}
