/*
 * Builds bitmap files in memory, with plain rows or run-length encoded ones. Both encoders write
 * the headers and palette through BeginFile, note where the bits start, add the rows from the
 * bottom up, and let EndFile put in the two sizes that were not known before. An empty result
 * stands for failure.
 */
#include "BmpEncoder.h"
#include "ByteWriter.h"
#include "platform/gdi/GdiDefs.h"
#include <algorithm>

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr DWORD kRle8 = 1;

// File header and info header; the sizes are filled in when the bits are known.
void BeginFile(ByteWriter& out, const RasterPicture& picture, int bitCount, DWORD compression, UINT colours)
{
    out.Word(0x4D42); // "BM"
    out.Dword(0);     // file size
    out.Dword(0);
    // Where the bits start: 14 + 40 = 54 without a palette, 14 + 40 + 256 * 4 = 1078 with a full
    // one.
    out.Dword(static_cast<DWORD>(kFileHeaderBytes + sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD)));
    out.Dword(sizeof(BITMAPINFOHEADER));
    out.Dword(picture.width);
    out.Dword(picture.height); // rows bottom-up
    out.Word(1);
    out.Word(static_cast<unsigned>(bitCount));
    out.Dword(compression);
    out.Dword(0); // image size
    out.Dword(picture.PixelsPerMetre());
    out.Dword(picture.PixelsPerMetre());
    out.Dword(colours);
    out.Dword(0);
    // The palette must hold at least this many entries; Encode asks for 256 of any indexed
    // picture.
    for (UINT i = 0; i < colours; ++i) {
        const RGBQUAD& c = picture.palette[i];
        out.Byte(c.rgbBlue);
        out.Byte(c.rgbGreen);
        out.Byte(c.rgbRed);
        out.Byte(0);
    }
}

// Offset 2 is the file size and 14 + 20 = 34 the image size, both left zero by BeginFile. The
// bytes are moved out, so the writer is of no use afterwards.
std::vector<BYTE> EndFile(ByteWriter& out, size_t bitsAt)
{
    out.PutDword(2, static_cast<DWORD>(out.Size()));
    out.PutDword(kFileHeaderBytes + 20, static_cast<DWORD>(out.Size() - bitsAt));
    return std::move(out.Bytes());
}

} // namespace

std::vector<BYTE> BmpEncoder::Encode(const RasterPicture& picture)
{
    if (!picture.IsValid())
        return {};
    const bool indexed = picture.Indexed();
    ByteWriter out;
    BeginFile(out, picture, indexed ? 8 : 24, BI_RGB, indexed ? 256 : 0);
    const size_t bitsAt = out.Size();
    const size_t rowBytes = picture.RowBytes();
    // Rows are filled up to four bytes: ten RGB pixels take 30 bytes and a stride of 32.
    const size_t stride = (rowBytes + 3) & ~size_t(3);
    out.Fill(stride * picture.height);
    // Taken only after Fill, since growing the buffer may move it.
    BYTE* bits = out.Bytes().data() + bitsAt;
    for (UINT y = 0; y < picture.height; ++y) {
        const BYTE* in = picture.Row(y);
        // The top row goes last: with three rows, y 0 lands in row 2.
        BYTE* row = bits + stride * (picture.height - 1 - y);
        if (indexed) {
            std::copy(in, in + rowBytes, row);
            continue;
        }
        for (UINT x = 0; x < picture.width; ++x, in += 3, row += 3) {
            row[0] = in[2];
            row[1] = in[1];
            row[2] = in[0];
        }
    }
    return EndFile(out, bitsAt);
}

std::vector<BYTE> BmpEncoder::EncodeRle8(const RasterPicture& picture, UINT colours)
{
    if (!picture.IsValid() || !picture.Indexed() || colours < 1 || colours > 256)
        return {};
    ByteWriter out;
    BeginFile(out, picture, 8, kRle8, colours);
    const size_t bitsAt = out.Size();
    // The test comes before the decrement, so the unsigned y runs from height - 1 to 0 without
    // wrapping.
    for (UINT y = picture.height; y-- > 0;) {
        AppendRle8Row(out.Bytes(), picture.Row(y), picture.width);
        out.Byte(0);
        out.Byte(y == 0 ? 1 : 0); // end of bitmap after the top row, else end of line
    }
    // The file's sizes are 32-bit.
    if (out.Size() > RasterPicture::kMaxBytes)
        return {};
    return EndFile(out, bitsAt);
}

// The row 7 7 7 7 5 6 8 becomes the pair 4 7, then 0 3 5 6 8 and a zero to fill the word.
void BmpEncoder::AppendRle8Row(std::vector<BYTE>& out, const BYTE* row, UINT width)
{
    UINT x = 0;
    while (x < width) {
        UINT run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x])
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<BYTE>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        // Pixels up to the next run of three alike go out as they stand.
        const UINT start = x;
        // The run test above failed, so the pixel at x differs from its neighbour or is the last
        // one. The loop thus takes at least one pixel and the outer loop moves on. Two alike stay
        // in the stretch, as breaking it off for them would save nothing.
        while (x < width && x - start < 255 &&
               !(x + 2 < width && row[x] == row[x + 1] && row[x + 1] == row[x + 2]))
            ++x;
        const UINT count = x - start;
        // After a zero byte, 1 means end of bitmap and 2 a jump, so shorter stretches go out as
        // runs of one.
        if (count < 3) {
            // An absolute stretch needs three pixels at least.
            for (UINT i = start; i < x; ++i) {
                out.push_back(1);
                out.push_back(row[i]);
            }
            continue;
        }
        out.push_back(0);
        out.push_back(static_cast<BYTE>(count));
        out.insert(out.end(), row + start, row + x);
        if (count % 2)
            out.push_back(0); // stretches end on a word
    }
}
