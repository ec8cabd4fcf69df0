#pragma once
// A printer that exists only as a device description: 600 dpi, US Letter, a quarter-inch
// unprintable border. It measures and maps like a printer and draws nowhere, standing in
// as the reference of enhanced metafiles on systems without printers.
class CDC;

// A new context the caller owns; null when it cannot be made.
CDC* CreateReferencePrinterDC();
