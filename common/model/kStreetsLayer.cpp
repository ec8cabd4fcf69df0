#include "kStreetsLayer.h"
#include "kStreetsRebuildRecord.h"

#include "kLayer.h"
#include "platform/base/CObject.h"

#include <memory>

std::unique_ptr<kStreetsRebuildRecord> kStreetsLayer::RecalcIntersectionsRecorded(const kScale&)
{
    return nullptr;
}

kStreetsLayer* kStreetsLayer::Of(kShape* layer)
{
    return dynamic_cast<kStreetsLayer*>(layer);
}

kLayer* kStreetsLayer::Create(const std::string& name, const kScale& scale)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName("kStrtLayer");
    if (!cls)
        return nullptr;
    std::unique_ptr<CObject> object(cls->CreateObject());
    auto* layer = dynamic_cast<kLayer*>(object.get());
    kStreetsLayer* streets = dynamic_cast<kStreetsLayer*>(object.get());
    if (!layer || !streets)
        return nullptr;
    streets->InitStreetsLayer(name, scale);
    object.release();
    return layer;
}
