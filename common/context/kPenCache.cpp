/*
 * Makes a pen for the cache, in the object handed in or a new one.
 */
#include "kPenCache.h"

BOOL NewPenObject(const LOGPEN& logPen, CPen*& pen)
{
    if (!pen)
        pen = new CPen;
    return pen->RecreatePenIndirect(&logPen);
}
