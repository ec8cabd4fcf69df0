/*
 * Edits a table of station points in place, with a single editor widget laid over the cell being
 * changed. Mouse, keys, wheel and focus lead to EditCell, which ends the open edit, finds or
 * appends the row, scrolls to it and opens a text box or, for Dir, a word list. OnEndLabelEdit
 * takes the result into the table. m_editor is the open editor or null, and m_bFocusFromEditor
 * marks focus that comes back from an edit.
 */
#include "CStationPointGrid.h"
#include "CGridCellEdit.h"
#include "CGridCellList.h"
#include "platform/services/StringTable.h"
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include "platform/base/NumberFormat.h"

namespace {

// The hints of the cells (string table).
enum : UINT {
    kHintId = 152,
    kHintDescription = 153,
    kHintStationSegments = 154,
    kHintStationPlain = 155,
    kHintDir = 156,
    kHintDistance = 157,
    kHintRemove = 158,
    kHintFeetAndInches = 159,
    kExamplesFeetPlain = 160,
    kExamplesFeetSegments = 161,
    kExamplesMetricSegments = 162,
    kExamplesMetricPlain = 163,
};

constexpr const char* kParagraph = "\r\n\r\n";

} // namespace

CStationPointGrid::CStationPointGrid(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(kColumns);
    setShowGrid(true);
    // Qt's own editing and selection are off, because EditCell places the editors itself.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The bar is kept visible, which matches InsertColumns taking its width off the space for the
    // columns.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // EditCell adds a pixel distance to the horizontal scroll value, which needs scrolling by
    // pixels.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Scroll-bar use first ends the edit by taking the focus away.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { ScrollAway(); });
    // actionTriggered comes from use of the bar and not from setValue, so the scrolling done by
    // EditCell does not call ScrollAway.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { ScrollAway(); });
}

CStationPointGrid::~CStationPointGrid()
{
    // An open editor reports to a grid that is still whole.
    if (m_editor)
        EndEditing();
}

void CStationPointGrid::InsertColumns()
{
    setColumnCount(kColumns);
    setHorizontalHeaderLabels({"ID", "Description", "Station", "Dir", "Distance"});
    // Column 0 fits its header and half again.
    resizeColumnToContents(kColumnId);
    const int header = columnWidth(kColumnId);
    const int first = header + header / 2;
    setColumnWidth(kColumnId, first);
    // What remains beside the ID column is shared out: with 500 pixels left, Description gets 200
    // and the other three 100 each.
    const int rest = width() - 2 * frameWidth() - first - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int description = rest * 40 / 100;
    setColumnWidth(kColumnDescription, description);
    for (int column = kColumnStation; column < kColumns; ++column)
        setColumnWidth(column, (rest - description) / 3);
}

// Adds a row at the end and returns its index; the ID shown is n + 1, so n = 3 gives "4". The "0"
// in Station and Distance is what IsEmptyRow looks for, so the two must change together.
int CStationPointGrid::AppendRow(int n)
{
    const int row = rowCount();
    insertRow(row);
    const char* texts[kColumns] = {"", "", "0", "", "0"};
    const std::string id = std::to_string(n + 1);
    for (int column = 0; column < kColumns; ++column)
        setItem(row, column, new QTableWidgetItem(column == kColumnId ? QString::fromStdString(id) : texts[column]));
    return row;
}

std::string CStationPointGrid::GetItemText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text().toStdString() : std::string();
}

// A position outside the table is ignored, and a cell without an item gets one.
void CStationPointGrid::SetItemText(int row, int column, const std::string& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return;
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(QString::fromStdString(text));
    else
        setItem(row, column, new QTableWidgetItem(QString::fromStdString(text)));
}

// Compares the exact texts of a new row: "0.0" or a blank does not count as empty, and a
// description or direction alone does not make the row used.
bool CStationPointGrid::IsEmptyRow(int row) const
{
    return GetItemText(row, kColumnStation) == "0" && GetItemText(row, kColumnDistance) == "0";
}

void CStationPointGrid::EndEditing()
{
    if (!m_editor)
        return;
    if (auto* edit = dynamic_cast<CGridCellEdit*>(m_editor))
        edit->Finish();
    else if (auto* list = dynamic_cast<CGridCellList*>(m_editor))
        list->Finish();
    // Taking the focus back would otherwise make focusInEvent open the first cell.
    m_bFocusFromEditor = true;
    setFocus(Qt::OtherFocusReason);
    m_bFocusFromEditor = false;
}

// No text means that the cell keeps what it had. m_editor is cleared only for the editor it points
// to, so a late report from an older one cannot drop a newer one.
void CStationPointGrid::OnEndLabelEdit(QWidget* editor, int row, int column, const std::optional<std::string>& text)
{
    if (text)
        SetItemText(row, column, *text);
    if (m_editor == editor)
        m_editor = nullptr;
}

