#include "kProgressServices.h"
#include "platform/services/CSeam.h"

namespace {

// Without a user interface there is no window to show progress in.
class kNoProgressServices : public kProgressServices
{
public:
    bool CreateWindow(CProgressDlg&, CWnd*) override { return false; }
    void PumpMessages(CProgressDlg&) override {}
    void Refresh(CProgressDlg&) override {}
    void DestroyWindow(CProgressDlg&) override {}
};

kNoProgressServices g_noServices;
kProgressServices* g_services = nullptr;

// Imports and long rebuilds show their progress in it.
const CSeam g_seam("the progress dialog", CSeam::kAlways, {}, [] { return g_services == nullptr; });

} // namespace

kProgressServices& ProgressServices()
{
    return g_services ? *g_services : g_noServices;
}

kProgressServices* SetProgressServices(kProgressServices* services)
{
    kProgressServices* previous = g_services;
    g_services = services;
    return previous;
}
