/*
 * Carries the points of a station line into a table of texts and back. FillGrid writes each point
 * as a row, and ApplyGrid parses the rows into new points. Leaving the page runs the way back in a
 * fixed order: the open edit ends, the increment is read, then the rows are parsed, because
 * ParseStation multiplies by the increment. The line's points and increment are replaced together,
 * and only once no row has been refused.
 */
#include "CStationPointsPage.h"
#include "CIncrementEdit.h"
#include "CStationPointGrid.h"
#include "common/application/LengthTexts.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kStationLn.h"
#include "platform/base/NumberFormat.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"
#include <QPlainTextEdit>
#include <memory>
#include <vector>

namespace {

// Strips blanks only, so tabs stay. A text of nothing but blanks comes back empty, which
// ParseStation reads as station 0.
std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Changes the letters A to Z and leaves other bytes alone, so UTF-8 text stays intact. "Right (S)"
// becomes "right (s)", the form ApplyGrid searches.
std::string LowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace

CStationPointsPage::CStationPointsPage(kStationLn& line, const kScale& scale, bool metric, const kEnvironment& environment,
                                       QWidget* parent)
    : CStationSheetPage(kTemplateId, environment, parent), m_line(line), m_scale(scale), m_bMetric(metric),
      m_nIncrement(line.m_nIncrement)
{
    m_pIncrement = new CIncrementEdit(this);
    // When the template has no place for the box, the constructor stops here with m_pGrid still
    // null. The methods that can run on such a page test for that.
    if (!CDialogTemplate::ReplaceItem(*this, kIncrementId, m_pIncrement)) {
        delete m_pIncrement;
        m_pIncrement = nullptr;
        return;
    }
    m_pIncrement->SetMetric(metric);
    m_pIncrement->m_showHint = [this](const std::string& text) { ShowHint(text); };
    m_pHint = qobject_cast<QPlainTextEdit*>(CDialogTemplate::GetDlgItem(*this, kHintId));
    CDataExchange(*this, false).Text(kIncrementId, m_nIncrement);

    m_pGrid = new CStationPointGrid(this);
    if (!CDialogTemplate::ReplaceItem(*this, kGridId, m_pGrid)) {
        delete m_pGrid;
        m_pGrid = nullptr;
        return;
    }
    m_pGrid->SetMetric(metric);
    m_pGrid->SetSideWords(line.GetSideWords());
    m_pGrid->m_showHint = [this](const std::string& text) { ShowHint(text); };
    m_pGrid->m_incrementText = [this] { return m_pIncrement->text().toStdString(); };
    // The edit ends before the focus moves, so the typed text is dealt with while its cell is
    // still in place.
    m_pGrid->m_focusAway = [this] {
        m_pGrid->EndEditing();
        m_pIncrement->setFocus(Qt::OtherFocusReason);
    };
    FillGrid();
}

void CStationPointsPage::ShowHint(const std::string& text)
{
    if (!m_pHint)
        return;
    // The hint texts break lines the Windows way.
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pHint->setPlainText(shown);
}

void CStationPointsPage::FillGrid()
{
    m_pGrid->InsertColumns();
    const std::vector<std::string> sides = m_line.GetSideWords();
    for (const auto& point : m_line.Points()) {
        const int row = m_pGrid->AppendRow(m_pGrid->rowCount());
        // Widened so that even the most negative int can be negated; SaturateToInt then brings the
        // result back into int range. The cell shows the distance without its sign, since the Dir
        // column tells the side.
        const long long distance = point->m_nDistance;
        m_pGrid->SetItemText(row, CStationPointGrid::kColumnId, point->m_strId);
        m_pGrid->SetItemText(row, CStationPointGrid::kColumnDescription, point->m_strDescription);
        m_pGrid->SetItemText(row, CStationPointGrid::kColumnStation,
                             m_line.StationText(point->m_nStation, m_scale, m_bMetric, false));
        m_pGrid->SetItemText(row, CStationPointGrid::kColumnDir, sides[point->SideIndex()]);
        m_pGrid->SetItemText(row, CStationPointGrid::kColumnDistance,
                             kStationLn::LengthText(SaturateToInt(distance < 0 ? -distance : distance), m_scale,
                                                    m_bMetric, false));
    }
    // A line without points still gets one row to type in. Left untouched it reads station 0 and
    // distance 0, and ApplyGrid drops it.
    if (m_line.Points().empty())
        m_pGrid->AppendRow(0);
}

void CStationPointsPage::RefreshGrid()
{
    if (!m_pGrid)
        return;
    m_nIncrement = m_line.m_nIncrement;
    CDataExchange(*this, false).Text(kIncrementId, m_nIncrement);
    // The edit must end while its row still exists. Rows and columns are then both cleared,
    // because FillGrid inserts the columns again.
    m_pGrid->EndEditing();
    m_pGrid->setRowCount(0);
    m_pGrid->setColumnCount(0);
    FillGrid();
}

bool CStationPointsPage::ReadIncrement()
{
    CDataExchange exchange(*this, true);
    // Read into a local, so a text that fails or lies outside 0 to kMaxIncrement leaves
    // m_nIncrement as it was.
    UINT increment = m_nIncrement;
    exchange.Text(kIncrementId, increment);
    exchange.MinMax(kIncrementId, increment, 0, kMaxIncrement);
    if (exchange.Failed())
        return false;
    m_nIncrement = increment;
    return true;
}

bool CStationPointsPage::OnKillActive()
{
    if (!m_pGrid || !m_pIncrement)
        return true;
    // What the open editor holds belongs to the table.
    m_pGrid->EndEditing();
    // The increment comes first, as the N+M stations depend on it; if it is refused, the rows are
    // not read at all.
    return ReadIncrement() && ApplyGrid(true) == 1;
}

double CStationPointsPage::ParseDistance(const std::string& text, int unit) const
{
    // A unit typed with the number holds; a bare number is in the user's unit (feet read
    // "5 6" as five feet six inches). What does not read is 0.
    int typedUnit = 0;
    double value = 0.0;
    if (!ReadTypedLength(text, m_bMetric ? kWorldMetre : kWorldFoot, typedUnit, value))
        return 0.0;
    // Converts from the unit ReadTypedLength reported, not from the user's unit, so a typed unit
    // wins over the page's setting.
    return value * WorldUnitRatio(typedUnit, unit);
}

int CStationPointsPage::DistanceToLogical(const std::string& text) const
{
    return m_scale.WorldToLogical(ParseDistance(text, m_scale.m_nWorldUnit));
}

// Reads "2+50" with an increment of 100 feet as 2 * 100 + 50 = 250 feet, then converts that to the
// scale's world unit and on to logical units. Without a plus inside, the text is a plain length.
int CStationPointsPage::ParseStation(const std::string& text) const
{
    std::string rest = TrimBlanks(text);
    if (rest.empty())
        return 0;
    const bool negative = rest.front() == '-';
    // A leading plus must go, or the search below would take it for the one between N and M. A
    // text made only of signs is emptied.
    rest.erase(0, rest.find_first_not_of("+-") == std::string::npos ? rest.size() : rest.find_first_not_of("+-"));
    double value = 0.0;
    const size_t plus = rest.find('+');
    if (plus == std::string::npos) {
        value = ParseDistance(rest, m_scale.m_nWorldUnit);
    } else {
        // N whole increments and M into the next, in the user's unit.
        const int userUnit = m_bMetric ? kWorldMetre : kWorldFoot;
        const double segments = ParseDouble(rest.substr(0, plus));
        const double into = ParseDistance(rest.substr(plus + 1), userUnit);
        // The increment counts in the user's unit, so both parts are summed in that unit and
        // converted once.
        value = (segments * m_nIncrement + into) * WorldUnitRatio(userUnit, m_scale.m_nWorldUnit);
    }
    // The sign applies to the whole sum: with an increment of 100, "-2+50" is -250, not -150.
    if (negative)
        value *= -1.0;
    return m_scale.WorldToLogical(value);
}

int CStationPointsPage::ApplyGrid(bool report)
{
    // The new points wait here until the last row has passed. A refusal returns early, destroys
    // them and leaves the line as it was. With report false, it does so without a message and
    // without opening a cell.
    std::vector<std::unique_ptr<kStationPt>> points;
    // Refuses the row: its message, its cell opened.
    const auto refuse = [&](const char* message, const std::string& id, int row, int column) {
        if (report) {
            Environment().MessageBox(message + id, MB_OK);
            m_pGrid->EditCell(row, column);
        }
        return 0;
    };
    for (int row = 0; row < m_pGrid->rowCount(); ++row) {
        const std::string id = m_pGrid->GetItemText(row, CStationPointGrid::kColumnId);
        const std::string description = m_pGrid->GetItemText(row, CStationPointGrid::kColumnDescription);
        const long long station = ParseStation(m_pGrid->GetItemText(row, CStationPointGrid::kColumnStation));
        const std::string direction = LowerAscii(m_pGrid->GetItemText(row, CStationPointGrid::kColumnDir));
        long long distance = DistanceToLogical(m_pGrid->GetItemText(row, CStationPointGrid::kColumnDistance));
        // The side is stored as the sign: 12 with "Right (S)" becomes -12, while a text without
        // "right" keeps the distance as typed.
        if (direction.find("right") != std::string::npos)
            distance = -distance;
        // Bounded both ways, so that no value overflows the drawing's coordinates.
        if (station > kLargestValue || station < -kLargestValue)
            return refuse("Station value is too large for point ", id, row, CStationPointGrid::kColumnStation);
        if (distance > kLargestValue || distance < -kLargestValue)
            return refuse("Distance value is too large for point ", id, row, CStationPointGrid::kColumnDistance);
        // Tested before the direction, so an untouched row with an empty Dir cell is skipped
        // rather than refused.
        if (station == 0 && distance == 0)
            continue;
        if (direction.empty())
            return refuse("Please select a direction for point ", id, row, CStationPointGrid::kColumnDir);
        points.push_back(std::make_unique<kStationPt>(static_cast<int>(station), static_cast<int>(distance), id,
                                                      description));
    }
    // Nothing below can refuse, so the old points may go now. release() gives up the list's
    // ownership as each point is handed to the line.
    m_line.RemoveAllPoints();
    for (auto& point : points)
        m_line.AddPoint(point.release());
    m_line.m_nIncrement = static_cast<WORD>(m_nIncrement);
    return 1;
}