void CStationPointGrid::EditCell(int row, int column)
{
    EndEditing();
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
    // A negative position only ends the open edit; Ctrl+End in a table without rows arrives here
    // as row -1.
    if (row < 0 || column < 0)
        return;
    // One past the last row: the last one while it is still empty.
    if (row >= rowCount() && row > 0 && row == rowCount() && IsEmptyRow(row - 1))
        row = rowCount() - 1;
    // Adds at most one row. With 3 rows, row 3 is appended if row 2 is in use, while row 5 appends
    // one and then returns below without an editor.
    if (row >= rowCount())
        AppendRow(rowCount());
    if (row >= rowCount())
        return;
    scrollToItem(item(row, 0));
    // The row has been added and scrolled to by now, even when the column is too narrow to edit.
    if (column >= kColumns || columnWidth(column) <= kNarrowestEditable)
        return;
    // The cell's left edge in view.
    const int cellLeft = columnViewportPosition(column);
    // A cell starting at -30 with the bar at 50 moves the bar to 20, which puts its left edge at
    // 0.
    if (cellLeft < 0 || cellLeft >= viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cellLeft);

    const QString text = QString::fromStdString(GetItemText(row, column));
    QWidget* editor = nullptr;
    if (column == kColumnDir) {
        ShowHint(LoadString(kHintDir));
        // An empty direction takes the one from the row above. The cell is read again for the
        // list, because text still holds the value from before.
        if (row > 0 && text.isEmpty())
            SetItemText(row, column, GetItemText(row - 1, column));
        auto* list = new CGridCellList(this, row, column, m_sideWords, GetItemText(row, column));
        QRect place = EditorRect(row, column);
        // One row's height for each word, so three words in rows of 30 pixels make a list 90 high;
        // an empty list still gets one row.
        place.setHeight(rowHeight(row) * std::max<int>(1, static_cast<int>(m_sideWords.size())));
        list->setGeometry(place);
        editor = list;
    } else {
        CGridCellEdit::Mode mode = CGridCellEdit::kAnyText;
        if (column == kColumnStation) {
            mode = m_bMetric ? CGridCellEdit::kMetricStation : CGridCellEdit::kFeetStation;
            ShowHint(StationHint());
        } else if (column == kColumnDistance) {
            mode = m_bMetric ? CGridCellEdit::kMetricDistance : CGridCellEdit::kFeetDistance;
            ShowHint(DistanceHint());
        } else {
            ShowHint(LoadString(column == kColumnId ? kHintId : kHintDescription));
        }
        auto* edit = new CGridCellEdit(this, row, column, mode, text);
        edit->setGeometry(EditorRect(row, column));
        edit->selectAll();
        editor = edit;
    }
    // Set before the focus moves, so that focus handling already finds an open editor.
    m_editor = editor;
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

QRect CStationPointGrid::EditorRect(int row, int column) const
{
    int left = columnViewportPosition(0) + 4;
    for (int before = 0; before < column; ++before)
        left += columnWidth(before);
    // Keeps the editor inside the grid lines and the viewport. A column 0 that is 100 wide and not
    // scrolled gives pixels 4 to 100; the - 1 below is there because QRect includes its corner
    // points.
    const int right = std::min(left + columnWidth(column) - 3, viewport()->width());
    return QRect(QPoint(left, rowViewportPosition(row)), QPoint(right - 1, rowViewportPosition(row) + rowHeight(row) - 1));
}

bool CStationPointGrid::HitTestCell(const QPoint& point, int& row, int& column) const
{
    row = column = -1;
    const int top = rowAt(0);
    if (top < 0)
        return false;
    // Goes one row beyond the full rows, to reach a row that is partly visible at the bottom.
    const int last = std::min(rowCount() - 1, top + RowsPerPage());
    for (int r = top; r <= last; ++r) {
        const int y = rowViewportPosition(r);
        if (point.y() < y || point.y() >= y + rowHeight(r))
            continue;
        int x = columnViewportPosition(0);
        for (int c = 0; c < kColumns; ++c) {
            // Both edges of a column count.
            if (point.x() >= x && point.x() <= x + columnWidth(c)) {
                // Neighbouring columns share an edge pixel and the left one wins: with a first
                // column 60 wide, x = 60 is still column 0.
                row = r;
                column = c;
                return true;
            }
            x += columnWidth(c);
        }
        return false;
    }
    return false;
}

int CStationPointGrid::RowsPerPage() const
{
    const int height = rowCount() > 0 ? rowHeight(0) : verticalHeader()->defaultSectionSize();
    // Never less than 1, so a page key moves at least one row even in a very low window.
    return height > 0 ? std::max(1, viewport()->height() / height) : 1;
}

void CStationPointGrid::EditNext(int row, int column)
{
    if (column < kColumns - 1)
        EditCell(row, column + 1);
    else
        EditCell(row + 1, 0);
}

void CStationPointGrid::EditPrevious(int row, int column)
{
    if (column > 0)
        EditCell(row, column - 1);
    else if (row > 0)
        EditCell(row - 1, kColumns - 1);
}

void CStationPointGrid::EditRowsAway(int row, int column, int rows, bool mayAppend)
{
    // Page Up from row 2 with 6 rows a page stops at row 0. Page Down from row 2 in a table of 5
    // rows stops at row 4, unless appending is allowed.
    int target = std::max(0, row + rows);
    if (!mayAppend)
        target = std::min(target, rowCount() - 1);
    EditCell(target, column);
}

// Returns true when the key is used up. Without editBox the arrows, Home and End are left to the
// editor, as a list needs them for its own choice.
bool CStationPointGrid::WalkOnKeyPress(const QKeyEvent& key, int row, int column, bool editBox)
{
    const bool shift = (key.modifiers() & Qt::ShiftModifier) != 0;
    const bool ctrl = (key.modifiers() & Qt::ControlModifier) != 0;
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (shift)
            EditPrevious(row, column);
        else
            EditNext(row, column);
        return true;
    // Qt reports Shift+Tab as this key of its own.
    case Qt::Key_Backtab:
        EditPrevious(row, column);
        return true;
    case Qt::Key_Up:
        if (!editBox)
            return false;
        if (row > 0)
            EditCell(row - 1, column);
        // Used up in the first row as well, where there is nowhere to go.
        return true;
    case Qt::Key_Down:
        if (!editBox)
            return false;
        // From the last row this appends a new one, unless the last is still empty.
        EditCell(row + 1, column);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!editBox || !ctrl)
            return false;
        EditCell(key.key() == Qt::Key_Home ? 0 : rowCount() - 1, column);
        return true;
    default:
        return false;
    }
}

