/*
 * Opens a device context on a printer and keeps that printer alive for as long as the context
 * paints on it. The three ways of creating it differ only in where the printer comes from and meet
 * in Open.
 */
#include "CPrinterDC.h"
#include <QPrinter>
#include "PrinterBlocks.h"

IMPLEMENT_DYNAMIC(CPrinterDC, CDC)

CPrinterDC::CPrinterDC() = default;

CPrinterDC::~CPrinterDC()
{
    // The context paints on the printer: it goes first.
    DeleteDC();
}

BOOL CPrinterDC::CreatePrinterDC(const std::string& printerName)
{
    if (m_hDC || printerName.empty())
        return FALSE;
    std::unique_ptr<QPrinter> printer = CreateQueuePrinter(printerName);
    return printer ? Open(std::move(printer)) : FALSE;
}

BOOL CPrinterDC::CreatePdfPrinterDC(const std::string& path)
{
    if (m_hDC || path.empty())
        return FALSE;
    return Open(CreatePdfPrinter(path));
}

BOOL CPrinterDC::CreateFromPrinter(std::unique_ptr<QPrinter> printer)
{
    if (m_hDC || !printer)
        return FALSE;
    return Open(std::move(printer));
}

BOOL CPrinterDC::Open(std::unique_ptr<QPrinter> printer)
{
    if (!printer->isValid() || !CreateVectorDC(printer.get(), TRUE))
        return FALSE;
    // Kept only once the context exists; after a failure the printer is destroyed on return and
    // GetPrinter stays null.
    m_printer = std::move(printer);
    return TRUE;
}
