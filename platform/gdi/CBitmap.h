#pragma once
// A device-dependent bitmap: 32-bit colour pixels, or a monochrome bitmap whose pixels
// are black (0) or white (1). Selected into a memory device context, it is what that
// context draws into.
#include "BITMAP.h"
#include "CGdiObject.h"

class CDC;
class QImage;

class CBitmap : public CGdiObject
{
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap();

    // Planes must be 1; bitsPerPixel 1 (rows of bits, each row padded to 16 bits, 1 =
    // white) or 32 (blue, green, red, unused bytes). Without bits the pixels are black.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    // A colour bitmap whose every pixel is the colour: a page that starts as its paper
    // is written once instead of made black and then painted over.
    BOOL CreateFilled(int width, int height, COLORREF colour);
    // A colour bitmap, or a monochrome one when the context is a memory context with a
    // monochrome bitmap selected (its default one), as on the original platform.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // A colour bitmap holding a copy of the image.
    BOOL CreateFromImage(const QImage& image);
    // The program's bitmap resource of the id.
    BOOL LoadBitmap(UINT resourceId);
    int GetBitmap(BITMAP* bitmap) const;
    // A copy of the pixels (ARGB32 premultiplied); a null image without a bitmap.
    QImage GetImage() const;

private:
    BOOL AttachImage(QImage image, int bitsPixel);
};
