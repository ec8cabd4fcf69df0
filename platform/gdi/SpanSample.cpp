/*
 * Works out, for each visible target pixel, which source pixel lands on it, and returns those
 * pixels as an image the size of the visible part. Of picks the route: Copy moves runs of a row
 * when sizes match and nothing is turned round, while Sample computes each pixel's source. Both
 * read rows as QRgb, so the source image must have 32-bit pixels.
 */
#include "SpanSample.h"
#include <algorithm>
#include <cstring>

namespace {

// qRgb sets alpha to 255, so these pixels are opaque black, not transparent.
constexpr QRgb kOutside = qRgb(0, 0, 0);

} // namespace

QImage SpanSample::Sample(const QImage& image, const DeviceSpan& from, bool mirrored, bool flipped,
                          const DeviceSpan& target, const QRect& visible)
{
    // An empty visible part or a failed allocation gives a null image, which the caller gets back.
    QImage part(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (part.isNull())
        return part;
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        // The pixel's centre is scaled, not its edge: shrinking 4 rows to 2 takes rows 1 and 3
        // (0.5 * 2 and 1.5 * 2).
        long long k = static_cast<long long>((y - target.top + 0.5) * from.height / target.height);
        // Keeps the row inside the source box, which must be at least one pixel high for the clamp
        // to be valid.
        k = std::clamp<long long>(k, 0, from.height - 1);
        // Flipping counts from the far end after clamping: with 4 rows, k = 1 reads row 2.
        const long long sy = from.top + (flipped ? from.height - 1 - k : k);
        auto* out = reinterpret_cast<QRgb*>(part.scanLine(y - visible.top()));
        const bool rowInside = sy >= 0 && sy < image.height();
        const auto* in = rowInside ? reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(sy))) : nullptr;
        for (int x = visible.left(); x <= visible.right(); ++x) {
            long long j = static_cast<long long>((x - target.left + 0.5) * from.width / target.width);
            j = std::clamp<long long>(j, 0, from.width - 1);
            const long long sx = from.left + (mirrored ? from.width - 1 - j : j);
            out[x - visible.left()] = (in && sx >= 0 && sx < image.width()) ? in[sx] : kOutside;
        }
    }
    return part;
}

QImage SpanSample::Copy(const QImage& image, const DeviceSpan& from, const DeviceSpan& target, const QRect& visible)
{
    QImage part(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (part.isNull())
        return part;
    // A target pixel's source lies this far from it.
    const long long dx = from.left - target.left;
    const long long dy = from.top - target.top;
    // The visible columns' sources, and the part of them within the image.
    const long long first = visible.left() + dx;
    const long long last = visible.right() + dx;
    // With first = -3, last = 11 and an image 10 wide, columns 0 to 9 are copied, after 3 black
    // pixels and before 2 more.
    const long long inFirst = std::max<long long>(first, 0);
    const long long inLast = std::min<long long>(last, static_cast<long long>(image.width()) - 1);
    const int width = visible.width();
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(part.scanLine(y - visible.top()));
        const long long sy = y + dy;
        // When no visible column meets the image, inside would be zero or negative, so the row is
        // filled before memcpy could see that count.
        if (sy < 0 || sy >= image.height() || inFirst > inLast) {
            std::fill_n(out, width, kOutside);
            continue;
        }
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(sy)));
        const auto before = static_cast<int>(inFirst - first);
        const auto inside = static_cast<int>(inLast - inFirst + 1);
        std::fill_n(out, before, kOutside);
        std::memcpy(out + before, in + inFirst, static_cast<std::size_t>(inside) * sizeof(QRgb));
        std::fill_n(out + before + inside, width - before - inside, kOutside);
    }
    return part;
}

QImage SpanSample::Of(const QImage& image, const DeviceSpan& from, bool mirrored, bool flipped,
                      const DeviceSpan& target, const QRect& visible)
{
    // At equal sizes the centre rule gives x - target.left exactly, so within the target box a
    // plain offset finds the same pixels.
    if (!mirrored && !flipped && from.width == target.width && from.height == target.height)
        return Copy(image, from, target, visible);
    return Sample(image, from, mirrored, flipped, target, visible);
}
