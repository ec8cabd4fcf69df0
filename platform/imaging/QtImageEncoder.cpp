/*
 * Writes pictures through QImageWriter along two routes that meet in Write. Raw pixels are first
 * wrapped or copied into a QImage, and the file is gathered in memory and returned. An existing
 * image is first brought to 32-bit rows, and its file is passed to the caller's sink in parts
 * through a small write-only device.
 */
#include "QtImageEncoder.h"
#include "platform/gdi/Rgb32Rows.h"
#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <cstring>
#include <utility>

namespace {

// The pixels as an image: RGB pixels in place, palette indices in a copy with the table.
QImage ToImage(const RasterPicture& picture)
{
    // The RGB image borrows the picture's pixels, so they must outlive it. The casts rely on the
    // caller having checked that both sides fit an int.
    const int width = static_cast<int>(picture.width);
    const int height = static_cast<int>(picture.height);
    // RGB rows are read where they lie: the writers take any row length.
    if (!picture.Indexed())
        return QImage(picture.pixels, width, height, static_cast<qsizetype>(picture.RowBytes()),
                      QImage::Format_RGB888);
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    // Copied row by row because QImage pads its rows to four bytes: a width of 5 takes 8 bytes
    // there and 5 in the picture.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), picture.Row(static_cast<UINT>(y)), picture.RowBytes());
    // A full table of 256 gives every possible index byte a colour; qRgb makes each one opaque.
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(picture.palette[i].rgbRed, picture.palette[i].rgbGreen, picture.palette[i].rgbBlue);
    image.setColorTable(table);
    return image;
}

// The writer's output handed on as it comes.
class SinkDevice : public QIODevice
{
public:
    // Opened here so that the writer gets a device ready for writing. The sink is held by
    // reference and must outlive the device.
    explicit SinkDevice(const ByteSink& sink) : m_sink(sink) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    // Parts already handed to the sink cannot be revisited, so the device offers no seeking.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // A part is taken whole or refused; -1 reports the refusal to the writer as a write error.
        return m_sink(reinterpret_cast<const BYTE*>(data), static_cast<size_t>(size)) ? size : -1;
    }

private:
    const ByteSink& m_sink;
};

// The pHYs chunk of a PNG and the density of a JPEG record the resolution.
bool Write(QImage image, const char* format, int quality, DWORD pixelsPerMetre, QIODevice& device)
{
    // The image is a by-value handle, so the caller's own image keeps its density. 96 pixels an
    // inch arrive here as 3780 a metre.
    image.setDotsPerMeterX(static_cast<int>(pixelsPerMetre));
    image.setDotsPerMeterY(static_cast<int>(pixelsPerMetre));
    QImageWriter writer(&device, format);
    // A negative quality leaves the writer's default in force.
    if (quality >= 0)
        writer.setQuality(quality);
    return writer.write(image);
}

} // namespace

std::vector<BYTE> QtImageEncoder::Encode(const RasterPicture& picture, const char* format, int quality)
{
    if (!picture.IsValid() || picture.width > 0x7FFF'FFFF || picture.height > 0x7FFF'FFFF)
        return {};
    const bool jpeg = std::strcmp(format, "jpeg") == 0;
    // Indices are refused here rather than converted to colours for JPEG.
    if (jpeg && picture.Indexed())
        return {};
    QImage image = ToImage(picture);
    if (image.isNull())
        return {};
    // Declared before the buffer that writes into it, so it is destroyed after it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Write(std::move(image), format, quality, picture.PixelsPerMetre(), buffer))
        return {};
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

bool QtImageEncoder::Encode(const QImage& image, const char* format, int quality, UINT pixelsPerInch,
                            const ByteSink& sink)
{
    // The resolution is checked here because no RasterPicture is made on this route whose IsValid
    // would do it.
    if (image.isNull() || pixelsPerInch == 0 || pixelsPerInch > RasterPicture::kMaxPixelsPerInch)
        return false;
    QImage pixels = Rgb32Rows::Whole(image);
    if (pixels.isNull())
        return false;
    // On failure the sink may already have received some parts of the file.
    SinkDevice device(sink);
    return Write(std::move(pixels), format, quality, RasterPicture::PixelsPerMetre(pixelsPerInch), device);
}
