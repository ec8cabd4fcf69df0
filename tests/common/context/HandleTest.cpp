/*
 * Checks where grip handles lie, what they draw, which points hit them and which cursor they ask
 * for. A handle takes a logical grip point and works out its device pixels from the Sdc's current
 * mapping when it is built, so each test sets the zoom first. Expected positions are computed from
 * the grip's device point, and the recorder's lines are compared with the expected drawing calls.
 * Hit tests take logical points, so pixels are converted back through the same mapping. The last
 * test passes handles to a kIntContext, which keeps the request with the highest priority.
 */
#include "common/context/kBarHandle.h"
#include "common/context/kDiamondHandle.h"
#include "common/context/kIntContext.h"
#include "common/context/kRoundHandle.h"
#include "common/context/kSquareHandle.h"
#include "common/context/kTriangleHandle.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/base/NumberFormat.h"
#include "platform/services/Cursors.h"
#include "tests/support/common/context/RecordingIntWindow.h"

#include "SdcTestSupport.h"

#include <cmath>
#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

constexpr int kCross = 32515;
// This is also the centre passed to SetZoom, so the grip stays at the same place in the window
// when the zoom changes.
const SPoint kCentre(1000, 1000);

// Handles on a US-scale drawing in a 960-pixel window (5 logical units per pixel at zoom 1).
class HandleTest : public SdcTest
{
protected:
    void SetUp() override
    {
        SdcTest::SetUp();
        m_sdc = std::make_unique<Sdc>(&m_dc, kUsScale, m_world.Store());
        MapAtZoom(1.0);
    }
    void TearDown() override { m_sdc.reset(); }
    // Handles built earlier keep the pixels of the old mapping, so a test has to build new ones
    // after calling this.
    void MapAtZoom(double zoom) { m_sdc->SetZoom(zoom, kWindow, kCentre); }

    // Through the device context itself, as the handles place their squares.
    SPoint ToDevice(const SPoint& p) const
    {
        POINT d = p.ToPOINT();
        // The call names CDC explicitly to use the plain device context conversion and not one
        // that Sdc declares itself.
        m_sdc->CDC::LPtoDP(&d);
        return SPoint(d);
    }
    SPoint FromDevice(int x, int y) const
    {
        POINT l{x, y};
        m_sdc->CDC::DPtoLP(&l);
        return SPoint(l);
    }
    // What the handles draw in device mapping, as the owner lets them.
    std::vector<std::string> DrawnInDeviceMapping(kHandle& handle)
    {
        m_sdc->SetDeviceMapping();
        // Cleared after the mapping switch and read before it is restored, so calls made by the
        // switches themselves can't end up among the handle's own lines.
        Recorder().Clear();
        handle.Draw(*m_sdc);
        std::vector<std::string> lines = Lines();
        m_sdc->RestoreMapping();
        return lines;
    }

    std::unique_ptr<Sdc> m_sdc;
};

TEST_F(HandleTest, SquareSpansSevenDevicePixelsAtEveryZoomAndOnePixelOutsideMisses)
{
    for (double zoom : {0.5, 1.0, 3.0}) {
        MapAtZoom(zoom);
        for (const SPoint& grip : {kCentre, SPoint(-4321, 2345), SPoint(7777, -900)}) {
            SCOPED_TRACE(FormatPrintf("zoom %g at (%d, %d)", zoom, grip.x, grip.y));
            // The 3 after the cursor id is the priority the cursor is requested with. The grip and
            // the reported point differ on purpose, to show that the square is placed by the first
            // and only passes on the second.
            kSquareHandle h(grip, SPoint(1, 2), 0, kCross, 3, 0, *m_sdc);
            const SPoint d = ToDevice(grip);
            EXPECT_EQ(h.m_nLeft, d.x - 3);
            EXPECT_EQ(h.m_nTop, d.y - 3);
            // The square runs from 3 pixels before the grip to 4 after it, and 4 - (-3) = 7. The
            // extra pixel on the right and bottom is there because a GDI rectangle leaves those
            // edges out when it draws.
            EXPECT_EQ(h.m_nRight, d.x + 4);
            EXPECT_EQ(h.m_nBottom, d.y + 4);
            EXPECT_EQ(h.m_reportedPoint, SPoint(1, 2));
            // The world rectangle: y up, 7 pixels in logical units.
            EXPECT_GE(h.m_worldRect.top, h.m_worldRect.bottom);
            // At zoom 1 this is 7 * 5 = 35 logical units. The tolerance of 1 allows for corners
            // rounded to whole units.
            EXPECT_NEAR(h.m_worldRect.Width(), 7 * m_sdc->m_dLogUnitsPerPixel, 1.0);
            EXPECT_NEAR(h.m_worldRect.Height(), 7 * m_sdc->m_dLogUnitsPerPixel, 1.0);
            EXPECT_TRUE(h.HitTest(grip));
            // Edges belong to the handle; one pixel beyond them does not.
            EXPECT_TRUE(h.HitTest(FromDevice(h.m_nLeft, d.y)));
            // The right and bottom edges count as hits even though Rectangle does not paint them,
            // so the hit area is slightly larger than the drawn square.
            EXPECT_TRUE(h.HitTest(FromDevice(h.m_nRight, h.m_nBottom)));
            EXPECT_FALSE(h.HitTest(FromDevice(h.m_nLeft - 1, d.y)));
            EXPECT_FALSE(h.HitTest(FromDevice(h.m_nRight + 1, d.y)));
            EXPECT_FALSE(h.HitTest(FromDevice(d.x, h.m_nTop - 1)));
            EXPECT_FALSE(h.HitTest(FromDevice(d.x, h.m_nBottom + 1)));
        }
    }
}

