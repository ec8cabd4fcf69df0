/*
 * Lets the user pick one of a cell's words in a small list over the grid. Key presses go to the
 * grid first and to QListWidget only if the grid declines them. Finish reports the selected word
 * once and removes the list; there is no cancelled state, so the grid gets a string in every case.
 */
#include "CGridCellList.h"
#include "CStationPointGrid.h"
#include <QFocusEvent>
#include <QKeyEvent>

CGridCellList::CGridCellList(CStationPointGrid* grid, int row, int column, const std::vector<std::string>& words,
                             const std::string& current)
    : QListWidget(grid->viewport()), m_pGrid(grid), m_nRow(row), m_nColumn(column)
{
    setObjectName(QStringLiteral("cell%1").arg(CStationPointGrid::kEditorId));
    setFont(grid->font());
    setFrameShape(QFrame::Box);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const std::string& word : words) {
        addItem(QString::fromStdString(word));
        // If no word equals the current one, no row is chosen here; if several do, the last one
        // wins.
        if (word == current)
            setCurrentRow(count() - 1);
    }
}

bool CGridCellList::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab is caught here because Qt's event handling would otherwise use it to move the focus.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            m_pGrid->WalkOnKeyPress(*key, m_nRow, m_nColumn, false))
            return true;
    }
    return QListWidget::event(event);
}

void CGridCellList::keyPressEvent(QKeyEvent* event)
{
    if (m_pGrid->WalkOnKeyPress(*event, m_nRow, m_nColumn, false))
        return;
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)
        return;
    QListWidget::keyPressEvent(event);
}

void CGridCellList::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_pGrid->WalkOnKeyRelease(*event, m_nRow, m_nColumn))
        QListWidget::keyReleaseEvent(event);
}

void CGridCellList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    // A popup borrows the focus only briefly, so the list stays open.
    if (event->reason() != Qt::PopupFocusReason)
        Finish();
}

void CGridCellList::Finish()
{
    if (m_bFinished)
        return;
    m_bFinished = true;
    const QListWidgetItem* selected = currentItem();
    // An item can be current without being selected, so both are checked.
    m_pGrid->OnEndLabelEdit(this, m_nRow, m_nColumn,
                            selected && selected->isSelected() ? selected->text().toStdString() : std::string());
    hide();
    deleteLater();
}
