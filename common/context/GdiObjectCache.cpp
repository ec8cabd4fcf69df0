#include "common/context/GdiObjectCache.h"
#include "common/application/kSettings.h"
#include "platform/gdi/CGdiObject.h"

int ReadGdiCacheCapacity(kSettings& settings)
{
    constexpr int kMaximum = 50;
    const int size = settings.GetInt("GDI", "CacheSize", kDefaultGdiCacheCapacity);
    if (size >= 1 && size <= kMaximum)
        return size;
    settings.WriteInt("GDI", "CacheSize", kDefaultGdiCacheCapacity);
    return kDefaultGdiCacheCapacity;
}

bool DeleteUnlessSelected(CGdiObject& object)
{
    // Only a selected object refuses deletion; one without a handle has nothing to free.
    return !object.GetSafeHandle() || object.DeleteObject();
}
