#pragma once
// Plays metafile pictures back onto a device context: Windows metafiles (with or without
// the placeable header) and enhanced metafiles. Objects, colours, modes, clipping,
// lines, polygons, rectangles, ellipses, text and bitmaps are drawn; other records are
// passed over. Every record is checked against the bits it came in, so damaged pictures
// draw what they can and nothing outside them is read.
#include "MetafileHandles.h"
#include "platform/base/WinTypes.h"
#include <cstddef>

class CDC;

class MetafilePlayer
{
public:
    // The placeable header's key.
    static constexpr DWORD kPlaceableKey = 0x9AC6CDD7;

    // Windows metafile records in the context's current mapping, as the platform plays
    // them. False when the bits are no metafile.
    static bool PlayWmf(CDC& dc, const BYTE* bits, size_t size);
    // The picture fitted into the device rectangle: an enhanced metafile's frame, a
    // placeable metafile's bounding box, or a plain metafile's window. False when the bits
    // are no metafile of either kind.
    static bool PlayInto(CDC& dc, const BYTE* bits, size_t size, const RECT& rect);
};

BOOL PlayMetaFile(CDC* dc, HMETAFILE metafile);
BOOL PlayEnhMetaFile(CDC* dc, HENHMETAFILE metafile, const RECT* rect);
