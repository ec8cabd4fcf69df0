#pragma once
// New images of page size keep their pixels in a large block (see LargeBlock), so that
// rendering a page does not spend its time faulting in a fresh mapping 4 KB at a time.
#include <QImage>

class LargeImage
{
public:
    // An image of that size and format as QImage would make it (rows padded to 32 bits),
    // its pixels undefined as in QImage's own (a large block handed out again is not
    // cleared); a null image when the size cannot be had.
    static QImage Create(int width, int height, QImage::Format format);
    // Sets every pixel of a 32-bit image to the value. A page-sized image is written past
    // the cache, which it would only fill with lines pushed out again before they are
    // read, and without first reading what it overwrites.
    static void Fill(QImage& image, QRgb pixel);
};
