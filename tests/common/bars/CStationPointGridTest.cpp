// The point grid's in-place editing: where each key leads, which characters each input
// mode takes, clicks on and below the rows, and when a row is appended.
#include "StationPageTestSupport.h"

#include "common/bars/CIncrementEdit.h"
#include "common/bars/CStationPointsPage.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Opens the points page on known rows and sends real key, mouse and wheel events to the grid or
// its cell editor. EditorCell gives the open editor's row and column. The columns are id,
// description, station, side and distance, 0 to 4; the side is edited in a list and the others in
// a text field.
class CStationPointGridTest : public StationPageWorld
{
protected:
    // Three points: the table the keys walk.
    CStationPointGrid& OpenWithThreeRows()
    {
        // Stations are 1, 2 and 3 feet and the distance is 1 foot, so no row counts as empty and
        // the positive distance shows as "Left (N)".
        for (int i = 0; i < 3; ++i)
            m_line.AddPoint(new kStationPt(100 * (i + 1), 100, std::to_string(i + 1), "p"));
        return *Show(new CStationPointsPage(m_line, kStationFeet, false, m_environment))->Grid();
    }
};

TEST_F(CStationPointGridTest, KeysWalkTheCells)
{
    CStationPointGrid& grid = OpenWithThreeRows();
    struct Case {
        std::pair<int, int> from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::pair<int, int> to;
    };
    // Cells are given as row and column. Tab and Enter go right and wrap from column 4 to the next
    // row's column 0; with Shift they go back the same way and stop at 0,0. Up, Down, Ctrl+Home
    // and Ctrl+End change the row and keep the column. Column 3 is covered in both directions
    // because its editor is a list, which handles the keys separately from the text fields.
    const Case cases[] = {
        {{0, 0}, Qt::Key_Tab, Qt::NoModifier, {0, 1}},
        {{0, 4}, Qt::Key_Tab, Qt::NoModifier, {1, 0}},
        {{0, 2}, Qt::Key_Return, Qt::NoModifier, {0, 3}},
        {{0, 4}, Qt::Key_Enter, Qt::NoModifier, {1, 0}},
        {{1, 0}, Qt::Key_Backtab, Qt::ShiftModifier, {0, 4}},
        {{1, 0}, Qt::Key_Return, Qt::ShiftModifier, {0, 4}},
        {{0, 0}, Qt::Key_Backtab, Qt::ShiftModifier, {0, 0}},
        {{0, 3}, Qt::Key_Tab, Qt::NoModifier, {0, 4}},
        {{1, 3}, Qt::Key_Backtab, Qt::ShiftModifier, {1, 2}},
        {{1, 2}, Qt::Key_Up, Qt::NoModifier, {0, 2}},
        {{0, 2}, Qt::Key_Up, Qt::NoModifier, {0, 2}},
        {{0, 2}, Qt::Key_Down, Qt::NoModifier, {1, 2}},
        {{2, 1}, Qt::Key_Home, Qt::ControlModifier, {0, 1}},
        {{0, 1}, Qt::Key_End, Qt::ControlModifier, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.first << "," << c.from.second << " key " << c.key);
        grid.EditCell(c.from.first, c.from.second);
        // Checks the starting cell first, so that a failure to open it is not taken for a wrong
        // move.
        ASSERT_EQ(EditorCell(grid), c.from);
        QTest::keyClick(grid.GetEditor(), c.key, c.modifiers);
        EXPECT_EQ(EditorCell(grid), c.to);
        // None of these moves leaves the last row downwards, so no row may be added.
        EXPECT_EQ(grid.rowCount(), 3);
    }
    // A page away on release, within the rows.
    grid.EditCell(2, 0);
    // keyClick sends both press and release, and the move happens on the release. With three rows
    // a page reaches beyond the table and stops at its first or last row.
    QTest::keyClick(grid.GetEditor(), Qt::Key_PageUp);
    EXPECT_EQ(EditorCell(grid), std::make_pair(0, 0));
    QTest::keyClick(grid.GetEditor(), Qt::Key_PageDown);
    EXPECT_EQ(EditorCell(grid), std::make_pair(2, 0));
}

