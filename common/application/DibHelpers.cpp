/*
 * Handles packed bitmaps, in which header, colour table and pixel bits follow one another in a
 * single memory block. PaintDIB and CreateDIBPalette lock the block, let PackedDib::Parse check it
 * and work from the layout it fills in. The size functions check nothing: they read header fields
 * at fixed offsets and build on each other, so they need a block that was checked before.
 */
#include "DibHelpers.h"
#include "platform/base/CFile.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPalette.h"
#include "platform/gdi/PackedDib.h"
#include <cstring>
#include <vector>

namespace {

DWORD HeaderSize(const BYTE* dib)
{
    DWORD size = 0;
    std::memcpy(&size, dib, sizeof(size));
    return size;
}

bool IsInfoHeader(const BYTE* dib)
{
    return HeaderSize(dib) == sizeof(BITMAPINFOHEADER);
}

// The 40-byte header has the count at 14, behind a 4-byte size, width and height and a 2-byte
// plane count; the 12-byte header has 2-byte width and height, which brings it to 10.
WORD BitCount(const BYTE* dib)
{
    WORD bits = 0;
    std::memcpy(&bits, dib + (IsInfoHeader(dib) ? 14 : 10), sizeof(bits));
    return bits;
}

// Files larger than this are not read into memory.
constexpr ULONGLONG kMaxFileBytes = 1ULL << 30;

} // namespace

void PaintDIB(CDC* dc, const RECT& destination, HGLOBAL dib, const RECT& source)
{
    if (!dc || !dib)
        return;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    PackedDib::Layout layout;
    if (bytes && PackedDib::Parse(bytes, GlobalSize(dib), layout)) {
        const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes);
        const int destWidth = destination.right - destination.left;
        const int destHeight = destination.bottom - destination.top;
        const int srcWidth = source.right - source.left;
        const int srcHeight = source.bottom - source.top;
        // For a bottom-up bitmap of 100 rows and a source from row 10 to 30, the call below starts
        // at 100 - 30 = 70, counted from the last row.
        const int height = layout.height < 0 ? -layout.height : layout.height;
        dc->SetStretchBltMode(COLORONCOLOR);
        // Rows are stored bottom-up: the source rectangle counts from the last row.
        dc->StretchDIBits(destination.left, destination.top, destWidth, destHeight, source.left,
                          height - source.bottom, srcWidth, srcHeight, bytes + layout.bitsOffset, info,
                          DIB_RGB_COLORS, SRCCOPY, layout.imageBytes);
    }
    GlobalUnlock(dib);
}

// An 8-bit bitmap with a 40-byte header and no colours-used count has its bits at 40 + 256 x 4 =
// 1064.
BYTE* FindDIBBits(BYTE* dib)
{
    return dib + HeaderSize(dib) + DIBPaletteSize(dib);
}

DWORD DIBWidth(const BYTE* dib)
{
    if (IsInfoHeader(dib)) {
        DWORD width = 0;
        std::memcpy(&width, dib + 4, sizeof(width));
        return width;
    }
    WORD width = 0;
    std::memcpy(&width, dib + 4, sizeof(width));
    return width;
}

DWORD DIBHeight(const BYTE* dib)
{
    if (IsInfoHeader(dib)) {
        DWORD height = 0;
        std::memcpy(&height, dib + 8, sizeof(height));
        return height;
    }
    WORD height = 0;
    std::memcpy(&height, dib + 6, sizeof(height));
    return height;
}

WORD DIBPaletteSize(const BYTE* dib)
{
    return static_cast<WORD>(DIBNumColors(dib) * (IsInfoHeader(dib) ? sizeof(RGBQUAD) : 3));
}

WORD DIBNumColors(const BYTE* dib)
{
    if (IsInfoHeader(dib)) {
        DWORD used = 0;
        std::memcpy(&used, dib + 32, sizeof(used));
        // A count that is set overrules the bit depth: 16 used colours in an 8-bit bitmap make a
        // table of 16 x 4 = 64 bytes, not 1024.
        if (used != 0)
            return static_cast<WORD>(used);
    }
    switch (BitCount(dib)) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

HGLOBAL ReadDIBFile(CFile& file)
{
    const ULONGLONG length = file.GetLength();
    // The upper limit also keeps the length within the UINT that Read takes below.
    if (length < PackedDib::kFileHeaderBytes || length > kMaxFileBytes)
        return nullptr;
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    if (file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
        return nullptr;
    return PackedDib::ToGlobal(PackedDib::PackFile(bytes.data(), bytes.size()));
}

BOOL CreateDIBPalette(HGLOBAL dib, CPalette* palette)
{
    if (!dib || !palette)
        return FALSE;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    PackedDib::Layout layout;
    BOOL created = FALSE;
    // A bitmap deeper than 8 bits is refused even if it carries colour entries.
    if (bytes && PackedDib::Parse(bytes, GlobalSize(dib), layout) && layout.bitCount <= 8 && layout.colours > 0) {
        std::vector<PALETTEENTRY> entries(static_cast<size_t>(layout.colours));
        for (size_t i = 0; i < entries.size(); ++i) {
            // Blue, green, red in each entry.
            const BYTE* entry = bytes + layout.tableOffset + i * static_cast<size_t>(layout.entrySize);
            entries[i].peRed = entry[2];
            entries[i].peGreen = entry[1];
            entries[i].peBlue = entry[0];
            entries[i].peFlags = 0;
        }
        created = palette->CreatePalette(0x300, entries);
    }
    GlobalUnlock(dib);
    return created;
}
