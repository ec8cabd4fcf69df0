#include "kBarShapeDialogServices.h"
#include "CStationLineSheet.h"
#include "platform/ui/CBlockingUi.h"
#include <QApplication>

bool kBarShapeDialogServices::Offers(Dialog dialog) const
{
    return dialog == kStationLineSheet || dialog == kOpenFile || (m_pNext && m_pNext->Offers(dialog));
}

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

// The flags ask for the explorer look without the read-only box, which is how the window
// system's file dialog shows anyway.
int kBarShapeDialogServices::RunOpenFile(const std::string& filter, DWORD, std::string& path)
{
    std::string chosen = path;
    if (!BlockingUi().GetFileName(true, filter, chosen, QApplication::activeWindow()))
        return IDCANCEL;
    path = chosen;
    return IDOK;
}
