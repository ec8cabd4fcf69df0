#include "QtPrintDialogServices.h"
#include "platform/ui/CBlockingUi.h"
#include <QApplication>

bool QtPrintDialogServices::RunPageSetup(QPrinter& printer)
{
    return BlockingUi().PageSetupDialog(printer, QApplication::activeWindow());
}

bool QtPrintDialogServices::RunPrintSetup(QPrinter& printer)
{
    // The print dialog chooses the printer and sets it up; the job is not started here.
    return BlockingUi().PrintDialog(printer, QApplication::activeWindow());
}

bool QtPrintDialogServices::RunPrint(QPrinter& printer)
{
    return BlockingUi().PrintDialog(printer, QApplication::activeWindow());
}
