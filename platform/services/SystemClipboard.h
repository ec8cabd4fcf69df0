#pragma once
// The system clipboard, taking one data source of several formats at a time, each given
// as the bytes of a file type other programs read (a bitmap file, a placeable metafile)
// or of a private format under its registered name, and offering what is on it back.
// What comes back may come from any program: readers treat it as outside data.
// The program uses the system's clipboard; tests install an in-memory one.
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
    // Whether the clipboard offers the type; a clipboard that cannot be read offers none.
    virtual bool HasData(const std::string& /*type*/) { return false; }
    // The bytes offered under the type; empty when it is not offered or holds more than
    // maxBytes.
    virtual std::vector<BYTE> GetData(const std::string& /*type*/, size_t /*maxBytes*/) { return {}; }
};

// The clipboard in use; without one installed, the system's.
ISystemClipboard& SystemClipboard();
// Installs a clipboard (null restores the system's); returns the previous one.
ISystemClipboard* SetSystemClipboard(ISystemClipboard* clipboard);
