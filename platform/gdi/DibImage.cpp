#include "DibImage.h"
#include "GdiDefs.h"
#include <cstring>

namespace {

struct Layout
{
    int width = 0;
    int height = 0; // negative: top-down
    int bitCount = 0;
    DWORD compression = 0;
    int colours = 0;      // colour-table entries
    int entrySize = 4;    // bytes per colour-table entry
    const BYTE* table = nullptr;
};

bool ReadLayout(const BITMAPINFO* info, Layout& layout)
{
    if (!info)
        return false;
    DWORD size = 0;
    std::memcpy(&size, info, sizeof(size));
    const auto* bytes = reinterpret_cast<const BYTE*>(info);
    if (size >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER header;
        std::memcpy(static_cast<void*>(&header), info, sizeof(header));
        layout.width = header.biWidth;
        layout.height = header.biHeight;
        layout.bitCount = header.biBitCount;
        layout.compression = header.biCompression;
        layout.colours = static_cast<int>(header.biClrUsed > 256 ? 256 : header.biClrUsed);
        layout.entrySize = 4;
        layout.table = bytes + size;
    } else if (size == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER header;
        std::memcpy(static_cast<void*>(&header), info, sizeof(header));
        layout.width = header.bcWidth;
        layout.height = header.bcHeight;
        layout.bitCount = header.bcBitCount;
        layout.entrySize = 3;
        layout.table = bytes + size;
    } else {
        return false;
    }
    if (layout.bitCount <= 8 && layout.colours == 0)
        layout.colours = 1 << layout.bitCount;
    if (layout.bitCount <= 8 && layout.colours > (1 << layout.bitCount))
        layout.colours = 1 << layout.bitCount;
    return true;
}

} // namespace

bool DibImage::Dimensions(const BITMAPINFO* info, int& width, int& height)
{
    Layout layout;
    if (!ReadLayout(info, layout))
        return false;
    width = layout.width;
    height = layout.height;
    return true;
}

QImage DibImage::Decode(const BITMAPINFO* info, const void* bits, std::size_t bitsSize)
{
    Layout layout;
    if (!ReadLayout(info, layout) || !bits)
        return QImage();
    const int bpp = layout.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return QImage();
    if (layout.compression != BI_RGB)
        return QImage();
    const long long width = layout.width;
    const long long height = layout.height < 0 ? -static_cast<long long>(layout.height) : layout.height;
    if (width <= 0 || height <= 0 || width * height > (1LL << 28))
        return QImage();
    const long long stride = ((width * bpp + 31) / 32) * 4;
    if (bitsSize != SIZE_MAX && static_cast<unsigned long long>(stride * height) > bitsSize)
        return QImage();

    QRgb table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(0, 0, 0);
    for (int i = 0; i < layout.colours; ++i) {
        const BYTE* entry = layout.table + i * layout.entrySize;
        table[i] = qRgb(entry[2], entry[1], entry[0]);
    }

    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    const auto* data = static_cast<const BYTE*>(bits);
    for (long long row = 0; row < height; ++row) {
        const BYTE* line = data + row * stride;
        const long long y = layout.height < 0 ? row : height - 1 - row;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (long long x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
                out[x] = table[(line[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                out[x] = table[(line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F];
                break;
            case 8:
                out[x] = table[line[x]];
                break;
            case 16: {
                const unsigned v = line[x * 2] | (line[x * 2 + 1] << 8);
                const int r = (v >> 10) & 0x1F;
                const int g = (v >> 5) & 0x1F;
                const int b = v & 0x1F;
                out[x] = qRgb(r * 255 / 31, g * 255 / 31, b * 255 / 31);
                break;
            }
            case 24:
                out[x] = qRgb(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]);
                break;
            default:
                out[x] = qRgb(line[x * 4 + 2], line[x * 4 + 1], line[x * 4]);
                break;
            }
        }
    }
    return image;
}
