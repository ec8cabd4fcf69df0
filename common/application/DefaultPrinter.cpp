#include "DefaultPrinter.h"
#include "platform/services/Printers.h"
#include <algorithm>

bool GetDefaultPrinterName(std::string& name)
{
    // As on the NT family: a system without a default printer answers an empty name
    // and success. A default left behind by a removed printer names nothing the system
    // can print on, so it counts as none: kept, it would take the drawing's paper and
    // orientation away from the printer the job really goes to.
    name = Printers().DefaultPrinterName();
    if (!name.empty()) {
        const std::vector<std::string> names = Printers().PrinterNames();
        if (std::find(names.begin(), names.end(), name) == names.end())
            name.clear();
    }
    return true;
}
