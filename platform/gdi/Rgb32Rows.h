#pragma once
// The rows of an image as 32-bit pixels (QRgb: blue, green, red and an unused byte in
// memory on a little-endian machine), for writers that take them a row at a time. Rows
// that already are such pixels (32-bit colour, or premultiplied pixels all opaque, as a
// rendered page's are) are read where they lie; others are converted a band of rows at a
// time, small enough to stay in the cache, so that a page-sized picture is never copied
// whole.
#include <QImage>

class Rgb32Rows
{
public:
    // The image must outlive this.
    explicit Rgb32Rows(const QImage& image);

    // Row y (0 to the image's height - 1) as width() pixels, valid until the next call;
    // null when the band holding it cannot be converted for want of memory. Reading rows
    // top first converts each band once.
    const QRgb* Row(int y);

    // The whole image as such pixels (Format_RGB32), for writers that take an image: the
    // image's own rows, read where they lie and valid while it lives, when they all are
    // such pixels; else a converted copy, whose rows are those Row gives.
    static QImage Whole(const QImage& image);

private:
    void Load(int top);

    const QImage& m_image;
    QImage m_band;
    int m_top = 0;
    int m_count = 0;
    bool m_direct = false;
};