TEST_F(CStationPointGridTest, WalkingPastTheLastRowAppendsOneUnlessItIsStillEmpty)
{
    CStationPointGrid& grid = OpenWithThreeRows();
    grid.EditCell(2, 2);
    QTest::keyClick(grid.GetEditor(), Qt::Key_Down);
    ASSERT_EQ(grid.rowCount(), 4);
    // The new row takes the next id, 4, and has no side yet.
    EXPECT_EQ(Row(grid, 3), (std::vector<std::string>{"4", "", "0", "", "0"}));
    EXPECT_EQ(EditorCell(grid), std::make_pair(3, 2));
    // The new row still reads 0 and 0: Down, and Tab from its distance, stay in it.
    QTest::keyClick(grid.GetEditor(), Qt::Key_Down);
    EXPECT_EQ(grid.rowCount(), 4);
    grid.EditCell(3, 4);
    // Tab would wrap to row 4; as row 3 is still empty, it returns to that row's first cell
    // instead.
    QTest::keyClick(grid.GetEditor(), Qt::Key_Tab);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(EditorCell(grid), std::make_pair(3, 0));
    // A click below the rows opens that row's first cell, then, once it holds a
    // station, a new row.
    const QPoint below(40, grid.rowViewportPosition(3) + grid.rowHeight(3) + 20);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(EditorCell(grid), std::make_pair(3, 0));
    grid.EditCell(3, 2);
    QTest::keyClicks(grid.GetEditor(), "5");
    // The 5 is still in the editor. The click commits it first, so the row no longer counts as
    // empty and the click appends row 4.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(EditorCell(grid), std::make_pair(4, 0));
    // A click on a cell opens it.
    const QRect cell = grid.visualItemRect(grid.item(1, 3));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(EditorCell(grid), std::make_pair(1, 3));
}

TEST_F(CStationPointGridTest, EscKeepsTheCellAndTheDirListCopiesTheRowAbove)
{
    CStationPointGrid& grid = OpenWithThreeRows();
    grid.EditCell(1, 1);
    QTest::keyClicks(grid.GetEditor(), "changed");
    // Escape drops the typed text, closes the editor and gives the focus back to the grid.
    QTest::keyClick(grid.GetEditor(), Qt::Key_Escape);
    EXPECT_EQ(grid.GetEditor(), nullptr);
    EXPECT_EQ(grid.GetItemText(1, 1), "p");
    EXPECT_TRUE(grid.hasFocus());

    grid.EditCell(1, 1);
    QTest::keyClicks(grid.GetEditor(), "kept");
    QTest::keyClick(grid.GetEditor(), Qt::Key_Tab);
    // The text is "kept" and not "pkept": typing into a freshly opened cell replaces what it held.
    EXPECT_EQ(grid.GetItemText(1, 1), "kept");

    grid.SetItemText(2, 3, "");
    grid.EditCell(2, 3);
    // The side is written to the cell as soon as the list opens, before a key is pressed.
    EXPECT_EQ(grid.GetItemText(2, 3), "Left (N)");
    auto* list = dynamic_cast<CGridCellList*>(grid.GetEditor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentItem()->text(), "Left (N)");
    // Two rows high, one for each side.
    EXPECT_EQ(list->height(), grid.rowHeight(2) * 2);
    QTest::keyClick(list, Qt::Key_Down);
    // The selection in the list reaches the cell when Tab leaves it.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(grid.GetItemText(2, 3), "Right (S)");
}

