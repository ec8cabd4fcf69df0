#include "JpegEncoder.h"
#include "platform/gdi/Rgb32Rows.h"
#include <QImage>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg reports a failure by calling error_exit, which must not return: it jumps back
// to the compression, which gives up.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings stay off the console.
void Quiet(j_common_ptr) {}

// The file's bytes go out a buffer at a time as libjpeg fills it, so that a page's file
// is never held whole (a growing copy of it faults in fresh memory on every export).
struct Destination
{
    jpeg_destination_mgr pub;
    BYTE* buffer;
    size_t size;
    const JpegEncoder::Sink* sink;
};

Destination& DestinationOf(j_compress_ptr info)
{
    return *reinterpret_cast<Destination*>(info->dest);
}

void Fail(j_compress_ptr info)
{
    info->err->msg_code = JERR_FILE_WRITE;
    info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
}

void InitDestination(j_compress_ptr info)
{
    Destination& dest = DestinationOf(info);
    dest.pub.next_output_byte = dest.buffer;
    dest.pub.free_in_buffer = dest.size;
}

// Called when the whole buffer is full.
boolean EmptyDestination(j_compress_ptr info)
{
    Destination& dest = DestinationOf(info);
    if (!(*dest.sink)(dest.buffer, dest.size))
        Fail(info);
    InitDestination(info);
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    Destination& dest = DestinationOf(info);
    const size_t used = dest.size - dest.pub.free_in_buffer;
    if (used > 0 && !(*dest.sink)(dest.buffer, used))
        Fail(info);
}

// The rows the encoder reads, top first: a row of the picture's width in the colour
// space given; null when a row cannot be had.
struct RowFeed
{
    J_COLOR_SPACE space;
    int components;
    JSAMPROW (*row)(void* context, UINT y);
    void* context;
};

// The header's density: whole dots an inch, as chosen.
void SetDensity(jpeg_compress_struct& info, UINT pixelsPerInch)
{
    info.density_unit = 1;
    info.X_density = static_cast<UINT16>(pixelsPerInch);
    info.Y_density = static_cast<UINT16>(pixelsPerInch);
}

// Compresses the rows into bytes; false when libjpeg or the feed gives up. Nothing in
// this frame has a destructor: libjpeg's failures come back by longjmp.
bool Compress(UINT width, UINT height, const RowFeed& feed, int quality, UINT pixelsPerInch, BYTE* buffer,
              size_t size, const JpegEncoder::Sink& sink)
{
    jpeg_compress_struct info{};
    ErrorManager errors{};
    Destination dest{};
    dest.buffer = buffer;
    dest.size = size;
    dest.sink = &sink;
    dest.pub.init_destination = InitDestination;
    dest.pub.empty_output_buffer = EmptyDestination;
    dest.pub.term_destination = TermDestination;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = OnError;
    errors.pub.output_message = Quiet;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &dest.pub;
    info.image_width = width;
    info.image_height = height;
    info.input_components = feed.components;
    info.in_color_space = feed.space;
    jpeg_set_defaults(&info);
    SetDensity(info, pixelsPerInch);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = feed.row(feed.context, info.next_scanline);
        if (!row) {
            jpeg_destroy_compress(&info);
            return false;
        }
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// The buffer a part of the file is made in: small enough to stay in the cache and to come
// from the C library's heap, large enough that a page takes few writes.
constexpr size_t kPartBytes = size_t(1) << 16;

bool Encode(UINT width, UINT height, const RowFeed& feed, int quality, UINT pixelsPerInch,
            const JpegEncoder::Sink& sink)
{
    if (quality < 1 || quality > 100 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        return false;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[kPartBytes]);
    return buffer && Compress(width, height, feed, quality, pixelsPerInch, buffer.get(), kPartBytes, sink);
}

// The whole file as bytes: empty when the encoder failed.
std::vector<BYTE> Collect(const std::function<bool(const JpegEncoder::Sink&)>& encode)
{
    std::vector<BYTE> bytes;
    const JpegEncoder::Sink append = [&bytes](const BYTE* part, size_t size) {
        try {
            bytes.insert(bytes.end(), part, part + size);
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::length_error&) {
            return false;
        }
        return true;
    };
    if (!encode(append))
        bytes.clear();
    return bytes;
}

JSAMPROW RgbRow(void* context, UINT y)
{
    return const_cast<JSAMPROW>(static_cast<const RasterPicture*>(context)->Row(y));
}

JSAMPROW Rgb32Row(void* context, UINT y)
{
    const QRgb* row = static_cast<Rgb32Rows*>(context)->Row(static_cast<int>(y));
    return reinterpret_cast<JSAMPROW>(const_cast<QRgb*>(row));
}

} // namespace

bool JpegEncoder::Encode(const RasterPicture& picture, int quality, const Sink& sink)
{
    if (!picture.IsValid() || picture.Indexed())
        return false;
    RasterPicture rows = picture;
    return ::Encode(picture.width, picture.height, RowFeed{JCS_RGB, 3, RgbRow, &rows}, quality,
                    picture.pixelsPerInch, sink);
}

bool JpegEncoder::Encode(const QImage& image, int quality, const Sink& sink, UINT pixelsPerInch)
{
    if (image.isNull())
        return false;
    if (pixelsPerInch == 0)
        pixelsPerInch = static_cast<UINT>(std::lround(image.dotsPerMeterX() * 0.0254));
    if (pixelsPerInch == 0 || pixelsPerInch > RasterPicture::kMaxPixelsPerInch)
        return false;
    // A 32-bit pixel in memory: blue, green, red, unused on a little-endian machine.
    constexpr J_COLOR_SPACE kSpace = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    Rgb32Rows rows(image);
    return ::Encode(static_cast<UINT>(image.width()), static_cast<UINT>(image.height()),
                    RowFeed{kSpace, 4, Rgb32Row, &rows}, quality, pixelsPerInch, sink);
}

std::vector<BYTE> JpegEncoder::Encode(const RasterPicture& picture, int quality)
{
    return Collect([&](const Sink& sink) { return Encode(picture, quality, sink); });
}

std::vector<BYTE> JpegEncoder::Encode(const QImage& image, int quality, UINT pixelsPerInch)
{
    return Collect([&](const Sink& sink) { return Encode(image, quality, sink, pixelsPerInch); });
}
