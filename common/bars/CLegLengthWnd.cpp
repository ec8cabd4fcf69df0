/*
 * Moves two texts between the edit fields and a CLegLengthDlg, which does the stepping and
 * checking.
 */
#include "CLegLengthWnd.h"
#include "CUpDownSpin.h"

#include "common/measure/CLegLengthDlg.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"

// The dialog object is kept by reference and must outlive the window. The template is created
// first because the spins and the exchange need its controls.
CLegLengthWnd::CLegLengthWnd(CLegLengthDlg& dlg, QWidget* owner) : QDialog(owner), m_dlg(dlg)
{
    CDialogTemplate::Create(CLegLengthDlg::IDD, *this);
    m_pSpinA = MakeSpin(CLegLengthDlg::IDC_SPIN_A, true);
    m_pSpinB = MakeSpin(CLegLengthDlg::IDC_SPIN_B, false);
    Exchange(false);
}

CUpDownSpin* CLegLengthWnd::MakeSpin(UINT id, bool legA)
{
    return CUpDownSpin::Replace(*this, id, [this, legA](int delta) { OnDeltaPos(legA, delta); });
}

void CLegLengthWnd::Exchange(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Text(CLegLengthDlg::IDC_LEG_A, m_dlg.m_strLegA);
    exchange.Text(CLegLengthDlg::IDC_LEG_B, m_dlg.m_strLegB);
}

void CLegLengthWnd::OnDeltaPos(bool legA, int delta)
{
    // Saved first, so that the step starts from what is typed now.
    Exchange(true);
    m_dlg.StepLeg(legA, delta);
    Exchange(false);
}

void CLegLengthWnd::accept()
{
    Exchange(true);
    if (m_dlg.OnOK())
        QDialog::accept();
}
