#include "kDialogServices.h"
#include "platform/services/CSeam.h"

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

// The callout tool.
enum : UINT { kCmdCalloutTool = 40027 };

// A line's end is placed in the point dialog by a right click with Ctrl and Shift on its
// grip, which no command reaches.
const CSeam g_pointDialog("the point position dialog", CSeam::kByCommands, {},
                          [] { return !DialogServices().Offers(kDialogServices::kPointPosition); });
// A callout's text is typed in the box as soon as the callout is placed.
const CSeam g_inPlaceText("the in-place text box", CSeam::kByCommands, {kCmdCalloutTool},
                          [] { return !DialogServices().Offers(kDialogServices::kInPlaceText); });

} // namespace

bool kDialogServices::Offers(Dialog) const
{
    return false;
}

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
