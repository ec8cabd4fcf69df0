#pragma once
// The fonts of one drawing context, kept by their logical records (most recently used
// first, at most the "GDI"/"CacheSize" capacity).
#include "common/context/GdiObjectCache.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/LOGFONT.h"

// Creates the font from the record in the object handed in, replacing the one it holds
// (no context holds that), or in a new one handed out when none comes in; false when the
// font cannot be made (the caller then deletes the object).
BOOL NewFontObject(const LOGFONT& logFont, CFont*& font);

class kFontCache : public GdiObjectCache<LOGFONT, CFont, &NewFontObject>
{
};

using kFontCacheEntry = kFontCache::Entry;
