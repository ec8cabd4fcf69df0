/*
 * Makes pens from a logical-pen record, checking the style before anything is changed. Creating
 * enters a new object in the table, while recreating first tries to overwrite the record of a pen
 * that this wrapper alone holds.
 */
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

namespace {

bool IsPen(const LOGPEN* logPen)
{
    // Only the bits under PS_STYLE_MASK are compared, so other flags in the style do not make the
    // pen invalid.
    return logPen && (logPen->lopnStyle & PS_STYLE_MASK) <= PS_INSIDEFRAME;
}

} // namespace

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen)
{
    if (!IsPen(logPen))
        return FALSE;
    auto data = GdiObjectTable::NewObject();
    data->type = OBJ_PEN;
    data->pen = *logPen;
    return AttachNew(std::move(data));
}

BOOL CPen::RecreatePenIndirect(const LOGPEN* logPen)
{
    if (!IsPen(logPen))
        return FALSE;
    if (const std::shared_ptr<GdiObjectData> data = Renewable(OBJ_PEN)) {
        data->pen = *logPen;
        return TRUE;
    }
    // A handle another wrapper deleted is let go by DeleteObject too.
    if (m_hObject && !DeleteObject() && m_hObject)
        return FALSE;
    // No handle is left at this point, which AttachNew requires.
    return CreatePenIndirect(logPen);
}

int CPen::GetLogPen(LOGPEN* logPen) const
{
    return GetObject(sizeof(LOGPEN), logPen);
}
