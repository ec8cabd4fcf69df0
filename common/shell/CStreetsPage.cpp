/*
 * Ties three street widths and the rotation list to the page's members: the constructor registers
 * the width fields with their ranges and fills the list, and the data exchange moves the values.
 */
#include "CStreetsPage.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"
#include <QComboBox>

namespace {

constexpr double kWidthMin = 1.0;
constexpr double kWidthMax = 50.0;
// A shoulder can be typed away to nothing, but the arrows stop at one unit.
constexpr double kShoulderTypedMin = 0.0;

} // namespace

CStreetsPage::CStreetsPage(QWidget* parent) : COptionsPage(IDD, parent)
{
    // The first pair of limits bounds what is typed, the second what the arrows reach.
    AddMeasureField({IDC_LANE, IDC_LANE_SPIN, &m_strLane, false, kWidthMin, kWidthMax, kWidthMin, kWidthMax});
    AddMeasureField(
        {IDC_SHOULDER, IDC_SHOULDER_SPIN, &m_strShoulder, false, kShoulderTypedMin, kWidthMax, kWidthMin, kWidthMax});
    AddMeasureField({IDC_SETBACK, IDC_SETBACK_SPIN, &m_strSetback, false, kWidthMin, kWidthMax, kWidthMin, kWidthMax});
    // The rows must keep the order of kRotationTexts, since m_nRotation is the bare row number: 1
    // means Left Side.
    if (auto* rotations = qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(*this, IDC_ROTATION))) {
        for (const char* text : kRotationTexts)
            rotations->addItem(QString::fromUtf8(text));
    }
}

void CStreetsPage::DoDataExchange(CDataExchange& exchange)
{
    exchange.Text(IDC_LANE, m_strLane);
    exchange.Text(IDC_SHOULDER, m_strShoulder);
    exchange.Text(IDC_SETBACK, m_strSetback);
    exchange.ListIndex(IDC_ROTATION, m_nRotation);
}
