/*
 * Supplies the defaults a streets layer may override, and the ways to find or make one without
 * naming its class at compile time.
 */
#include "kStreetsLayer.h"

#include "kChangeSet.h"
#include "kLayer.h"
#include "platform/base/CObject.h"

#include <memory>

void kStreetsLayer::RecalcIntersectionsStaged(const kScale& scale, kSettings& settings, kChangeSet& changes,
                                              const kIndexPath& layerPath)
{
    // Must come before the rebuild, so that the change set images the layer still unchanged.
    changes.Modify(layerPath);
    RecalcIntersections(scale, settings);
}

bool kStreetsLayer::TakeBoundsAfterRecut(SRect&)
{
    return false;
}

void kStreetsLayer::DiscardCachesBeforeRecut(bool)
{
    // This interface does not derive from kLayer, so the cast goes across the object's actual
    // class.
    if (auto* layer = dynamic_cast<kLayer*>(this))
        layer->DiscardCaches();
}

kStreetsLayer* kStreetsLayer::Of(kShape* layer)
{
    return dynamic_cast<kStreetsLayer*>(layer);
}

kLayer* kStreetsLayer::Create(const std::string& name, const kScale& scale, kSettings& settings)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName("kStrtLayer");
    if (!cls)
        return nullptr;
    std::unique_ptr<CObject> object(cls->CreateObject());
    auto* layer = dynamic_cast<kLayer*>(object.get());
    kStreetsLayer* streets = dynamic_cast<kStreetsLayer*>(object.get());
    if (!layer || !streets)
        return nullptr;
    streets->InitStreetsLayer(name, scale, settings);
    // Until here an early return or an exception frees the object; now the caller owns it.
    object.release();
    return layer;
}
