#include "CPen.h"
#include "GdiDefs.h"
#include "GdiObjectData.h"
#include "GdiObjectTable.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)

CPen::CPen() = default;

CPen::CPen(int penStyle, int width, COLORREF color)
{
    CreatePen(penStyle, width, color);
}

BOOL CPen::CreatePen(int penStyle, int width, COLORREF color)
{
    LOGPEN logPen;
    logPen.lopnStyle = static_cast<UINT>(penStyle);
    logPen.lopnWidth.x = width;
    logPen.lopnColor = color;
    return CreatePenIndirect(&logPen);
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen)
{
    if (!logPen || (logPen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME)
        return FALSE;
    auto data = GdiObjectTable::NewObject();
    data->type = OBJ_PEN;
    data->pen = *logPen;
    return AttachNew(std::move(data));
}

int CPen::GetLogPen(LOGPEN* logPen) const
{
    return GetObject(sizeof(LOGPEN), logPen);
}
