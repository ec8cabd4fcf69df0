#include "DefaultPrinterDC.h"
#include "DefaultPrinter.h"
#include "platform/gdi/CPrinterDC.h"
#include <memory>

CDC* CreateDefaultPrinterDC()
{
    std::string name;
    if (!GetDefaultPrinterName(name) || name.empty())
        return nullptr;
    auto dc = std::make_unique<CPrinterDC>();
    if (!dc->CreatePrinterDC(name))
        return nullptr;
    return dc.release();
}
