/*
 * Registers the four margins with the base class, which does their checking, clamping and
 * stepping, and lists the controls to exchange with the members.
 */
#include "CPrintPage.h"
#include "platform/ui/CDataExchange.h"

namespace {

constexpr double kPrintMarginMin = 0.0;
constexpr double kPrintMarginMax = 10.0;

} // namespace

CPrintPage::CPrintPage(QWidget* parent) : COptionsPage(IDD, parent)
{
    // Typed values and steps share one range: 12 in is clamped to 10, and -2 in counts as 2
    // because the base class drops the sign.
    AddMeasureField({IDC_LEFT, IDC_LEFT_SPIN, &m_strLeft, true, kPrintMarginMin, kPrintMarginMax, kPrintMarginMin, kPrintMarginMax});
    AddMeasureField({IDC_TOP, IDC_TOP_SPIN, &m_strTop, true, kPrintMarginMin, kPrintMarginMax, kPrintMarginMin, kPrintMarginMax});
    AddMeasureField({IDC_RIGHT, IDC_RIGHT_SPIN, &m_strRight, true, kPrintMarginMin, kPrintMarginMax, kPrintMarginMin, kPrintMarginMax});
    AddMeasureField({IDC_BOTTOM, IDC_BOTTOM_SPIN, &m_strBottom, true, kPrintMarginMin, kPrintMarginMax, kPrintMarginMin, kPrintMarginMax});
}

void CPrintPage::DoDataExchange(CDataExchange& exchange)
{
    exchange.Text(IDC_LEFT, m_strLeft);
    exchange.Text(IDC_TOP, m_strTop);
    exchange.Text(IDC_RIGHT, m_strRight);
    exchange.Text(IDC_BOTTOM, m_strBottom);
    exchange.Check(IDC_BORDER, m_bBorder);
}
