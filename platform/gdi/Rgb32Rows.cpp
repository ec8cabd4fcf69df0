#include "Rgb32Rows.h"
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kBandPixels = 1 << 15;

// Whether the rows [top, top + count) are premultiplied pixels that are all opaque: their
// bytes are already those of 32-bit pixels, and a conversion would copy them unchanged.
bool OpaquePremultiplied(const QImage& source, int top, int count)
{
    if (source.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const int width = source.width();
    // The pixels of all the rows combined: opaque when every alpha byte stays 0xFF.
    QRgb all = 0xFF000000u;
#if defined(__SSE2__)
    // Four blocks of four pixels a step, each combined on its own.
    const __m128i ones = _mm_set1_epi32(-1);
    __m128i a = ones;
    __m128i b = ones;
    __m128i c = ones;
    __m128i d = ones;
#endif
    for (int y = top; y < top + count; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        int x = 0;
#if defined(__SSE2__)
        for (; x + 16 <= width; x += 16) {
            a = _mm_and_si128(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)));
            b = _mm_and_si128(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4)));
            c = _mm_and_si128(c, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 8)));
            d = _mm_and_si128(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 12)));
        }
#endif
        for (; x < width; ++x)
            all &= in[x];
    }
#if defined(__SSE2__)
    alignas(16) QRgb lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d)));
    all &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    return (all & 0xFF000000u) == 0xFF000000u;
}

} // namespace

Rgb32Rows::Rgb32Rows(const QImage& image) : m_image(image) {}

const QRgb* Rgb32Rows::Row(int y)
{
    if (y < 0 || y >= m_image.height())
        return nullptr;
    if (y < m_top || y >= m_top + m_count)
        Load(y);
    if (m_direct)
        return reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
    return m_band.isNull() ? nullptr : reinterpret_cast<const QRgb*>(m_band.constScanLine(y - m_top));
}

QImage Rgb32Rows::Whole(const QImage& image)
{
    // A new image over the rows, not a shared copy of the image: the writer's setting of
    // the resolution then changes it alone, without copying the pixels.
    if (image.format() == QImage::Format_RGB32 || OpaquePremultiplied(image, 0, image.height()))
        return QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(), QImage::Format_RGB32);
    return image.convertToFormat(QImage::Format_RGB32);
}

void Rgb32Rows::Load(int top)
{
    m_top = top;
    m_count = std::min(std::max(1, kBandPixels / std::max(m_image.width(), 1)), m_image.height() - top);
    m_direct = m_image.format() == QImage::Format_RGB32 || OpaquePremultiplied(m_image, top, m_count);
    m_band = QImage();
    if (m_direct)
        return;
    QImage rows(m_image.constScanLine(top), m_image.width(), m_count, m_image.bytesPerLine(), m_image.format());
    if (m_image.colorCount() > 0)
        rows.setColorTable(m_image.colorTable());
    m_band = rows.convertToFormat(QImage::Format_RGB32);
}
