#include "kPrintDialogServices.h"
#include "kEnvironment.h"
#include "platform/services/CSeam.h"

namespace {

// Page Setup, Print Setup and Print.
enum : UINT { kCmdPageSetup = 57605, kCmdPrintSetup = 57606, kCmdPrint = 57607 };

const CSeam g_printDialogsSeam("the print dialogs", CSeam::kByCommands, {kCmdPageSetup, kCmdPrintSetup, kCmdPrint},
                   [](const IServiceScope& scope) { return !kEnvironment::Of(scope).PrintDialogs().Offers(); });

} // namespace

bool kPrintDialogServices::Offers() const
{
    return false;
}

bool kPrintDialogServices::RunPageSetup(QPrinter&)
{
    return false;
}

bool kPrintDialogServices::RunPrintSetup(QPrinter&)
{
    return false;
}

bool kPrintDialogServices::RunPrint(QPrinter&)
{
    return false;
}
