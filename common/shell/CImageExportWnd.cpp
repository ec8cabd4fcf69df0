/*
 * Shows the values of a CImageExportDlg in a window and hands the edited ones back to it for
 * checking. The window keeps only a reference, so the engine's object must outlive it.
 * Construction builds the controls, fills the lists and then loads the values, in that order.
 */
#include "CImageExportWnd.h"
#include "common/model/CImageExportDlg.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"
#include <QComboBox>
#include <QLineEdit>

CImageExportWnd::CImageExportWnd(CImageExportDlg& dlg, QWidget* owner) : QDialog(owner), m_dlg(dlg)
{
    CDialogTemplate::Create(CImageExportDlg::IDD, *this);
    if (auto* resolutions = qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(*this, CImageExportDlg::IDC_RESOLUTION))) {
        for (const char* resolution : kResolutions)
            resolutions->addItem(resolution);
    }
    OnInitDialog();
}

bool CImageExportWnd::OnInitDialog()
{
    // The palette entries must be in place before Exchange(false), because the palette text
    // selects one of them.
    if (auto* palettes = qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(*this, CImageExportDlg::IDC_PALETTE))) {
        palettes->clear();
        for (const std::string& text : m_dlg.m_paletteTexts)
            palettes->addItem(QString::fromStdString(text));
    }
    Exchange(false);
    return true;
}

// True takes the controls into the engine's members, false shows the members in the controls.
void CImageExportWnd::Exchange(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Text(CImageExportDlg::IDC_PALETTE, m_dlg.m_strPalette);
    exchange.Text(CImageExportDlg::IDC_HEIGHT, m_dlg.m_strHeight);
    exchange.Text(CImageExportDlg::IDC_MARGIN, m_dlg.m_strMargin);
    exchange.Text(CImageExportDlg::IDC_WIDTH, m_dlg.m_strWidth);
    exchange.Text(CImageExportDlg::IDC_RESOLUTION, m_dlg.m_strResolution);
    exchange.Check(CImageExportDlg::IDC_COMPRESS, m_dlg.m_bCompress);
}

void CImageExportWnd::accept()
{
    // OnOK checks the members, not the controls, so they must be up to date first. A refused text
    // therefore stays in the members as well as on the screen.
    Exchange(true);
    UINT focus = 0;
    if (m_dlg.OnOK(focus)) {
        QDialog::accept();
        return;
    }
    // OnOK names the control to correct in focus. Its text is selected so that typing replaces it;
    // a combo box has a line edit to select in only when it is editable.
    if (QWidget* control = CDialogTemplate::GetDlgItem(*this, focus)) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
    }
}
