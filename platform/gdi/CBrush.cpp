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
    logBrush.lbHatch = bitmap->m_hObject.value;
    return CreateBrushIndirect(&logBrush);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush)
        return FALSE;
    auto data = GdiObjectTable::NewObject();
    data->type = OBJ_BRUSH;
    data->brush = *logBrush;
    switch (logBrush->lbStyle) {
    case BS_SOLID:
    case BS_NULL:
        break;
    case BS_HATCHED:
        if (logBrush->lbHatch > static_cast<DWORD>(HS_DIAGCROSS))
            return FALSE;
        break;
    case BS_PATTERN: {
        std::shared_ptr<GdiObjectData> bitmap = GdiObjectTable::Find(HGDIOBJ{logBrush->lbHatch});
        if (!bitmap || bitmap->type != OBJ_BITMAP || bitmap->bits.isNull())
            return FALSE;
        data->pattern = bitmap->bits.copy();
        data->monoPattern = bitmap->bitsPixel == 1;
        data->brush.lbColor = 0;
        break;
    }
    default:
        return FALSE;
    }
    return AttachNew(std::move(data));
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const
{
    return GetObject(sizeof(LOGBRUSH), logBrush);
}
