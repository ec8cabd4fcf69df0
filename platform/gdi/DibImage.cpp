/*
 * Turns a packed bitmap description and its pixel bits into an opaque 32-bit image. ReadLayout
 * reduces the header forms to one Layout and checks that header, masks and colour table fit the
 * given size. Decode then checks format, dimensions and the size of the bits before it allocates,
 * and converts row by row through the table or the channel masks. The order matters, as the loops
 * themselves make no bounds checks.
 */
#include "DibImage.h"
#include "GdiDefs.h"
#include "LargeImage.h"
#include <cstring>

namespace {

// The fields common to both header forms. The table pointer leads into the caller's info block and
// is good only as long as that block.
struct Layout
{
    int width = 0;
    int height = 0; // negative: top-down
    int bitCount = 0;
    DWORD compression = 0;
    int colours = 0;      // colour-table entries
    int entrySize = 4;    // bytes per colour-table entry
    const BYTE* table = nullptr;
    DWORD masks[3] = {0x7C00, 0x03E0, 0x001F}; // red, green, blue of 16-bit pixels
};

// The shift and width of a colour mask's bits.
void MaskBits(DWORD mask, int& shift, int& bits)
{
    shift = 0;
    bits = 0;
    // A zero mask would keep the loop below running for ever. For 0x03E0 the result is shift 5 and
    // 5 bits.
    if (!mask)
        return;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++bits;
    }
}

// The 8-bit value of the masked channel of a pixel.
int Channel(DWORD value, int shift, int bits)
{
    if (bits == 0)
        return 0;
    // Shifting a DWORD by 32 is undefined, so a full-width mask takes 0 - 1, which is all ones.
    const DWORD field = (value >> shift) & ((bits >= 32 ? 0 : (DWORD(1) << bits)) - 1);
    if (bits >= 8)
        return static_cast<int>(field >> (bits - 8));
    // Narrow channels are stretched so that the largest value reaches 255: of 5 bits, 31 gives 255
    // and 16 gives 131.
    return static_cast<int>(field * 255 / ((DWORD(1) << bits) - 1));
}

bool ReadLayout(const BITMAPINFO* info, Layout& layout, std::size_t infoSize = SIZE_MAX)
{
    if (!info || infoSize < sizeof(DWORD))
        return false;
    DWORD size = 0;
    // Both header forms begin with their own size, which tells them apart. It is copied out, as
    // the block need not be aligned.
    std::memcpy(&size, info, sizeof(size));
    if (size > infoSize)
        return false;
    const auto* bytes = reinterpret_cast<const BYTE*>(info);
    if (size >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER header;
        std::memcpy(static_cast<void*>(&header), info, sizeof(header));
        layout.width = header.biWidth;
        layout.height = header.biHeight;
        layout.bitCount = header.biBitCount;
        layout.compression = header.biCompression;
        // The cap comes before the cast, so a huge count cannot turn negative or outgrow Decode's
        // 256-entry table.
        layout.colours = static_cast<int>(header.biClrUsed > 256 ? 256 : header.biClrUsed);
        layout.entrySize = 4;
        layout.table = bytes + size;
        if (layout.compression == BI_BITFIELDS) {
            // A 40-byte header is followed by the masks; longer ones hold them.
            if (size == sizeof(BITMAPINFOHEADER)) {
                // The subtraction cannot wrap, since size was found to be within infoSize above.
                if (infoSize - size < sizeof(layout.masks))
                    return false;
                layout.table += sizeof(layout.masks);
            } else if (size < sizeof(BITMAPINFOHEADER) + sizeof(layout.masks)) {
                return false;
            }
            std::memcpy(layout.masks, bytes + sizeof(BITMAPINFOHEADER), sizeof(layout.masks));
        } else if (layout.bitCount == 32) {
            // Without masks, 32-bit pixels hold blue in the lowest byte, then green, then red.
            layout.masks[0] = 0xFF0000;
            layout.masks[1] = 0xFF00;
            layout.masks[2] = 0xFF;
        }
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
    // A count of 0 stands for a full table, such as 16 entries at 4 bits.
    if (layout.bitCount <= 8 && layout.colours == 0)
        layout.colours = 1 << layout.bitCount;
    if (layout.bitCount <= 8 && layout.colours > (1 << layout.bitCount))
        layout.colours = 1 << layout.bitCount;
    if (layout.bitCount > 8)
        layout.colours = 0; // a table of optimal colours is not needed to read the pixels
    const std::size_t tableEnd = static_cast<std::size_t>(layout.table - bytes) +
                                 static_cast<std::size_t>(layout.colours) * layout.entrySize;
    return tableEnd <= infoSize;
}

} // namespace

