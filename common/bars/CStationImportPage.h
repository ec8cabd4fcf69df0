#pragma once
// "Import": replaces the line copy's points with those of a laser instrument's raw
// point file and shows them on the Measurement Points page.
#include "CStationSheetPage.h"
#include "common/application/kScale.h"

class CStationPointsPage;
class kStationLn;

class CStationImportPage : public CStationSheetPage
{
public:
    enum : UINT { kTemplateId = 7122, kImportId = 1076 };
    static constexpr const char* kFilter = "LTI Raw Files (*.raw)|*.raw|All files (*.*)|*.*||";
    static constexpr const char* kDoneMessage =
        "Import Complete\n\nSelect the Measurement Points tab to view the imported data.";

    CStationImportPage(kStationLn& line, const kScale& scale, CStationPointsPage* pointsPage,
                       const kEnvironment& environment, QWidget* parent = nullptr);

    void OnImportLtiRaw();

private:
    kStationLn& m_line;
    kScale m_scale;
    CStationPointsPage* m_pPointsPage;
};
