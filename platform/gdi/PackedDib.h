#pragma once
// Packed device-independent bitmaps (header, colour table, pixel bits in one block) and
// bitmap files (the same behind a 14-byte file header). Every count of a header is
// checked against the block it came in before anything is read, so a damaged bitmap
// reads as nothing instead of reading past its block.
#include "BITMAPINFO.h"
#include "GdiDefs.h"
#include "platform/base/GlobalMemory.h"
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

class PackedDib
{
public:
    // Where the parts of a checked packed bitmap lie, as offsets into its block.
    struct Layout
    {
        DWORD headerSize = 0;
        int width = 0;
        int height = 0; // negative: rows stored top-down
        int bitCount = 0;
        DWORD compression = BI_RGB;
        int colours = 0;      // colour-table entries
        int entrySize = 4;    // bytes per colour-table entry
        size_t tableOffset = 0;
        size_t bitsOffset = 0;
        size_t imageBytes = 0; // rows padded to 4 bytes
    };

    // The bitmap file header.
    static constexpr size_t kFileHeaderBytes = 14;
    static constexpr WORD kFileType = 0x4D42; // "BM"

    // Checks the block: a 12-byte or 40-byte (or longer) header, 1, 4, 8, 16, 24 or 32
    // bits per pixel, uncompressed or with bit-field masks (16 and 32 bits), colour table
    // and pixel bits inside the block. bitsOffset: where the pixel bits start, counted
    // from the header (SIZE_MAX: right after the colour table). False when anything does
    // not fit.
    static bool Parse(const void* block, size_t size, Layout& layout, size_t bitsOffset = SIZE_MAX);
    // The pixels of a packed bitmap, top row first; a null image when Parse refuses it.
    static QImage Read(const void* block, size_t size);
    // The pixels of a bitmap file, whose pixel bits lie at the offset its file header
    // names; a null image when it is not a bitmap file or does not check.
    static QImage ReadFile(const void* file, size_t size);
    // The packed bitmap of a bitmap file with the pixel bits moved right behind the
    // colour table, as packed bitmaps keep them; empty when it does not check.
    static std::vector<BYTE> PackFile(const void* file, size_t size);

    // The image as a packed bitmap of 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel, rows
    // bottom-up. Up to 8 bits the colour table holds the image's own colours when they
    // fit, else a fixed table of the standard colours and a colour cube, each pixel
    // taking the nearest entry. core: the 12-byte header with 3-byte entries (1, 4, 8
    // and 24 bits only). Empty for a null image or another bit count.
    static std::vector<BYTE> Write(const QImage& image, int bitCount, bool core = false);
    // The same with the 40-byte header, written straight into a new movable block the
    // caller owns; null for none or without memory.
    static HGLOBAL WriteGlobal(const QImage& image, int bitCount);
    // The bytes in a new movable block the caller owns; null for none or without memory.
    static HGLOBAL ToGlobal(const std::vector<BYTE>& packed);
    // A bitmap file of the packed bitmap: the file header, then the block.
    static std::vector<BYTE> FileBytes(const std::vector<BYTE>& packed);

    // The bits per pixel of a packed bitmap of a device of that many planes times bits:
    // 1, 4, 8 or 24.
    static int BitsFor(int deviceBits);
    // The fixed colour table of 2, 16 or 256 entries.
    static std::vector<RGBQUAD> StandardColours(int bitCount);
    // The entry nearest to the colour.
    static BYTE NearestIndex(const std::vector<RGBQUAD>& table, QRgb colour);
};
