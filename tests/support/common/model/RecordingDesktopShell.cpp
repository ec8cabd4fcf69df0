/*
 * Writes down the requests made to the shell and answers them from fields and queues that a test
 * fills beforehand. Each dialog run takes one reply from the front of its queue, and an empty
 * queue means IDCANCEL. Image export leaves no record: its reply is a function that works on the
 * dialog itself.
 */
#include "RecordingDesktopShell.h"
#include "common/model/CExportFileDialog.h"
#include "common/model/CImageExportDlg.h"
#include "common/model/kNewDrawingRequest.h"
#include "platform/services/MessageSink.h"

RecordingDesktopShell::RecordingDesktopShell()
{
    m_environment.Provide<kDesktopShell>(this);
}

RecordingDesktopShell::~RecordingDesktopShell() = default;

void RecordingDesktopShell::SendToActiveFrameTree(UINT message, std::uintptr_t wParam,
                                                  std::intptr_t lParam)
{
    messages.push_back({message, wParam, lParam});
}

CDC* RecordingDesktopShell::GetFramePrinterDC(CWnd* window)
{
    printerDCRequests.push_back(window);
    return printerDC;
}

int RecordingDesktopShell::RunNewDrawingDlg(kNewDrawingRequest& dlg)
{
    // Recorded before the reply is looked up, so a cancelled run is listed too.
    newDrawingDialogs.push_back({dlg.m_pTemplateLists, dlg.m_pParent});
    if (newDrawingReplies.empty())
        return IDCANCEL;
    NewDrawingReply reply = newDrawingReplies.front();
    newDrawingReplies.pop_front();
    // With any result but IDOK the request keeps its own path and rotation.
    if (reply.result == IDOK) {
        dlg.m_strTemplatePath = reply.templatePath;
        dlg.m_nRotation = reply.rotation;
    }
    return reply.result;
}

int RecordingDesktopShell::RunExportFileDialog(CExportFileDialog& dlg)
{
    const CExportFileDialog::OpenFileName& ofn = dlg.m_ofn;
    exportDialogs.push_back({dlg.m_pDrawing, dlg.m_bOpenFileDialog, ofn.lpstrDefExt,
                             ofn.lpstrFile, ofn.Flags, ofn.lpstrFilter, dlg.m_pParent,
                             ofn.nFilterIndex, ofn.lpstrInitialDir});
    if (exportReplies.empty())
        return IDCANCEL;
    int result = exportReplies.front();
    exportReplies.pop_front();
    return result;
}

int RecordingDesktopShell::RunImageExportDlg(CImageExportDlg& dlg)
{
    if (imageExportReplies.empty())
        return IDCANCEL;
    // The reply leaves the queue before it is called, so a reply that runs the dialog again gets
    // the next one.
    auto reply = std::move(imageExportReplies.front());
    imageExportReplies.pop_front();
    return reply(dlg);
}

bool RecordingDesktopShell::OpenWithShell(const std::string& path)
{
    shellOpened.push_back(path);
    return shellOpens;
}
