#pragma once
// The system's default printer.
#include <string>

// True and the default printer's name; empty when the system has none, or when its
// default names a printer it no longer has.
bool GetDefaultPrinterName(std::string& name);
