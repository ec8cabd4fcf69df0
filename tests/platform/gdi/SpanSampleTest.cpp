/*
 * Checks that the different ways of taking a box out of an image agree pixel for pixel. Sampling
 * is the yardstick: for boxes that keep their size, the row copy and the general entry point must
 * both give the same image as it does. Where a box is mirrored, flipped or stretched, the general
 * entry point is checked against pixel positions worked out by hand. The source images give every
 * pixel its own colour, so a shift by even one pixel fails.
 */
#include "platform/gdi/SpanSample.h"

#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// A source whose every pixel differs from its neighbours, so a pixel taken from the
// wrong place shows.
QImage Numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // 7 and 11 are odd, so their multiples do not repeat modulo 256 within 256 columns or rows:
    // red alone tells the column and green the row. Column 37, for instance, wraps to 259 - 256 =
    // 3, which no other column of a 40-pixel row has. The pixels are opaque, so premultiplying
    // does not alter them.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + 3 * y) % 256));
    return image;
}

// Span(5, 4, 20, 10) covers columns 5 to 24 and rows 4 to 13.
DeviceSpan Span(long long left, long long top, long long width, long long height)
{
    DeviceSpan span;
    span.left = left;
    span.top = top;
    span.width = width;
    span.height = height;
    return span;
}

} // namespace

// A source box of the target's size is copied row by row: the pixels sampling gives, with
// the box inside the image, across its edges, beside it, and the target far from the
// origin, shown whole or in part.
TEST(SpanSample, CopiesWhatSamplingTakes)
{
    const QImage image = Numbered(40, 30);
    // The visible part is given in the target's coordinates, not as an offset into it.
    struct Case
    {
        const char* name;
        DeviceSpan from;
        DeviceSpan target;
        QRect visible;
    };
    // In "part shown" the visible corner 53,62 lies 3,2 into the target, so its first pixel comes
    // from source pixel 8,6. In "over the top left" the first 6 columns and 3 rows have no source
    // pixel behind them.
    std::vector<Case> cases = {
        {"inside", Span(5, 4, 20, 10), Span(50, 60, 20, 10), QRect(50, 60, 20, 10)},
        {"part shown", Span(5, 4, 20, 10), Span(50, 60, 20, 10), QRect(53, 62, 9, 5)},
        {"over the top left", Span(-6, -3, 20, 10), Span(0, 0, 20, 10), QRect(0, 0, 20, 10)},
        {"over the bottom right", Span(30, 25, 20, 10), Span(7, 9, 20, 10), QRect(7, 9, 20, 10)},
        {"around the image", Span(-10, -10, 60, 50), Span(0, 0, 60, 50), QRect(0, 0, 60, 50)},
        {"beside it", Span(100, 3, 8, 8), Span(0, 0, 8, 8), QRect(0, 0, 8, 8)},
        {"below it", Span(3, 40, 8, 8), Span(0, 0, 8, 8), QRect(0, 0, 8, 8)},
        {"far target", Span(2, 2, 30, 20), Span(-1000000000, -900000000, 30, 20),
         QRect(-1000000000 + 4, -900000000 + 3, 20, 12)},
        {"one pixel", Span(39, 29, 1, 1), Span(0, 0, 1, 1), QRect(0, 0, 1, 1)},
    };
    // The fixed seed makes the same 200 cases on each run, so a failure can be repeated.
    QRandomGenerator random(31);
    for (int i = 0; i < 200; ++i) {
        const int width = 1 + static_cast<int>(random.bounded(60));
        const int height = 1 + static_cast<int>(random.bounded(50));
        // Source and target share one width and height, since a row copy cannot scale.
        const DeviceSpan from = Span(random.bounded(-30, 60), random.bounded(-30, 50), width, height);
        const DeviceSpan target = Span(random.bounded(-200, 200), random.bounded(-200, 200), width, height);
        // left stays below width, so width - left is at least 1 and the visible part is never
        // empty nor reaches past the target. With width 10 and left 9 it is exactly one column
        // wide.
        const int left = static_cast<int>(random.bounded(width));
        const int top = static_cast<int>(random.bounded(height));
        const QRect visible(static_cast<int>(target.left) + left, static_cast<int>(target.top) + top,
                            1 + static_cast<int>(random.bounded(width - left)),
                            1 + static_cast<int>(random.bounded(height - top)));
        cases.push_back({"random", from, target, visible});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " from " << c.from.left << "," << c.from.top << " "
                                        << c.from.width << "x" << c.from.height << " visible " << c.visible.x()
                                        << "," << c.visible.y() << " " << c.visible.width() << "x"
                                        << c.visible.height());
        // The image comparison covers size as well as pixels, so the results must also agree on
        // how large the visible part is.
        const QImage sampled = SpanSample::Sample(image, c.from, false, false, c.target, c.visible);
        const QImage copied = SpanSample::Copy(image, c.from, c.target, c.visible);
        ASSERT_EQ(copied, sampled);
        ASSERT_EQ(SpanSample::Of(image, c.from, false, false, c.target, c.visible), sampled);
    }
}

// Mirrored, flipped or stretched boxes are sampled.
TEST(SpanSample, MirrorsFlipsAndStretchesBySampling)
{
    const QImage image = Numbered(4, 2);
    const DeviceSpan from = Span(0, 0, 4, 2);
    const QRect visible(0, 0, 4, 2);
    const QImage mirrored = SpanSample::Of(image, from, true, false, Span(0, 0, 4, 2), visible);
    const QImage flipped = SpanSample::Of(image, from, false, true, Span(0, 0, 4, 2), visible);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Mirroring swaps columns, so column 0 shows source column 3; flipping swaps the two
            // rows.
            EXPECT_EQ(mirrored.pixel(x, y), image.pixel(3 - x, y));
            EXPECT_EQ(flipped.pixel(x, y), image.pixel(x, 1 - y));
        }
    }
    // At twice the size each source pixel covers a block of two by two: target column 5 takes
    // source column 5 / 2 = 2.
    const QImage doubled = SpanSample::Of(image, from, false, false, Span(0, 0, 8, 4), QRect(0, 0, 8, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(doubled.pixel(x, y), image.pixel(x / 2, y / 2));
}
