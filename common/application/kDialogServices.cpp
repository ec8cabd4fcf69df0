#include "kDialogServices.h"

namespace {

// Without a user interface nothing can be edited: every dialog answers Cancel, which
// leaves the caller's data as it was.
class kNoDialogServices : public kDialogServices
{
public:
    int RunPointPosition(CPointPositionDlg&) override { return IDCANCEL; }
};

kNoDialogServices g_noServices;
kDialogServices* g_services = nullptr;

} // namespace

int kDialogServices::RunInPlaceText(CInPlaceTextDlg&)
{
    return IDCANCEL;
}

kDialogServices& DialogServices()
{
    return g_services ? *g_services : g_noServices;
}

kDialogServices* SetDialogServices(kDialogServices* services)
{
    kDialogServices* previous = g_services;
    g_services = services;
    return previous;
}
