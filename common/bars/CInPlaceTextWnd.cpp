/*
 * Runs a popup with one text field from showing to closing. Showing places the window and fills
 * the field from m_strText; accept reads the field back into it, while reject leaves it as it was.
 * Enter, a left release outside and an outside close all lead to accept, and both endings pass
 * through done.
 */
#include "CInPlaceTextWnd.h"

#include "common/application/CInPlaceTextDlg.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

CInPlaceTextWnd::CInPlaceTextWnd(const SPoint& position, std::string text, QWidget* owner)
    : QDialog(owner, Qt::Popup), m_position(position), m_strText(std::move(text))
{
    CDialogTemplate::Create(CInPlaceTextDlg::IDD, *this);
    // The buttons are there for their keys only.
    for (UINT id : {UINT(IDOK), UINT(IDCANCEL)}) {
        if (QWidget* button = CDialogTemplate::GetDlgItem(*this, id))
            button->hide();
    }
    // Stays null if the template's item is missing or is not a QLineEdit, hence the checks before
    // each use.
    m_pEdit = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(*this, CInPlaceTextDlg::IDC_TEXT));
    if (m_pEdit)
        m_pEdit->setFrame(false);
}

void CInPlaceTextWnd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Cleared on each showing, so a window that was ended before can be opened again.
    m_bEnding = false;
    // The client area's centre on the position, the size kept.
    QPoint at(m_position.x, m_position.y);
    if (QWidget* owner = parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(owner);
        // The popup is placed in screen coordinates, so a point given relative to the owner must
        // be mapped first.
        at = (area ? area->viewport() : owner)->mapToGlobal(at);
    }
    // A 120 by 20 window centred on (400, 300) has its corner at (340, 290).
    move(at.x() - width() / 2, at.y() - height() / 2);
    CDataExchange exchange(*this, false);
    exchange.Text(CInPlaceTextDlg::IDC_TEXT, m_strText);
    if (m_pEdit) {
        m_pEdit->selectAll();
        m_pEdit->setFocus(Qt::PopupFocusReason);
    }
}

void CInPlaceTextWnd::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The thin border of the box.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // A one-pixel outline is drawn at x + width, so the rectangle is made one pixel smaller to
    // keep its right and bottom edges inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CInPlaceTextWnd::accept()
{
    CDataExchange exchange(*this, true);
    exchange.Text(CInPlaceTextDlg::IDC_TEXT, m_strText);
    QDialog::accept();
}

void CInPlaceTextWnd::done(int result)
{
    // Set before the base class closes the window, because closeEvent would otherwise take that
    // for an outside close and turn a Cancel into OK.
    m_bEnding = true;
    QDialog::done(result);
}

void CInPlaceTextWnd::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
}

void CInPlaceTextWnd::mousePressEvent(QMouseEvent* event)
{
    // A popup closes itself on a press outside it; this one waits for the release.
    if (!rect().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CInPlaceTextWnd::mouseReleaseEvent(QMouseEvent* event)
{
    // The position is relative to this window, so a release elsewhere on the screen falls outside
    // rect(). Other buttons do not end the edit.
    if (event->button() == Qt::LeftButton && !rect().contains(event->position().toPoint())) {
        accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void CInPlaceTextWnd::closeEvent(QCloseEvent* event)
{
    // Closed from outside (another application took the pointer): the text typed counts.
    if (!m_bEnding && isVisible())
        accept();
    event->accept();
}
