/*
 * Offers image export as plain functions around a destination handle. A caller opens a
 * destination, may set its resolution, writes one picture and closes it, which puts the file in
 * place or drops it. The write functions wrap the caller's pixels in a RasterPicture or pass on a
 * QImage, and pick an encoder; its bytes reach the destination whole through Put or in parts
 * through Stream. ISDIBToRGB goes the other way, making RGB rows from a packed bitmap.
 */
#include "ISource.h"
#include "BmpEncoder.h"
#include "ISDest.h"
#include "JpegEncoder.h"
#include "MedianCutQuantizer.h"
#include "PcxEncoder.h"
#include "QtImageEncoder.h"
#include "TgaEncoder.h"
#include "TiffEncoder.h"
#include "platform/gdi/PackedDib.h"
#include <QImage>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Shared by all destinations and good for one TIFF only, since PutTiff sets it back. It has no
// lock, so setting the mode and writing the picture belong together on one thread.
UINT g_tiffCompression = IS_TIFF_NONE;

// The pixels at the destination's resolution (none without a destination).
RasterPicture Rgb(HISDEST dest, const BYTE* rgb, UINT width, UINT height)
{
    return RasterPicture{rgb, width, height, nullptr, dest ? dest->PixelsPerInch() : 0};
}

RasterPicture Indexed(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette)
{
    return RasterPicture{pixels, width, height, palette, dest ? dest->PixelsPerInch() : 0};
}

// An encoder reports failure with an empty vector, which Write refuses, so that case needs no test
// here.
BOOL Put(HISDEST dest, const std::vector<BYTE>& bytes)
{
    return dest && dest->Write(bytes) ? TRUE : FALSE;
}

// The encoder's parts go straight into the file.
BOOL Stream(HISDEST dest, const std::function<bool(const ByteSink&)>& encode)
{
    // Tested before encode runs, so the callers' lambdas may use dest freely.
    if (!dest)
        return FALSE;
    const ByteSink sink = [dest](const BYTE* part, size_t size) { return dest->WritePart(part, size); };
    // EndPicture is reached only when the encoder succeeded. Otherwise the parts already written
    // never count as a picture, and closing the destination discards them.
    return encode(sink) && dest->EndPicture() ? TRUE : FALSE;
}

BOOL PutTiff(HISDEST dest, const RasterPicture& picture)
{
    const bool packBits = g_tiffCompression == IS_TIFF_PACKBITS;
    // Set back before encoding, so a failed picture uses up the mode as well.
    g_tiffCompression = IS_TIFF_NONE;
    return Put(dest, TiffEncoder::Encode(picture, packBits));
}

// A 24-bit packed bitmap without masks, as renderings are packed, turned into RGB rows
// straight from its bits: a page-sized picture takes no 32-bit copy on the way. Null for
// any other bitmap, which goes through the general reader.
HGLOBAL Rgb24ToRGB(const void* dib, size_t size, UINT& width, UINT& height)
{
    PackedDib::Layout layout;
    if (!PackedDib::Parse(dib, size, layout) || layout.bitCount != 24 || layout.compression != BI_RGB)
        return nullptr;
    const auto columns = static_cast<size_t>(layout.width);
    // A negative height means rows stored top-down. It is widened before the sign changes because
    // the lowest 32-bit value has no positive counterpart.
    const auto rows =
        static_cast<size_t>(layout.height < 0 ? -static_cast<long long>(layout.height) : layout.height);
    // The stored rows include their filling, the output rows do not: ten columns give a stride of
    // 32 against 30 bytes of RGB.
    const size_t stride = layout.imageBytes / rows;
    const size_t rowBytes = columns * 3;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, rowBytes * rows);
    auto* out = static_cast<BYTE*>(GlobalLock(block));
    if (!out) {
        GlobalFree(block);
        return nullptr;
    }
    const BYTE* bits = static_cast<const BYTE*>(dib) + layout.bitsOffset;
    for (size_t y = 0; y < rows; ++y) {
        // Output runs from the top. In a bottom-up bitmap of three rows, y 0 therefore reads
        // stored row 2.
        const BYTE* in = bits + stride * (layout.height < 0 ? y : rows - 1 - y);
        BYTE* rgb = out + rowBytes * y;
        size_t x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Four bytes at a time, the fourth being the next pixel's, which the next
            // store overwrites: blue and red change places.
            for (; x + 1 < columns; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, in + 3 * x, 4);
                // The bytes 10 20 30 of one pixel and 40 of the next, in hex, load as 40302010 and
                // become 00102030, stored as 30 20 10 00. The loop stops before the last pixel,
                // where the fourth byte could lie beyond the end of the source or the block.
                pixel = (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
                std::memcpy(rgb + 3 * x, &pixel, 4);
            }
        }
        // Does the last pixel of the row, or all of them on a big-endian machine.
        for (; x < columns; ++x) {
            rgb[3 * x] = in[3 * x + 2];
            rgb[3 * x + 1] = in[3 * x + 1];
            rgb[3 * x + 2] = in[3 * x];
        }
    }
    GlobalUnlock(block);
    // Set only on success, so the caller's zeros stand when it falls back to the general reader.
    width = static_cast<UINT>(columns);
    height = static_cast<UINT>(rows);
    return block;
}

} // namespace

