/*
 * Shows a station line's two print flags as check boxes. The constructor takes them from m_line,
 * OnKillActive writes them back to it, and OnSetAsDefaults writes them to the settings only.
 */
#include "CStationOptionsPage.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/model/kStationLn.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"
#include <QAbstractButton>
#include <QLabel>

CStationOptionsPage::CStationOptionsPage(kStationLn& line, const kScale& scale, bool metric, const kEnvironment& environment,
                                         QWidget* parent)
    : CStationSheetPage(kTemplateId, environment, parent), m_line(line), m_scale(scale), m_bMetric(metric),
      m_nPrintLine(line.IsPrintLine() ? 1 : 0), m_nPrintMarkers(line.IsPrintMarkers() ? 1 : 0)
{
    for (QLabel* label : findChildren<QLabel*>())
        label->setWordWrap(true);
    // With false the exchange goes from the members to the boxes, with true the other way.
    CDataExchange out(*this, false);
    out.Check(kPrintLineId, m_nPrintLine);
    out.Check(kPrintMarkersId, m_nPrintMarkers);
    if (auto* button = qobject_cast<QAbstractButton*>(CDialogTemplate::GetDlgItem(*this, kSetDefaultsId)))
        connect(button, &QAbstractButton::clicked, this, [this] { OnSetAsDefaults(); });
}

void CStationOptionsPage::OnSetAsDefaults()
{
    // The boxes are read again because the members may be older than the last click.
    CDataExchange in(*this, true);
    in.Check(kPrintLineId, m_nPrintLine);
    in.Check(kPrintMarkersId, m_nPrintMarkers);
    // Stored as 0 or 1, whatever non-zero value a check box gives.
    Environment().Settings().WriteInt("StationLine", "PrtLine", m_nPrintLine ? 1 : 0);
    Environment().Settings().WriteInt("StationLine", "PrtMarkers", m_nPrintMarkers ? 1 : 0);
}

bool CStationOptionsPage::OnKillActive()
{
    CDataExchange in(*this, true);
    in.Check(kPrintLineId, m_nPrintLine);
    in.Check(kPrintMarkersId, m_nPrintMarkers);
    m_line.SetPrintLine(m_nPrintLine != 0);
    m_line.SetPrintMarkers(m_nPrintMarkers != 0);
    // This page has nothing to refuse, so it never holds up a tab change or OK.
    return true;
}
