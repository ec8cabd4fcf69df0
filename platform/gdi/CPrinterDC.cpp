#include "CPrinterDC.h"
#include <QPrinter>
#include <QPrinterInfo>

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
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printerName));
    if (info.isNull())
        return FALSE;
    return Open(std::make_unique<QPrinter>(info, QPrinter::HighResolution));
}

BOOL CPrinterDC::CreatePdfPrinterDC(const std::string& path)
{
    if (m_hDC || path.empty())
        return FALSE;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    return Open(std::move(printer));
}

BOOL CPrinterDC::Open(std::unique_ptr<QPrinter> printer)
{
    if (!printer->isValid() || !CreateVectorDC(printer.get(), TRUE))
        return FALSE;
    m_printer = std::move(printer);
    return TRUE;
}
