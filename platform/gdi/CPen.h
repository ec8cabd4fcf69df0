#pragma once
// A pen made from the logical-pen record.
#include "CGdiObject.h"
#include "LOGPEN.h"

class CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)
public:
    CPen();
    CPen(int penStyle, int width, COLORREF color);

    // Styles PS_SOLID ... PS_INSIDEFRAME; the width is in logical units, 0 meaning one
    // device pixel. A dashed or dotted style draws solid when the width is more than
    // one device pixel.
    BOOL CreatePen(int penStyle, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* logPen);
    // Replaces the attached pen by one made from the record (with none attached, creates
    // it); the handle may stay the same. FALSE, with nothing changed, for a record that is
    // no pen or a pen a context holds.
    BOOL RecreatePenIndirect(const LOGPEN* logPen);
    int GetLogPen(LOGPEN* logPen) const;
};