bool DibImage::Dimensions(const BITMAPINFO* info, int& width, int& height)
{
    Layout layout;
    // No size is passed, so info must hold a complete header, with its masks if it uses them. On
    // failure width and height are left untouched.
    if (!ReadLayout(info, layout))
        return false;
    width = layout.width;
    height = layout.height;
    return true;
}

QImage DibImage::Decode(const BITMAPINFO* info, const void* bits, std::size_t bitsSize, std::size_t infoSize)
{
    Layout layout;
    if (!ReadLayout(info, layout, infoSize) || !bits)
        return QImage();
    const int bpp = layout.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return QImage();
    if (layout.compression != BI_RGB && !(layout.compression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
        return QImage();
    int shift[3], width3[3];
    for (int i = 0; i < 3; ++i)
        MaskBits(layout.masks[i], shift[i], width3[i]);
    const long long width = layout.width;
    // Widened before the sign is turned, because the most negative int has no positive
    // counterpart.
    const long long height = layout.height < 0 ? -static_cast<long long>(layout.height) : layout.height;
    if (width <= 0 || height <= 0 || width * height > (1LL << 28))
        return QImage();
    // Rows are padded to whole 32-bit words: 10 pixels at 24 bits are 240 bits, which take 8 words
    // or 32 bytes.
    const long long stride = ((width * bpp + 31) / 32) * 4;
    if (bitsSize != SIZE_MAX && static_cast<unsigned long long>(stride * height) > bitsSize)
        return QImage();

    // All 256 entries are set, so a pixel whose index lies past a short table comes out black.
    QRgb table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(0, 0, 0);
    for (int i = 0; i < layout.colours; ++i) {
        const BYTE* entry = layout.table + i * layout.entrySize;
        // Entries are stored blue, green, red; a fourth byte, where there is one, is skipped.
        table[i] = qRgb(entry[2], entry[1], entry[0]);
    }

    QImage image =
        LargeImage::Create(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    const auto* data = static_cast<const BYTE*>(bits);
    for (long long row = 0; row < height; ++row) {
        const BYTE* line = data + row * stride;
        // A positive height means that the bottom row is stored first: of 3 rows, row 0 goes to y
        // = 2.
        const long long y = layout.height < 0 ? row : height - 1 - row;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (long long x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
                // The leftmost pixel sits in the highest bit, and at 4 bits in the high half of
                // the byte.
                out[x] = table[(line[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                out[x] = table[(line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F];
                break;
            case 8:
                out[x] = table[line[x]];
                break;
            case 16: {
                const DWORD v = line[x * 2] | (line[x * 2 + 1] << 8);
                out[x] = qRgb(Channel(v, shift[0], width3[0]), Channel(v, shift[1], width3[1]),
                              Channel(v, shift[2], width3[2]));
                break;
            }
            case 24:
                out[x] = qRgb(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]);
                break;
            default: {
                const BYTE* px = line + x * 4;
                const DWORD v = DWORD(px[0]) | DWORD(px[1]) << 8 | DWORD(px[2]) << 16 | DWORD(px[3]) << 24;
                out[x] = qRgb(Channel(v, shift[0], width3[0]), Channel(v, shift[1], width3[1]),
                              Channel(v, shift[2], width3[2]));
                break;
            }
            }
        }
    }
    return image;
}
