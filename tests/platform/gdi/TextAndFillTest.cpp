/*
 * Paints text, frames, regions and scrolls into a small white image and reads the pixels back.
 * Each test makes its own surface, which ties an image, a context drawing on it and a selected
 * font together. Exact pixels are checked where the geometry is fixed. Where glyph shapes matter,
 * the tests take the box around the dark pixels and compare it with the context's own text
 * measurements, so they do not depend on the exact outlines of the font.
 */
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CRgn.h"

#include "RasterTestSupport.h"

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The constructor uses EXPECT_TRUE because the ASSERT macros return from the function, which a
// constructor does not allow.
struct TextSurface
{
    TextSurface(int width, int height) : image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        // A new QImage has undefined pixels, so it must be filled before anything is looked for in
        // it.
        image.fill(kWhite);
        EXPECT_TRUE(dc.CreateImageDC(&image, 96));
        LOGFONT logFont;
        // A negative height asks for the character height without internal leading, here 16
        // pixels.
        logFont.lfHeight = -16;
        std::strcpy(logFont.lfFaceName, "Arial");
        EXPECT_TRUE(font.CreateFontIndirect(&logFont));
        dc.SelectObject(&font);
    }

    // Gives the smallest box around the pixels darker than mid-grey, or an empty one when there
    // are none. Faint antialiased edges are left out, but pure red and blue count as ink, since
    // their grey values are 87 and 39.
    QRect Ink(const QRect& within) const
    {
        QRect box;
        for (int y = within.top(); y <= within.bottom(); ++y) {
            for (int x = within.left(); x <= within.right(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    // The context is given this image's address, so the image is declared first and destroyed
    // last.
    QImage image;
    CDC dc;
    CFont font;
};

TEST(TextOutput, OpaqueAndClippedRectangles)
{
    TextSurface s(200, 60);
    s.dc.SetBkColor(RGB(255, 0, 0));
    s.dc.SetBkMode(TRANSPARENT);
    // ETO_OPAQUE fills the rectangle whatever the background mode, even without text.
    RECT band{10, 10, 30, 20};
    EXPECT_TRUE(s.dc.ExtTextOut(0, 0, ETO_OPAQUE, &band, ""));
    // The right and bottom edges of a RECT are outside it: the band covers columns 10 to 29 and
    // rows 10 to 19.
    EXPECT_EQ(s.image.pixel(10, 10), kRed);
    EXPECT_EQ(s.image.pixel(29, 19), kRed);
    EXPECT_EQ(s.image.pixel(30, 19), kWhite);
    // ETO_CLIPPED keeps the text inside the rectangle.
    RECT clip{50, 0, 60, 60};
    // The text starts 10 pixels left of the clip and runs past its right side, so both edges have
    // to cut it.
    EXPECT_TRUE(s.dc.ExtTextOut(40, 20, ETO_CLIPPED, &clip, "WWWWWW"));
    // The search starts at column 35 to keep out the red band, which would count as ink.
    const QRect ink = s.Ink(QRect(35, 0, 165, 60));
    EXPECT_GE(ink.left(), 50);
    EXPECT_LE(ink.right(), 59);
    EXPECT_FALSE(ink.isEmpty());

    // FillSolidRect goes through the background colour and leaves it set.
    RECT solid{100, 40, 110, 50};
    EXPECT_TRUE(s.dc.FillSolidRect(&solid, RGB(0, 0, 255)));
    EXPECT_EQ(s.image.pixel(105, 45), kBlue);
    EXPECT_EQ(s.dc.GetBkColor(), RGB(0, 0, 255));
}

TEST(TextOutput, UpdateCpMovesTheCurrentPositionByTheAdvance)
{
    TextSurface s(300, 60);
    s.dc.SetTextAlign(TA_UPDATECP | TA_BASELINE);
    s.dc.MoveTo(10, 30);
    // The extent includes the trailing space, so the next word starts after the gap.
    const SIZE first = s.dc.GetTextExtent("Scene ");
    s.dc.TextOut(999, 999, "Scene "); // the coordinates are ignored
    EXPECT_EQ(s.dc.GetCurrentPosition().x, 10 + first.cx);
    EXPECT_EQ(s.dc.GetCurrentPosition().y, 30);
    s.dc.TextOut(0, 0, "one");
    const QRect ink = s.Ink(QRect(0, 0, 300, 60));
    // The first letter's ink begins about a pixel after the starting position 10. The baseline is
    // at 30 and no letter hangs below it, so the lowest ink is in row 29.
    EXPECT_LE(std::abs(ink.left() - 11), 1);
    EXPECT_EQ(ink.bottom(), 29);
    // The two pieces must end where the whole string measured in one go would end.
    EXPECT_NEAR(ink.right(), 10 + s.dc.GetTextExtent("Scene one").cx, 2);
}

TEST(TextOutput, DrawTextMeasuresWrapsAndPlacesLines)
{
    TextSurface s(300, 200);
    TEXTMETRIC tm;
    s.dc.GetTextMetrics(&tm);

    // DT_CALCRECT draws nothing and grows the rectangle from its top left corner. Without
    // DT_WORDBREAK only the line break splits the text, so the zero width does no harm.
    RECT measure{10, 10, 10, 10};
    EXPECT_EQ(s.dc.DrawText("one\r\ntwo three", &measure, DT_CALCRECT), 2 * tm.tmHeight);
    EXPECT_EQ(measure.left, 10);
    EXPECT_EQ(measure.bottom, 10 + 2 * tm.tmHeight);
    EXPECT_NEAR(measure.right - measure.left, s.dc.GetTextExtent("two three").cx, 1);

    // Words wrap to the width; the prefix '&' disappears unless DT_NOPREFIX.
    const int width = s.dc.GetTextExtent("alpha beta").cx + 2;
    // The width holds the first two words with 2 pixels to spare, so the third goes to a second
    // line.
    RECT wrap{0, 0, width, 0};
    EXPECT_EQ(s.dc.DrawText("alpha beta gamma", &wrap, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
    RECT prefix{0, 0, 0, 0};
    s.dc.DrawText("&File", &prefix, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_NEAR(prefix.right, s.dc.GetTextExtent("File").cx, 1);
    RECT literal{0, 0, 0, 0};
    s.dc.DrawText("&File", &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_NEAR(literal.right, s.dc.GetTextExtent("&File").cx, 1);

    // One centred line in a box: ink in the middle of the box, clipped to it.
    s.dc.SetBkMode(TRANSPARENT);
    RECT box{100, 100, 200, 160};
    EXPECT_EQ(s.dc.DrawText("Mid", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE), tm.tmHeight);
    const QRect ink = s.Ink(QRect(0, 0, 300, 200));
    EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 150, 2);
    // For a line height of 18 the line takes rows 121 to 138 of the box, and the ink must lie
    // within them.
    EXPECT_GT(ink.top(), 100 + (60 - tm.tmHeight) / 2 - 1);
    EXPECT_LT(ink.bottom(), 100 + (60 + tm.tmHeight) / 2);
}

TEST(Fills, FrameRectIsOneLogicalUnitWide)
{
    TextSurface s(60, 60);
    CBrush red(RGB(255, 0, 0));
    RECT box{5, 5, 15, 12};
    EXPECT_TRUE(s.dc.FrameRect(&box, &red));
    // The frame lies inside the box: columns 5 to 14, rows 5 to 11. Pixel 6,6 is the first one
    // within it.
    EXPECT_EQ(s.image.pixel(5, 5), kRed);
    EXPECT_EQ(s.image.pixel(14, 11), kRed);
    EXPECT_EQ(s.image.pixel(6, 6), kWhite);
    EXPECT_EQ(s.image.pixel(15, 11), kWhite);

    // With two device pixels per logical unit the frame is two pixels wide.
    s.dc.SetMapMode(MM_ANISOTROPIC);
    s.dc.SetViewportExt(2, 2);
    RECT scaled{10, 10, 20, 20};
    EXPECT_TRUE(s.dc.FrameRect(&scaled, &red));
    // The box now starts at device column 20, so its left side takes columns 20 and 21.
    EXPECT_EQ(s.image.pixel(21, 30), kRed);
    EXPECT_EQ(s.image.pixel(22, 30), kWhite);

    // A region is filled in device units, within the clip.
    CRgn region;
    // The doubled mapping is still set; if it applied to the region, the ellipse would start at
    // 80, outside the 60-pixel image. Pixel 41,41 is in the bounding box but outside the curve.
    ASSERT_TRUE(region.CreateEllipticRgn(40, 40, 60, 60));
    CBrush blue(RGB(0, 0, 255));
    EXPECT_TRUE(s.dc.FillRgn(&region, &blue));
    EXPECT_EQ(s.image.pixel(50, 50), kBlue);
    EXPECT_EQ(s.image.pixel(41, 41), kWhite);
}

TEST(Fills, ScrollMovesPixelsAndReportsWhatWasUncovered)
{
    TextSurface s(40, 40);
    s.dc.SetPixel(10, 10, RGB(255, 0, 0));
    RECT area{0, 0, 40, 40};
    RECT update;
    CRgn uncovered;
    ASSERT_TRUE(uncovered.CreateEmptyRgn());
    EXPECT_TRUE(s.dc.ScrollDC(5, -3, &area, nullptr, &uncovered, &update));
    // The pixel moves from 10,10 by 5,-3 to 15,7.
    EXPECT_EQ(s.dc.GetPixel(15, 7), RGB(255, 0, 0));
    // The left 5 columns and the bottom 3 rows are uncovered.
    EXPECT_EQ(update.left, 0);
    // The two strips form an L along the left and bottom edges, so the rectangle around them
    // reaches across the whole area, while the region holds only the strips.
    EXPECT_EQ(update.right, 40);
    EXPECT_EQ(update.bottom, 40);
    EXPECT_TRUE(uncovered.PtInRegion(2, 20));
    EXPECT_TRUE(uncovered.PtInRegion(20, 38));
    EXPECT_FALSE(uncovered.PtInRegion(20, 20));
}

} // namespace
