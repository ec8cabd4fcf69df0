/*
 * Turns packed bitmaps and bitmap files into images and back. Reading goes through Parse, which
 * checks the header and fills a Layout of offsets; Read hands those to DibImage, and files are
 * first repacked by PackFile so that Read finds the pixels right behind the table. Writing has two
 * steps: PlanWrite settles the sizes and the colour table, then WritePacked fills a buffer of
 * exactly that size, which is why Write and WriteGlobal differ just in where the buffer comes
 * from. Nothing is kept between calls.
 */
#include "PackedDib.h"
#include "DibImage.h"
#include "GdiDefs.h"
#include "Rgb32Rows.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// Larger bitmaps are refused rather than allocated (256 M pixels).
constexpr long long kMaxDibPixels = 1LL << 28;

// Puts the value together byte by byte, so neither the alignment of p nor the processor's byte
// order matters. The caller must have checked that four bytes are there.
DWORD ReadDword(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | p[1] << 8);
}

} // namespace

// Fills layout as it goes, so its fields mean something only when the result is true. The order of
// the checks matters: header size before header fields, dimensions before the row arithmetic,
// table before pixel bits.
bool PackedDib::Parse(const void* block, size_t size, Layout& layout, size_t bitsOffset)
{
    layout = Layout();
    const auto* bytes = static_cast<const BYTE*>(block);
    if (!bytes || size < sizeof(BITMAPCOREHEADER))
        return false;
    layout.headerSize = ReadDword(bytes);
    int planes = 1;
    DWORD clrUsed = 0;
    if (layout.headerSize == sizeof(BITMAPCOREHEADER)) {
        layout.width = ReadWord(bytes + 4);
        layout.height = ReadWord(bytes + 6);
        planes = ReadWord(bytes + 8);
        layout.bitCount = ReadWord(bytes + 10);
        layout.entrySize = 3;
    } else if (layout.headerSize >= sizeof(BITMAPINFOHEADER) && layout.headerSize <= size) {
        // The test above guarantees at least 40 bytes, which covers the furthest field read here,
        // the colour count at offset 32.
        layout.width = static_cast<LONG>(ReadDword(bytes + 4));
        layout.height = static_cast<LONG>(ReadDword(bytes + 8));
        planes = ReadWord(bytes + 12);
        layout.bitCount = ReadWord(bytes + 14);
        layout.compression = ReadDword(bytes + 16);
        clrUsed = ReadDword(bytes + 32);
    } else {
        return false;
    }
    const int bpp = layout.bitCount;
    if (planes != 1 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return false;
    if (layout.compression != BI_RGB && !(layout.compression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
        return false;
    const long long width = layout.width;
    // Widened before negating, because the most negative LONG has no positive counterpart in its
    // own type. The layout keeps the signed height; the size sums below use this absolute one.
    const long long height = layout.height < 0 ? -static_cast<long long>(layout.height) : layout.height;
    if (width <= 0 || height <= 0 || width * height > kMaxDibPixels)
        return false;

    // The colour table: every entry the header names must lie in the block.
    const int fullTable = bpp <= 8 ? 1 << bpp : 0;
    // A stated count replaces the full table, so an 8-bit bitmap may carry, say, 16 entries. Above
    // 8 bits a table is optional, but its entries still push the pixel bits back. A count larger
    // than the block's byte size cannot fit and is turned away before it is narrowed to int.
    if (clrUsed > 0) {
        if (clrUsed > size)
            return false;
        layout.colours = static_cast<int>(clrUsed);
        if (bpp <= 8 && layout.colours > fullTable)
            return false;
    } else {
        layout.colours = fullTable;
    }
    // Masks of a 40-byte header follow it; longer headers hold them.
    size_t masks = layout.compression == BI_BITFIELDS && layout.headerSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
    layout.tableOffset = layout.headerSize + masks;
    const size_t tableEnd = layout.tableOffset + static_cast<size_t>(layout.colours) * layout.entrySize;
    // A bit-field header of 41 to 51 bytes is refused: it is too short to hold three masks after
    // its first 40 bytes, and masks behind the header are taken only for the 40-byte form.
    if (tableEnd > size || (layout.compression == BI_BITFIELDS && layout.headerSize < 52 && masks == 0))
        return false;

    // Rows are rounded up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 units, so 16 bytes.
    const long long stride = ((width * bpp + 31) / 32) * 4;
    layout.imageBytes = static_cast<size_t>(stride * height);
    layout.bitsOffset = bitsOffset == SIZE_MAX ? tableEnd : bitsOffset;
    // The offset is compared with size first, so the unsigned subtraction that follows cannot wrap
    // round.
    if (layout.bitsOffset < layout.headerSize || layout.bitsOffset > size ||
        size - layout.bitsOffset < layout.imageBytes)
        return false;
    return true;
}

QImage PackedDib::Read(const void* block, size_t size)
{
    Layout layout;
    if (!Parse(block, size, layout))
        return QImage();
    const auto* bytes = static_cast<const BYTE*>(block);
    return DibImage::Decode(reinterpret_cast<const BITMAPINFO*>(bytes), bytes + layout.bitsOffset,
                            size - layout.bitsOffset, size);
}

// The result is header, masks and table in one piece, then the image bytes; a gap between table
// and pixels, or bytes after the image, are dropped. This lets a later Parse with the default
// offset find the pixels.
std::vector<BYTE> PackedDib::PackFile(const void* file, size_t size)
{
    const auto* bytes = static_cast<const BYTE*>(file);
    if (!bytes || size < kFileHeaderBytes || ReadWord(bytes) != kFileType)
        return {};
    const DWORD offBits = ReadDword(bytes + 10);
    Layout layout;
    // The file counts its pixel offset from the start of the file, Parse from the header: 54
    // becomes 40. Testing against 14 first keeps the subtraction from wrapping.
    if (offBits < kFileHeaderBytes ||
        !Parse(bytes + kFileHeaderBytes, size - kFileHeaderBytes, layout, offBits - kFileHeaderBytes))
        return {};
    const size_t tableEnd = layout.tableOffset + static_cast<size_t>(layout.colours) * layout.entrySize;
    std::vector<BYTE> packed(tableEnd + layout.imageBytes);
    std::memcpy(packed.data(), bytes + kFileHeaderBytes, tableEnd);
    std::memcpy(packed.data() + tableEnd, bytes + kFileHeaderBytes + layout.bitsOffset, layout.imageBytes);
    return packed;
}

QImage PackedDib::ReadFile(const void* file, size_t size)
{
    const std::vector<BYTE> packed = PackFile(file, size);
    return packed.empty() ? QImage() : Read(packed.data(), packed.size());
}

// One bit gives black and white, 4 bits the sixteen standard colours, and other counts the
// 256-entry table: the 16, then a 6 x 6 x 6 cube (216), then 24 greys. Pixel indices written by
// WritePacked refer to this order.
std::vector<RGBQUAD> PackedDib::StandardColours(int bitCount)
{
    auto quad = [](int r, int g, int b) {
        RGBQUAD q;
        q.rgbRed = static_cast<BYTE>(r);
        q.rgbGreen = static_cast<BYTE>(g);
        q.rgbBlue = static_cast<BYTE>(b);
        return q;
    };
    if (bitCount == 1)
        return {quad(0, 0, 0), quad(255, 255, 255)};
    static constexpr std::array<std::array<int, 3>, 16> kStandard{{{0, 0, 0},       {128, 0, 0},     {0, 128, 0},
                                                                   {128, 128, 0},   {0, 0, 128},     {128, 0, 128},
                                                                   {0, 128, 128},   {192, 192, 192}, {128, 128, 128},
                                                                   {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                                                   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},
                                                                   {255, 255, 255}}};
    std::vector<RGBQUAD> table;
    for (const auto& c : kStandard)
        table.push_back(quad(c[0], c[1], c[2]));
    if (bitCount == 4)
        return table;
    // Steps of 51 reach from 0 to 255 in six levels. The cube repeats some standard colours, such
    // as black at entry 16; NearestIndex settles on the earlier entry.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table.push_back(quad(r * 51, g * 51, b * 51));
    while (table.size() < 256) {
        // The table holds 232 entries when the greys begin, so entry 232 gets level 8, entry 233
        // level 18 and entry 255 level 238.
        const int level = static_cast<int>(table.size() - 232) * 10 + 8;
        table.push_back(quad(level, level, level));
    }
    return table;
}

// Compares squared distances in red, green and blue; alpha is ignored. On a tie the lowest index
// wins, since a later entry must be strictly nearer. An empty table gives 0, and the table must
// not exceed 256 entries for the index to fit a byte.
BYTE PackedDib::NearestIndex(const std::vector<RGBQUAD>& table, QRgb colour)
{
    const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
    size_t best = 0;
    // Negative means no entry measured yet, which no squared distance can be.
    long best2 = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        const long dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
        const long d2 = dr * dr + dg * dg + db * db;
        if (best2 < 0 || d2 < best2) {
            best = i;
            best2 = d2;
            if (d2 == 0)
                break;
        }
    }
    return static_cast<BYTE>(best);
}

namespace {

// The sizes and table of a bitmap about to be written, filled by PlanWrite. bitsAt is both the
// length of header plus table and the offset of the first pixel row.
struct WriteLayout
{
    int bpp = 0;
    bool core = false;
    int width = 0;
    int height = 0;
    size_t headerBytes = 0;
    size_t entryBytes = 0;
    size_t stride = 0;
    size_t imageBytes = 0;
    size_t bitsAt = 0;
    std::vector<RGBQUAD> table;

    size_t Bytes() const { return bitsAt + imageBytes; }
};

bool PlanWrite(const QImage& source, int bpp, bool core, WriteLayout& plan)
{
    if (source.isNull() || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return false;
    // The 12-byte header stores width and height in 16 bits each, so larger images cannot be
    // expressed in it.
    if (core && (bpp == 16 || bpp == 32 || source.width() > 0xFFFF || source.height() > 0xFFFF))
        return false;
    plan.bpp = bpp;
    plan.core = core;
    plan.width = source.width();
    plan.height = source.height();
    plan.table = bpp <= 8 ? PackedDib::StandardColours(bpp) : std::vector<RGBQUAD>();
    plan.headerBytes = core ? sizeof(BITMAPCOREHEADER) : sizeof(BITMAPINFOHEADER);
    plan.entryBytes = core ? 3 : 4;
    plan.stride = ((static_cast<size_t>(plan.width) * bpp + 31) / 32) * 4;
    plan.imageBytes = plan.stride * static_cast<size_t>(plan.height);
    plan.bitsAt = plan.headerBytes + plan.table.size() * plan.entryBytes;
    return true;
}

void PutDword(BYTE* out, size_t at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

void PutWord(BYTE* out, size_t at, WORD value)
{
    out[at] = static_cast<BYTE>(value);
    out[at + 1] = static_cast<BYTE>(value >> 8);
}

// Writes the packed bitmap into out, plan.Bytes() bytes, zero-filled unless the pixels
// are 24-bit (whose rows are written whole).
void WritePacked(const QImage& source, const WriteLayout& plan, BYTE* out)
{
    const int bpp = plan.bpp;
    const int width = plan.width;
    const int height = plan.height;
    // Besides clearing memory that may come uninitialised, this sets the fields not written below:
    // compression 0 means plain RGB, and a colour count of 0 means the full table, which is what
    // PlanWrite supplies. The spare fourth byte of the table entries becomes zero too.
    std::memset(out, 0, plan.bitsAt);
    PutDword(out, 0, static_cast<DWORD>(plan.headerBytes));
    if (plan.core) {
        PutWord(out, 4, static_cast<WORD>(width));
        PutWord(out, 6, static_cast<WORD>(height));
        PutWord(out, 8, 1);
        PutWord(out, 10, static_cast<WORD>(bpp));
    } else {
        PutDword(out, 4, static_cast<DWORD>(width));
        PutDword(out, 8, static_cast<DWORD>(height));
        PutWord(out, 12, 1);
        PutWord(out, 14, static_cast<WORD>(bpp));
        PutDword(out, 20, static_cast<DWORD>(plan.imageBytes));
    }
    for (size_t i = 0; i < plan.table.size(); ++i) {
        BYTE* entry = out + plan.headerBytes + i * plan.entryBytes;
        entry[0] = plan.table[i].rgbBlue;
        entry[1] = plan.table[i].rgbGreen;
        entry[2] = plan.table[i].rgbRed;
    }
    Rgb32Rows rows(source);
    for (int y = 0; y < height; ++y) {
        // The image's top row goes last: with height 3, y = 0 lands in stored row 2. The positive
        // height in the header announces this order.
        BYTE* row = out + plan.bitsAt + plan.stride * static_cast<size_t>(height - 1 - y);
        const QRgb* in = rows.Row(y);
        if (!in) {
            // Without memory for a band its rows are black.
            std::memset(row, 0, plan.stride);
            continue;
        }
        if (bpp == 24) // the row's padding, which no pixel writes
            std::memset(row + 3 * static_cast<size_t>(width), 0, plan.stride - 3 * static_cast<size_t>(width));
        if (bpp == 24 && std::endian::native == std::endian::little) {
            // A 32-bit pixel holds blue, green and red in the order of the packed row:
            // each is stored whole and its fourth byte overwritten by the next pixel.
            for (int x = 0; x + 1 < width; ++x)
                std::memcpy(row + 3 * static_cast<size_t>(x), &in[x], 4);
            // The last pixel is stored byte by byte because a four-byte store could leave the row.
            // At width 4 the row is 12 bytes and this pixel starts at 9, so a fourth byte would
            // hit the row already written behind it or, for the image's top row, lie past the
            // buffer.
            if (width > 0) {
                BYTE* px = row + 3 * static_cast<size_t>(width - 1);
                px[0] = static_cast<BYTE>(qBlue(in[width - 1]));
                px[1] = static_cast<BYTE>(qGreen(in[width - 1]));
                px[2] = static_cast<BYTE>(qRed(in[width - 1]));
            }
        } else if (bpp == 24 || bpp == 32) {
            // The fourth byte of 32-bit pixels stays zero.
            const size_t step = static_cast<size_t>(bpp / 8);
            for (int x = 0; x < width; ++x) {
                BYTE* px = row + static_cast<size_t>(x) * step;
                px[0] = static_cast<BYTE>(qBlue(in[x]));
                px[1] = static_cast<BYTE>(qGreen(in[x]));
                px[2] = static_cast<BYTE>(qRed(in[x]));
            }
        } else if (bpp == 16) {
            for (int x = 0; x < width; ++x) {
                const QRgb c = in[x];
                // Keeps the top five bits of each channel: red 255, green 128, blue 0 become 31,
                // 16, 0, giving 0x7E00. The top bit stays clear.
                const unsigned v = (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3);
                row[2 * x] = static_cast<BYTE>(v);
                row[2 * x + 1] = static_cast<BYTE>(v >> 8);
            }
        } else {
            // Remembers the last colour so that runs of equal pixels search the table once. The
            // flag is needed because 0 is itself a possible pixel value.
            QRgb lastColour = 0;
            BYTE lastIndex = 0;
            bool haveLast = false;
            const int perByte = 8 / bpp;
            for (int x = 0; x < width; ++x) {
                const QRgb c = in[x];
                if (!haveLast || c != lastColour) {
                    lastIndex = PackedDib::NearestIndex(plan.table, c);
                    lastColour = c;
                    haveLast = true;
                }
                // The leftmost pixel takes the highest bits. At 1 bit, x = 10 falls in byte 1 with
                // shift 5; at 4 bits, even x shifts by 4 and odd x by 0. The bits are or-ed in, so
                // the row must start out zero.
                const int shift = (perByte - 1 - x % perByte) * bpp;
                row[x / perByte] |= static_cast<BYTE>(lastIndex << shift);
            }
        }
    }
}

} // namespace

std::vector<BYTE> PackedDib::Write(const QImage& source, int bitCount, bool core)
{
    WriteLayout plan;
    if (!PlanWrite(source, bitCount, core, plan))
        return {};
    // The zero fill is required: WritePacked leaves row padding and the fourth byte of 32-bit
    // pixels untouched and ors small pixels into place.
    std::vector<BYTE> out(plan.Bytes(), 0);
    WritePacked(source, plan, out.data());
    return out;
}

HGLOBAL PackedDib::WriteGlobal(const QImage& source, int bitCount)
{
    WriteLayout plan;
    if (!PlanWrite(source, bitCount, false, plan))
        return nullptr;
    // 24-bit rows are written whole, padding included; the other depths write into zeros.
    HGLOBAL block = GlobalAlloc(plan.bpp == 24 ? GMEM_MOVEABLE : GHND, plan.Bytes());
    if (!block)
        return nullptr;
    WritePacked(source, plan, static_cast<BYTE*>(GlobalLock(block)));
    GlobalUnlock(block);
    return block;
}

// Parses the block first to learn where its pixel bits start, which the file header must state,
// and to refuse a block that does not check. For a 24-bit bitmap with a 40-byte header and no
// table the stored offset is 14 + 40 = 54.
std::vector<BYTE> PackedDib::FileBytes(const std::vector<BYTE>& packed)
{
    Layout layout;
    if (!Parse(packed.data(), packed.size(), layout))
        return {};
    std::vector<BYTE> file(kFileHeaderBytes + packed.size(), 0);
    PutWord(file.data(), 0, kFileType);
    PutDword(file.data(), 2, static_cast<DWORD>(file.size()));
    PutDword(file.data(), 10, static_cast<DWORD>(kFileHeaderBytes + layout.bitsOffset));
    std::memcpy(file.data() + kFileHeaderBytes, packed.data(), packed.size());
    return file;
}

HGLOBAL PackedDib::ToGlobal(const std::vector<BYTE>& packed)
{
    if (packed.empty())
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, packed.size());
    if (!block)
        return nullptr;
    std::memcpy(GlobalLock(block), packed.data(), packed.size());
    GlobalUnlock(block);
    return block;
}

// Rounds up to the next depth that has a colour table; above 8 bits the answer is 24, so 16-bit
// and 32-bit devices get 24 as well.
int PackedDib::BitsFor(int deviceBits)
{
    return deviceBits <= 1 ? 1 : deviceBits <= 4 ? 4 : deviceBits <= 8 ? 8 : 24;
}
