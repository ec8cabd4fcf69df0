#pragma once
// A device context on a printer that owns the printer object it draws on, so it can be
// handed around like any other context and lets the printer go with it.
#include "CDC.h"
#include <memory>
#include <string>

class QPrinter;

class CPrinterDC : public CDC
{
    DECLARE_DYNAMIC(CPrinterDC)
public:
    CPrinterDC();
    ~CPrinterDC() override;

    // The print system's printer of that name; FALSE when it has none of that name or
    // the printer cannot be used.
    BOOL CreatePrinterDC(const std::string& printerName);
    // A printer that writes its pages to a PDF file (the PDF writer of PrinterBlocks.h).
    BOOL CreatePdfPrinterDC(const std::string& path);
    // A context on the printer, which it takes over; FALSE when it cannot be used.
    BOOL CreateFromPrinter(std::unique_ptr<QPrinter> printer);

    // The printer drawn on; null before creation.
    QPrinter* GetPrinter() const { return m_printer.get(); }

private:
    BOOL Open(std::unique_ptr<QPrinter> printer);

    std::unique_ptr<QPrinter> m_printer;
};
