#pragma once
// The fonts of one drawing context, kept by their logical records (most recently used
// first, at most the "GDI"/"CacheSize" capacity).
#include "common/context/GdiObjectCache.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/LOGFONT.h"

// Creates the font from the record into the empty object handed in, or into a new one
// handed out when none comes in; false when the font cannot be made (the caller then
// deletes the empty object).
BOOL NewFontObject(const LOGFONT& logFont, CFont*& font);

class kFontCache : public GdiObjectCache<LOGFONT, CFont, &NewFontObject>
{
};

using kFontCacheEntry = kFontCache::Entry;
