#include "kBarShapeDialogServices.h"
#include "CStationLineSheet.h"
#include "platform/ui/CBlockingUi.h"
#include <QApplication>

int kBarShapeDialogServices::RunEditText(CEditTextDlg& dlg)
{
    return m_pNext ? m_pNext->RunEditText(dlg) : IDCANCEL;
}

int kBarShapeDialogServices::RunFormattedText(CFormattedTextDlg& dlg)
{
    return m_pNext ? m_pNext->RunFormattedText(dlg) : IDCANCEL;
}

int kBarShapeDialogServices::RunPropertySheet(StylePropertySheet& sheet)
{
    return m_pNext ? m_pNext->RunPropertySheet(sheet) : IDCANCEL;
}

int kBarShapeDialogServices::RunStationLineSheet(kStationLn& copy, const kScale& scale, bool metric)
{
    CStationLineSheet sheet(copy, scale, metric, QApplication::activeWindow());
    return BlockingUi().DoModal(sheet);
}

int kBarShapeDialogServices::RunOpenFile(const std::string& filter, DWORD flags, std::string& path)
{
    return m_pNext ? m_pNext->RunOpenFile(filter, flags, path) : IDCANCEL;
}
