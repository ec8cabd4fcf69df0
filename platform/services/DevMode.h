#pragma once
// The printer set-up a print dialog hands over in a movable memory block: which fields
// the driver declares and their values.
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinTypes.h"

enum : DWORD { DM_ORIENTATION = 0x1, DM_PAPERSIZE = 0x2, DM_DEFAULTSOURCE = 0x200 };

struct DEVMODE
{
    DWORD dmFields = 0;        // DM_ flags of the fields below that hold a value
    short dmOrientation = 0;   // DMORIENT_
    short dmPaperSize = 0;     // DMPAPER_
    short dmDefaultSource = 0; // DMBIN_
};

// A new block holding the device mode; null when memory cannot be had.
HGLOBAL CreateDevModeBlock(const DEVMODE& devMode);
// The block's device mode; false when the block is null or too small to hold one.
bool ReadDevMode(HGLOBAL block, DEVMODE& devMode);
// Stores the device mode into the block; false when the block is null or too small.
bool WriteDevMode(HGLOBAL block, const DEVMODE& devMode);
