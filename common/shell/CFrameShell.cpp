/*
 * Connects the engine's requests to windows: messages go to frames that the derived program names
 * through virtual methods, and dialogs run modally and hand their result code back. Each dialog
 * lives on the stack for one call, so whatever the engine needs from it must be copied out before
 * the return.
 */
#include "CFrameShell.h"
#include "common/application/kEnvironment.h"
#include "CExportFileWnd.h"
#include "CImageExportWnd.h"
#include "common/editor/CNewDrawingDlg.h"
#include "common/model/CExportFileDialog.h"
#include "common/model/CImageExportDlg.h"
#include "common/model/kNewDrawingRequest.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/WndMessages.h"
#include <QApplication>

bool CFrameShell::Offers(Dialog dialog) const
{
    return dialog == kNewDrawing || dialog == kExportFile;
}

void CFrameShell::SendToActiveFrameTree(UINT message, std::uintptr_t wParam, std::intptr_t lParam)
{
    QWidget* content = ActiveFrameContent();
    if (!content)
        return;
    // The content gets the message itself first; the second call covers the windows inside it.
    SendWndMessage(content, message, wParam, lParam);
    SendMessageToDescendants(content, message, wParam, lParam);
}

CDC* CFrameShell::GetFramePrinterDC(CWnd*)
{
    QWidget* frame = PrinterFrame();
    if (!frame)
        return nullptr;
    // The message's integer answer carries the pointer, so an answer of 0 becomes null, the same
    // result as having no frame.
    return reinterpret_cast<CDC*>(SendWndMessage(frame, kMsgGetPrinterDC, 0, 0));
}

int CFrameShell::RunNewDrawingDlg(kNewDrawingRequest& request)
{
    CNewDrawingDlg dlg(request.m_pTemplateLists, request.m_environment, DialogParent(request.m_pParent));
    const int result = dlg.DoModal();
    // Any result but IDOK leaves the request's path and rotation as the caller set them.
    if (result == IDOK) {
        request.m_strTemplatePath = dlg.GetTemplatePath();
        request.m_nRotation = dlg.GetRotation();
    }
    return result;
}

int CFrameShell::RunExportFileDialog(CExportFileDialog& dlg)
{
    CExportFileWnd window(dlg, DialogParent(dlg.m_pParent));
    return BlockingUi().DoModal(window);
}

int CFrameShell::RunImageExportDlg(CImageExportDlg& dlg)
{
    CImageExportWnd window(dlg, QApplication::activeModalWidget());
    return BlockingUi().DoModal(window);
}