TEST_F(HandleTest, EachKindDrawsItsShapeOnTheDevicePixels)
{
    const SPoint d = ToDevice(kCentre);
    const std::string square = FormatPrintf("%d,%d,%d,%d", d.x - 3, d.y - 3, d.x + 4, d.y + 4);

    kHandle plain(kCentre, kCentre, 0, kCross, 3, 0, *m_sdc);
    // The base class has a position and a hit area but draws nothing; the shape comes from the
    // derived kinds.
    EXPECT_TRUE(DrawnInDeviceMapping(plain).empty());
    kSquareHandle filled(kCentre, kCentre, 0, kCross, 3, 0, *m_sdc);
    EXPECT_EQ(DrawnInDeviceMapping(filled), std::vector<std::string>{"Rectangle(" + square + ")"});
    kRoundHandle round(kCentre, kCentre, 0, kCross, 3, 0, *m_sdc);
    EXPECT_EQ(DrawnInDeviceMapping(round), std::vector<std::string>{"Ellipse(" + square + ")"});

    // The diamond's tips lie 4 pixels from the grip in each direction, listed from the top through
    // the right, bottom and left.
    kDiamondHandle diamond(kCentre, kCentre, 0, kCross, 2, 0, *m_sdc);
    EXPECT_EQ(DrawnInDeviceMapping(diamond),
              std::vector<std::string>{FormatPrintf("Polygon(%d,%d %d,%d %d,%d %d,%d)", d.x, d.y - 4, d.x + 4, d.y,
                                                    d.x, d.y + 4, d.x - 4, d.y)});
    EXPECT_TRUE(diamond.HitTest(kCentre));
    EXPECT_EQ(diamond.GetExtension(), nullptr);
}

