/*
 * Edits a shape's text in one plain field. The constructor builds the controls and fills the
 * field, and accept reads it back, trims it and stores it in the style held by m_pText.
 */
#include "CEditTextWnd.h"
#include "OwnTextStyle.h"

#include "common/model/CEditTextDlg.h"
#include "common/styles/ksText.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"

#include <QPlainTextEdit>

CEditTextWnd::CEditTextWnd(CEditTextDlg& dlg, QWidget* parent) : QDialog(parent)
{
    CDialogTemplate::Create(CEditTextDlg::IDD, *this);
    if (dlg.m_pDrawing && dlg.m_pShape)
        m_pText = OwnTextStyle(*dlg.m_pDrawing, *dlg.m_pShape, dlg.m_path);
    // Without a text style the field starts empty and accept stores nothing.
    if (m_pText)
        m_pText->GetText(m_strText);
    CDataExchange exchange(*this, false);
    exchange.Text(kTextId, m_strText);
}

QPlainTextEdit* CEditTextWnd::Field() const
{
    return qobject_cast<QPlainTextEdit*>(CDialogTemplate::GetDlgItem(*this, kTextId));
}

void CEditTextWnd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The caret at the start of the text, in view.
    if (QPlainTextEdit* field = Field()) {
        field->moveCursor(QTextCursor::Start);
        field->ensureCursorVisible();
        field->setFocus();
    }
}

void CEditTextWnd::accept()
{
    CDataExchange exchange(*this, true);
    exchange.Text(kTextId, m_strText);
    const size_t end = m_strText.find_last_not_of(" \t\r\n");
    // For "Stop" followed by a blank and a line break, end is 3 and erasing from 4 leaves "Stop".
    // A text of blanks alone finds no end and is erased from 0.
    m_strText.erase(end == std::string::npos ? 0 : end + 1);
    if (m_pText)
        m_pText->SetText(m_strText);
    QDialog::accept();
}
