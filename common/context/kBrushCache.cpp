#include "kBrushCache.h"

BOOL NewBrushObject(const LOGBRUSH& logBrush, CBrush*& brush)
{
    brush = new CBrush;
    return brush->CreateBrushIndirect(&logBrush);
}
