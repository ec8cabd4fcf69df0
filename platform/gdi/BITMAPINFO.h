#pragma once
// The header of a device-independent bitmap and its colour table, laid out as stored in
// bitmap files and clipboard blocks (little-endian, no padding).
#include "platform/base/WinTypes.h"

#pragma pack(push, 1)
struct BITMAPINFOHEADER
{
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0; // positive: rows stored bottom-up; negative: top-down
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

// The older 12-byte header form (with 3-byte colour-table entries).
struct BITMAPCOREHEADER
{
    DWORD bcSize = 12;
    WORD bcWidth = 0;
    WORD bcHeight = 0;
    WORD bcPlanes = 1;
    WORD bcBitCount = 0;
};

struct RGBQUAD
{
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)

static_assert(sizeof(BITMAPINFOHEADER) == 40, "40-byte bitmap header");
static_assert(sizeof(BITMAPCOREHEADER) == 12, "12-byte bitmap header");
static_assert(sizeof(RGBQUAD) == 4, "4-byte colour-table entry");
