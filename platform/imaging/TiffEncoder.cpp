/*
 * Builds a little-endian TIFF file in one growing buffer. The strips are written first while their
 * offsets and sizes are collected, then the values too big for a directory entry, and last the
 * directory that points back at both. Because each offset is simply the buffer's size at that
 * moment, a block's offset must be taken before its bytes are written. Rows are stored plain or go
 * through AppendPackBits one at a time.
 */
#include "TiffEncoder.h"
#include "ByteWriter.h"
#include <algorithm>

namespace {

enum : unsigned { kShort = 3, kLong = 4, kRational = 5 };
enum : unsigned {
    kImageWidth = 256,
    kImageLength = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kPhotometric = 262,
    kStripOffsets = 273,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kStripByteCounts = 279,
    kXResolution = 282,
    kYResolution = 283,
    kPlanarConfiguration = 284,
    kResolutionUnit = 296,
    kColorMap = 320,
};
constexpr unsigned kInch = 2;
constexpr unsigned kNoCompression = 1;
constexpr unsigned kPackBits = 32773;
constexpr unsigned kRgb = 2;
constexpr unsigned kPalette = 3;
// Strips of about this many bytes before compression.
constexpr size_t kStripBytes = 64 * 1024;

struct Entry
{
    unsigned tag;
    unsigned type;
    DWORD count;
    DWORD value; // the value itself, or where the values lie
};

} // namespace

