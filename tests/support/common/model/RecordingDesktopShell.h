#pragma once
#include "tests/support/common/application/TestEnvironment.h"
#include "common/model/kDesktopShell.h"
#include "platform/services/MessageSink.h"
#include <deque>
#include <functional>
#include <string>
#include <vector>

class kDrawing;
class kTemplateLists;

// Test stand-in for the desktop shell: records every request with its arguments and
// answers with prepared replies. Gives itself to an environment of its own,
// the module's while it lives.
class RecordingDesktopShell : public kDesktopShell
{
public:
    struct Message {
        UINT message = 0;
        std::uintptr_t wParam = 0;
        std::intptr_t lParam = 0;
    };
    struct NewDrawingCall {
        kTemplateLists* templateLists = nullptr;
        CWnd* parent = nullptr;
    };
    struct ExportCall {
        kDrawing* drawing = nullptr;
        BOOL openFileDialog = FALSE;
        std::string defaultExt;
        std::string fileName;
        DWORD flags = 0;
        std::string filter;
        CWnd* parent = nullptr;
        DWORD filterIndex = 0;
        std::string initialDir;
    };
    // The new-drawing chooser's answer: result, then what the user chose on OK.
    struct NewDrawingReply {
        int result = IDOK;
        std::string templatePath;
        int rotation = 0;
    };

    RecordingDesktopShell();
    ~RecordingDesktopShell() override;
    RecordingDesktopShell(const RecordingDesktopShell&) = delete;
    RecordingDesktopShell& operator=(const RecordingDesktopShell&) = delete;

    // Both dialogs, recorded.
    bool Offers(Dialog) const override { return true; }
    void SendToActiveFrameTree(UINT message, std::uintptr_t wParam,
                               std::intptr_t lParam) override;
    CDC* GetFramePrinterDC(CWnd* window) override;
    int RunNewDrawingDlg(kNewDrawingRequest& dlg) override;
    int RunExportFileDialog(CExportFileDialog& dlg) override;
    // Each reply gets the options dialog (to change its texts) and returns its result;
    // cancelled once they run out.
    int RunImageExportDlg(CImageExportDlg& dlg) override;
    // Recorded in shellOpened; answers shellOpens.
    bool OpenWithShell(const std::string& path) override;

    std::vector<Message> messages;
    std::vector<CWnd*> printerDCRequests;
    std::vector<NewDrawingCall> newDrawingDialogs;
    std::vector<ExportCall> exportDialogs;
    std::vector<std::string> shellOpened;

    // Prepared answers. Dialogs are cancelled once their replies run out.
    CDC* printerDC = nullptr;
    std::deque<NewDrawingReply> newDrawingReplies;
    std::deque<int> exportReplies;
    std::deque<std::function<int(CImageExportDlg&)>> imageExportReplies;
    bool shellOpens = true;

    // The environment that holds the stand-in.
    TestEnvironment& Environment() { return m_environment; }

private:
    TestEnvironment m_environment;
};
