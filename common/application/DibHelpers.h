#pragma once
// Packed device-independent bitmaps in movable blocks: painting one, its parts and
// sizes, and reading a bitmap file into one. The size functions take a locked block the
// program made or checked (ReadDIBFile checks what it reads).
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinTypes.h"

class CDC;
class CFile;
class CPalette;

// Draws the source rectangle of the bitmap into the destination rectangle (device
// rectangles, top above bottom): unscaled when both have the same size, else stretched.
// Nothing for a null or unreadable block.
void PaintDIB(CDC* dc, const RECT& destination, HGLOBAL dib, const RECT& source);
// The pixel bits: header size plus colour-table size past the start.
BYTE* FindDIBBits(BYTE* dib);
DWORD DIBWidth(const BYTE* dib);
DWORD DIBHeight(const BYTE* dib);
// The colour table's bytes: colours x 4 for the 40-byte header, x 3 for the 12-byte one.
WORD DIBPaletteSize(const BYTE* dib);
// The colours-used count of a 40-byte header when set; else 2, 16 or 256 for 1, 4 or 8
// bits per pixel, 0 for others.
WORD DIBNumColors(const BYTE* dib);
// A new movable block holding the packed bitmap of the open bitmap file, its pixel bits
// moved behind the colour table when the file keeps them elsewhere; null when the file
// is not a bitmap file, cannot be read whole or its header does not fit its contents.
HGLOBAL ReadDIBFile(CFile& file);
// A logical palette (version 0x300) of the bitmap's colour table; false for a null or
// unreadable block and for a bitmap without a colour table (more than 8 bits a pixel).
BOOL CreateDIBPalette(HGLOBAL dib, CPalette* palette);
