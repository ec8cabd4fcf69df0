#include "platform/gdi/CosmeticLine.h"
#include "platform/gdi/GdiPaint.h"
#include "RasterTestSupport.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr QRgb kLineInk = 0xFF1040C0;

long long FloorDiv(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The pixels of the segment from a to b, b left out: step i of n lies at
// a + floor(i * d / n + 1/2), worked out in whole numbers.
std::set<std::pair<int, int>> Expected(QPoint a, QPoint b, const QRect& within)
{
    const long long dx = b.x() - a.x();
    const long long dy = b.y() - a.y();
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    std::set<std::pair<int, int>> pixels;
    for (long long i = 0; i < n; ++i) {
        const int x = a.x() + static_cast<int>(FloorDiv(2 * i * dx + n, 2 * n));
        const int y = a.y() + static_cast<int>(FloorDiv(2 * i * dy + n, 2 * n));
        if (within.contains(x, y))
            pixels.insert({x, y});
    }
    return pixels;
}

std::set<std::pair<int, int>> Inked(const QImage& image)
{
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kLineInk)
                pixels.insert({x, y});
    return pixels;
}

// Lines in every direction, steep and flat, set the pixels nearest to the exact line,
// with ends inside the drawing bounds and reaching past them, with and without a region.
TEST(CosmeticLine, SegmentsSetThePixelsNearestTheLine)
{
    const QRect surface(0, 0, 64, 48);
    const QRect inner(5, 4, 50, 36);
    GdiPaint paint;
    paint.pen = true;
    paint.penColor = kLineInk;
    const QPoint centre(31, 23);
    for (int dx = -30; dx <= 30; dx += 3) {
        for (int dy = -22; dy <= 22; dy += 2) {
            if (dx == 0 && dy == 0)
                continue;
            const QPoint a = centre - QPoint(dx / 2, dy / 3);
            const QPoint b = a + QPoint(dx, dy);
            const QPointF ends[2] = {QPointF(a.x() + 0.5, a.y() + 0.5), QPointF(b.x() + 0.5, b.y() + 0.5)};
            for (const QRect& bounds : {surface, inner}) {
                for (const bool region : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "from " << a.x() << "," << a.y() << " by " << dx << ","
                                                    << dy << (bounds == inner ? ", inner bounds" : "")
                                                    << (region ? ", region" : ""));
                    QImage image(surface.size(), QImage::Format_ARGB32_Premultiplied);
                    image.fill(kPaper);
                    const QRegion only(bounds);
                    CosmeticLine::DrawPolyline(ends, 2, paint, bounds, image, QPoint(0, 0), region ? &only : nullptr);
                    ASSERT_EQ(Inked(image), Expected(a, b, bounds));
                }
            }
        }
    }
}

// A polyline is its segments between the pixels its points lie on, points on the pixel
// of the point before adding none; one whose points all lie on one pixel is a dot when it
// closes, and nothing when it does not.
TEST(CosmeticLine, PolylinesJoinTheSegmentsBetweenTheirPixels)
{
    const QRect surface(0, 0, 40, 30);
    GdiPaint paint;
    paint.pen = true;
    paint.penColor = kLineInk;
    const struct
    {
        const char* name;
        std::vector<QPointF> points;
        bool dot;
    } cases[] = {
        {"zigzag", {{2.5, 25.5}, {8.5, 3.5}, {14.5, 25.5}, {20.5, 3.5}, {26.5, 25.5}}, false},
        {"repeated points", {{2.5, 2.5}, {2.7, 2.9}, {9.5, 7.5}, {9.5, 7.5}, {9.9, 7.1}, {30.5, 20.5}}, false},
        {"closed, through whole pixels", {{5.5, 5.5}, {25.5, 6.5}, {15.5, 20.5}, {5.5, 5.5}}, false},
        {"closed on one pixel", {{7.2, 8.3}, {7.9, 8.1}, {7.5, 8.9}, {7.2, 8.3}}, true},
        {"open on one pixel", {{7.2, 8.3}, {7.9, 8.1}, {7.5, 8.9}}, false},
        {"two points on one pixel", {{7.2, 8.3}, {7.2, 8.3}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::pair<int, int>> expected;
        QPoint last(int(c.points[0].x()), int(c.points[0].y()));
        for (const QPointF& p : c.points) {
            const QPoint pixel(int(p.x()), int(p.y()));
            if (pixel == last)
                continue;
            const std::set<std::pair<int, int>> segment = Expected(last, pixel, surface);
            expected.insert(segment.begin(), segment.end());
            last = pixel;
        }
        if (c.dot)
            expected.insert({last.x(), last.y()});
        QImage image(surface.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(kPaper);
        CosmeticLine::DrawPolyline(c.points.data(), qsizetype(c.points.size()), paint, surface, image, QPoint(0, 0));
        EXPECT_EQ(Inked(image), expected);
    }
}

} // namespace
