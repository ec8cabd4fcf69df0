#pragma once
// The printer names a print dialog hands over in a movable memory block: offsets of
// the driver, device and port texts, each zero-terminated, counted in bytes from the
// block's start.
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinTypes.h"
#include <string>

struct DEVNAMES
{
    WORD wDriverOffset = 0;
    WORD wDeviceOffset = 0;
    WORD wOutputOffset = 0;
    WORD wDefault = 0; // 1 when the names are those of the default printer
};

// A new block with the header and the three texts; null when memory cannot be had or
// the texts do not fit the 16-bit offsets.
HGLOBAL CreateDevNamesBlock(const std::string& driver, const std::string& device,
                            const std::string& output, bool isDefault = false);
// The device text of the block: from its offset up to its terminator or the block's
// end. False when the block is null, shorter than the header, or the offset lies
// outside it.
bool ReadDevNamesDevice(HGLOBAL block, std::string& device);
// The three texts of the block; false (texts untouched) on the same terms as
// ReadDevNamesDevice. A driver or port offset that lies outside gives an empty text.
bool ReadDevNames(HGLOBAL block, std::string& driver, std::string& device, std::string& output);