TEST_F(CStationPointGridTest, TabFromTheIncrementOpensTheFirstCellAndScrollingEndsTheEdit)
{
    // Forty rows are more than the grid can show, which gives the scroll bar and the wheel some
    // way to go.
    for (int i = 0; i < 40; ++i)
        m_line.AddPoint(new kStationPt(100 * (i + 1), 100, std::to_string(i + 1), "p"));
    CStationPointsPage& page = *Show(new CStationPointsPage(m_line, kStationFeet, false, m_environment));
    CStationPointGrid& grid = *page.Grid();
    page.IncrementBox()->setFocus();
    QTest::keyClick(page.IncrementBox(), Qt::Key_Tab);
    EXPECT_EQ(EditorCell(grid), std::make_pair(0, 0));

    // The scroll bar takes the edit's end with it; the focus waits in the increment box.
    QTest::keyClicks(grid.GetEditor(), "A");
    grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(grid.GetEditor(), nullptr);
    // The edit is committed, not dropped as with Escape.
    EXPECT_EQ(grid.GetItemText(0, 0), "A");
    EXPECT_TRUE(page.IncrementBox()->hasFocus());

    // The wheel scrolls and reopens the cell now under the editor's centre.
    grid.verticalScrollBar()->setValue(0);
    grid.EditCell(2, 1);
    // Taken before the event, because the editor moves to another cell during it.
    const QPoint centre = grid.GetEditor()->geometry().center();
    // An angle of -120 is one wheel notch downwards.
    QWheelEvent wheel(centre, grid.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    const std::pair<int, int> reopened = EditorCell(grid);
    EXPECT_GT(reopened.first, 2);
    // The same spot on the screen now belongs to a later row; the column stays 1.
    EXPECT_EQ(reopened.first, grid.rowAt(centre.y()));
    EXPECT_EQ(reopened.second, 1);
}

TEST_F(CStationPointGridTest, InputModesTakeTheirCharacters)
{
    struct Case {
        CGridCellEdit::Mode mode;
        const char* accepted;
        const char* refused;
    };
    // Feet modes take a blank, which separates feet from inches, and metric modes refuse it.
    // Station modes also take the plus between segment and remainder, and distances do not.
    const Case cases[] = {
        {CGridCellEdit::kAnyText, "aZ 9+-./;\"", ""},
        {CGridCellEdit::kMetricDistance, "0123456789.", " +-a/"},
        {CGridCellEdit::kFeetDistance, "0123456789. ", "+-a/"},
        {CGridCellEdit::kMetricStation, "0123456789.+", " a/"},
        {CGridCellEdit::kFeetStation, "0123456789.+ ", "a/"},
    };
    for (const Case& c : cases) {
        // The last argument is the position in the text; 1 means that something already stands in
        // front.
        for (const char* ch = c.accepted; *ch; ++ch)
            EXPECT_TRUE(CGridCellEdit::Accepts(c.mode, QChar(*ch), 1)) << c.mode << " '" << *ch << "'";
        for (const char* ch = c.refused; *ch; ++ch)
            EXPECT_FALSE(CGridCellEdit::Accepts(c.mode, QChar(*ch), 1)) << c.mode << " '" << *ch << "'";
        // A minus only at the front of a station.
        const bool station = c.mode == CGridCellEdit::kMetricStation || c.mode == CGridCellEdit::kFeetStation;
        EXPECT_EQ(CGridCellEdit::Accepts(c.mode, QChar('-'), 0), station || c.mode == CGridCellEdit::kAnyText);
    }

    // Typed into the cells, the keypad's operators are the blank between feet and inches.
    CStationPointGrid& grid = OpenWithThreeRows();
    grid.EditCell(0, 4);
    // The x is refused without ending the edit, and the keypad's plus arrives as a blank, which
    // leaves "12 6".
    QTest::keyClicks(grid.GetEditor(), "12x");
    QTest::keyClick(grid.GetEditor(), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClicks(grid.GetEditor(), "6");
    QTest::keyClick(grid.GetEditor(), Qt::Key_Tab);
    EXPECT_EQ(grid.GetItemText(0, 4), "12 6");
    grid.EditCell(0, 2);
    // The second minus is not at the front and is dropped, the plus from the main keys stays, and
    // the keypad's asterisk turns into a blank: "-3+4 6".
    QTest::keyClicks(grid.GetEditor(), "-3-+4");
    QTest::keyClick(grid.GetEditor(), Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClicks(grid.GetEditor(), "6");
    QTest::keyClick(grid.GetEditor(), Qt::Key_Tab);
    EXPECT_EQ(grid.GetItemText(0, 2), "-3+4 6");
}

} // namespace
