#pragma once
// The "Station Line" sheet over a copy of the line: "Measurement Points", "Export",
// "Options" and "Import". A page is left only when it agrees (it writes what it shows
// into the copy first); OK leaves the page shown the same way, Cancel leaves the copy to
// be thrown away. The sheet stands at the right edge of the window it is opened over.
#include "common/application/kScale.h"
#include <QDialog>
#include <vector>

class CStationExportPage;
class CStationImportPage;
class CStationOptionsPage;
class CStationPointsPage;
class CStationSheetPage;
class QTabWidget;
class kEnvironment;
class kStationLn;

class CStationLineSheet : public QDialog
{
public:
    // The environment is the maker's and outlives the sheet.
    CStationLineSheet(kStationLn& copy, const kScale& scale, bool metric, const kEnvironment& environment,
                      QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_pTabs; }
    CStationPointsPage* PointsPage() const { return m_pPoints; }

    // OK: the page shown must agree to be left.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnTabChanged(int index);

    QTabWidget* m_pTabs;
    CStationPointsPage* m_pPoints;
    CStationExportPage* m_pExport;
    CStationOptionsPage* m_pOptions;
    CStationImportPage* m_pImport;
    std::vector<CStationSheetPage*> m_pages;
    int m_nCurrent = 0;
    bool m_bSwitchingBack = false;
};
