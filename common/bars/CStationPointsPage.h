#pragma once
// "Measurement Points": the increment box, the point grid and the hint box. The grid
// shows the line copy's points as texts; leaving the page reads them back (stations as
// plain lengths or N+M, distances in feet and inches or metres) and replaces the copy's
// points, or refuses with the row's message and opens the cell at fault.
#include "CStationSheetPage.h"
#include "common/application/kScale.h"
#include <string>

class CIncrementEdit;
class CStationPointGrid;
class QPlainTextEdit;
class kStationLn;

class CStationPointsPage : public CStationSheetPage
{
public:
    enum : UINT { kTemplateId = 824, kIncrementId = 1244, kGridId = 1068, kHintId = 5138 };
    // The largest increment the box takes.
    static constexpr UINT kMaxIncrement = 1000;
    // Stations and distances beyond this many logical units either way are refused.
    static constexpr int kLargestValue = 655340;

    CStationPointsPage(kStationLn& line, const kScale& scale, bool metric, const kEnvironment& environment,
                       QWidget* parent = nullptr);

    bool OnKillActive() override;

    // The grid made anew from the line copy (after an import).
    void RefreshGrid();
    // Reads every row; with all rows sound the copy takes their points and the page's
    // increment (1), otherwise the message names the row's id, its cell opens and the
    // copy stays (0). A row whose station and distance are both 0 is dropped.
    int ApplyGrid(bool report);

    // A distance text in the world unit: metres, or feet with inches after a blank.
    double ParseDistance(const std::string& text, int unit) const;
    int DistanceToLogical(const std::string& text) const;
    // A station text in logical units: a length, or N+M with N whole increments.
    int ParseStation(const std::string& text) const;

    CIncrementEdit* IncrementBox() const { return m_pIncrement; }
    CStationPointGrid* Grid() const { return m_pGrid; }
    QPlainTextEdit* HintBox() const { return m_pHint; }
    void ShowHint(const std::string& text);

private:
    void FillGrid();
    // The increment read from the box; false (with the prompt shown) when it is not one.
    bool ReadIncrement();

    kStationLn& m_line;
    kScale m_scale;
    bool m_bMetric;
    UINT m_nIncrement;
    CIncrementEdit* m_pIncrement = nullptr;
    CStationPointGrid* m_pGrid = nullptr;
    QPlainTextEdit* m_pHint = nullptr;
};
