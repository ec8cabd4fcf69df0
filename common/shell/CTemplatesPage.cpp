/*
 * Ties three rows of a name edit and a folder edit to strings through a shared row index.
 */
#include "CTemplatesPage.h"
#include "platform/ui/CDataExchange.h"

CTemplatesPage::CTemplatesPage(QWidget* parent) : COptionsPage(IDD, parent) {}

void CTemplatesPage::DoDataExchange(CDataExchange& exchange)
{
    for (int i = 0; i < kFolders; ++i) {
        exchange.Text(kNameIds[i], m_strName[i]);
        exchange.Text(kFolderIds[i], m_strFolder[i]);
    }
}