// Angles in world terms (y up); device points have y down.
TEST_F(HandleTest, BarLiesAcrossItsDirectionTenPixelsLongerThanTheSquare)
{
    // Besides the two axis directions, the angles include slanted ones on either side of zero,
    // where a wrong sign for the device's downward y would show.
    for (double angle : {kPiOver2, 0.0, 0.6, -2.2}) {
        SCOPED_TRACE(angle);
        kBarHandle bar(kCentre, angle, 7, kCross, 3, 4, *m_sdc);
        EXPECT_EQ(bar.m_reportedPoint, kCentre);
        EXPECT_EQ(bar.m_data, 7);
        const auto& p = bar.m_devicePoints;
        const double ax = p[1].x - p[0].x, ay = p[1].y - p[0].y; // across the direction
        const double bx = p[3].x - p[0].x, by = p[3].y - p[0].y; // along it
        // The long side is 7 + 10 = 17 pixels. Slanted corners are rounded to whole pixels, so the
        // length may be off by up to one.
        EXPECT_NEAR(std::hypot(ax, ay), 17.0, 1.0);
        EXPECT_NEAR(std::hypot(bx, by), 7.0, 1.0);
        // The long side is square to the direction (cos, -sin) on the device.
        EXPECT_NEAR((ax * std::cos(angle) - ay * std::sin(angle)) / 17.0, 0.0, 0.1);
        // The corners go round the bar in order, and the third follows exactly from the other
        // three, so the shape stays a parallelogram even after rounding.
        EXPECT_EQ(p[2], SPoint(p[1].x + p[3].x - p[0].x, p[1].y + p[3].y - p[0].y));
        // The logical points are the device points through the context's mapping.
        for (size_t i = 0; i < 4; ++i) {
            SPoint logical = p[i];
            m_sdc->DPtoLP(logical);
            EXPECT_EQ(bar.m_logicalPoints[i], logical);
        }
    }
    const SPoint d = ToDevice(kCentre);
    kBarHandle upright(kCentre, kPiOver2, 0, kCross, 3, 0, *m_sdc);
    // At a right angle nothing is slanted, so the corners are exact: the square's -3 and +4 move
    // out by 5 on each side to -8 and +9, while its height stays the same.
    EXPECT_EQ(upright.m_devicePoints[0], SPoint(d.x - 8, d.y - 3));
    EXPECT_EQ(upright.m_devicePoints[1], SPoint(d.x + 9, d.y - 3));
    EXPECT_EQ(upright.m_devicePoints[2], SPoint(d.x + 9, d.y + 4));
    EXPECT_EQ(upright.m_devicePoints[3], SPoint(d.x - 8, d.y + 4));
    kBarHandle level(kCentre, 0.0, 0, kCross, 3, 0, *m_sdc);
    EXPECT_EQ(level.m_devicePoints[0].x, level.m_devicePoints[1].x); // a quarter turn

    // The hit area is the bar: 7 pixels beside the grip along the bar hits, above it not.
    EXPECT_TRUE(upright.HitTest(kCentre));
    EXPECT_TRUE(upright.HitTest(FromDevice(d.x + 7, d.y)));
    EXPECT_FALSE(upright.HitTest(FromDevice(d.x, d.y - 7)));
    EXPECT_TRUE(level.HitTest(FromDevice(d.x, d.y - 7)));
    EXPECT_FALSE(level.HitTest(FromDevice(d.x + 7, d.y)));
}

TEST_F(HandleTest, BarDrawsGreenInPixelsAndMagentaHighlightInTheWorldThenPutsThePenBack)
{
    // A pen unlike either of the bar's own is selected first, so that putting it back can be told
    // apart from leaving a bar pen in place.
    PenRec blue;
    blue.pen.lopnStyle = PS_SOLID;
    blue.pen.lopnWidth.x = 2;
    blue.pen.lopnColor = RGB(0, 0, 255);
    ASSERT_TRUE(m_sdc->SelectPenRec(blue));
    kBarHandle bar(kCentre, 0.6, 0, kCross, 3, 0, *m_sdc);
    const auto& p = bar.m_devicePoints;

    const std::vector<std::string> drawn = DrawnInDeviceMapping(bar);
    // Only the two long sides are drawn, as separate lines from corner 0 to 1 and from 2 to 3. The
    // pen is 3 pixels wide, and the final SelectObject returns the caller's pen.
    const std::vector<std::string> expected = {
        "SelectObject(pen 0 3 " + FormatPrintf("0x%08X", m_sdc->MapColor(RGB(0, 255, 0))) + ")",
        FormatPrintf("MoveTo(%d,%d)", p[0].x, p[0].y), FormatPrintf("LineTo(%d,%d)", p[1].x, p[1].y),
        FormatPrintf("MoveTo(%d,%d)", p[2].x, p[2].y), FormatPrintf("LineTo(%d,%d)", p[3].x, p[3].y),
        "SelectObject(pen 0 2 " + FormatPrintf("0x%08X", m_sdc->MapColor(RGB(0, 0, 255))) + ")",
    };
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(m_sdc->GetPen().pen.lopnColor, RGB(0, 0, 255));

    for (double zoom : {1.0, 0.3}) {
        MapAtZoom(zoom);
        kBarHandle atZoom(kCentre, 0.6, 0, kCross, 3, 0, *m_sdc);
        Recorder().Clear();
        atZoom.DrawHighlight(*m_sdc);
        const auto& q = atZoom.m_logicalPoints;
        // The highlight is drawn in logical units, so 3 pixels are converted and rounded up to a
        // whole width: 3 * 5 = 15 at zoom 1.
        const int width = int(std::ceil(3 * m_sdc->m_dLogUnitsPerPixel));
        // Stops the test before the lines are indexed: one pen selection, four line calls and the
        // pen put back make at least six.
        ASSERT_GE(Lines().size(), 6u);
        EXPECT_EQ(Lines()[0], FormatPrintf("SelectObject(pen 0 %d 0x%08X)", width, m_sdc->MapColor(RGB(255, 0, 255))));
        EXPECT_EQ(Lines()[1], FormatPrintf("MoveTo(%d,%d)", q[0].x, q[0].y));
        EXPECT_EQ(Lines()[4], FormatPrintf("LineTo(%d,%d)", q[3].x, q[3].y));
        EXPECT_EQ(m_sdc->GetPen().pen.lopnColor, RGB(0, 0, 255));
        EXPECT_EQ(m_sdc->GetPen().pen.lopnWidth.x, 2);
    }
}

