#pragma once
// "Options": whether printed output shows the line and its points; the choices can be
// kept as the defaults of new station lines.
#include "CStationSheetPage.h"
#include "common/application/kScale.h"

class kStationLn;

class CStationOptionsPage : public CStationSheetPage
{
public:
    enum : UINT { kTemplateId = 1541, kPrintLineId = 1246, kPrintMarkersId = 1247, kSetDefaultsId = 1248 };

    CStationOptionsPage(kStationLn& line, const kScale& scale, bool metric, const kEnvironment& environment,
                        QWidget* parent = nullptr);

    // Writes "StationLine"/"PrtLine" and "PrtMarkers" of the settings from the check boxes.
    void OnSetAsDefaults();
    // The copy takes the check boxes' print flags.
    bool OnKillActive() override;

private:
    kStationLn& m_line;
    kScale m_scale;
    bool m_bMetric;
    int m_nPrintLine;
    int m_nPrintMarkers;
};