bool CStationPointGrid::WalkOnKeyRelease(const QKeyEvent& key, int row, int column)
{
    if (key.key() != Qt::Key_PageUp && key.key() != Qt::Key_PageDown)
        return false;
    EditRowsAway(row, column, key.key() == Qt::Key_PageUp ? -RowsPerPage() : RowsPerPage(), false);
    return true;
}

void CStationPointGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTableWidget::mousePressEvent(event);
        return;
    }
    int row = -1, column = -1;
    if (HitTestCell(event->position().toPoint(), row, column)) {
        EditCell(row, std::min(column, kColumns - 1));
        return;
    }
    // Below the rows: the last row while it is still empty, else a new one.
    const int last = rowCount() - 1;
    // A click beside a row, to the right of the columns, opens nothing. In a table without rows a
    // click opens row 0, which EditCell appends.
    if (last < 0 || event->position().y() >= rowViewportPosition(last) + rowHeight(last))
        EditCell(last >= 0 && IsEmptyRow(last) ? last : rowCount(), 0);
}

void CStationPointGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    // Focus from a click is left out because mousePressEvent chooses the cell.
    if (!m_bFocusFromEditor && !m_editor && event->reason() != Qt::MouseFocusReason && rowCount() > 0)
        EditCell(0, 0);
}

void CStationPointGrid::wheelEvent(QWheelEvent* event)
{
    // The edit ends, the rows scroll, and the cell now under the editor's centre opens.
    const QPoint centre = m_editor ? m_editor->geometry().center() : QPoint(-1, -1);
    // Taken before ScrollAway, after which the editor may be gone. Without an editor the -1 values
    // make the wheel scroll only.
    const int column = m_editor ? columnAt(centre.x()) : -1;
    ScrollAway();
    QTableWidget::wheelEvent(event);
    if (centre.y() < 0 || column < 0)
        return;
    const int row = rowAt(centre.y());
    if (row >= 0)
        EditCell(row, std::min(column, kColumns - 1));
}

void CStationPointGrid::ScrollAway()
{
    // The owner's callback, when set, replaces the grid's own way of ending the edit.
    if (m_focusAway)
        m_focusAway();
    else
        EndEditing();
}

void CStationPointGrid::ShowHint(const std::string& text) const
{
    if (m_showHint)
        m_showHint(text);
}

std::string CStationPointGrid::StationHint() const
{
    const std::string increment = m_incrementText ? m_incrementText() : std::string();
    const int value = ParseLeadingInt(increment);
    // A leading number of 100 picks the segment text and segment examples, 0 picks the plain ones.
    // The examples go by the number alone, while this line also looks for an empty text.
    std::string hint = LoadString(increment.empty() || value != 0 ? kHintStationSegments : kHintStationPlain);
    if (!m_bMetric)
        hint += kParagraph + LoadString(kHintFeetAndInches);
    hint += kParagraph;
    if (value == 0)
        hint += LoadString(m_bMetric ? kExamplesMetricPlain : kExamplesFeetPlain);
    else
        hint += LoadString(m_bMetric ? kExamplesMetricSegments : kExamplesFeetSegments);
    return hint + kParagraph + LoadString(kHintRemove);
}

std::string CStationPointGrid::DistanceHint() const
{
    std::string hint = AfxFormatString1(kHintDistance, UnitWord());
    if (!m_bMetric)
        hint += kParagraph + LoadString(kHintFeetAndInches);
    return hint + kParagraph + LoadString(kHintRemove);
}
