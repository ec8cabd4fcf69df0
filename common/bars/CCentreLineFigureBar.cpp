/*
 * Holds the common workings of the two closed-figure bars: lists, steppers and a pair of length
 * fields. A derived bar calls SetUpControls from its own set-up; each arrow click then comes back
 * to it through Step, and its FormatLengths supplies the texts. Exchange moves both texts together
 * between the fields and m_strFirst and m_strSecond.
 */
#include "CCentreLineFigureBar.h"

#include "CUpDownSpin.h"
#include "common/application/kScale.h"
#include "common/shapes/kCfWrap.h"
#include "platform/ui/CDataExchange.h"

#include <QApplication>

CCentreLineFigureBar::CCentreLineFigureBar(UINT barId, UINT firstId, UINT firstSpinId, UINT secondId,
                                           UINT secondSpinId, CCorvaneDoc* document, const std::string& drawingName,
                                           const kIndexPath& path, kIntContext* context, QWidget* host)
    : CPropertyBar(barId, document, drawingName, path, context, host), m_nFirstId(firstId), m_nSecondId(secondId),
      m_nFirstSpinId(firstSpinId), m_nSecondSpinId(secondSpinId)
{
}

bool CCentreLineFigureBar::SetUpControls()
{
    // A list that cannot be attached leaves the others working.
    AttachLists({{kBorderColorId, ListValue::LineColor}});
    AttachLists({{kBorderStyleId, ListValue::LinePattern}});
    AttachLists({{kFillColorId, ListValue::FillColor}});
    ReloadLists();
    m_pFirstSpin = AttachStepper(m_nFirstSpinId, [this](bool up) { Step(true, up); });
    m_pSecondSpin = AttachStepper(m_nSecondSpinId, [this](bool up) { Step(false, up); });
    kScale scale;
    // Without a scale the strings are still empty, and the Exchange below blanks both fields.
    if (GetContextScale(scale))
        FormatLengths(scale, m_strFirst, m_strSecond);
    Exchange(false);
    return m_pFirstSpin && m_pSecondSpin;
}

void CCentreLineFigureBar::Exchange(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Text(m_nFirstId, m_strFirst);
    exchange.Text(m_nSecondId, m_strSecond);
}

bool CCentreLineFigureBar::FieldHasFocus(bool first) const
{
    QWidget* focus = QApplication::focusWidget();
    // The null test matters: with no focus and no such control, two nulls would compare equal.
    return focus && focus == Item(first ? m_nFirstId : m_nSecondId);
}

void CCentreLineFigureBar::OnDrawingChanged()
{
    // Set-up tolerates a missing list, so the reload here waits for all three.
    if (List(kBorderColorId) && List(kBorderStyleId) && List(kFillColorId))
        ReloadLists();
}

const closedFigure* CCentreLineFigureBar::Figure() const
{
    auto* shape = dynamic_cast<kCfWrap*>(GetTargetShape());
    return shape ? shape->GetFigure() : nullptr;
}
