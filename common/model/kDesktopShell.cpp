#include "kDesktopShell.h"
#include "common/application/kEnvironment.h"
#include "platform/services/CSeam.h"
#include "platform/services/MessageSink.h"
#include "common/application/CommandIds.h"

namespace {

// Without the desktop program there is no frame to ask and no dialog to show.
class kNoDesktopShell : public kDesktopShell
{
public:
    void SendToActiveFrameTree(UINT, std::uintptr_t, std::intptr_t) override {}
    CDC* GetFramePrinterDC(CWnd*) override { return nullptr; }
    int RunNewDrawingDlg(kNewDrawingRequest&) override { return IDCANCEL; }
    int RunExportFileDialog(CExportFileDialog&) override { return IDCANCEL; }
    int RunImageExportDlg(CImageExportDlg&) override { return IDCANCEL; }
};

kNoDesktopShell g_noShell;


// The frames' messages, the printer's reference context.
const CSeam g_shellSeam("the desktop shell", CSeam::kAlways, {}, kEnvironment::Lacks<kDesktopShell>);
// An empty drawing asks for its template at once; Erase & Start Over asks for one.
const CSeam g_newDrawing("the New Drawing dialog", CSeam::kAlways, {kCmdIdStartOver},
                         [](const IServiceScope& scope) { return !DesktopShell(kEnvironment::Of(scope)).Offers(kDesktopShell::kNewDrawing); });
const CSeam g_exportFile("the image export dialog", CSeam::kByCommands, {kCmdIdExport},
                         [](const IServiceScope& scope) { return !DesktopShell(kEnvironment::Of(scope)).Offers(kDesktopShell::kExportFile); });

} // namespace

bool kDesktopShell::Offers(Dialog) const
{
    return false;
}

bool kDesktopShell::OpenWithShell(const std::string&)
{
    return false;
}

kDesktopShell& DesktopShell(const kEnvironment& environment)
{
    kDesktopShell* shell = environment.Find<kDesktopShell>();
    return shell ? *shell : g_noShell;
}
