// What the scaled drawing context's selection and drawing operations hand to the device
// context, read from a recording device context.
#include "SdcFigureFakes.h"
#include "SdcTestSupport.h"

#include "common/application/CQvDrawApp.h"
#include "common/application/kAppEnv.h"
#include "common/context/kFontRec.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/DCState.h"
#include "platform/gdi/GdiObjectData.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/services/ResourceBitmap.h"

#include <QImage>
#include <climits>

namespace {

// Builds a pen record without selecting it. The defaults give a plain solid pen, since dashStyle 0
// means no dashes. The dash values are narrowed to 16 bits, which keeps small negative units such
// as -4 intact for the test that needs one.
PenRec Pen(int width, COLORREF colour, int dashStyle = 0, int unit = 0, int dash = 0, int gap = 0)
{
    PenRec rec;
    rec.pen.lopnStyle = PS_SOLID;
    rec.pen.lopnWidth.x = width;
    rec.pen.lopnColor = colour;
    rec.dashStyle = static_cast<std::int16_t>(dashStyle);
    rec.dashUnit = static_cast<std::int16_t>(unit);
    rec.customDash = static_cast<std::int16_t>(dash);
    rec.customGap = static_cast<std::int16_t>(gap);
    return rec;
}

// For a BS_PATTERN brush, hatch carries the bitmap's resource id, not a hatch style or a handle.
LOGBRUSH Brush(UINT style, COLORREF colour, DWORD hatch = 0)
{
    LOGBRUSH rec;
    rec.lbStyle = style;
    rec.lbColor = colour;
    rec.lbHatch = hatch;
    return rec;
}

// A context over the recording device at zoom 1 of the US scale around the world origin:
// 5 logical units a pixel.
class SdcDrawTest : public ScaledSdcTest
{
protected:
    // Matches by prefix, so the caller decides how strict the count is: "Arc(" with the bracket
    // cannot match a longer verb, and "Polygon" does not match "Polyline".
    int Count(const std::string& prefix) { return static_cast<int>(LinesStartingWith(prefix).size()); }
};

// ---- selection ------------------------------------------------------------------------

TEST_F(SdcDrawTest, PensComeFromTheCacheInTheMappedColour)
{
    // The baseline is taken before the first selection. Five selections of an equal record may
    // then add just one GDI object, although SelectObject still reaches the device five times.
    const std::size_t live = GdiObjectTable::LiveObjects();
    for (int i = 0; i < 5; ++i)
        sdc().SelectPenRec(Pen(3, 0x0000FF, 1, 2));
    // The 0x02 in the top byte is the flag of a palette-relative colour (PALETTERGB). The mapped
    // colour goes to the device, while the record handed back by GetPen stays free of it.
    EXPECT_EQ(LinesStartingWith("SelectObject"),
              std::vector<std::string>(5, "SelectObject(pen 0 3 0x020000FF)"));
    EXPECT_EQ(GdiObjectTable::LiveObjects(), live + 1);
    const PenRec got = sdc().GetPen();
    EXPECT_EQ(got.pen.lopnColor, 0x0000FFu); // as requested, not as mapped
    EXPECT_EQ(got.pen.lopnWidth.x, 3);
    EXPECT_EQ(got.dashStyle, 1);
    EXPECT_EQ(got.dashUnit, 2);

    Recorder().Clear();
    // A pen without a colour selects the stock null pen, yet its record must survive in full, so
    // GetPen still answers with width 2.
    sdc().SelectPenRec(Pen(2, kNoColor));
    EXPECT_EQ(Lines(), std::vector<std::string>{"SelectObject(stock NULL_PEN)"});
    EXPECT_EQ(sdc().GetPen().pen.lopnColor, kNoColor);
    EXPECT_EQ(sdc().GetPen().pen.lopnWidth.x, 2); // the cached pen is still the current one

    // Gray mode makes the pen again in gray.
    sdc().SelectPenRec(Pen(0, 0));
    Recorder().Clear();
    // Changing the mode selects the pen again by itself, with no call to SelectPenRec. Black turns
    // into middle gray 0x808080 here, this time without the palette flag.
    sdc().SetColorMode(Sdc::kColorGray);
    EXPECT_EQ(LinesStartingWith("SelectObject"), std::vector<std::string>{"SelectObject(pen 0 0 0x00808080)"});
}

TEST_F(SdcDrawTest, WithoutAPenOrBrushTheDefaultsAreMadeOnRequest)
{
    // Nothing has been selected yet, so GetPen has to make a hairline in m_crPen and GetBrush a
    // solid white brush. Both calls also select what they make, in the order in which they are
    // called.
    sdc().m_crPen = 0x00FF00;
    const PenRec pen = sdc().GetPen();
    EXPECT_EQ(pen.pen.lopnWidth.x, 0);
    EXPECT_EQ(pen.pen.lopnColor, 0x00FF00u);
    const LOGBRUSH brush = sdc().GetBrush();
    EXPECT_EQ(brush.lbStyle, BS_SOLID);
    EXPECT_EQ(brush.lbColor, 0xFFFFFFu);
    const std::vector<std::string> expected{"SelectObject(pen 0 0 0x0200FF00)", "SelectObject(brush 0 0x02FFFFFF 0)"};
    EXPECT_EQ(Lines(), expected);
}

TEST_F(SdcDrawTest, PatternBrushesTakeTheirBitmapAndFallBackToSolidWithoutOne)
{
    QImage pattern(8, 8, QImage::Format_ARGB32_Premultiplied);
    pattern.fill(Qt::black);
    SetBitmapResource(31001, pattern);
    EXPECT_TRUE(sdc().SelectBrushRec(Brush(BS_PATTERN, 0x00FF00, 31001)));
    // Style 3 is BS_PATTERN. Just the start of the line is compared, because the test does not fix
    // what the recorder prints after the style.
    EXPECT_EQ(Lines().back().rfind("SelectObject(brush 3 ", 0), 0u);
    LOGBRUSH got = sdc().GetBrush();
    EXPECT_EQ(got.lbStyle, BS_PATTERN);
    // The record gives back the resource id that was asked for, so it can be passed to
    // SelectBrushRec again.
    EXPECT_EQ(got.lbHatch, 31001u);
    EXPECT_EQ(got.lbColor, 0x00FF00u);
    // The same pattern again is the same brush.
    const int cached = sdc().BrushCache().GetCount();
    sdc().SelectBrushRec(Brush(BS_PATTERN, 0x00FF00, 31001));
    EXPECT_EQ(sdc().BrushCache().GetCount(), cached);

    // No bitmap: the area is still filled, in the brush's own colour.
    EXPECT_FALSE(sdc().SelectBrushRec(Brush(BS_PATTERN, 0x0000FF, 31999)));
    EXPECT_EQ(Lines().back(), "SelectObject(brush 0 0x020000FF 0)");
    got = sdc().GetBrush();
    EXPECT_EQ(got.lbStyle, BS_SOLID);
    EXPECT_EQ(got.lbColor, 0x0000FFu);
    // A bitmap that could not be had is asked for again: once there, the pattern paints.
    SetBitmapResource(31999, pattern);
    EXPECT_TRUE(sdc().SelectBrushRec(Brush(BS_PATTERN, 0x0000FF, 31999)));
    EXPECT_EQ(sdc().GetBrush().lbStyle, BS_PATTERN);
    // Both ids get a null image again, so the pattern set here does not outlive the test.
    SetBitmapResource(31999, QImage());
    SetBitmapResource(31001, QImage());
}

TEST_F(SdcDrawTest, PatternBitmapsComeFromTheApplicationsRecord)
{
    QImage pattern(8, 8, QImage::Format_ARGB32_Premultiplied);
    pattern.fill(Qt::black);
    SetBitmapResource(31002, pattern);
    kAppEnv env;
    sdc().SetAppEnv(env);
    EXPECT_TRUE(sdc().SelectBrushRec(Brush(BS_PATTERN, 0x00FF00, 31002)));
    // Selecting the brush is what puts the bitmap into the record's map. The later GetBitmap finds
    // that entry, and the size of 1 shows that no second one is made.
    ASSERT_EQ(env.m_bitmaps.count(31002), 1u);
    // The brush paints with the record's bitmap, which another context shares.
    EXPECT_NE(env.GetBitmap(31002), nullptr);
    EXPECT_EQ(env.m_bitmaps.size(), 1u);
    // A pattern id is a 16-bit resource id: one above names no bitmap, whatever its low bits.
    EXPECT_FALSE(sdc().SelectBrushRec(Brush(BS_PATTERN, 0x00FF00, 0x10000 + 31002)));
    EXPECT_EQ(sdc().GetBrush().lbStyle, BS_SOLID);
    EXPECT_EQ(env.m_bitmaps.size(), 1u);
    SetBitmapResource(31002, QImage());
}

TEST_F(SdcDrawTest, FontRecordsAreSizedFromTwipsThroughTheScaleAndTextZoom)
{
    const kFontRec twelvePoints; // -240 twips, "Arial"
    ASSERT_TRUE(sdc().SelectFontRec(twelvePoints));
    // A point is 20 twips, so 12 points are 240 twips. This scale has 3 twips to a logical unit,
    // which gives 80.
    const int h = std::abs(kUsScale.TwipsToLogical(240)); // 80 logical units
    EXPECT_EQ(h, 80);
    EXPECT_EQ(sdc().m_nFontHeight, h);
    EXPECT_EQ(sdc().m_nLineHeight, h + 8); // 10 % leading
    // The font reaches GDI with a negative height, which asks for the character height of 80 and
    // not for a cell of 80 that includes internal leading.
    EXPECT_EQ(Lines().back().rfind("SelectObject(font -80 0 0 0 0 0 0 0 0 0 0 0 0 \"Arial\")", 0), 0u);
    EXPECT_TRUE(sdc().GetFont().lfHeight == -240); // the record keeps its own height

    // At half the text zoom the height of 80 becomes 40, and the 10 % leading is taken from the
    // zoomed height: 40 + 4 = 44.
    sdc().SetTextZoom(0.5, FALSE);
    sdc().SelectFontRec(twelvePoints);
    EXPECT_EQ(sdc().m_nFontHeight, 40);
    EXPECT_EQ(sdc().m_nLineHeight, 44);

    kFontRec logical;
    // The text zoom of 0.5 is still in force here, so a height that took part in it would come out
    // near 28 instead of 55.
    logical.lfHeight = 55; // positive: logical units, not zoomed
    sdc().SelectFontRec(logical);
    EXPECT_EQ(sdc().m_nFontHeight, 55);
    EXPECT_EQ(Lines().back().rfind("SelectObject(font -55 ", 0), 0u);

    kFontRec none;
    // GDI reads a height of 0 as a request for its default size, so a record without a height is
    // sent as height 1.
    none.lfHeight = 0;
    sdc().SelectFontRec(none);
    EXPECT_EQ(Lines().back().rfind("SelectObject(font 1 ", 0), 0u);
}

TEST_F(SdcDrawTest, TheDefaultFontIsTenPointArial)
{
    // GetFont with nothing selected makes the default font and selects it. Its record holds a
    // positive 200, which is sized as twips (10 points), unlike a positive height given to
    // SelectFontRec, which counts as logical units.
    const LOGFONT font = sdc().GetFont();
    EXPECT_EQ(font.lfHeight, 200);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    const int h = std::abs(kUsScale.TwipsToLogical(200));
    EXPECT_EQ(sdc().m_nFontHeight, h);
    EXPECT_EQ(Lines().back().rfind("SelectObject(font " + std::to_string(-h) + " ", 0), 0u);
}

TEST_F(SdcDrawTest, OnAPixelScaleTheLineHeightIsTheFontsOwn)
{
    sdc().SetScale(kPixelScale, 1.0);
    sdc().SetMapping(kWindow, SPoint(0, 0));
    kFontRec font;
    font.lfHeight = 20;
    sdc().SelectFontRec(font);
    TEXTMETRIC tm;
    ASSERT_TRUE(m_dc.GetTextMetrics(&tm));
    // The 10 % leading of the other scales is not added here: the line height has to equal the
    // height that the device reports for the selected font.
    EXPECT_EQ(sdc().m_nLineHeight, tm.tmHeight);
}

// ---- dashes ---------------------------------------------------------------------------

TEST_F(SdcDrawTest, AWideDashedLineIsDrawnDashByDash)
{
    // Style 1 draws 8 dash units and skips 2, so a unit of 2 gives the 16 and 4, a period of 20. A
    // line of 100 holds five periods; the last dash ends at 96, and the closing move carries the
    // position over the final gap to 100.
    sdc().SelectPenRec(Pen(3, 0, 1, 2)); // dashes of 16, gaps of 4
    sdc().SetBkMode(TRANSPARENT);
    sdc().MoveToXY(0, 0);
    Recorder().Clear();
    sdc().LineToXY(100, 0);
    const std::vector<std::string> expected{
        "MoveTo(0,0)",  "LineTo(16,0)", "MoveTo(20,0)", "LineTo(36,0)", "MoveTo(40,0)", "LineTo(56,0)",
        "MoveTo(60,0)", "LineTo(76,0)", "MoveTo(80,0)", "LineTo(96,0)", "MoveTo(100,0)"};
    EXPECT_EQ(Lines(), expected);
    // The next segment starts at the corner, with the pattern afresh.
    Recorder().Clear();
    sdc().LineToXY(100, 10);
    EXPECT_EQ(Lines().front(), "MoveTo(100,0)");
}

TEST_F(SdcDrawTest, OpaqueGapsShowTheBackgroundColour)
{
    sdc().SelectPenRec(Pen(3, 0, 1, 2));
    sdc().SetBkColor(0x00FFFF);
    sdc().SetBkMode(OPAQUE);
    sdc().MoveToXY(0, 0);
    Recorder().Clear();
    sdc().LineToXY(40, 0);
    // The background pen has the same width as the line and runs over its full length first, then
    // the current pen comes back and the dashes go on top. The other order would cover the dashes.
    // The 40 units are exactly two periods, so the points after the second gap all fall on 40,0.
    const std::vector<std::string> expected{"SelectObject(pen 0 3 0x0200FFFF)",
                                            "Polyline(0,0 16,0 20,0 36,0 40,0 40,0 40,0)",
                                            "SelectObject(pen 0 3 0x02000000)",
                                            "MoveTo(0,0)",
                                            "LineTo(16,0)",
                                            "MoveTo(20,0)",
                                            "LineTo(36,0)",
                                            "MoveTo(40,0)"};
    EXPECT_EQ(Lines(), expected);
}

TEST_F(SdcDrawTest, DashesContinueAcrossTheVerticesOfAPolyline)
{
    sdc().SelectPenRec(Pen(3, 0, 1, 2));
    sdc().SetBkMode(TRANSPARENT);
    const SPoint corner[] = {SPoint(0, 0), SPoint(30, 0), SPoint(30, 30)};
    Recorder().Clear();
    sdc().Polyline(corner, 3);
    // The dash that starts at x 20 runs 10 units to the corner and 6 beyond it.
    const std::vector<std::string> expected{"MoveTo(0,0)",   "LineTo(16,0)",  "MoveTo(20,0)",  "LineTo(30,0)",
                                            "MoveTo(30,0)",  "LineTo(30,6)",  "MoveTo(30,10)", "LineTo(30,26)"};
    EXPECT_EQ(Lines(), expected);
}

TEST_F(SdcDrawTest, CustomDashesWithoutAGapDrawTheFirstStyle)
{
    sdc().SetBkMode(TRANSPARENT);
    const SPoint line[] = {SPoint(0, 0), SPoint(200, 0), SPoint(200, 120)};
    sdc().SelectPenRec(Pen(3, 0, 1, 4));
    Recorder().Clear();
    sdc().Polyline(line, 3);
    const std::vector<std::string> styleOne = Lines();
    // Style 5 takes its lengths from customDash and customGap. With a gap of 0 it falls back to
    // style 1 with the same unit of 4, that is dashes of 32 and gaps of 8.
    sdc().SelectPenRec(Pen(3, 0, 5, 4, 25, 0));
    Recorder().Clear();
    sdc().Polyline(line, 3);
    EXPECT_EQ(Lines(), styleOne);
    sdc().SelectPenRec(Pen(3, 0, 5, 4, 25, 5));
    Recorder().Clear();
    sdc().Polyline(line, 3);
    EXPECT_NE(Lines(), styleOne);
    // The custom length of 25 is used as it stands. Multiplied by the dash unit of 4 it would end
    // the first dash at 100.
    EXPECT_EQ(Lines()[1], "LineTo(25,0)");
}

TEST_F(SdcDrawTest, PolylinesTakeThePlatformPathWhereTheyCan)
{
    const SPoint line[] = {SPoint(0, 0), SPoint(50, 0), SPoint(50, 50)};
    sdc().SelectPenRec(Pen(3, 0));
    Recorder().Clear();
    sdc().Polyline(line, 3); // solid, copy pen: separate lines
    // The first point gets a LineTo of its own, a line of no length, before the real segments
    // follow.
    const std::vector<std::string> separate{"MoveTo(0,0)", "LineTo(0,0)", "LineTo(50,0)", "LineTo(50,50)"};
    EXPECT_EQ(Lines(), separate);

    // Under XOR the joints must not be drawn twice: one platform polyline.
    sdc().SetROP2(R2_XORPEN);
    Recorder().Clear();
    // XOR over the same pixel twice brings the old colour back, so separate lines that both touch
    // a joint would leave a hole there.
    sdc().Polyline(line, 3);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Polyline(0,0 50,0 50,50)"});

    // A hairline with a dash style is dashed by the platform's own pen.
    sdc().SetROP2(R2_COPYPEN);
    sdc().SelectPenRec(Pen(0, 0, 2, 3));
    Recorder().Clear();
    sdc().Polyline(line, 3);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Polyline(0,0 50,0 50,50)"});
}

// The work of a polyline follows what it draws: a run of points far beyond one side of
// the surface is passed over with one move, what can show is drawn as before, a wide
// pen's stroke just off the edge still draws, and the position ends at the last point.
TEST_F(SdcDrawTest, APolylinePassesOverWhatCannotReachTheSurface)
{
    RECT box{};
    // A result above NULLREGION means a clip region with some area; an empty one or an error would
    // make the points below meaningless.
    ASSERT_GT(sdc().GetClipBox(&box), NULLREGION);
    // The midpoint is certain to lie within the clip box, so the segments to and from it can show
    // and have to be drawn.
    const SPoint inside((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    std::vector<SPoint> line;
    for (int i = 0; i < 50000; ++i)
        line.emplace_back(box.left - 1000000 - i, box.top + i % 100);
    line.push_back(inside);
    for (int i = 0; i < 50000; ++i)
        line.emplace_back(box.right + 1000000 + i, box.bottom - i % 100);
    // Writes a point the way the recorder prints it, for coordinates that depend on the clip box
    // and cannot be spelled out.
    const auto at = [](const char* verb, const SPoint& p) {
        return std::string(verb) + "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    };
    sdc().SelectPenRec(Pen(3, 0));
    Recorder().Clear();
    sdc().Polyline(line.data(), static_cast<int>(line.size()));
    // Index 49999 is the last point on the left, 50000 the inside point and 50001 the first on the
    // right. The two lines that meet at the inside point are kept whole, and each run of 50000
    // points shrinks to one move to its last point.
    EXPECT_EQ(Lines(), (std::vector<std::string>{at("MoveTo", line[0]), at("MoveTo", line[49999]),
                                                 at("LineTo", inside), at("LineTo", line[50001]),
                                                 at("MoveTo", line.back())}));
    EXPECT_EQ(SPoint(sdc().GetCurrentPosition()), line.back());

    // A wide pen reaches past the edge: a line just outside it is drawn.
    const SPoint edge[] = {SPoint(box.left - 50, box.top), SPoint(box.left - 50, box.bottom)};
    sdc().SelectPenRec(Pen(40, 0));
    Recorder().Clear();
    sdc().Polyline(edge, 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{at("MoveTo", edge[0]), at("LineTo", edge[0]), at("LineTo", edge[1])}));
}

TEST_F(SdcDrawTest, DashLengthsThatCannotBeWalkedDrawTheLineWhole)
{
    sdc().SetBkMode(TRANSPARENT);
    // A unit of -4 would make the dashes -32 long, and walking them would not get nearer to the
    // end of the line.
    sdc().SelectPenRec(Pen(3, 0, 1, -4));
    sdc().MoveToXY(0, 0);
    Recorder().Clear();
    sdc().LineToXY(100, 0);
    // The platform's Polyline does not move the current position, so LineToXY has to add the move
    // itself. Polyline below adds none.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Polyline(0,0 100,0)", "MoveTo(100,0)"}));
    const SPoint line[] = {SPoint(0, 0), SPoint(50, 0)};
    Recorder().Clear();
    sdc().Polyline(line, 2);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Polyline(0,0 50,0)"});
    // A dash unit of 0 with the platform's styles draws the line as it is.
    sdc().SelectPenRec(Pen(3, 0, 3, 0));
    Recorder().Clear();
    sdc().LineToXY(0, 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"LineTo(0,0)"});
}

TEST_F(SdcDrawTest, AWideDashedPolygonIsFilledAndThenDashedAllRound)
{
    const SPoint square[] = {SPoint(0, 0), SPoint(40, 0), SPoint(40, 40), SPoint(0, 40)};
    sdc().SelectPenRec(Pen(3, 0, 1, 2));
    sdc().SelectBrushRec(Brush(BS_SOLID, 0x00FF00));
    sdc().SetBkMode(TRANSPARENT);
    Recorder().Clear();
    sdc().Polygon(square, 4);
    ASSERT_GE(Lines().size(), 4u);
    EXPECT_EQ(Lines()[0], "SelectObject(stock NULL_PEN)");
    // The filled outline passes through the dash ends as well as the corners. It is drawn with the
    // null pen so that the fill brings no solid outline with it.
    EXPECT_EQ(Lines()[1].rfind("Polygon(0,0 16,0 20,0 36,0 40,0 40,0 40,0 40,16 ", 0), 0u);
    EXPECT_EQ(Lines()[2], "SelectObject(pen 0 3 0x02000000)");
    // The pattern runs on round the corners and the closing edge: 160 units, 8 dashes.
    EXPECT_EQ(Count("LineTo"), 8);
    // Each side of 40 holds two periods of 20, so no dash is split at a corner. On the closing
    // edge, from 0,40 down to 0,0, the last dash starts at y 20 and ends at y 4.
    EXPECT_EQ(Lines().back(), "LineTo(0,4)");
    EXPECT_EQ(Count("Polygon"), 1);

    // Hollow and transparent: no fill at all. Opaque: the run in the background colour.
    sdc().SelectBrushRec(Brush(BS_NULL, 0));
    Recorder().Clear();
    sdc().Polygon(square, 4);
    EXPECT_EQ(Count("Polygon"), 0);
    sdc().SetBkColor(0x0000FF);
    sdc().SetBkMode(OPAQUE);
    Recorder().Clear();
    sdc().Polygon(square, 4);
    EXPECT_EQ(Lines()[0], "SelectObject(pen 0 3 0x020000FF)");
    // With a hollow brush this one polygon is there for the gaps: its outline is drawn in the
    // background pen selected just before, and the dashes follow over it.
    EXPECT_EQ(Count("Polygon"), 1);
}

// ---- arcs -----------------------------------------------------------------------------

enum class Expect { Platform, Flattened, Nothing };

// One arc with the state it is drawn under. Platform stands for a single Arc call, Flattened for
// lines, polylines or moves instead, and Nothing for no output but one zero divisor report.
struct ArcCase
{
    const char* name;
    FakeArc arc;
    PenRec pen;
    SPoint worldCentre;
    Expect expect;
};

TEST_F(SdcDrawTest, ArcsGoToThePlatformOnlyWhereItDrawsThemExactly)
{
    const int limit = CQvDrawApp::kGdiCoordinateLimitNT;
    FakeArc zeroRadius(SPoint(0, 0), SPoint(100, 0), 2, SPoint(50, 0));
    // The radius is overridden after construction, since the ends are 100 apart and the centre
    // lies halfway between them.
    zeroRadius.SetRadius(0);
    // At 5 units a pixel, the ends 1000,0 and 999,-39 are about 39 units or 7.8 pixels apart,
    // although the arc runs almost all the way round. The dash units 5 and 6 sit on either side of
    // one pixel, and limit and limit + 1 on either side of the coordinate limit: the boundary
    // value itself still goes to the platform.
    const ArcCase cases[] = {
        {"quarter circle", FakeArc(SPoint(1000, 0), SPoint(0, 1000), 2), Pen(0, 0), SPoint(0, 0), Expect::Platform},
        {"ends 8 pixels apart", FakeArc(SPoint(1000, 0), SPoint(999, -39), 2), Pen(0, 0), SPoint(0, 0),
         Expect::Flattened},
        // The ends' distance is a length: the window origin does not count.
        {"ends a pixel apart, window far off", FakeArc(SPoint(-100000000, 1000), SPoint(-99999995, 1000), 1,
                                                          SPoint(-99999998, 0)),
         Pen(0, 0), SPoint(-100000000, 0), Expect::Flattened},
        {"custom dashes", FakeArc(SPoint(1000, 0), SPoint(0, 1000), 2), Pen(10, 0, 5, 2, 9, 3), SPoint(0, 0),
         Expect::Flattened},
        {"dash unit of a pixel", FakeArc(SPoint(1000, 0), SPoint(0, 1000), 2), Pen(10, 0, 1, 5), SPoint(0, 0),
         Expect::Platform},
        {"dash unit above a pixel", FakeArc(SPoint(1000, 0), SPoint(0, 1000), 2), Pen(10, 0, 1, 6), SPoint(0, 0),
         Expect::Flattened},
        {"radius at the coordinate limit", FakeArc(SPoint(limit, 0), SPoint(0, limit), 2), Pen(0, 0), SPoint(0, 0),
         Expect::Platform},
        {"radius beyond the coordinate limit", FakeArc(SPoint(limit + 1, 0), SPoint(0, limit + 1), 2), Pen(0, 0),
         SPoint(0, 0), Expect::Flattened},
        {"zero radius", zeroRadius, Pen(0, 0), SPoint(0, 0), Expect::Nothing},
    };
    for (const ArcCase& c : cases) {
        sdc().SetMapping(kWindow, c.worldCentre);
        sdc().SelectPenRec(c.pen);
        // Reports add up over the cases, so each case compares against the count before its own
        // drawing.
        const int reports = ZeroDivisorReports();
        Recorder().Clear();
        sdc().DrawArc(c.arc);
        EXPECT_EQ(Count("Arc("), c.expect == Expect::Platform ? 1 : 0) << c.name;
        // A flattened arc off the surface is passed over with moves.
        const int pieces = Count("Polyline(") + Count("LineTo(") + Count("MoveTo(");
        EXPECT_EQ(pieces > 0, c.expect == Expect::Flattened) << c.name;
        EXPECT_EQ(ZeroDivisorReports() - reports, c.expect == Expect::Nothing ? 1 : 0) << c.name;
    }
}

TEST_F(SdcDrawTest, TheCoordinateLimitIsTheContextsOwn)
{
    // A context made with the 9x family's limit flattens what the default one hands over.
    const FakeArc arc(SPoint(10000, 0), SPoint(0, 10000), 2);
    sdc().SelectPenRec(Pen(0, 0));
    Recorder().Clear();
    sdc().DrawArc(arc);
    EXPECT_EQ(Count("Arc("), 1);
    // Arc, pen and mapping are the same in both drawings, so the limit held by the context is the
    // one thing that can change the outcome.
    sdc().m_nGdiCoordinateLimit = CQvDrawApp::kGdiCoordinateLimit9x;
    Recorder().Clear();
    sdc().DrawArc(arc);
    EXPECT_EQ(Count("Arc("), 0);
    EXPECT_GT(Count("Polyline(") + Count("LineTo(") + Count("MoveTo("), 0);
}

TEST_F(SdcDrawTest, ThePlatformArcRunsCounterClockwiseInTheSquareAroundTheCentre)
{
    sdc().DrawArc(FakeArc(SPoint(1100, 200), SPoint(100, 1200), 2, SPoint(100, 200)));
    sdc().DrawArc(FakeArc(SPoint(1100, 200), SPoint(100, 1200), 1, SPoint(100, 200)));
    // The centre 100,200 and radius 1000 give the square from -900 to 1100 and from 1200 down to
    // -800. The platform draws counter-clockwise from the first end to the second, so direction 2
    // passes the ends as they are and direction 1 swaps them.
    const std::vector<std::string> expected{"Arc(-900,1200,1100,-800,1100,200,100,1200)",
                                            "Arc(-900,1200,1100,-800,100,1200,1100,200)"};
    EXPECT_EQ(Lines(), expected);
}

TEST_F(SdcDrawTest, FlattenedArcsFollowTheZoomAndKeepTheirEnds)
{
    // Dashes longer than a pixel force flattening: chords of 10 pixels, 50 units at
    // this zoom; the hairline draws them as one platform polyline.
    const FakeArc arc(SPoint(1000, 0), SPoint(-1000, 0), 2);
    sdc().SelectPenRec(Pen(0, 0, 1, 6));
    Recorder().Clear();
    sdc().DrawArc(arc);
    ASSERT_EQ(Count("Polyline("), 1);
    const std::string line = LinesStartingWith("Polyline(")[0];
    EXPECT_EQ(line.rfind("Polyline(1000,0 ", 0), 0u);
    EXPECT_NE(line.find(" -1000,0)"), std::string::npos);
    // Points are separated by single blanks, so there is one more point than there are blanks. The
    // half circle is about 3142 units long, which makes roughly 63 chords of 50 and 64 points.
    const int points = static_cast<int>(std::count(line.begin(), line.end(), ' ')) + 1;
    EXPECT_NEAR(points, arc.ArcLength() / 50.0 + 1, 2);

    // An arc shorter than one chord is still drawn, as its chord.
    Recorder().Clear();
    // The ends are about 30 units apart, less than one chord of 50, so no point comes between
    // them.
    sdc().DrawArc(FakeArc(SPoint(1000, 0), SPoint(998, 30), 2));
    EXPECT_EQ(Lines(), std::vector<std::string>{"Polyline(1000,0 998,30)"});
}

TEST_F(SdcDrawTest, AChainGoesToThePlatformPieceByPieceOrAsOnePolyline)
{
    // Direction 0 makes a piece a straight line. The second piece is a quarter circle about
    // 1000,1000, with its ends far enough apart for the platform's Arc.
    const FakeChain safe({FakeArc(SPoint(0, 0), SPoint(1000, 0), 0),
                          FakeArc(SPoint(1000, 0), SPoint(2000, 1000), 2, SPoint(1000, 1000))});
    EXPECT_TRUE(sdc().DrawPolyArc(safe));
    const std::vector<std::string> pieces{"MoveTo(0,0)", "LineTo(1000,0)",
                                          "Arc(0,2000,2000,0,1000,0,2000,1000)"};
    EXPECT_EQ(Lines(), pieces);

    // The arc's ends are about 10 units or 2 pixels apart, too close for the platform. One such
    // piece flattens the whole chain, including its straight part.
    const FakeChain unsafe({FakeArc(SPoint(0, 0), SPoint(1000, 0), 0),
                            FakeArc(SPoint(1000, 0), SPoint(1010, 1), 2, SPoint(1000, 1000))});
    sdc().SetROP2(R2_NOTXORPEN); // one platform polyline rather than line by line
    Recorder().Clear();
    sdc().DrawPolyArc(unsafe);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].rfind("Polyline(0,0 1000,0 ", 0), 0u);

