#include "DefaultPrinter.h"
#include "platform/services/Printers.h"

bool GetDefaultPrinterName(std::string& name)
{
    // As on the NT family: a system without a default printer answers an empty name
    // and success.
    name = Printers().DefaultPrinterName();
    return true;
}
