#pragma once
// A brush made from the logical-brush record: solid, hatched (8-pixel hatch spacing),
// pattern (a copy of a bitmap's pixels) or null.
#include "CGdiObject.h"
#include "LOGBRUSH.h"

class CBitmap;

class CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush();
    explicit CBrush(COLORREF color);

    BOOL CreateSolidBrush(COLORREF color);
    // index HS_HORIZONTAL ... HS_DIAGCROSS.
    BOOL CreateHatchBrush(int index, COLORREF color);
    // The brush keeps a copy of the bitmap; the bitmap may be deleted afterwards.
    BOOL CreatePatternBrush(CBitmap* bitmap);
    // BS_SOLID, BS_NULL, BS_HATCHED (hatch HS_*), BS_PATTERN (hatch = the bitmap's
    // handle value). Anything else fails.
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
    // Replaces the attached brush by one made from the record (with none attached,
    // creates it); the handle may stay the same. FALSE, with nothing changed, for a
    // record CreateBrushIndirect refuses or a brush a context holds.
    BOOL RecreateBrushIndirect(const LOGBRUSH* logBrush);
    int GetLogBrush(LOGBRUSH* logBrush) const;
};
