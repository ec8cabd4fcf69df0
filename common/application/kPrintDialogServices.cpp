#include "kPrintDialogServices.h"
#include "platform/services/CSeam.h"

namespace {

kPrintDialogServices g_noServices;
kPrintDialogServices* g_services = nullptr;

// Page Setup, Print Setup and Print.
enum : UINT { kCmdPageSetup = 57605, kCmdPrintSetup = 57606, kCmdPrint = 57607 };

const CSeam g_seam("the print dialogs", CSeam::kByCommands, {kCmdPageSetup, kCmdPrintSetup, kCmdPrint},
                   [] { return !PrintDialogServices().Offers(); });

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

kPrintDialogServices& PrintDialogServices()
{
    return g_services ? *g_services : g_noServices;
}

kPrintDialogServices* SetPrintDialogServices(kPrintDialogServices* services)
{
    kPrintDialogServices* previous = g_services;
    g_services = services;
    return previous;
}
