#include "LargeImage.h"
#include "platform/base/LargeBlock.h"
#include <cstddef>
#include <new>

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
    const qsizetype bytesPerLine = ((qsizetype(width) * depth + 31) >> 5) << 2;
    constexpr auto kLargeBytes = static_cast<qsizetype>(LargeBlock::kMappedBytes);
    if (bytesPerLine > kLargeBytes || bytesPerLine * height < kLargeBytes)
        return QImage(width, height, format);
    const auto bytes = static_cast<std::size_t>(bytesPerLine * height);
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
