// Pixels the scaled drawing context leaves in an image: where the mapping, the direction
// of y, arcs and text placement show only in pixels.
#include "SdcFigureFakes.h"
#include "SdcTestSupport.h"

#include "common/context/kFontRec.h"
#include "tests/support/common/application/ModuleEnvironment.h"

#include <QColor>
#include <QImage>

namespace {

// A 200 x 200 image at 96 dpi, white, with the US scale at zoom 1 around the world
// origin: 5 logical units a pixel, the origin at pixel (100, 100).
class SdcRasterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_image.fill(Qt::white);
        ASSERT_TRUE(m_dc.CreateImageDC(&m_image, 96));
        m_sdc = std::make_unique<Sdc>(&m_dc, kUsScale, ModuleSettings());
        m_sdc->SetZoom(1.0, RECT{0, 0, 200, 200}, SPoint(0, 0));
    }
    void TearDown() override { m_sdc.reset(); }

    Sdc& sdc() { return *m_sdc; }
    QRgb Pixel(int x, int y) const { return m_image.pixel(x, y) & 0xFFFFFF; }
    bool Inked(int x, int y) const { return Pixel(x, y) != 0xFFFFFF; }
    // Some pixel within a pixel of (x, y) is inked.
    bool InkedNear(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Inked(x + dx, y + dy))
                    return true;
        return false;
    }
    // The box of every inked pixel; empty when there is none.
    QRect Ink() const
    {
        QRect box;
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x)
                if (Inked(x, y))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    void SelectPen(int width, COLORREF colour, int dashStyle = 0, int unit = 0)
    {
        PenRec pen;
        pen.pen.lopnWidth.x = width;
        pen.pen.lopnColor = colour;
        pen.dashStyle = static_cast<std::int16_t>(dashStyle);
        pen.dashUnit = static_cast<std::int16_t>(unit);
        sdc().SelectPenRec(pen);
    }

    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
    QImage m_image{200, 200, QImage::Format_ARGB32_Premultiplied};
    CDC m_dc;
    std::unique_ptr<Sdc> m_sdc;
};

TEST_F(SdcRasterTest, WorldYGrowsUpwardAndAPaperInchIsAScreenInch)
{
    SelectPen(15, 0); // 3 pixels
    sdc().MoveToXY(-200, 240);
    sdc().LineToXY(200, 240); // half a paper inch above the centre: 48 pixels up
    EXPECT_TRUE(Inked(100, 52));
    EXPECT_FALSE(Inked(100, 148));
    const QRect ink = Ink();
    EXPECT_NEAR(ink.left(), 60, 2);
    EXPECT_NEAR(ink.right(), 140, 2);
    EXPECT_NEAR(ink.center().y(), 52, 1);
}

TEST_F(SdcRasterTest, APlatformArcTakesTheWayItsDirectionSays)
{
    SelectPen(0, 0);
    const SPoint start(480, 0);
    const SPoint end(0, 480); // a radius of 96 pixels
    sdc().DrawArc(FakeArc(start, end, 2));
    EXPECT_TRUE(InkedNear(168, 32));  // the quarter up and to the right
    EXPECT_FALSE(InkedNear(32, 168)); // not the rest of the circle
    m_image.fill(Qt::white);
    sdc().DrawArc(FakeArc(start, end, 1));
    EXPECT_FALSE(InkedNear(168, 32));
    EXPECT_TRUE(InkedNear(32, 168));
    EXPECT_TRUE(InkedNear(4, 100));
}

TEST_F(SdcRasterTest, OpaqueDashGapsShowTheBackgroundColour)
{
    m_image.fill(QColor(0, 0, 255));
    SelectPen(15, 0, 1, 20); // dashes of 32 pixels, gaps of 8 (less the pen's round ends)
    sdc().SetBkColor(RGB(255, 0, 0));
    sdc().SetBkMode(OPAQUE);
    sdc().MoveToXY(-400, 0);
    sdc().LineToXY(400, 0);
    int black = 0;
    int red = 0;
    for (int x = 22; x < 178; ++x) {
        const QRgb p = Pixel(x, 100);
        EXPECT_NE(p, 0x0000FFu) << x; // no blue left on the line
        black += p == 0 ? 1 : 0;
        red += p == 0xFF0000 ? 1 : 0;
    }
    EXPECT_GE(red, 3 * 4); // at least three gaps
    EXPECT_GT(black, 3 * red);
}

TEST_F(SdcRasterTest, MiddleAlignedTextIsCentredOnItsPoint)
{
    sdc().SelectFontRec(kFontRec()); // 12 points of Liberation Sans: 16 pixels
    sdc().m_nVAlign = Sdc::kAlignMiddle;
    sdc().m_nHAlign = Sdc::kAlignCentre;
    sdc().TextOut(0, 0, "HHHH");
    const QRect ink = Ink();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 100, 2);
    // Capitals without descenders sit a little above the middle of the cell.
    EXPECT_NEAR(ink.center().y(), 100, 3);
    EXPECT_NEAR(ink.height(), 12, 3);
}

TEST_F(SdcRasterTest, AQuarterTurnedBlockRunsUpTheImage)
{
    sdc().SelectFontRec(kFontRec());
    sdc().m_nVAlign = Sdc::kAlignMiddle;
    sdc().m_nHAlign = Sdc::kAlignCentre;
    const SRect box(-400, 100, 400, -100);
    sdc().DrawRotatedText({"Crossing"}, box, kPiOver2);
    const QRect ink = Ink();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_NEAR(ink.center().x(), 100, 4);
    EXPECT_NEAR(ink.center().y(), 100, 4);
}

} // namespace
