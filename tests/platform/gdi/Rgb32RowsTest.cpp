#include "platform/gdi/Rgb32Rows.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace {

// Premultiplied rows are read where they lie only when every pixel is opaque: one
// translucent pixel, wherever it lies (in the blocks of sixteen the vector code takes or
// in the pixels after them, which the plain loop takes), sends the band through the
// conversion, whose row holds the pixel made opaque.
TEST(Rgb32Rows, ATranslucentPixelAnywhereIsConverted)
{
    for (const int width : {1, 15, 16, 17, 31, 32, 33, 50}) {
        for (int column = 0; column < width; ++column) {
            SCOPED_TRACE(std::to_string(width) + " " + std::to_string(column));
            QImage image(width, 3, QImage::Format_ARGB32_Premultiplied);
            image.fill(qRgba(10, 20, 30, 255));
            // Premultiplied: a half-covered grey.
            image.setPixel(column, 1, qRgba(40, 40, 40, 128));
            Rgb32Rows rows(image);
            const QRgb* row = rows.Row(1);
            ASSERT_NE(row, nullptr);
            EXPECT_NE(row, reinterpret_cast<const QRgb*>(image.constScanLine(1)));
            const QImage converted = image.convertToFormat(QImage::Format_RGB32);
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(row[x] | 0xFF000000u, converted.pixel(x, 1)) << x;
        }
        // All opaque: the rows are the image's own.
        QImage opaque(width, 3, QImage::Format_ARGB32_Premultiplied);
        opaque.fill(qRgba(10, 20, 30, 255));
        Rgb32Rows rows(opaque);
        EXPECT_EQ(rows.Row(2), reinterpret_cast<const QRgb*>(opaque.constScanLine(2))) << width;
    }
}

} // namespace
