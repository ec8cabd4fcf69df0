#include "QtPrintDialogServices.h"
#include "CPrintSetupWnd.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include <QApplication>

bool QtPrintDialogServices::RunPageSetup(QPrinter& printer)
{
    return BlockingUi().PageSetupDialog(printer, QApplication::activeWindow());
}

bool QtPrintDialogServices::RunPrintSetup(QPrinter& printer)
{
    // A dialog of its own: the print dialog would offer to print, and choosing the set-up
    // prints nothing.
    CPrintSetupWnd dialog(printer, QApplication::activeWindow());
    if (BlockingUi().DoModal(dialog) != IDOK)
        return false;
    dialog.ApplyTo(printer);
    return true;
}

bool QtPrintDialogServices::RunPrint(QPrinter& printer)
{
    return BlockingUi().PrintDialog(printer, QApplication::activeWindow());
}