    Recorder().Clear();
    // An empty chain counts as drawn: the result is TRUE, and nothing reaches the device.
    EXPECT_TRUE(sdc().DrawPolyArc(FakeChain({})));
    EXPECT_TRUE(Lines().empty());
}

// ---- circles and ellipses -------------------------------------------------------------

TEST_F(SdcDrawTest, CirclesAreEllipsesUnlessThePenIsWideAndDashed)
{
    const FakeCircle circle(SPoint(100, 100), 200);
    sdc().SelectPenRec(Pen(0, 0, 1, 2));
    sdc().DrawCircle(circle);
    sdc().SelectPenRec(Pen(8, 0));
    sdc().DrawCircle(circle);
    // The box from 0 to 200 around 100,100 shows that the circle's second argument is its
    // diameter.
    EXPECT_EQ(LinesStartingWith("Ellipse("), std::vector<std::string>(2, "Ellipse(0,200,200,0)"));

    sdc().SelectPenRec(Pen(8, 0, 1, 2));
    sdc().SetBkMode(TRANSPARENT);
    Recorder().Clear();
    sdc().DrawCircle(circle);
    EXPECT_EQ(Count("Ellipse("), 0);
    EXPECT_GT(Count("LineTo("), 10); // dash by dash round the flattened outline

    Recorder().Clear();
    // A circle of size 0 fails with one zero divisor report and must leave the device untouched.
    EXPECT_FALSE(sdc().DrawCircle(FakeCircle(SPoint(5, 5), 0)));
    EXPECT_EQ(ZeroDivisorReports(), 1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(SdcDrawTest, AHugeDashedCircleStaysWithinBoundedWork)
{
    sdc().SetZoom(20.0, kWindow, SPoint(0, 0)); // a quarter unit a pixel
    sdc().SelectPenRec(Pen(8, 0, 1, 1));
    sdc().SetBkMode(TRANSPARENT);
    // A unit of 1 gives a period of 10, and the outline is about 6.28 billion units long, so
    // drawing it dash by dash would take over 600 million dashes.
    sdc().DrawCircle(FakeCircle(SPoint(0, 0), 2000000000));
    // Too many dashes to emulate: the outline goes whole to the platform.
    ASSERT_EQ(Count("Polygon("), 1);
    const std::string line = LinesStartingWith("Polygon(")[0];
    // The flattened outline has to be bounded too: chords of a fixed 10 pixels would need far more
    // points at this size.
    EXPECT_LE(std::count(line.begin(), line.end(), ' '), 70000);
}

TEST_F(SdcDrawTest, TurnedOrDashedEllipsesDrawTheirOwnPolygon)
{
    const SRect frame(-50, 30, 50, -30);
    FakeEllipse upright(frame, 0.0);
    FakeEllipse turned(frame, 0.3);
    sdc().SelectPenRec(Pen(8, 0));
    sdc().DrawEllipse(upright);
    sdc().DrawEllipse(turned);
    sdc().SelectPenRec(Pen(8, 0, 2, 2));
    sdc().DrawEllipse(upright);
    // Of the three drawings, just the upright one with the solid pen becomes an Ellipse call. The
    // turned ellipse and the dashed upright one each build their own polygon, as the two counters
    // show.
    EXPECT_EQ(LinesStartingWith("Ellipse("), std::vector<std::string>{"Ellipse(-50,30,50,-30)"});
    EXPECT_EQ(upright.polygons, 1);
    EXPECT_EQ(turned.polygons, 1);
}

// ---- plain primitives, fills, frames --------------------------------------------------

TEST_F(SdcDrawTest, PlainPrimitivesPassTheirCoordinatesUnchanged)
{
    sdc().Rectangle(SRect(10, 50, 40, 20));
    sdc().DeviceRectangle(RECT{1, 2, 3, 4});
    sdc().Ellipse(SRect(10, 50, 40, 20));
    sdc().DeviceEllipse(5, 6, 7, 8);
    sdc().Pie(SRect(0, 100, 100, 0), SPoint(100, 50), SPoint(50, 100));
    const POINT device[] = {{1, 1}, {9, 1}, {5, 7}};
    sdc().DevicePolygon(device, 3);
    sdc().InvertRect(SRect(0, 10, 10, 0));
    // Here the two figure hooks let everything pass: the filter hands back its argument, the
    // acceptance answers 1, and neither adds a line to the recording.
    EXPECT_EQ(sdc().FilterFigure(nullptr), nullptr);
    EXPECT_EQ(sdc().AcceptFigure(nullptr, 0, 0), 1);
    const std::vector<std::string> expected{
        "Rectangle(10,50,40,20)", "Rectangle(1,2,3,4)",       "Ellipse(10,50,40,20)",
        "Ellipse(5,6,7,8)",       "Pie(0,100,100,0,100,50,50,100)", "Polygon(1,1 9,1 5,7)",
        "InvertRect(0,10,10,0)"};
    EXPECT_EQ(Lines(), expected);
}

TEST_F(SdcDrawTest, ThreeDimensionalBorderIsWhiteAboveAndGrayBelow)
{
    sdc().SelectPenRec(Pen(4, 0x0000FF));
    Recorder().Clear();
    sdc().Draw3dBorder(SRect(10, 50, 40, 20));
    // The white loop stays one unit inside the right and bottom edges, at 39 and 21, and the gray
    // lines follow at an offset of one. The last line runs to 51 because LineTo leaves out its end
    // point. The current pen is selected again at the end.
    const std::vector<std::string> expected{
        "SelectObject(stock WHITE_PEN)", "MoveTo(10,50)", "LineTo(10,21)", "LineTo(39,21)", "LineTo(39,50)",
        "LineTo(10,50)", "SelectObject(pen 0 0 0x00808080)", "MoveTo(11,22)", "LineTo(11,49)", "LineTo(39,49)",
        "MoveTo(10,20)", "LineTo(40,20)", "LineTo(40,51)", "SelectObject(pen 0 4 0x020000FF)"};
    EXPECT_EQ(Lines(), expected);
}

TEST_F(SdcDrawTest, ButtonFramesAreNestedBandsOfStockBrushes)
{
    // 100 x 50 world units around the centre: 20 x 10 pixels in the middle of the window.
    sdc().DrawRaisedButtonFrame(SRect(-50, 25, 50, -25));
    const std::vector<std::string> raised = LinesStartingWith("FillRect(");
    // The frame is worked out in pixels and reaches 3 beyond the 20 x 10 rectangle: 470 - 3 = 467
    // and 490 + 3 = 493. Each fill covers the one before except for a strip one pixel wide, taken
    // in turn from right and bottom, then from left and top, so the order of the fills makes the
    // bands.
    const std::vector<std::string> expectedRaised{
        "FillRect(467,472,493,488,stock BLACK_BRUSH)", "FillRect(467,472,492,487,stock LTGRAY_BRUSH)",
        "FillRect(468,473,492,487,stock GRAY_BRUSH)",  "FillRect(468,473,491,486,stock WHITE_BRUSH)",
        "FillRect(469,474,491,486,stock LTGRAY_BRUSH)"};
    EXPECT_EQ(raised, expectedRaised);
    EXPECT_EQ(m_dc.GetMapMode(), MM_ISOTROPIC); // back in world units

    Recorder().Clear();
    sdc().DrawSunkenButtonFrame(SRect(0, 100, 200, 0));
    // This frame is drawn in world units and stays inside its rectangle. Since y grows upwards,
    // taking a strip from the bottom raises that edge from 0 to 1.
    const std::vector<std::string> expectedSunken{
        "FillRect(0,100,200,0,stock WHITE_BRUSH)", "FillRect(0,100,199,1,stock GRAY_BRUSH)",
        "FillRect(1,99,199,1,stock LTGRAY_BRUSH)", "FillRect(1,99,198,2,stock BLACK_BRUSH)",
        "FillRect(2,98,198,2,stock LTGRAY_BRUSH)"};
    EXPECT_EQ(Lines(), expectedSunken);
    // The command button's names for the same frames.
    Recorder().Clear();
    // The names cross over: DrawRaisedFrame gives the bands of DrawSunkenButtonFrame, and
    // DrawSunkenFrame those of DrawRaisedButtonFrame.
    sdc().DrawRaisedFrame(SRect(0, 100, 200, 0));
    EXPECT_EQ(Lines(), expectedSunken);
    Recorder().Clear();
    sdc().DrawSunkenFrame(SRect(-50, 25, 50, -25));
    EXPECT_EQ(LinesStartingWith("FillRect("), expectedRaised);
}

TEST_F(SdcDrawTest, BitmapsAreStretchedOverTheWorldRectangle)
{
    struct
    {
        BITMAPINFOHEADER header;
        DWORD pixels[6];
    } dib{};
    dib.header.biWidth = 3;
    dib.header.biHeight = -2; // top-down
    dib.header.biBitCount = 32;
    sdc().StretchDIBits(SRect(0, 100, 300, 0), reinterpret_cast<const BITMAPINFO*>(&dib.header), dib.pixels,
                        sizeof dib.pixels);
    // The target height is -100 because the rectangle runs from y 100 down to 0. The source height
    // is passed as 2, without the sign that marks the rows as top-down.
    EXPECT_EQ(Lines().back(), "StretchDIBits(0,100,300,-100,0,0,3,2,0x00CC0020)");

    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&m_dc));
    Recorder().Clear();
    sdc().BitBltFrom(&memory, SRect(-50, 25, 50, -25), SRCINVERT);
    ASSERT_GE(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0], "SetMapMode(1)");
    // The copy is made in pixels: 100 x 50 units are 20 x 10, and the source has the same size, so
    // nothing is scaled. World mapping must be back afterwards, as the next check shows.
    EXPECT_EQ(LinesStartingWith("StretchBlt("),
              std::vector<std::string>{"StretchBlt(470,475,20,10,0,0,20,10,0x00660046)"});
    EXPECT_EQ(m_dc.GetMapMode(), MM_ISOTROPIC);
}

