// The Measurement Points page: the increment box, the grid's texts read back as points
// (stations plain or N+M, feet and inches or metres), the rows it refuses, and the hints.
#include "StationPageTestSupport.h"

#include "common/bars/CIncrementEdit.h"
#include "common/bars/CStationPointsPage.h"
#include "platform/services/StringTable.h"
#include "Screenshot.h"

#include <QPlainTextEdit>

namespace {

// Drives the page as a user would: text goes into the grid or the increment box, and OnKillActive
// then parses the rows into m_line or refuses with a message and an open cell. Refusals of rows
// are recorded in m_messages. Grid() and Editor() look up the current window each time, so Open
// must come first, and a test that opens a second page reaches the new grid.
class CStationPointsPageTest : public StationPageWorld
{
protected:
    CStationPointsPage& Open(const kScale& scale = kStationFeet, bool metric = false)
    {
        return *Show(new CStationPointsPage(m_line, scale, metric, m_environment));
    }
    CStationPointGrid& Grid() { return *dynamic_cast<CStationPointsPage&>(*m_window).Grid(); }
    QWidget* Editor() { return Grid().GetEditor(); }
    void Type(const char* text) { QTest::keyClicks(Editor(), text); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(Editor(), key, modifiers); }
    void SetIncrementText(CStationPointsPage& page, const char* text)
    {
        page.IncrementBox()->setText(text);
    }
    std::string Hint(CStationPointsPage& page) { return page.HintBox()->toPlainText().toStdString(); }
    // The string resources break lines with CR LF, while toPlainText returns a bare LF; expected
    // hints are converted before they are compared.
    static std::string Shown(std::string text)
    {
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
            text.replace(at, 2, "\n");
        return text;
    }
};

TEST_F(CStationPointsPageTest, TypedStationsFollowTheIncrementTheyAreLeftWith)
{
    CStationPointsPage& page = Open();
    ASSERT_EQ(Grid().rowCount(), 1);
    // A line without points still offers one empty row to type into.
    EXPECT_EQ(Row(Grid(), 0), (std::vector<std::string>{"1", "", "0", "", "0"}));

    Grid().EditCell(0, 1);
    Type("Skid");
    Key(Qt::Key_Tab);
    Type("3+12  6");
    Key(Qt::Key_Tab);
    ASSERT_EQ(EditorCell(Grid()), std::make_pair(0, 3));
    // The side is clicked in the list.
    auto* sides = dynamic_cast<CGridCellList*>(Editor());
    ASSERT_NE(sides, nullptr);
    ASSERT_EQ(sides->count(), 2);
    QTest::mouseClick(sides->viewport(), Qt::LeftButton, {}, sides->visualItemRect(sides->item(0)).center());
    Key(Qt::Key_Tab);
    Type("4");
    SaveScreenshot(page, "CStationPointsPage-typing");
    // Leaving the page commits the 4 that is still in the editor and then reads the rows into the
    // line.
    ASSERT_TRUE(page.OnKillActive());
    ASSERT_EQ(m_line.Points().size(), 1u);
    EXPECT_EQ(m_line.Points()[0]->m_nStation, 31250);
    EXPECT_EQ(m_line.Points()[0]->m_nDistance, 400);
    EXPECT_EQ(m_line.Points()[0]->m_strDescription, "Skid");
    EXPECT_EQ(m_line.Points()[0]->m_strId, "1");

    // The same text means less with a shorter segment.
    SetIncrementText(page, "50");
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(m_line.Points()[0]->m_nStation, 16250);
    EXPECT_EQ(m_line.m_nIncrement, 50);
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(CStationPointsPageTest, StationAndDistanceTexts)
{
    struct Case {
        const char* text;
        bool metric;
        int station;
        int distance;
    };
    // Feet at 100 units a foot, metres at 10000 a metre; increment 100.
    const Case cases[] = {
        {"3+12  6", false, 31250, 350},   {"-2+5", false, -20500, -200},     {"12  6", false, 1250, 1250},
        {"  7 ", false, 700, 700},         {"", false, 0, 0},                 {"0+0", false, 0, 0},
        {"--+3", false, -300, 0},       {"1.5+0", false, 15000, 150},      {"2+4", true, 2040000, 20000},
        {"10.5", true, 105000, 105000},    {"-0+2.5", true, -25000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Not shown: the two parsers need just the page's scale, its unit flag and the line's
        // increment.
        CStationPointsPage page(m_line, c.metric ? kStationMetres : kStationFeet, c.metric, m_environment);
        EXPECT_EQ(page.ParseStation(c.text), c.station);
        // A distance reads up to its first unknown character; feet take inches after a blank.
        EXPECT_EQ(page.DistanceToLogical(c.text), c.distance);
    }
}

TEST_F(CStationPointsPageTest, RowsAreDroppedOrRefusedWithTheirCellOpened)
{
    m_line.AddPoint(new kStationPt(700, 100, "old", "kept on refusal"));
    CStationPointsPage& page = Open();
    CStationPointGrid& grid = Grid();
    struct Case {
        std::vector<std::string> row;
        const char* message;
        int openColumn;
    };
    // A row with station and distance both zero is dropped without a message, even with a
    // description and no side. The other rows are refused, and the message names the point by its
    // id text, not by its row. 65+53  5 is 6553 feet 5 inches, about 655342 units, which is too
    // large with either sign; the same size is too large as a distance on either side.
    const Case cases[] = {
        {{"5", "gone", "0+0", "", "0  0"}, "", -1},
        {{"6", "no side", "12", "", "3"}, "Please select a direction for point 6", CStationPointGrid::kColumnDir},
        {{"7", "", "65+53  5", "Left (N)", "1"}, "Station value is too large for point 7", CStationPointGrid::kColumnStation},
        {{"8", "", "-65+53  5", "Left (N)", "1"}, "Station value is too large for point 8", CStationPointGrid::kColumnStation},
        {{"9", "", "1", "Left (N)", "6553  5"}, "Distance value is too large for point 9", CStationPointGrid::kColumnDistance},
        {{"10", "", "1", "Right (S)", "6553  5"}, "Distance value is too large for point 10", CStationPointGrid::kColumnDistance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[1] + " " + c.row[2]);
        m_messages.messages.clear();
        // A refused case leaves its editor open; it has to end before the rows under it are
        // removed.
        grid.EndEditing();
        grid.setRowCount(0);
        grid.AppendRow(0);
        grid.AppendRow(1);
        // A valid row stands above the tested one, so the refusal must open row 1 and not simply
        // the first row.
        for (int column = 0; column < CStationPointGrid::kColumns; ++column)
            grid.SetItemText(0, column, std::vector<std::string>{"1", "first", "1+0", "Right (S)", "2"}[column]);
        for (int column = 0; column < CStationPointGrid::kColumns; ++column)
            grid.SetItemText(1, column, c.row[column]);
        const bool left = page.OnKillActive();
        if (c.openColumn < 0) {
            EXPECT_TRUE(left);
            ASSERT_EQ(m_line.Points().size(), 1u);
            EXPECT_EQ(m_line.Points()[0]->m_nStation, 10000);
            // "Right (S)" makes the distance negative: 2 feet become -200. The dropped row leaves
            // this one as the single point.
            EXPECT_EQ(m_line.Points()[0]->m_nDistance, -200);
            EXPECT_TRUE(m_messages.messages.empty());
            continue;
        }
        EXPECT_FALSE(left);
        ASSERT_EQ(m_messages.messages.size(), 1u);
        EXPECT_EQ(m_messages.messages[0].text, c.message);
        EXPECT_EQ(EditorCell(grid), std::make_pair(1, c.openColumn));
        // The side opens in its list, not in a text field.
        if (c.openColumn == CStationPointGrid::kColumnDir) {
            EXPECT_NE(dynamic_cast<CGridCellList*>(grid.GetEditor()), nullptr);
        }
        // The copy stays as it was.
        ASSERT_EQ(m_line.Points().size(), 1u);
    }
}

TEST_F(CStationPointsPageTest, TheIncrementBoxTakesWholeNumbersUpToAThousand)
{
    CStationPointsPage& page = Open();
    EXPECT_EQ(page.IncrementBox()->text(), "100");
    struct Case {
        const char* text;
        const char* message;
    };
    // Too large a number gets the range prompt, while text and a negative number both get the
    // prompt for a positive integer.
    const Case cases[] = {
        {"1001", "Please enter an integer between 0 and 1000."},
        {"ten", "Please enter a positive integer."},
        {"-1", "Please enter a positive integer."},
    };
    // The field's own prompts are the window layer's: they go to the process's sink.
    RecordingMessageSink prompts;
    for (const Case& c : cases) {
        prompts.messages.clear();
        SetIncrementText(page, c.text);
        EXPECT_FALSE(page.OnKillActive()) << c.text;
        ASSERT_EQ(prompts.messages.size(), 1u) << c.text;
        EXPECT_EQ(prompts.messages[0].text, c.message);
        // A refused increment leaves the line's value alone.
        EXPECT_EQ(m_line.m_nIncrement, 100);
    }
    // The upper limit itself is accepted.
    SetIncrementText(page, "1000");
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(m_line.m_nIncrement, 1000);
}

TEST_F(CStationPointsPageTest, HintsFollowTheCellAndTheIncrement)
{
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "feet");
        CStationPointsPage& page = Open(metric ? kStationMetres : kStationFeet, metric);
        const std::string unit = metric ? "meters" : "feet";
        // Text 159 is added to the station and distance hints in feet and left out in metres.
        const std::string feetOnly = metric ? "" : "\n\n" + Shown(LoadString(159));
        page.IncrementBox()->setFocus();
        // Lets pending events run, so that the hint for the focused increment box is in place.
        QApplication::processEvents();
        EXPECT_EQ(Hint(page), Shown(AfxFormatString1(151, unit)));
        struct Case {
            const char* increment;
            int column;
            std::string hint;
        };
        // The station hint depends on the increment as well as the unit: 100 gives text 154 with
        // 161 or 162, 0 gives 155 with 160 or 163, and an empty box pairs 154 with 160 or 163. The
        // id, description and side hints are the same in both units.
        const Case cases[] = {
            {"100", 0, Shown(LoadString(152))},
            {"100", 1, Shown(LoadString(153))},
            {"100", 2, Shown(LoadString(154)) + feetOnly + "\n\n" + Shown(LoadString(metric ? 162 : 161)) + "\n\n" +
                           Shown(LoadString(158))},
            {"0", 2, Shown(LoadString(155)) + feetOnly + "\n\n" + Shown(LoadString(metric ? 163 : 160)) + "\n\n" +
                         Shown(LoadString(158))},
            {"", 2, Shown(LoadString(154)) + feetOnly + "\n\n" + Shown(LoadString(metric ? 163 : 160)) + "\n\n" +
                        Shown(LoadString(158))},
            {"100", 3, Shown(LoadString(156))},
            {"100", 4, Shown(AfxFormatString1(157, unit)) + feetOnly + "\n\n" + Shown(LoadString(158))},
        };
        for (const Case& c : cases) {
            // The increment is set before the cell is opened, because opening the cell is what the
            // expected hint is checked against.
            SetIncrementText(page, c.increment);
            Grid().EditCell(0, c.column);
            EXPECT_EQ(Hint(page), c.hint) << c.increment << " column " << c.column;
        }
        SaveScreenshot(page, metric ? "CStationPointsPage-hint-metric" : "CStationPointsPage-hint-feet");
    }
}

TEST_F(CStationPointsPageTest, TheGridShowsThePointsWithoutUnitMarks)
{
    // 31250 units are 312.5 feet, shown as 3 segments of 100 plus 12 feet 6 inches. -1225 is 12
    // feet 3 inches before the start, so the minus stands in front of a zero segment. A distance
    // of 0 shows as "Right (S)".
    m_line.AddPoint(new kStationPt(31250, 400, "1", "Skid"));
    m_line.AddPoint(new kStationPt(-1225, 0, "2", "Tree"));
    CStationPointsPage& page = Open();
    ASSERT_EQ(Grid().rowCount(), 2);
    EXPECT_EQ(Row(Grid(), 0), (std::vector<std::string>{"1", "Skid", "3+12  6", "Left (N)", "4"}));
    EXPECT_EQ(Row(Grid(), 1), (std::vector<std::string>{"2", "Tree", "-0+12  3", "Right (S)", "0"}));
    // Read back unchanged.
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(m_line.Points()[0]->m_nStation, 31250);
    // The minus of -0+12  3 survives the way through the text.
    EXPECT_EQ(m_line.Points()[1]->m_nStation, -1225);
    // Columns: the first half again its header; Description 40 % of the rest.
    const int rest = Grid().width() - 2 * Grid().frameWidth() - Grid().columnWidth(0) -
                     Grid().style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(Grid().columnWidth(1), rest * 40 / 100);
    EXPECT_EQ(Grid().columnWidth(2), (rest - rest * 40 / 100) / 3);
    EXPECT_EQ(Grid().columnWidth(4), Grid().columnWidth(2));
    SaveScreenshot(page, "CStationPointsPage-points");
}

} // namespace
