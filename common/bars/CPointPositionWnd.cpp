/*
 * Puts a Qt window over an existing point dialog object. The constructor builds the controls and
 * fills them from the object's coordinates, and accept() copies the typed values back before it
 * closes the window.
 */
#include "CPointPositionWnd.h"

#include "common/application/CPointPositionDlg.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"

CPointPositionWnd::CPointPositionWnd(CPointPositionDlg& dlg, QWidget* parent) : QDialog(parent), m_dlg(dlg)
{
    CDialogTemplate::Create(CPointPositionDlg::IDD, *this);
    // The exchange finds its fields by id, so the template's controls must exist by now.
    CDataExchange exchange(*this, false);
    exchange.Text(CPointPositionDlg::IDC_POINT_X, m_dlg.m_nX);
    exchange.Text(CPointPositionDlg::IDC_POINT_Y, m_dlg.m_nY);
}

void CPointPositionWnd::accept()
{
    // The dialog's values change only when both fields read.
    int x = m_dlg.m_nX;
    int y = m_dlg.m_nY;
    CDataExchange exchange(*this, true);
    exchange.Text(CPointPositionDlg::IDC_POINT_X, x);
    exchange.Text(CPointPositionDlg::IDC_POINT_Y, y);
    if (exchange.Failed())
        return;
    m_dlg.m_nX = x;
    m_dlg.m_nY = y;
    QDialog::accept();
}
