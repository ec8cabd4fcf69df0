/*
 * Remakes the caller's brush in place, allocating one only when null comes in.
 */
#include "kBrushCache.h"

BOOL NewBrushObject(const LOGBRUSH& logBrush, CBrush*& brush)
{
    if (!brush)
        brush = new CBrush;
    return brush->RecreateBrushIndirect(&logBrush);
}
