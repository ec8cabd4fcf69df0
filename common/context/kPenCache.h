#pragma once
// The pens of one drawing context, kept by their logical records (most recently used
// first, at most the "GDI"/"CacheSize" capacity).
#include "common/context/GdiObjectCache.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/LOGPEN.h"

// Creates the pen from the record in the object handed in, replacing the one it holds
// (no context holds that), or in a new one handed out when none comes in; false when the
// pen cannot be made (the caller then deletes the object).
BOOL NewPenObject(const LOGPEN& logPen, CPen*& pen);

class kPenCache : public GdiObjectCache<LOGPEN, CPen, &NewPenObject>
{
};

using kPenCacheEntry = kPenCache::Entry;
