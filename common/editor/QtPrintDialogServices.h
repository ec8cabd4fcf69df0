#pragma once
// The print system's page set-up and print dialogs and the program's own Print Setup,
// run through the blocking seam of the window layer (so tests answer them without a
// window).
#include "common/application/kPrintDialogServices.h"

class QtPrintDialogServices : public kPrintDialogServices
{
public:
    bool Offers() const override { return true; }
    bool RunPageSetup(QPrinter& printer) override;
    bool RunPrintSetup(QPrinter& printer) override;
    bool RunPrint(QPrinter& printer) override;
};
