/*
 * Gives the answers that hold where no print dialogs are supplied: Offers says no, each run
 * reports a cancel without touching the printer, and the seam tests that same answer for the three
 * print commands.
 */
#include "kPrintDialogServices.h"
#include "CommandIds.h"
#include "kEnvironment.h"
#include "platform/services/CSeam.h"

namespace {

const CSeam g_printDialogsSeam("the print dialogs", CSeam::kByCommands, {kCmdIdPageSetup, kCmdIdPrintSetup, kCmdIdPrint},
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
