/*
 * Builds brushes from a LOGBRUSH record. The solid, hatch and pattern creators fill in a record
 * and pass it to CreateBrushIndirect, which has MakeBrush validate it and fill a new object before
 * attaching that. RecreateBrushIndirect uses the same MakeBrush to rewrite an object in place, or
 * to test the record before the old brush is given up.
 */
#include "CBrush.h"
#include "CBitmap.h"
#include "GdiDefs.h"
#include "GdiObjectData.h"
#include "GdiObjectTable.h"

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

CBrush::CBrush() = default;

CBrush::CBrush(COLORREF color)
{
    CreateSolidBrush(color);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    LOGBRUSH logBrush;
    logBrush.lbStyle = BS_SOLID;
    logBrush.lbColor = color;
    return CreateBrushIndirect(&logBrush);
}

BOOL CBrush::CreateHatchBrush(int index, COLORREF color)
{
    // Checked while still signed: after the cast to DWORD a negative index would be a huge number.
    if (index < HS_HORIZONTAL || index > HS_DIAGCROSS)
        return FALSE;
    LOGBRUSH logBrush;
    logBrush.lbStyle = BS_HATCHED;
    logBrush.lbColor = color;
    logBrush.lbHatch = static_cast<DWORD>(index);
    return CreateBrushIndirect(&logBrush);
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    if (!bitmap || !bitmap->m_hObject)
        return FALSE;
    LOGBRUSH logBrush;
    logBrush.lbStyle = BS_PATTERN;
    // A pattern record carries the bitmap's handle value in lbHatch; MakeBrush looks the bitmap up
    // again by it.
    logBrush.lbHatch = bitmap->m_hObject.value;
    return CreateBrushIndirect(&logBrush);
}

namespace {

// Writes the brush of the record into the object; false, with the object as it was, for
// a record that is no brush.
bool MakeBrush(const LOGBRUSH* logBrush, GdiObjectData& data)
{
    if (!logBrush)
        return false;
    QImage pattern;
    bool monoPattern = false;
    LOGBRUSH record = *logBrush;
    switch (logBrush->lbStyle) {
    case BS_SOLID:
    case BS_NULL:
        break;
    case BS_HATCHED:
        if (logBrush->lbHatch > static_cast<DWORD>(HS_DIAGCROSS))
            return false;
        break;
    case BS_PATTERN: {
        std::shared_ptr<GdiObjectData> bitmap = GdiObjectTable::Find(HGDIOBJ{logBrush->lbHatch});
        if (!bitmap || bitmap->type != OBJ_BITMAP || bitmap->bits.isNull())
            return false;
        // A deep copy, so later drawing into the bitmap does not change the brush.
        pattern = bitmap->bits.copy();
        monoPattern = bitmap->bitsPixel == 1;
        record.lbColor = 0;
        break;
    }
    default:
        return false;
    }
    // Written only after the checks have passed. Pattern and monoPattern are set for the other
    // styles too, so a pattern brush remade as a solid one keeps no old pixels.
    data.type = OBJ_BRUSH;
    data.brush = record;
    data.pattern = std::move(pattern);
    data.monoPattern = monoPattern;
    return true;
}

} // namespace

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    // An attached brush is never replaced here; RecreateBrushIndirect is the way to do that.
    if (m_hObject)
        return FALSE;
    auto data = GdiObjectTable::NewObject();
    if (!MakeBrush(logBrush, *data))
        return FALSE;
    return AttachNew(std::move(data));
}

BOOL CBrush::RecreateBrushIndirect(const LOGBRUSH* logBrush)
{
    // When Renewable yields the object, it is rewritten in place and the handle stays the same.
    if (const std::shared_ptr<GdiObjectData> data = Renewable(OBJ_BRUSH))
        return MakeBrush(logBrush, *data);
    if (m_hObject) {
        // Tried first: a record that is no brush leaves the attached one.
        GdiObjectData trial;
        if (!MakeBrush(logBrush, trial))
            return FALSE;
        // A handle another wrapper deleted is let go by DeleteObject too.
        if (!DeleteObject() && m_hObject)
            return FALSE;
    }
    // No handle is attached at this point, as CreateBrushIndirect requires.
    return CreateBrushIndirect(logBrush);
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const
{
    return GetObject(sizeof(LOGBRUSH), logBrush);
}
