#pragma once
// Movable memory blocks, in place of the platform's global memory: undo mementos and
// clipboard data live in them and are handed around by handle.
#include "WinTypes.h"

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

enum : UINT {
    GMEM_FIXED = 0x0000,
    GMEM_MOVEABLE = 0x0002,
    GMEM_ZEROINIT = 0x0040,
    GMEM_SHARE = 0x2000,
    GMEM_DDESHARE = 0x2000,
    GHND = GMEM_MOVEABLE | GMEM_ZEROINIT,
};

// Null when the size cannot be had.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// Null when the size cannot be had; the old block then stays valid.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags);
void* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Returns null when freed.
HGLOBAL GlobalFree(HGLOBAL block);
