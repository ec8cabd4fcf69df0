/*
 * Creates bitmap objects and gives access to their pixels. The creation methods check the size,
 * obtain a 32-bit premultiplied QImage and pass it to AttachImage, which stores it in a new GDI
 * object for the wrapper. Monochrome bitmaps are held as 32-bit pixels too; the recorded bitsPixel
 * of 1 is what tells them apart.
 */
#include "CBitmap.h"
#include "CDC.h"
#include "DeviceContext.h"
#include "GdiDefs.h"
#include "GdiObjectData.h"
#include "GdiObjectTable.h"
#include "LargeImage.h"
#include "platform/services/ResourceBitmap.h"
#include <QImage>

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

namespace {

// Larger bitmaps are refused rather than risk exhausting memory (256 M pixels).
constexpr qint64 kMaxPixels = qint64(1) << 28;

bool SizeAllowed(int width, int height)
{
    // Widened to 64 bits before multiplying, since 65536 x 65536 would overflow an int. 16384 x
    // 16384 is exactly the limit and still allowed.
    return width > 0 && height > 0 && qint64(width) * height <= kMaxPixels;
}

// Null when the size is refused or the memory cannot be had.
QImage FilledImage(int width, int height, QRgb pixel)
{
    if (!SizeAllowed(width, height))
        return QImage();
    QImage image = LargeImage::Create(width, height, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        LargeImage::Fill(image, pixel);
    return image;
}

} // namespace

CBitmap::CBitmap() = default;

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return FALSE;
    QImage image = FilledImage(width, height, qRgb(0, 0, 0));
    if (image.isNull())
        return FALSE;
    if (bits) {
        const auto* bytes = static_cast<const unsigned char*>(bits);
        // Rows are padded to 16 bits: a monochrome row of 17 pixels takes (17 + 15) / 16 = 2
        // words, which is 4 bytes.
        const int stride = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = bytes + static_cast<qint64>(y) * stride;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (bitsPerPixel == 1) {
                    // The leftmost pixel is the highest bit of its byte: x = 10 reads bit 5 of
                    // byte 1.
                    const bool white = (row[x / 8] >> (7 - x % 8)) & 1;
                    out[x] = white ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                } else {
                    const unsigned char* px = row + x * 4;
                    // The source order is blue, green, red. qRgb sets alpha to 255, so the
                    // premultiplied form is the same colour; the fourth source byte is ignored.
                    out[x] = qRgb(px[2], px[1], px[0]);
                }
            }
        }
    }
    return AttachImage(std::move(image), static_cast<int>(bitsPerPixel));
}

BOOL CBitmap::CreateFilled(int width, int height, COLORREF colour)
{
    QImage image = FilledImage(width, height, qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    return !image.isNull() && AttachImage(std::move(image), 32);
}

BOOL CBitmap::AttachImage(QImage image, int bitsPixel)
{
    auto data = GdiObjectTable::NewObject();
    data->type = OBJ_BITMAP;
    data->bits = std::move(image);
    data->bitsPixel = bitsPixel;
    return AttachNew(std::move(data));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    const DeviceContext* context = dc ? dc->m_hAttribDC : nullptr;
    const bool mono = context && context->IsMemoryDC() && context->SelectedBitmapIsMonochrome();
    return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

BOOL CBitmap::CreateFromImage(const QImage& image)
{
    if (image.isNull() || !SizeAllowed(image.width(), image.height()))
        return FALSE;
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return !pixels.isNull() && AttachImage(std::move(pixels), 32);
}

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    ResourceBitmap resource;
    if (!resource.LoadBitmap(resourceId))
        return FALSE;
    // Going through CreateFromImage applies the size limit and records the bitmap as 32-bit
    // colour, whatever the resource looked like.
    return CreateFromImage(resource.Image());
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    return GetObject(sizeof(BITMAP), bitmap);
}

QImage CBitmap::GetImage() const
{
    std::shared_ptr<GdiObjectData> data = Data();
    // QImage shares its pixels until one side is modified, so returning it copies none yet.
    return data && data->type == OBJ_BITMAP ? data->bits : QImage();
}
