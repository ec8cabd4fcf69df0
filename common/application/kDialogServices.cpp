#include "kDialogServices.h"
#include "CommandIds.h"
#include "kEnvironment.h"
#include "platform/services/CSeam.h"

namespace {

template <kDialogServices::Dialog dialog>
bool Missing(const IServiceScope& scope)
{
    return !kEnvironment::Of(scope).Dialogs().Offers(dialog);
}

// A line's end is placed in the point dialog by a right click with Ctrl and Shift on its
// grip, which no command reaches.
const CSeam g_pointDialog("the point position dialog", CSeam::kByCommands, {},
                          Missing<kDialogServices::kPointPosition>);
// A callout's text is typed in the box as soon as the callout is placed.
const CSeam g_inPlaceText("the in-place text box", CSeam::kByCommands, {kCmdIdCallout},
                          Missing<kDialogServices::kInPlaceText>);

} // namespace

bool kDialogServices::Offers(Dialog) const
{
    return false;
}

int kDialogServices::RunInPlaceText(CInPlaceTextDlg&)
{
    return IDCANCEL;
}