TEST_F(SdcDrawTest, FillWithoutABrushUsesTheCurrentOne)
{
    sdc().SelectBrushRec(Brush(BS_SOLID, 0x0000FF));
    Recorder().Clear();
    sdc().FillRect(SRect(0, 10, 10, 0), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"FillRect(0,10,10,0,brush 0 0x020000FF 0)"});
}

// ---- small caches ---------------------------------------------------------------------

class SdcSmallCacheTest : public SdcDrawTest
{
protected:
    void SetUp() override
    {
        // The profile is loaded before the base SetUp, so that the context is set up with caches
        // that hold a single object. With that size, each different pen or brush pushes out the
        // one before it.
        m_world.ReloadProfile("[GDI]\nCacheSize=1\n");
        SdcDrawTest::SetUp();
    }
};

TEST_F(SdcSmallCacheTest, TemporaryObjectsNeverLeaveADeletedPenOrBrushSelected)
{
    const std::size_t live = GdiObjectTable::LiveObjects();
    ASSERT_EQ(sdc().PenCache().GetCapacity(), 1);
    sdc().SelectPenRec(Pen(3, 0x0000FF, 1, 2));
    sdc().SelectBrushRec(Brush(BS_SOLID, 0x00FF00));
    sdc().SetBkMode(OPAQUE);
    sdc().MoveToXY(0, 0);
    sdc().LineToXY(100, 0);      // a background pen pushes the current one out
    sdc().Draw3dBorder(SRect(0, 10, 10, 0)); // a gray pen does too
    sdc().SetTextBkColor(0x808080);
    // Makes the default font, so that the rotated text below has one to draw with.
    sdc().GetFont();
    sdc().DrawRotatedText({"abc"}, SRect(0, 100, 100, 0), 0.5); // a fill brush pushes the brush out
    // The current pen and brush are made again from their records and stay usable.
    EXPECT_EQ(m_dc.GetState()->pen->pen.lopnColor, 0x020000FFu);
    EXPECT_EQ(m_dc.GetState()->brush->brush.lbColor, 0x0200FF00u);
    sdc().LineToXY(200, 0);
    // Destroying the context has to release its cached objects as well. The count then returns to
    // the baseline, so none of the temporary pens, brushes and fonts is left behind.
    m_sdc.reset();
    EXPECT_EQ(GdiObjectTable::LiveObjects(), live);
}

} // namespace
