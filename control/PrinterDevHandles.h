#pragma once
// The printer of a name as the movable blocks the application's printer is kept in.
#include "platform/base/GlobalMemory.h"
#include <string>

// New device-names and device-mode blocks for the printer of that name, the caller's to
// free; false (nothing made) for a name of 260 characters or more, or one the print
// system does not know.
bool GetPrinterDevHandles(const std::string& printerName, HGLOBAL& devNames, HGLOBAL& devMode);
