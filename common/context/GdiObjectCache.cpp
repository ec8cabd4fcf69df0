#include "common/context/GdiObjectCache.h"
#include "common/application/kSettings.h"
#include "platform/gdi/CGdiObject.h"

int ReadGdiCacheCapacity()
{
    constexpr int kDefault = 10;
    constexpr int kMaximum = 50;
    const int size = TheSettings().GetInt("GDI", "CacheSize", kDefault);
    if (size >= 1 && size <= kMaximum)
        return size;
    TheSettings().WriteInt("GDI", "CacheSize", kDefault);
    return kDefault;
}

bool DeleteUnlessSelected(CGdiObject& object)
{
    // Only a selected object refuses deletion; one without a handle has nothing to free.
    return !object.GetSafeHandle() || object.DeleteObject();
}
