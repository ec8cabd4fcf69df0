#include "Rgb32Rows.h"
#include <algorithm>

namespace {

constexpr int kBandPixels = 1 << 15;

// Whether the rows [top, top + count) are premultiplied pixels that are all opaque: their
// bytes are already those of 32-bit pixels, and a conversion would copy them unchanged.
bool OpaquePremultiplied(const QImage& source, int top, int count)
{
    if (source.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const int width = source.width();
    for (int y = top; y < top + count; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb all = 0xFF000000u;
        for (int x = 0; x < width; ++x)
            all &= in[x];
        if ((all & 0xFF000000u) != 0xFF000000u)
            return false;
    }
    return true;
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
