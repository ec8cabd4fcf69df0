#include "QtImageEncoder.h"
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <cstring>

namespace {

// The pixels as an image: RGB pixels in place, palette indices in a copy with the table.
QImage ToImage(const RasterPicture& picture)
{
    const int width = static_cast<int>(picture.width);
    const int height = static_cast<int>(picture.height);
    // RGB rows are read where they lie: the writers take any row length.
    if (!picture.Indexed())
        return QImage(picture.pixels, width, height, static_cast<qsizetype>(picture.RowBytes()),
                      QImage::Format_RGB888);
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), picture.Row(static_cast<UINT>(y)), picture.RowBytes());
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(picture.palette[i].rgbRed, picture.palette[i].rgbGreen, picture.palette[i].rgbBlue);
    image.setColorTable(table);
    return image;
}

} // namespace

std::vector<BYTE> QtImageEncoder::Encode(const RasterPicture& picture, const char* format, int quality)
{
    if (!picture.IsValid() || picture.width > 0x7FFF'FFFF || picture.height > 0x7FFF'FFFF)
        return {};
    const bool jpeg = std::strcmp(format, "jpeg") == 0;
    if (jpeg && picture.Indexed())
        return {};
    QImage image = ToImage(picture);
    if (image.isNull())
        return {};
    // Recorded in the PNG's pHYs chunk and the JPEG's density.
    image.setDotsPerMeterX(static_cast<int>(picture.PixelsPerMetre()));
    image.setDotsPerMeterY(static_cast<int>(picture.PixelsPerMetre()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}
