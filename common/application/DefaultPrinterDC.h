#pragma once
// A device context on the default printer.
class CDC;

// A new context on the application's default printer, owned by the caller; null when
// there is no printer or it cannot be opened.
CDC* CreateDefaultPrinterDC();
