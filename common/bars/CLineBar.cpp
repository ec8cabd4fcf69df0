#include "CLineBar.h"

#include "CLineWidthDlg.h"
#include "common/application/kScale.h"
#include "common/editor/CTransBmpButton.h"
#include "common/model/kDrawing.h"
#include "common/shapes/kLnWrap.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDataExchange.h"

#include <algorithm>

CLineBar::CLineBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                   kIntContext* context, QWidget* host)
    : CPropertyBar(kBarId, document, drawingName, path, context, host)
{
}

bool CLineBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kLnWrap*>(&shape) != nullptr;
}

bool CLineBar::OnInitDialog()
{
    if (!SetUpSideSwitch(kShapeSide))
        return false;
    if (!AttachLists({{kColorId, ListValue::LineColor}, {kStyleId, ListValue::LinePattern}}))
        return false;
    m_pArrow = AttachArrow(kWidthArrowId, [this] { OnWidthArrow(); });
    if (!m_pArrow)
        return false;
    if (!AttachMore(kMenuId))
        return false;
    OnDrawingChanged();
    return true;
}

void CLineBar::OnDrawingChanged()
{
    ReloadLists();
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return;
    int inherited = 0;
    const WORD width = drawing->GetPathLineWidth(m_path, inherited);
    m_strWidth = "Width: " + (width == 0 ? std::string("0") : drawing->GetScale().FormatLengthForUser(width));
    CDataExchange exchange(*this, false);
    exchange.Text(kWidthLabelId, m_strWidth);
}

void CLineBar::OnWidthArrow()
{
    kDrawing* drawing = FindDrawing();
    if (!drawing || !m_pArrow)
        return;
    int inherited = 0;
    const int typed = AskWidth(m_pArrow, CLineWidthDlg::kLineWidths, "Line Width",
                               drawing->GetPathLineWidth(m_path, inherited));
    // A line's width is held in 16 bits: a wider one is held at the widest.
    const int width = std::min(typed, 0xFFFF);
    if (width > 0)
        SendShapeCommand("LineWidth", width);
}

void CLineBar::SwitchToOtherSide(kShape& shape)
{
    static_cast<kLnWrap&>(shape).SetBarId(kLnWrap::kTextBarId);
}