// The caller owns the handle and must give it to ISCloseDest, which alone puts the file in place.
// Null when the file cannot be made.
HISDEST ISOpenFileDest(const std::string& path)
{
    auto dest = std::make_unique<ISDest>();
    return dest->Open(path) ? dest.release() : nullptr;
}

// As above, but an existing file is never replaced: one that has the name at closing time makes
// ISCloseDest fail.
HISDEST ISOpenNewFileDest(const std::string& path)
{
    auto dest = std::make_unique<ISDest>();
    return dest->Open(path, false) ? dest.release() : nullptr;
}

// Takes the handle back and deletes it whatever the outcome, so it must not be used again even
// after FALSE.
BOOL ISCloseDest(HISDEST dest)
{
    std::unique_ptr<ISDest> owned(dest);
    return owned && owned->Close() ? TRUE : FALSE;
}

// The caller gets a moveable global block of rows without filling, top row first, and has to free
// it. Width and height are zero whenever the result is null.
HGLOBAL ISDIBToRGB(const void* dib, size_t size, UINT& width, UINT& height)
{
    width = height = 0;
    if (!dib)
        return nullptr;
    if (HGLOBAL block = Rgb24ToRGB(dib, size, width, height))
        return block;
    // Converting a null image gives a null image, so the one test below covers both an unreadable
    // bitmap and a failed conversion.
    const QImage image = PackedDib::Read(dib, size).convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return nullptr;
    const auto rowBytes = static_cast<size_t>(image.width()) * 3;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, rowBytes * static_cast<size_t>(image.height()));
    if (!block)
        return nullptr;
    auto* out = static_cast<BYTE*>(GlobalLock(block));
    if (!out) {
        GlobalFree(block);
        return nullptr;
    }
    // Row by row because QImage fills its lines up to four bytes: five pixels are 15 bytes in a
    // line of 16.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out + rowBytes * static_cast<size_t>(y), image.constScanLine(y), rowBytes);
    GlobalUnlock(block);
    width = static_cast<UINT>(image.width());
    height = static_cast<UINT>(image.height());
    return block;
}

BOOL ISQuantizeRGBTo8Bit(const BYTE* rgb, UINT width, UINT height, BYTE* out, UINT colours, RGBQUAD* palette)
{
    return MedianCutQuantizer::Quantize(RasterPicture{rgb, width, height, nullptr}, colours, palette, out) ? TRUE : FALSE;
}

// Has to come before the picture is written, as the write functions read the resolution when they
// run. A refused value leaves the earlier one.
BOOL ISSetDestResolution(HISDEST dest, UINT pixelsPerInch)
{
    if (!dest || pixelsPerInch == 0 || pixelsPerInch > RasterPicture::kMaxPixelsPerInch)
        return FALSE;
    dest->SetPixelsPerInch(pixelsPerInch);
    return TRUE;
}

// Holds for the next TIFF alone; an unknown mode changes nothing.
BOOL ISSetTIFFCompressionMode(UINT mode)
{
    if (mode != IS_TIFF_NONE && mode != IS_TIFF_PACKBITS)
        return FALSE;
    g_tiffCompression = mode;
    return TRUE;
}

