#include "kPenCache.h"

BOOL NewPenObject(const LOGPEN& logPen, CPen*& pen)
{
    pen = new CPen;
    return pen->CreatePenIndirect(&logPen);
}
