#pragma once
// The list the point grid opens over a Dir cell: the line's two side words, the cell's
// word selected; Up and Down change it, Tab and Enter walk the grid. Losing the focus
// ends the edit with the selected word (an empty text for none).
#include <QListWidget>
#include <string>
#include <vector>

class CStationPointGrid;

class CGridCellList : public QListWidget
{
public:
    CGridCellList(CStationPointGrid* grid, int row, int column, const std::vector<std::string>& words,
                  const std::string& current);

    void Finish();

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CStationPointGrid* m_pGrid;
    int m_nRow;
    int m_nColumn;
    bool m_bFinished = false;
};
