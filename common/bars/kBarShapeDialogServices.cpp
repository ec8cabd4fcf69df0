/*
 * Runs the shape dialogs as modal windows over the active window and returns their results. Each
 * window lives on the stack and is gone when its method returns, so whatever must survive has to
 * be in the objects the caller passed by reference.
 */
#include "kBarShapeDialogServices.h"
#include "CEditTextWnd.h"
#include "CFormattedTextWnd.h"
#include "CStationLineSheet.h"
#include "CStyleSheetWnd.h"
#include "platform/ui/CBlockingUi.h"
#include <QApplication>

bool kBarShapeDialogServices::Offers(Dialog dialog) const
{
    // Own kinds are accepted at once; others depend on the next service, and without one the
    // answer is false.
    return dialog == kEditText || dialog == kFormattedText || dialog == kPropertySheet || dialog == kStationLineSheet || dialog == kOpenFile ||
           (m_pNext && m_pNext->Offers(dialog));
}

int kBarShapeDialogServices::RunEditText(CEditTextDlg& dlg)
{
    CEditTextWnd window(dlg, QApplication::activeWindow());
    return BlockingUi().DoModal(window);
}

int kBarShapeDialogServices::RunFormattedText(CFormattedTextDlg& dlg)
{
    CFormattedTextWnd window(dlg, QApplication::activeWindow());
    // Without the shape's text style there is nothing to edit.
    if (!window.IsReady())
        return IDCANCEL;
    return BlockingUi().DoModal(window);
}

int kBarShapeDialogServices::RunPropertySheet(StylePropertySheet& sheet)
{
    CStyleSheetWnd window(sheet, QApplication::activeWindow());
    return BlockingUi().DoModal(window);
}

int kBarShapeDialogServices::RunStationLineSheet(kStationLn& copy, const kScale& scale, bool metric,
                                                 const kEnvironment& environment)
{
    CStationLineSheet sheet(copy, scale, metric, environment, QApplication::activeWindow());
    return BlockingUi().DoModal(sheet);
}

// The flags ask for the explorer look without the read-only box, which is how the window
// system's file dialog shows anyway.
int kBarShapeDialogServices::RunOpenFile(const std::string& filter, DWORD, std::string& path)
{
    // The dialog starts from the caller's path but works on a copy, so cancelling leaves path
    // unchanged.
    std::string chosen = path;
    if (!BlockingUi().GetFileName(true, filter, chosen, QApplication::activeWindow()))
        return IDCANCEL;
    path = chosen;
    return IDOK;
}
