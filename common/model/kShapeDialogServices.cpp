#include "kShapeDialogServices.h"

namespace {

// Without a user interface nothing can be edited: every dialog answers Cancel, which
// leaves the shape as it was.
class kNoShapeDialogServices : public kShapeDialogServices
{
public:
    int RunEditText(CEditTextDlg&) override { return IDCANCEL; }
    int RunFormattedText(CFormattedTextDlg&) override { return IDCANCEL; }
    int RunPropertySheet(StylePropertySheet&) override { return IDCANCEL; }
};

kNoShapeDialogServices g_noServices;
kShapeDialogServices* g_services = nullptr;

} // namespace

int kShapeDialogServices::RunStationLineSheet(kStationLn&, const kScale&, bool)
{
    return IDCANCEL;
}

int kShapeDialogServices::RunOpenFile(const std::string&, DWORD, std::string&)
{
    return IDCANCEL;
}

kShapeDialogServices& ShapeDialogServices()
{
    return g_services ? *g_services : g_noServices;
}

kShapeDialogServices* SetShapeDialogServices(kShapeDialogServices* services)
{
    kShapeDialogServices* previous = g_services;
    g_services = services;
    return previous;
}