// A quality out of range is refused before any byte goes out, so the destination can still take a
// picture. The last parameter has no effect.
BOOL ISWriteRGBToJPG(HISDEST dest, const BYTE* rgb, UINT width, UINT height, UINT quality, UINT)
{
    if (quality < 1 || quality > 100)
        return FALSE;
    return Stream(dest, [&](const ByteSink& sink) {
        return JpegEncoder::Encode(Rgb(dest, rgb, width, height), static_cast<int>(quality), sink);
    });
}

BOOL ISWriteImageToJPG(HISDEST dest, const QImage& image, UINT quality)
{
    if (quality < 1 || quality > 100)
        return FALSE;
    return Stream(dest, [&](const ByteSink& sink) {
        // The resolution is read inside the lambda, which Stream does not run for a null
        // destination.
        return JpegEncoder::Encode(image, static_cast<int>(quality), sink, dest->PixelsPerInch());
    });
}

// Encoded whole in memory before the file sees it, unlike the QImage form below, which streams.
// The last two parameters have no effect.
BOOL ISWriteRGBToPNG(HISDEST dest, const BYTE* rgb, UINT width, UINT height, UINT, UINT)
{
    return Put(dest, QtImageEncoder::Encode(Rgb(dest, rgb, width, height), "png", -1));
}

BOOL ISWriteImageToPNG(HISDEST dest, const QImage& image)
{
    return Stream(dest, [&](const ByteSink& sink) {
        return QtImageEncoder::Encode(image, "png", -1, dest->PixelsPerInch(), sink);
    });
}

BOOL ISWriteRGBToBMP(HISDEST dest, const BYTE* rgb, UINT width, UINT height)
{
    return Put(dest, BmpEncoder::Encode(Rgb(dest, rgb, width, height)));
}

BOOL ISWriteRGBToTIFF(HISDEST dest, const BYTE* rgb, UINT width, UINT height)
{
    return PutTiff(dest, Rgb(dest, rgb, width, height));
}

BOOL ISWriteRGBToPCX(HISDEST dest, const BYTE* rgb, UINT width, UINT height)
{
    return Put(dest, PcxEncoder::Encode(Rgb(dest, rgb, width, height)));
}

BOOL ISWriteRGBToTGA(HISDEST dest, const BYTE* rgb, UINT width, UINT height)
{
    return Put(dest, TgaEncoder::Encode(Rgb(dest, rgb, width, height)));
}

BOOL ISWrite8BitToBMP(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette)
{
    // Without a palette the picture would look just like the RGB ones made by Rgb, with one byte a
    // pixel where three are expected, so null is refused here and in the other 8-bit writers.
    return palette ? Put(dest, BmpEncoder::Encode(Indexed(dest, pixels, width, height, palette))) : FALSE;
}

BOOL ISWrite8BitRLEToBMP(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette,
                         UINT colours)
{
    // A number of colours outside 1 to 256 gives an empty file, which Put turns into FALSE.
    return palette ? Put(dest, BmpEncoder::EncodeRle8(Indexed(dest, pixels, width, height, palette), colours)) : FALSE;
}

BOOL ISWrite8BitToPNG(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette, UINT,
                      UINT)
{
    return palette ? Put(dest, QtImageEncoder::Encode(Indexed(dest, pixels, width, height, palette), "png", -1)) : FALSE;
}

BOOL ISWrite8BitToTIFF(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette)
{
    // A missing palette returns before PutTiff, so the chosen compression then still waits for the
    // next TIFF.
    return palette ? PutTiff(dest, Indexed(dest, pixels, width, height, palette)) : FALSE;
}

BOOL ISWrite8BitToPCX(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette)
{
    return palette ? Put(dest, PcxEncoder::Encode(Indexed(dest, pixels, width, height, palette))) : FALSE;
}

BOOL ISWrite8BitToTGA(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette)
{
    return palette ? Put(dest, TgaEncoder::Encode(Indexed(dest, pixels, width, height, palette))) : FALSE;
}
