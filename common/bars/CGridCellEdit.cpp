/*
 * Edits one text cell of the point grid. Esc cancels, other key presses are offered to the grid as
 * walk keys, and what is left is filtered by the input mode before it enters the text. However the
 * edit ends, Finish reports the cell and its result to the grid, then removes the box.
 */
#include "CGridCellEdit.h"
#include "CStationPointGrid.h"
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>

CGridCellEdit::CGridCellEdit(CStationPointGrid* grid, int row, int column, Mode mode, const QString& text)
    : QLineEdit(text, grid->viewport()), m_pGrid(grid), m_nRow(row), m_nColumn(column), m_mode(mode)
{
    setObjectName(QStringLiteral("cell%1").arg(CStationPointGrid::kEditorId));
    setFont(grid->font());
    setFrame(true);
}

// Judges one character at a time, not the text as a whole. In a metric station '-' is taken at
// caret 0 but refused at caret 3.
bool CGridCellEdit::Accepts(Mode mode, QChar c, int caret)
{
    const bool digit = c >= '0' && c <= '9';
    switch (mode) {
    case kAnyText:
        return true;
    case kMetricDistance:
        return digit || c == '.';
    case kFeetDistance:
        return digit || c == ' ' || c == '.';
    case kMetricStation:
        return digit || c == '+' || c == '.' || (c == '-' && caret == 0);
    case kFeetStation:
        return digit || c == ' ' || c == '+' || c == '.' || (c == '-' && caret == 0);
    }
    return false;
}

bool CGridCellEdit::event(QEvent* event)
{
    // Tab walks the grid instead of the dialog's focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            m_pGrid->WalkOnKeyPress(*key, m_nRow, m_nColumn, true))
            return true;
    }
    return QLineEdit::event(event);
}

void CGridCellEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Set before the grid is told to end the edit, because Finish reads the flag to choose
        // between the text and no value.
        m_bCancelled = true;
        m_pGrid->EndEditing();
        return;
    }
    if (m_pGrid->WalkOnKeyPress(*event, m_nRow, m_nColumn, true))
        return;
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)
        return;
    const QString text = event->text();
    // Keys without a printable character, such as Backspace, and Ctrl combinations skip the filter
    // and go to QLineEdit.
    if (text.size() == 1 && text[0].isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        QChar c = text[0];
        // Feet and inches on the keypad: its operator keys type the blank between them.
        const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
        // In a feet distance, keypad 5, -, 6 gives "5 6". A feet station needs + and - for itself,
        // so there only * and / become blanks.
        if (keypad && ((m_mode == kFeetDistance && QStringLiteral("+-*/").contains(c)) ||
                       (m_mode == kFeetStation && QStringLiteral("*/").contains(c))))
            c = ' ';
        // A typed character replaces the selection, so it lands where the selection starts.
        if (!Accepts(m_mode, c, hasSelectedText() ? selectionStart() : cursorPosition()))
            return;
        insert(QString(c));
        Widen();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CGridCellEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_pGrid->WalkOnKeyRelease(*event, m_nRow, m_nColumn))
        QLineEdit::keyReleaseEvent(event);
}

void CGridCellEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (the context menu) takes the focus only for a while.
    if (event->reason() != Qt::PopupFocusReason)
        Finish();
}

void CGridCellEdit::Finish()
{
    if (m_bFinished)
        return;
    // Set before the grid is called, since hiding a focused box can bring another focus loss and
    // so a second Finish.
    m_bFinished = true;
    // No value means cancelled; an empty string means the user cleared the cell.
    m_pGrid->OnEndLabelEdit(this, m_nRow, m_nColumn,
                            m_bCancelled ? std::nullopt : std::optional<std::string>(text().toStdString()));
    hide();
    // Deletion is deferred because this can run inside one of the box's own event handlers.
    deleteLater();
}

// Text of 80 pixels wants 85. With the box at x 200 in a viewport 270 wide there is room for 70,
// so it gets 70.
void CGridCellEdit::Widen()
{
    const int wanted = QFontMetrics(font()).horizontalAdvance(text()) + kWidenMargin;
    if (width() >= wanted)
        return;
    const int room = m_pGrid->viewport()->width() - x();
    resize(std::min(wanted, room), height());
}