std::vector<BYTE> TiffEncoder::Encode(const RasterPicture& picture, bool packBits)
{
    if (!picture.IsValid())
        return {};
    const bool indexed = picture.Indexed();
    const size_t rowBytes = picture.RowBytes();
    // At least one row, at most the whole picture. With rows of 3000 bytes, 65536 / 3000 gives 21
    // rows a strip; a height of 100 then needs (100 + 20) / 21 = 5 strips, the last with 16 rows.
    // Both rowBytes and height must be nonzero here.
    const UINT rowsPerStrip = static_cast<UINT>(std::clamp<size_t>(kStripBytes / rowBytes, 1, picture.height));
    const UINT strips = (picture.height + rowsPerStrip - 1) / rowsPerStrip;

    // The strips first, right behind the header; the directory and its values follow.
    ByteWriter out;
    out.Byte('I');
    out.Byte('I');
    out.Word(42);
    out.Dword(0); // where the directory lies
    std::vector<DWORD> offsets, counts;
    for (UINT s = 0; s < strips; ++s) {
        const size_t at = out.Size();
        const UINT last = std::min(picture.height, (s + 1) * rowsPerStrip);
        for (UINT y = s * rowsPerStrip; y < last; ++y) {
            if (packBits)
                AppendPackBits(out.Bytes(), picture.Row(y), rowBytes);
            else
                out.Append(picture.Row(y), rowBytes);
        }
        offsets.push_back(static_cast<DWORD>(at));
        counts.push_back(static_cast<DWORD>(out.Size() - at));
        // Checked after each strip, because the packed size is not known beforehand; going over
        // the limit gives the empty result too.
        if (out.Size() > RasterPicture::kMaxBytes)
            return {};
    }
    // TIFF wants offsets on even bytes. Packed strips can end on an odd one; everything written
    // from here to the directory has an even length, so one pad byte is enough.
    if (out.Size() % 2)
        out.Byte(0);

    // Values that do not fit in an entry.
    const auto longs = [&out](const std::vector<DWORD>& values) -> DWORD {
        // A single LONG fits in the entry's four bytes, so the value itself is returned; several
        // are written out and their offset is returned instead. A picture of one strip takes the
        // first way.
        if (values.size() == 1)
            return values[0];
        const auto at = static_cast<DWORD>(out.Size());
        for (DWORD v : values)
            out.Dword(v);
        return at;
    };
    const DWORD offsetsAt = longs(offsets);
    const DWORD countsAt = longs(counts);
    DWORD bitsAt = 8;
    if (!indexed) {
        bitsAt = static_cast<DWORD>(out.Size());
        for (int i = 0; i < 3; ++i)
            out.Word(8);
    }
    // The resolution as a fraction of whole pixels an inch, the same both ways.
    const auto resolutionAt = static_cast<DWORD>(out.Size());
    out.Dword(picture.pixelsPerInch);
    out.Dword(1);
    DWORD mapAt = 0;
    if (indexed) {
        // Reds, then greens, then blues, each 0 to 65535.
        mapAt = static_cast<DWORD>(out.Size());
        for (int channel = 0; channel < 3; ++channel) {
            for (int i = 0; i < 256; ++i) {
                const RGBQUAD& c = picture.palette[i];
                const BYTE v = channel == 0 ? c.rgbRed : channel == 1 ? c.rgbGreen : c.rgbBlue;
                // Multiplying by 257 spreads a byte over the full 16 bits: 0 stays 0, 128 becomes
                // 32896, 255 becomes 65535.
                out.Word(v * 257u);
            }
        }
    }

    // TIFF requires the entries in ascending tag order; the colour map has the highest tag, so it
    // can be appended afterwards.
    std::vector<Entry> entries = {
        {kImageWidth, kLong, 1, picture.width},
        {kImageLength, kLong, 1, picture.height},
        {kBitsPerSample, kShort, indexed ? 1u : 3u, indexed ? 8u : bitsAt},
        {kCompression, kShort, 1, packBits ? kPackBits : kNoCompression},
        {kPhotometric, kShort, 1, indexed ? kPalette : kRgb},
        {kStripOffsets, kLong, strips, offsetsAt},
        {kSamplesPerPixel, kShort, 1, indexed ? 1u : 3u},
        {kRowsPerStrip, kLong, 1, rowsPerStrip},
        {kStripByteCounts, kLong, strips, countsAt},
        {kXResolution, kRational, 1, resolutionAt},
        {kYResolution, kRational, 1, resolutionAt},
        {kPlanarConfiguration, kShort, 1, 1},
        {kResolutionUnit, kShort, 1, kInch},
    };
    if (indexed)
        entries.push_back({kColorMap, kShort, 768, mapAt});
    // Fills in the placeholder at byte 4 of the header. It must come before the entry count is
    // written, while the size is still where the directory starts.
    out.PutDword(4, static_cast<DWORD>(out.Size()));
    out.Word(static_cast<unsigned>(entries.size()));
    for (const Entry& e : entries) {
        out.Word(e.tag);
        out.Word(e.type);
        out.Dword(e.count);
        // A lone SHORT sits in the first two bytes of the value field, the rest zero. Three SHORTs
        // take six bytes, so their entry holds an offset.
        if (e.type == kShort && e.count == 1) {
            out.Word(e.value);
            out.Word(0);
        } else {
            out.Dword(e.value);
        }
    }
    out.Dword(0); // no further directory
    return std::move(out.Bytes());
}

// Alternates between runs of 2 to 128 equal bytes, written as a header and one byte, and literal
// stretches of 1 to 128 bytes, written as a header and the bytes. A A A B C becomes 254 A, then 1
// B C. Nothing carries over between calls, so no run crosses a row; a count of 0 appends nothing.
void TiffEncoder::AppendPackBits(std::vector<BYTE>& out, const BYTE* row, size_t count)
{
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<BYTE>(257 - run)); // -(run - 1)
            out.push_back(row[i]);
            i += run;
            continue;
        }
        const size_t start = i;
        // Stops before the next equal pair, so that the outer loop can pack it as a run. It takes
        // at least one byte, since a run of 1 means the next byte differs or the row ends.
        while (i < count && i - start < 128 && !(i + 1 < count && row[i] == row[i + 1]))
            ++i;
        out.push_back(static_cast<BYTE>(i - start - 1));
        out.insert(out.end(), row + start, row + i);
    }
}
