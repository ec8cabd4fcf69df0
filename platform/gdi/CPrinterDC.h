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
    // A printer that writes its pages to a PDF file.
    BOOL CreatePdfPrinterDC(const std::string& path);

    // The printer drawn on; null before creation.
    QPrinter* GetPrinter() const { return m_printer.get(); }

private:
    BOOL Open(std::unique_ptr<QPrinter> printer);

    std::unique_ptr<QPrinter> m_printer;
};
