#pragma once
// The brushs of one drawing context, kept by their logical records (most recently used
// first, at most the "GDI"/"CacheSize" capacity).
#include "common/context/GdiObjectCache.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/LOGBRUSH.h"

// Creates the brush from the record in the object handed in, replacing the one it holds
// (no context holds that), or in a new one handed out when none comes in; false when the
// brush cannot be made (the caller then deletes the object).
BOOL NewBrushObject(const LOGBRUSH& logBrush, CBrush*& brush);

class kBrushCache : public GdiObjectCache<LOGBRUSH, CBrush, &NewBrushObject>
{
};

using kBrushCacheEntry = kBrushCache::Entry;
