/*
 * Creates images whose pixels lie in a LargeBlock once they are big enough, and fills such images
 * with streaming stores. Smaller or unusual sizes fall back to plain QImage in both methods. The
 * block travels with its size in a small record that QImage hands back to Release when the last
 * copy of the image goes.
 */
#include "LargeImage.h"
#include "platform/base/LargeBlock.h"
#include <cstddef>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct Pixels
{
    void* block;
    std::size_t bytes;
};

void Release(void* info)
{
    auto* pixels = static_cast<Pixels*>(info);
    LargeBlock::Free(pixels->block, pixels->bytes);
    delete pixels;
}

} // namespace

QImage LargeImage::Create(int width, int height, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth <= 0)
        return QImage(width, height, format);
    // Rounds the row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, giving 12 bytes.
    const qsizetype bytesPerLine = ((qsizetype(width) * depth + 31) >> 5) << 2;
    constexpr auto kLargeBytes = static_cast<qsizetype>(LargeBlock::kMappedBytes);
    // The row length is tested first, so the product is not formed for extremely wide rows.
    if (bytesPerLine > kLargeBytes || bytesPerLine * height < kLargeBytes)
        return QImage(width, height, format);
    const auto bytes = static_cast<std::size_t>(bytesPerLine * height);
    // If the record itself cannot be allocated, its initializer is not run, so no block is left
    // without an owner.
    auto* pixels = new (std::nothrow) Pixels{LargeBlock::Allocate(bytes, false), bytes};
    if (!pixels)
        return QImage();
    if (!pixels->block) {
        delete pixels;
        return QImage();
    }
    QImage image(static_cast<uchar*>(pixels->block), width, height, bytesPerLine, format, Release, pixels);
    if (image.isNull())
        Release(pixels);
    return image;
}

void LargeImage::Fill(QImage& image, QRgb pixel)
{
#if defined(__SSE2__)
    if (image.depth() == 32 && image.sizeInBytes() >= static_cast<qsizetype>(LargeBlock::kMappedBytes)) {
        // bits() detaches an image that shares its pixels, so other copies keep theirs.
        uchar* const bits = image.bits();
        if (!bits)
            return;
        auto* word = reinterpret_cast<quint32*>(bits);
        quint32* const end = word + image.sizeInBytes() / 4;
        // The streaming store needs a 16-byte aligned address: starting at one ending in 8, two
        // pixels are written singly first. The last loop writes the up to three left over.
        while (word != end && reinterpret_cast<quintptr>(word) % 16 != 0)
            *word++ = pixel;
        const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
        for (; end - word >= 4; word += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(word), four);
        while (word != end)
            *word++ = pixel;
        // The streamed stores are seen before anything written after them.
        _mm_sfence();
        return;
    }
#endif
    image.fill(pixel);
}
