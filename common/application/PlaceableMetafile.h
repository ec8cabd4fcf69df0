#pragma once
// A Windows metafile written to disk behind the 22-byte placeable header, which tells
// readers the picture's bounding box and units.
#include "platform/base/WinTypes.h"
#include "platform/gdi/MetafileHandles.h"
#include <string>

// Key, handle, box, 1440 units per inch, reserved, checksum; the box takes the low 16
// bits of the rectangle's values.
constexpr size_t kPlaceableHeaderBytes = 22;
// The exclusive-or of the header's first ten words.
WORD PlaceableHeaderChecksum(const WORD words[10]);
// The 22 header bytes for the box.
std::string PlaceableHeader(const RECT& bounds);
// True when the file was written; false when the metafile is empty or the file cannot
// be created. A write error surfaces as the file layer's exception. A file of that name
// is replaced only when the new one is complete; with `replace` false it stays as it is,
// and the write fails with errno EEXIST.
bool WritePlaceableMetafile(HMETAFILE metafile, const RECT& bounds, const std::string& path, bool replace = true);
