#pragma once
// The print system's dialogs (page set-up, print set-up, print) that the program's
// printer operations run, one of the environment's members: the program gives the real
// dialogs, tests a scripted fake. Without them every dialog is cancelled, and the commands that open one are
// disabled (a seam).
class QPrinter;

class kPrintDialogServices
{
public:
    virtual ~kPrintDialogServices() = default;
    // Whether the dialogs open a window here; the defaults, which cancel, offer none.
    virtual bool Offers() const;
    // The page set-up on the printer: paper, orientation and the margins of its page
    // layout; true on OK with the printer changed.
    virtual bool RunPageSetup(QPrinter& printer);
    // The choice of printer and its set-up; true on OK.
    virtual bool RunPrintSetup(QPrinter& printer);
    // The print dialog of a print job (printer, "Print to File (PDF)", copies); true on OK.
    virtual bool RunPrint(QPrinter& printer);
};
