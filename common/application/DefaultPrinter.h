#pragma once
// The system's default printer.
#include <string>

// True and the default printer's name, empty when the system has none.
bool GetDefaultPrinterName(std::string& name);
