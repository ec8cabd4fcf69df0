/*
 * Builds a complete Targa file in memory: header, colour map for an indexed picture, pixels, then
 * footer. The fields have no tags, so a reader knows them by position and each write must keep its
 * place and width. True-colour pixels have red and blue swapped on the way.
 */
#include "TgaEncoder.h"
#include "ByteWriter.h"
#include <cstring>

namespace {

constexpr unsigned kColourMapped = 1;
constexpr unsigned kTrueColour = 2;
constexpr unsigned kTopLeftOrigin = 0x20;
constexpr char kSignature[] = "TRUEVISION-XFILE."; // with its terminating zero

} // namespace

std::vector<BYTE> TgaEncoder::Encode(const RasterPicture& picture)
{
    if (!picture.IsValid() || picture.width > 0xFFFF || picture.height > 0xFFFF)
        return {};
    const bool indexed = picture.Indexed();
    ByteWriter out;
    out.Byte(0); // no image id
    out.Byte(indexed ? 1 : 0);
    out.Byte(indexed ? kColourMapped : kTrueColour);
    out.Word(0);
    out.Word(indexed ? 256 : 0);
    out.Byte(indexed ? 24 : 0);
    out.Word(0);
    out.Word(0);
    out.Word(picture.width);
    out.Word(picture.height);
    out.Byte(indexed ? 8 : 24);
    // Rows are copied in memory order, so without this bit a reader would show the picture upside
    // down.
    out.Byte(kTopLeftOrigin);
    if (indexed) {
        for (int i = 0; i < 256; ++i) {
            out.Byte(picture.palette[i].rgbBlue);
            out.Byte(picture.palette[i].rgbGreen);
            out.Byte(picture.palette[i].rgbRed);
        }
    }
    const size_t pixelsAt = out.Size();
    const size_t rowBytes = picture.RowBytes();
    out.Fill(rowBytes * picture.height);
    // Taken only after Fill, since growing the buffer can move it.
    BYTE* to = out.Bytes().data() + pixelsAt;
    if (indexed) {
        std::memcpy(to, picture.pixels, rowBytes * picture.height);
    } else {
        const BYTE* from = picture.pixels;
        // A single run over all pixels relies on rows without padding; bytes 10 20 30 become 30 20
        // 10.
        for (size_t i = 0, n = static_cast<size_t>(picture.width) * picture.height; i < n; ++i, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    // The footer of the newer form: no extension area, no developer directory.
    out.Dword(0);
    out.Dword(0);
    // sizeof counts the zero too: 18 bytes, so the footer is 4 + 4 + 18 = 26.
    out.Append(reinterpret_cast<const BYTE*>(kSignature), sizeof(kSignature));
    return std::move(out.Bytes());
}
