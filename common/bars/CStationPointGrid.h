#pragma once
// The point table of the station line's sheet: a report-style list of five text columns
// (ID, Description, Station, Dir, Distance) with grid lines, edited in place one cell at
// a time. The cells hold what the user typed; the page turns them into points when it is
// left. Tab, Enter and the arrow keys walk the cells; walking past the last row appends
// one, unless the last row is still empty ("0" and "0").
#include "platform/base/WinTypes.h"
#include <QTableWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;

class CStationPointGrid : public QTableWidget
{
public:
    enum : int { kColumns = 5, kColumnId = 0, kColumnDescription = 1, kColumnStation = 2, kColumnDir = 3,
                 kColumnDistance = 4 };
    // The id of the one in-place editor.
    enum : UINT { kEditorId = 1001 };
    // A column this narrow or narrower opens no editor.
    static constexpr int kNarrowestEditable = 4;

    explicit CStationPointGrid(QWidget* parent = nullptr);
    ~CStationPointGrid() override;

    void SetMetric(bool metric) { m_bMetric = metric; }
    // "Left (N)", "Right (S)": the words the Dir list offers.
    void SetSideWords(std::vector<std::string> words) { m_sideWords = std::move(words); }
    const std::vector<std::string>& GetSideWords() const { return m_sideWords; }
    // What the page offers the grid: the hint box, the increment box's text, and the
    // place the focus goes when the grid scrolls.
    std::function<void(const std::string&)> m_showHint;
    std::function<std::string()> m_incrementText;
    std::function<void()> m_focusAway;

    // The five headers, and the widths: column 0 half again as wide as its header, the
    // rest of the client width (less a scroll bar) 40 % to Description, the remainder in
    // thirds.
    void InsertColumns();
    // A row reading n + 1, "", "0", "", "0"; its index.
    int AppendRow(int n);
    std::string GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const std::string& text);
    // Whether the row's Station and Distance still read "0".
    bool IsEmptyRow(int row) const;

    // Ends any open edit and opens the editor on the cell: one row past the last edits
    // the last when that is still empty, otherwise appends a row; a column past the last
    // or one too narrow opens nothing.
    void EditCell(int row, int column);
    // The cell under the point of the grid's client area; false (-1, -1) for none.
    bool HitTestCell(const QPoint& point, int& row, int& column) const;
    // The editor open now; null for none.
    QWidget* GetEditor() const { return m_editor; }
    // Ends an open edit as if the editor lost the focus.
    void EndEditing();

    // From the editors: the edit of the cell ended with the text (none when cancelled).
    void OnEndLabelEdit(QWidget* editor, int row, int column, const std::optional<std::string>& text);
    // From the editors: where Tab, Shift + Tab and the arrow keys lead.
    void EditNext(int row, int column);
    void EditPrevious(int row, int column);
    // The same column a number of rows up (negative) or down, within the rows.
    void EditRowsAway(int row, int column, int rows, bool mayAppend);
    int RowsPerPage() const;
    // The keys that walk the grid from the editor's cell: Tab and Enter (Shift: back),
    // and for an edit box Up, Down and Ctrl + Home / End; true when the key moved the edit.
    bool WalkOnKeyPress(const QKeyEvent& key, int row, int column, bool editBox);
    // Page Up and Page Down walk when they are released.
    bool WalkOnKeyRelease(const QKeyEvent& key, int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ShowHint(const std::string& text) const;
    std::string StationHint() const;
    std::string DistanceHint() const;
    // The unit word of the hints.
    std::string UnitWord() const { return m_bMetric ? "meters" : "feet"; }
    // The editor's place over the cell.
    QRect EditorRect(int row, int column) const;
    void ScrollAway();

    bool m_bMetric = false;
    std::vector<std::string> m_sideWords;
    QWidget* m_editor = nullptr;
    // Set while the grid takes the focus back from its own editor.
    bool m_bFocusFromEditor = false;
};
