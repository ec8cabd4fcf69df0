#pragma once
// The edit box the point grid opens over a text cell. Its input mode decides which
// characters it takes; keys that walk the grid (Tab, Enter, arrows, Ctrl + Home / End,
// Page Up / Down) move the edit to another cell, Esc cancels it. Losing the focus ends
// the edit: the grid gets the text (none when cancelled) and the box deletes itself.
#include "platform/base/WinTypes.h"
#include <QLineEdit>

class CStationPointGrid;

class CGridCellEdit : public QLineEdit
{
public:
    // Everything; metric distances; feet-and-inch distances; metric stations; feet stations.
    enum Mode : int { kAnyText = 0, kMetricDistance = 1, kFeetDistance = 2, kMetricStation = 3, kFeetStation = 4 };
    // Room after the text when the box widens.
    static constexpr int kWidenMargin = 5;

    CGridCellEdit(CStationPointGrid* grid, int row, int column, Mode mode, const QString& text);

    // Whether the mode takes the character with the caret at the position.
    static bool Accepts(Mode mode, QChar c, int caret);
    // Ends the edit once: the grid gets the text, the box goes.
    void Finish();

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Widen();

    CStationPointGrid* m_pGrid;
    int m_nRow;
    int m_nColumn;
    Mode m_mode;
    bool m_bCancelled = false;
    bool m_bFinished = false;
};
