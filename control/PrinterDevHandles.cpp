#include "PrinterDevHandles.h"
#include "common/application/CQvDrawApp.h"

namespace {

// A printer name this long or longer names no printer.
constexpr std::size_t kMaxPrinterName = 260;

} // namespace

bool GetPrinterDevHandles(const std::string& printerName, HGLOBAL& devNames, HGLOBAL& devMode)
{
    devNames = nullptr;
    devMode = nullptr;
    if (printerName.size() >= kMaxPrinterName)
        return false;
    return CQvDrawApp::CreatePrinterHandles(printerName, devMode, devNames);
}
