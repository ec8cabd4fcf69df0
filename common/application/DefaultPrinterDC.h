#pragma once
// A device context on the application's current printer.
class CDC;
class CQvDrawApp;

// A new context on the application's current printer (the system's default until one is
// chosen), owned by the caller; null when there is no printer or it cannot be opened.
CDC* CreateDefaultPrinterDC(CQvDrawApp& app);
