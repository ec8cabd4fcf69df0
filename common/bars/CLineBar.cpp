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
    m_pArrow = new CTransBmpButton;
    if (!m_pArrow->AutoLoad(kWidthArrowId, this)) {
        delete m_pArrow;
        m_pArrow = nullptr;
        return false;
    }
    connect(m_pArrow, &QAbstractButton::clicked, this, [this] { OnWidthArrow(); });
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
    const QRect button(m_pArrow->mapToGlobal(QPoint(0, 0)), m_pArrow->size());
    // The dialog keeps the scale: a copy outlives any change of the drawing meanwhile.
    const kScale scale = drawing->GetScale();
    CLineWidthDlg dialog(scale, button.left(), button.bottom() + 1, CLineWidthDlg::kLineWidths, "Line Width");
    int inherited = 0;
    dialog.m_strWidth = scale.FormatLengthForUser(drawing->GetPathLineWidth(m_path, inherited));
    if (dialog.DoModal() != IDOK)
        return;
    // A line's width is held in 16 bits: a wider one is held at the widest.
    const int width = std::min(dialog.GetWidth(), 0xFFFF);
    if (width > 0)
        SendShapeCommand("LineWidth", width);
}

void CLineBar::SwitchToOtherSide(kShape& shape)
{
    static_cast<kLnWrap&>(shape).SetBarId(kLnWrap::kTextBarId);
}