TEST_F(HandleTest, TriangleHitsOnlyInsideTheTriangle)
{
    const SPoint d = ToDevice(kCentre);
    kTriangleHandle tri(kCentre, SPoint(5, 5), kPiOver2, 0, kCross, 3, 0, *m_sdc);
    EXPECT_EQ(tri.m_reportedPoint, SPoint(5, 5));
    // Base: the square's top side lengthened 5 pixels each way; apex: the middle of the
    // opposite side.
    EXPECT_EQ(tri.m_devicePoints[0], SPoint(d.x - 8, d.y - 3));
    EXPECT_EQ(tri.m_devicePoints[1], SPoint(d.x + 9, d.y - 3));
    // The middle of the square's -3 and +4 is 0.5, which comes out as pixel 1.
    EXPECT_EQ(tri.m_devicePoints[2], SPoint(d.x + 1, d.y + 4));
    EXPECT_EQ(DrawnInDeviceMapping(tri),
              std::vector<std::string>{FormatPrintf("Polygon(%d,%d %d,%d %d,%d)", d.x - 8, d.y - 3, d.x + 9, d.y - 3,
                                                    d.x + 1, d.y + 4)});

    EXPECT_TRUE(tri.HitTest(kCentre));
    // A corner of the square beside the apex is the square's, not the triangle's.
    const SPoint corner = FromDevice(d.x - 3, d.y + 3);
    kHandle square(kCentre, kCentre, 0, kCross, 3, 0, *m_sdc);
    EXPECT_TRUE(square.HitTest(corner));
    EXPECT_FALSE(tri.HitTest(corner));
}

TEST_F(HandleTest, CursorOfAHitHandleIsRequestedWithItsPriority)
{
    RecordingIntWindow window;
    kIntContext context(ModuleEnvironment(), &window, m_sdc.get());
    const SPoint d = ToDevice(kCentre);
    // The square ends 4 pixels to the right of the grip, so 10 pixels is a clear miss.
    const SPoint outside = FromDevice(d.x + 10, d.y);

    kSquareHandle cross(kCentre, kCentre, 0, kCross, 3, 0, *m_sdc);
    context.ResetCursor();
    // A miss must not request anything, so the arrow set by ResetCursor remains.
    cross.SetCursorIfHit(outside, context);
    EXPECT_EQ(context.GetRequestedCursor(), LoadStandardCursor(IDC_ARROW));
    cross.SetCursorIfHit(kCentre, context);
    EXPECT_EQ(context.GetRequestedCursor(), LoadStandardCursor(IDC_CROSS));
    EXPECT_EQ(context.GetCursorPriority(), 3);

    // The program's own rotation cursor, from its resources; a higher priority wins.
    kRoundHandle rotate(kCentre, kCentre, 0, 5100, 4, 0, *m_sdc);
    rotate.SetCursorIfHit(kCentre, context);
    EXPECT_EQ(CursorId(context.GetRequestedCursor()), 5100u);
    EXPECT_FALSE(IsStandardCursor(context.GetRequestedCursor()));

    // A cursor that does not load asks for nothing, whatever its priority.
    kSquareHandle missing(kCentre, kCentre, 0, 5199, 9, 0, *m_sdc);
    missing.SetCursorIfHit(kCentre, context);
    // Had the failed load been requested with priority 9, it would have replaced the rotation
    // cursor; the 4 shows that it never reached the context.
    EXPECT_EQ(context.GetCursorPriority(), 4);
}

} // namespace
