/*
 * Moves the page's switches and unit choice between its controls and its public members.
 */
#include "CEditorPage.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"

CEditorPage::CEditorPage(QWidget* parent) : COptionsPage(IDD, parent)
{
    // Its template item is neither visible nor enabled.
    if (QWidget* import = CDialogTemplate::GetDlgItem(*this, IDC_ENABLE_IMPORT))
        import->hide();
}

void CEditorPage::DoDataExchange(CDataExchange& exchange)
{
    exchange.Check(IDC_START_MAXIMIZED, m_bStartMaximized);
    exchange.Check(IDC_GRAY_INACTIVE, m_bGrayInactive);
    exchange.Check(IDC_SHOW_APEX, m_bShowApex);
    exchange.Radio(IDC_US, m_nUnitType);
    // Still exchanged although its box is hidden, so the stored value survives a visit to the
    // page.
    exchange.Check(IDC_ENABLE_IMPORT, m_bEnableImport);
}
