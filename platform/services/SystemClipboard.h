#pragma once
// The system clipboard, taking one data source of several formats at a time, each given
// as the bytes of a file type other programs read (a bitmap file, a placeable metafile).
// The program writes to the system's clipboard; tests install a recording fake.
#include "platform/base/WinTypes.h"
#include <string>
#include <utility>
#include <vector>

class ISystemClipboard
{
public:
    virtual ~ISystemClipboard() = default;
    // Replaces the clipboard's contents with the formats, each a MIME type and its bytes.
    virtual void SetData(const std::vector<std::pair<std::string, std::vector<BYTE>>>& formats) = 0;
};

// The clipboard in use; without one installed, the system's.
ISystemClipboard& SystemClipboard();
// Installs a clipboard (null restores the system's); returns the previous one.
ISystemClipboard* SetSystemClipboard(ISystemClipboard* clipboard);
