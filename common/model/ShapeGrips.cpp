/*
 * Reads the grip from the style's handle cache, looked up again after a rebuild since the first
 * lookup found none.
 */
#include "ShapeGrips.h"
#include "kShape.h"
#include "common/styles/ksHandleCache.h"

bool GripUnder(kShape& shape, Sdc& dc, const SPoint& point, SPoint& grip)
{
    kStyleHead& style = shape.GetStyle();
    if (!style.FindHandleCache())
        style.RebuildHandles(shape, dc);
    const ksHandleCache* cache = style.FindHandleCache();
    return cache && cache->GetHandlePoint(point, grip);
}
