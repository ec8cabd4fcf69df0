// The scaled drawing context's mapping, zoom, conversions, colour modes and the
// restoration of the context it wraps.
#include "SdcTestSupport.h"

#include "common/application/GeometrySettings.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/application/kSettings.h"
#include "common/context/PrintZoom.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DCState.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjectData.h"
#include "platform/gdi/GdiObjectTable.h"

#include <climits>
#include <functional>
#include <memory>

namespace {

// ---- mapping --------------------------------------------------------------------------

TEST_F(SdcTest, ScaleWithoutPaperOrWorldUnitLeavesTheMappingAlone)
{
    // This scale has no paper unit, and the one set below has no world unit. Either gap must keep
    // SetMapping from touching the device.
    Sdc sdc(&m_dc, kScale(0, kWorldFoot, 20.0, 24), m_world.Store(), TRUE);
    // Drops whatever construction recorded, so the empty list below speaks for SetScale and
    // SetMapping alone.
    Recorder().Clear();
    sdc.SetMapping(kWindow, SPoint(100, 100));
    sdc.SetScale(kScale(kPaperInch, 0, 20.0, 24), 1.0);
    sdc.SetMapping(kWindow, SPoint(100, 100));
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(m_dc.GetMapMode(), MM_TEXT);
}

TEST_F(SdcTest, UsScaleOnA96DpiWindowMapsOnePaperInchToOneDeviceInch)
{
    // 960 pixels at 96 dpi are 10 inches, and 480 logical units an inch make 4800 units across, or
    // 5 units a pixel.
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    const SPoint centre(1000, -2000);
    sdc.SetZoom(1.0, kWindow, centre);

    EXPECT_EQ(sdc.m_nMapMode, UINT(MM_ISOTROPIC));
    EXPECT_EQ(sdc.m_windowExt.dx, 4800); // 10 paper inches = 200 ft
    EXPECT_DOUBLE_EQ(sdc.m_dLogUnitsPerPixel, 5.0);
    EXPECT_TRUE(NearRelative(sdc.m_dZoom, 1.0, 1e-9));
    // The world centre sits in the middle of the window, y grows upward, and one paper
    // inch (480 logical units) is 96 device pixels.
    EXPECT_EQ(sdc.LogicalToDeviceX(centre.x), 480);
    EXPECT_EQ(sdc.LogicalToDeviceY(centre.y), 480);
    EXPECT_EQ(sdc.LogicalToDeviceX(centre.x + 480), 480 + 96);
    EXPECT_EQ(sdc.LogicalToDeviceY(centre.y + 480), 480 - 96);
    // The captured mapping is the platform's.
    POINT p{centre.x + 480, centre.y - 960};
    // The wrapper computes its conversions from a captured copy of the mapping, so they are
    // compared with what the device context itself answers.
    m_dc.LPtoDP(&p);
    EXPECT_EQ(p.x, sdc.LogicalToDeviceX(centre.x + 480));
    EXPECT_EQ(p.y, sdc.LogicalToDeviceY(centre.y - 960));
}

TEST_F(SdcTest, ZoomScalesTheExtentsAndIsReadBackFromTheMapping)
{
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    // Doubling the zoom halves the units across the same pixels: 4800 becomes 2400, and 2400 / 960
    // is 2.5 units a pixel. The text zoom is the reciprocal, 1 / 2.
    sdc.SetZoom(2.0, kWindow, SPoint(0, 0));
    EXPECT_EQ(sdc.m_windowExt.dx, 2400);
    EXPECT_TRUE(NearRelative(sdc.m_dLogUnitsPerPixel, 2.5, 1e-9));
    EXPECT_TRUE(NearRelative(sdc.m_dZoom, 2.0, 1e-9));
    EXPECT_TRUE(NearRelative(sdc.ResetTextZoom(), 0.5, 1e-9));
    EXPECT_TRUE(NearRelative(sdc.m_dTextFactor, 0.5, 1e-9));
    EXPECT_DOUBLE_EQ(sdc.GetFlatness(), sdc.m_dLogUnitsPerPixel * GetArcPixelGap(m_world.Store()));
}

// The arc gap and the apex marks are kept for every shape drawn; a context that lives on
// (an edit window's) sees every change of its store's values, each compared with the plain
// read of the store.
TEST_F(ScaledSdcTest, KeptSettingsFollowEveryChangeOfTheStore)
{
    kSettings& store = m_world.Store();
    // The expected values below rest on 5 units a pixel. With nothing written yet the flatness is
    // 25, a gap of 5 pixels.
    ASSERT_DOUBLE_EQ(sdc().m_dLogUnitsPerPixel, 5.0);
    EXPECT_DOUBLE_EQ(sdc().GetFlatness(), 25.0);
    EXPECT_FALSE(sdc().ShowApexMarks());
    store.WriteInt("Visual", "ArcPixelGap", 2);
    store.WriteInt("Visual", "ShowApexMarks", 1);
    // Holds gap 2 and marks on. The merge step puts these back after the text step has left 7 and
    // on.
    std::unique_ptr<kSettingsMap> optionsBefore = store.Snapshot();
    // The steps run in order on one store, each starting from what the last one left. Every gap
    // differs from the one before it, so a stale value would show.
    const struct {
        const char* what;
        std::function<void()> change;
        int gap;
        bool marks;
    } steps[] = {
        {"written by the options",
         [&] {
             store.WriteInt("Visual", "ArcPixelGap", 3);
             store.WriteInt("Visual", "ShowApexMarks", 0);
         },
         3, false},
        {"written as text",
         [&] {
             store.WriteString("Visual", "ArcPixelGap", "7");
             store.WriteString("Visual", "ShowApexMarks", "1");
         },
         7, true},
        {"undone by a merge", [&] { store.MergeIntoCache(*optionsBefore); }, 2, true},
        {"read anew from the file", [&] { m_world.ReloadProfile("[Visual]\nArcPixelGap=4\nShowApexMarks=0\n"); }, 4,
         false},
    };
    for (const auto& step : steps) {
        // Reads the flatness just before the change, so that a kept gap exists and has to be given
        // up.
        sdc().GetFlatness();
        step.change();
        // At 5 units a pixel the four steps expect 15, 35, 10 and 20.
        EXPECT_DOUBLE_EQ(sdc().GetFlatness(), 5.0 * step.gap) << step.what;
        EXPECT_DOUBLE_EQ(sdc().GetFlatness(), sdc().m_dLogUnitsPerPixel * GetArcPixelGap(store)) << step.what;
        EXPECT_EQ(sdc().ShowApexMarks(), step.marks) << step.what;
        EXPECT_EQ(sdc().ShowApexMarks(), store.GetInt("Visual", "ShowApexMarks", 0) != 0) << step.what;
    }
}

TEST_F(ScaledSdcTest, FlatnessTakesTheGapOfTheStoreGivenLast)
{
    // A second environment brings a store of its own, so writing to it leaves the fixture's store
    // as it was.
    TestEnvironment otherEnvironment;
    kSettings& other = otherEnvironment.OwnSettings();
    other.WriteInt("Visual", "ArcPixelGap", 9);
    m_world.Store().WriteInt("Visual", "ArcPixelGap", 2);
    // 5 units a pixel times the gap of 2; with the other store's gap of 9 it becomes 45.
    EXPECT_DOUBLE_EQ(sdc().GetFlatness(), 10.0);
    sdc().SetSettings(other);
    EXPECT_DOUBLE_EQ(sdc().GetFlatness(), 45.0);
    // The store given before is no longer asked.
    m_world.Store().WriteInt("Visual", "ArcPixelGap", 1);
    // Still 45: a context that listened to its former store would now give 5.
    EXPECT_DOUBLE_EQ(sdc().GetFlatness(), 45.0);
    sdc().SetSettings(m_world.Store());
    EXPECT_DOUBLE_EQ(sdc().GetFlatness(), 5.0);
    // The mapping changes the flatness at once, the gap kept.
    sdc().SetZoom(2.0, kWindow, SPoint(0, 0));
    // Zoom 2 leaves 2.5 units a pixel, times the gap of 1 just read.
    EXPECT_TRUE(NearRelative(sdc().GetFlatness(), 2.5, 1e-9));
}

TEST_F(SdcTest, PixelAndCentimetreScalesUseTheirFixedMappings)
{
    Sdc sdc(&m_dc, kPixelScale, m_world.Store());
    // The centre passed here is ignored by this scale: the window origin stays at (0, 0), as
    // checked below.
    sdc.SetMapping(RECT{0, 0, 640, 480}, SPoint(500, 500));
    EXPECT_EQ(sdc.m_windowExt, SSize(640, 480));
    // The negative height turns the y axis upward while one unit stays one pixel.
    EXPECT_EQ(sdc.m_viewportExt, SSize(640, -480));
    EXPECT_EQ(sdc.m_windowOrg, SPoint(0, 0));
    EXPECT_DOUBLE_EQ(sdc.m_dLogUnitsPerPixel, 1.0);
    EXPECT_EQ(sdc.LogicalToDeviceY(-25), 25); // one unit a pixel, y up from the top-left corner

    sdc.SetScale(kScale(kPaperCentimetre, kWorldCentimetre, 1.0, 100), 1.0);
    sdc.SetMapping(RECT{0, 0, 640, 480}, SPoint(500, 500));
    // Centimetre paper uses the platform's fixed metric mode, so no extents are checked here, only
    // that both origins stay at the corner.
    EXPECT_EQ(sdc.m_nMapMode, UINT(MM_HIMETRIC));
    EXPECT_EQ(sdc.m_windowOrg, SPoint(0, 0));
    EXPECT_EQ(sdc.m_viewportOrg, SPoint(0, 0));

    // Inch paper with inch world: origins at the corner, not at the centre.
    sdc.SetScale(kScale(kPaperInch, kWorldInch, 1.0, 100), 1.0);
    sdc.SetMapping(RECT{0, 0, 640, 480}, SPoint(500, 500));
    EXPECT_EQ(sdc.m_nMapMode, UINT(MM_ISOTROPIC));
    EXPECT_EQ(sdc.m_windowOrg, SPoint(0, 0));
    EXPECT_EQ(sdc.m_viewportOrg, SPoint(0, 0));
}

TEST_F(SdcTest, ConversionsAgreeWithThePlatformAtTheEndsOfTheCoordinateRange)
{
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    // An uneven zoom, a window that isn't square and a centre far from zero keep the offsets and
    // ratios from cancelling out.
    sdc.SetZoom(0.37, RECT{0, 0, 977, 613}, SPoint(-123457, 98765));
    // Products of these coordinates and extents overflow 32 bits.
    for (int v : {INT_MAX / 3, INT_MAX / 2 + 7, -INT_MAX / 2 - 11, 123456789}) {
        POINT p{v, -v};
        m_dc.LPtoDP(&p);
        // One unit of slack allows the wrapper and the platform to round differently.
        EXPECT_NEAR(sdc.LogicalToDeviceX(v), p.x, 1) << v;
        EXPECT_NEAR(sdc.LogicalToDeviceY(-v), p.y, 1) << v;
        POINT q{v / 64, -v / 64};
        // Going from device to logical units multiplies by about 13.5 here (5 / 0.37), so v is
        // divided by 64 to keep the result within an int.
        m_dc.DPtoLP(&q);
        EXPECT_NEAR(sdc.DeviceToLogicalX(v / 64), q.x, 1) << v;
        EXPECT_NEAR(sdc.DeviceToLogicalY(-v / 64), q.y, 1) << v;
    }
    SRect r(-1000, 500, 4000, -700);
    SRect d = r;
    sdc.LPtoDPRect(d);
    sdc.DPtoLPRect(d);
    // Passing through whole pixels loses part of a pixel at each edge, so the allowance is two
    // pixels in logical units, about 27.
    const double tolerance = 2 * sdc.m_dLogUnitsPerPixel;
    EXPECT_NEAR(d.left, r.left, tolerance);
    EXPECT_NEAR(d.top, r.top, tolerance);
    EXPECT_NEAR(d.right, r.right, tolerance);
    EXPECT_NEAR(d.bottom, r.bottom, tolerance);

    // Without a device no extents are known, and the conversions must answer 0 instead of dividing
    // by them.
    Sdc none{m_world.Store()};
    EXPECT_EQ(none.LogicalToDeviceX(77), 0); // no extent captured yet
    EXPECT_EQ(none.DeviceToLogicalY(77), 0);
}

// ---- zoom to fit ----------------------------------------------------------------------

// The device rectangle the world bounds take under the context's mapping.
SRect DeviceBounds(const Sdc& sdc, const SRect& bounds)
{
    // The conversion works in place, so it is done on a copy and the caller's bounds stay in world
    // units.
    SRect d = bounds;
    sdc.LPtoDPRect(d);
    return d;
}

TEST_F(SdcTest, ZoomToFitPutsTheBoundsInsideTheMarginAndFillsOneDirection)
{
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    // The bounds are 9600 by 4800. The margins leave 900 pixels, so the width decides: about 10.7
    // units a pixel, with the height taking only 450.
    const SRect bounds(-3000, 9000, 6600, 4200); // wider than high
    sdc.ZoomToFit(kWindow, bounds, 30);
    const SRect d = DeviceBounds(sdc, bounds);
    EXPECT_GE(d.left, 30 - 1);
    EXPECT_LE(d.right, 930 + 1);
    EXPECT_GE(d.top, 30 - 1);
    EXPECT_LE(d.bottom, 930 + 1);
    EXPECT_NEAR(d.right - d.left, 900, 2); // the width fills the target
    // The bounds' centre must land in the middle of the 960 pixel window in both directions.
    EXPECT_NEAR((d.left + d.right) / 2, 480, 1);
    EXPECT_NEAR((d.top + d.bottom) / 2, 480, 1);
}

TEST_F(SdcTest, ZoomToFitOfATinyDrawingStopsAtTheMagnificationLimit)
{
    // Ten units across the 954 pixels left by the margins would need about 0.01 units a pixel, far
    // beyond either limit.
    const SRect tiny(0, 10, 10, 0);
    for (BOOL editor : {FALSE, TRUE}) {
        Sdc sdc(&m_dc, kUsScale, m_world.Store());
        // Must be set before the fit, since the limit depends on it: 0.5 units a pixel for an
        // editor window and 0.25 otherwise.
        sdc.m_bEditorWindow = editor;
        sdc.ZoomToFit(kWindow, tiny, 3);
        const double limit = editor ? 0.5 : 0.25;
        EXPECT_TRUE(NearRelative(sdc.m_dLogUnitsPerPixel, limit, 0.01)) << editor;
        EXPECT_GE(sdc.m_dLogUnitsPerPixel, limit * 0.99);
    }
    EXPECT_EQ(ZeroDivisorReports(), 0);
}

// The captured zoom divides by the window's width on paper: a narrow window fitted on the
// finest scales a drawing can have, and the pixel mappings of scales whose paper is
// millions of logical units wide, measure less than a twip and still give a zoom.
TEST_F(SdcTest, ANarrowWindowOnAFineScaleStillHasAZoom)
{
    // Eight pixels less a margin of 3 on each side leave a target of only 2 pixels.
    const RECT narrow{0, 0, 8, 8};
    for (const kScale& scale : {kScale(kPaperInch, kWorldFoot, 30.0, 32767), kScale(kPaperPixel, kWorldFoot, 1000.0, 24),
                                kScale(kPaperInch, kWorldPixel, 1e8, 32767),
                                kScale(kPaperCentimetre, kWorldCentimetre, 1e8, 32767)}) {
        // The scale must count as usable; otherwise the checks below would say nothing about fine
        // but valid scales.
        ASSERT_TRUE(scale.HasUsableDivisors()) << scale.Describe();
        for (const RECT& window : {narrow, kWindow}) {
            Sdc sdc(&m_dc, scale, m_world.Store());
            sdc.ZoomToFit(window, SRect(0, 10, 10, 0), 3);
            // The zoom has to be positive as well as finite, because the text zoom derived from it
            // is expected above 0.
            EXPECT_TRUE(std::isfinite(sdc.m_dZoom) && sdc.m_dZoom > 0.0) << scale.Describe();
            EXPECT_GT(sdc.ResetTextZoom(), 0.0) << scale.Describe();
        }
    }
    EXPECT_EQ(ZeroDivisorReports(), 0);
}

TEST_F(SdcTest, ZoomToFitOfAPointOrALineStaysFiniteAndCentred)
{
    // The first bounds have neither width nor height, the second no height, so a plain ratio of
    // target to bounds would divide by zero.
    for (const SRect& bounds : {SRect(500, 700, 500, 700), SRect(-4000, 20, 4000, 20)}) {
        Sdc sdc(&m_dc, kUsScale, m_world.Store());
        sdc.ZoomToFit(kWindow, bounds, 10);
        EXPECT_TRUE(std::isfinite(sdc.m_dZoom));
        // Only the point reaches the limit. The line is 8000 units over 940 pixels, about 8.5
        // units a pixel.
        EXPECT_GE(sdc.m_dLogUnitsPerPixel, 0.25 * 0.99);
        const SRect d = DeviceBounds(sdc, bounds);
        EXPECT_NEAR((d.left + d.right) / 2, 480, 1);
        EXPECT_NEAR(d.top, 480, 1);
    }
}

TEST_F(SdcTest, AMarginWiderThanHalfTheWindowLeavesATenPixelTarget)
{
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    const SRect bounds(0, 4800, 4800, 0);
    // Two margins of 600 exceed the window's 960 pixels, so the target would be negative. It is
    // held at 10 pixels, and 4800 units shrink into them.
    sdc.ZoomToFit(kWindow, bounds, 600);
    const SRect d = DeviceBounds(sdc, bounds);
    EXPECT_NEAR(d.right - d.left, 10, 1);
    EXPECT_NEAR(d.bottom - d.top, 10, 1);
    // The margin is a 16-bit value: 0x10000 + 600 is the same margin.
    Sdc wrapped(&m_dc, kUsScale, m_world.Store());
    wrapped.ZoomToFit(kWindow, bounds, 0x10000 + 600);
    EXPECT_EQ(DeviceBounds(wrapped, bounds), d);
}

// ---- viewport changes -----------------------------------------------------------------

TEST_F(SdcTest, ResizeKeepsTheWorldCentreAtItsPlaceInTheViewport)
{
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    const SPoint centre(2500, -700);
    sdc.SetZoom(1.0, kWindow, centre);
    // Kept for the check after the resize: 5 units a pixel times 960 / 1200 gives 4, the same
    // world width spread over more pixels.
    const double lupp = sdc.m_dLogUnitsPerPixel;
    sdc.ResizeViewport(1200, 1200);
    // The centre was halfway across 960 pixels and stays halfway across 1200.
    EXPECT_EQ(sdc.LogicalToDeviceX(centre.x), 600);
    EXPECT_EQ(sdc.LogicalToDeviceY(centre.y), 600);
    EXPECT_EQ(sdc.m_viewportExt.dx, 1200);
    EXPECT_TRUE(NearRelative(sdc.m_dLogUnitsPerPixel, lupp * 960 / 1200, 1e-9));
    // The isotropic mapping narrows a viewport of another shape; the origin keeps its
    // place as a fraction of the extent the platform set.
    sdc.ResizeViewport(1200, 600);
    EXPECT_EQ(sdc.m_viewportExt, SSize(600, -600));
    // Half of the 600 pixel extent the platform settled on, not half of the 1200 that were asked
    // for.
    EXPECT_EQ(sdc.LogicalToDeviceX(centre.x), 300);
    EXPECT_EQ(sdc.LogicalToDeviceY(centre.y), 300);

    Sdc pixels(&m_dc, kPixelScale, m_world.Store());
    pixels.SetMapping(kWindow, SPoint(0, 0));
    pixels.ResizeViewport(300, 200);
    // With the pixel scale the window extent follows the viewport, so a resize shows more or less
    // of the world and never stretches it.
    EXPECT_EQ(pixels.m_windowExt, SSize(300, 200));
    EXPECT_EQ(pixels.m_viewportExt, SSize(300, -200));
    EXPECT_DOUBLE_EQ(pixels.m_dLogUnitsPerPixel, 1.0);
}

TEST_F(SdcTest, ScrollMovesThePixelsInDeviceUnitsAndTheWorldWithThem)
{
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    sdc.SetZoom(1.0, kWindow, SPoint(0, 0));
    const SPoint world(1234, 567);
    const int x = sdc.LogicalToDeviceX(world.x);
    const int y = sdc.LogicalToDeviceY(world.y);
    // From here only the calls made by Scroll are recorded.
    Recorder().Clear();
    sdc.Scroll(nullptr, 15, -40);
    EXPECT_EQ(sdc.LogicalToDeviceX(world.x), x + 15);
    EXPECT_EQ(sdc.LogicalToDeviceY(world.y), y - 40);
    // ScrollDC runs under MM_TEXT (mode 1) so that 15 and -40 count as pixels. The constructor
    // already holds save 1, so this one is 2. The new origin, 480 + 15 and 480 - 40, is set after
    // RestoreDC, which would otherwise undo it.
    const std::vector<std::string> expected{"SaveDC()", "SetMapMode(1)", "ScrollDC(15,-40,null,null)",
                                            "RestoreDC(2)", "SetViewportOrg(495,440)"};
    EXPECT_EQ(Lines(), expected);
}

TEST_F(SdcTest, DeviceMappingAndBackRestoresTheWorldMappingExactly)
{
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    sdc.SetZoom(1.7, kWindow, SPoint(-50, 80));
    // A copy, not a reference, since the mapping in the context's state changes under the calls
    // that follow.
    const GdiMapping before = m_dc.GetState()->mapping;
    sdc.SetDeviceMapping();
    EXPECT_EQ(m_dc.GetMapMode(), MM_TEXT);
    POINT p{7, 9};
    // Under the device mapping logical and device coordinates are the same, so the point must come
    // back unchanged.
    m_dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 9);
    sdc.RestoreMapping();
    const GdiMapping& after = m_dc.GetState()->mapping;
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.windowExt.cx, before.windowExt.cx);
    EXPECT_EQ(after.windowExt.cy, before.windowExt.cy);
    EXPECT_EQ(after.viewportExt.cx, before.viewportExt.cx);
    EXPECT_EQ(after.viewportExt.cy, before.viewportExt.cy);
    EXPECT_EQ(after.windowOrg.x, before.windowOrg.x);
    EXPECT_EQ(after.viewportOrg.y, before.viewportOrg.y);
}

// ---- colour modes ---------------------------------------------------------------------

struct ColorCase
{
    const char* name;
    int mode;
    COLORREF in;
    COLORREF out;
};

TEST_F(SdcTest, ColourModesMapAsTheTableSays)
{
    // 0.299 x 255 + 0.587 x 255 + 0.114 x 128 is about 240.5, rounded to 241.
    const COLORREF lightYellow = RGB(255, 255, 128); // lum 241
    const ColorCase cases[] = {
        {"normal red", Sdc::kColorNormal, 0x0000FF, 0x020000FF},
        {"normal none", Sdc::kColorNormal, kNoColor, 0x02FFFFFF},
        {"gray black", Sdc::kColorGray, 0x000000, 0x808080},
        {"gray white", Sdc::kColorGray, 0xFFFFFF, 0xFFFFFF},
        {"gray none", Sdc::kColorGray, kNoColor, kNoColor},
        {"gray red (lum 76)", Sdc::kColorGray, 0x0000FF, 0x808080},
        {"gray light yellow (lum 241)", Sdc::kColorGray, lightYellow, RGB(241, 241, 241)},
        {"print on a colour device", Sdc::kColorPrint, RGB(10, 200, 30), RGB(10, 200, 30)},
        {"monochrome dark", Sdc::kColorMonochrome, RGB(100, 100, 100), 0x808080},
        {"monochrome light", Sdc::kColorMonochrome, RGB(200, 200, 200), 0xC0C0C0},
        {"monochrome black", Sdc::kColorMonochrome, 0, 0},
        {"monochrome white", Sdc::kColorMonochrome, 0xFFFFFF, 0xFFFFFF},
    };
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    // One context serves all rows, so each result must depend on the mode just set and not on the
    // modes before it.
    for (const ColorCase& c : cases) {
        sdc.SetColorMode(c.mode);
        EXPECT_EQ(sdc.MapColor(c.in), c.out) << c.name;
    }
    // Without the gray setting inactive layers draw in their own colours.
    sdc.SetColorMode(Sdc::kColorGray);
    // The mode stays gray; with the flag off, red gets the same value as in normal mode.
    sdc.m_bGrayInactiveLayers = FALSE;
    EXPECT_EQ(sdc.MapColor(0x0000FF), 0x020000FF);
}

TEST_F(SdcTest, GrayingInactiveLayersFollowsTheStoreTheContextIsGiven)
{
    // Two owners whose users chose differently: each context reads the store it is given,
    // not the module's.
    TestEnvironment graysEnvironment;
    kSettings& grays = graysEnvironment.OwnSettings();
    TestEnvironment keepsEnvironment;
    kSettings& keepsColours = keepsEnvironment.OwnSettings();
    grays.WriteInt("Visual", "GrayInactiveLayers", 1);
    keepsColours.WriteInt("Visual", "GrayInactiveLayers", 0);
    const struct {
        kEnvironment& environment;
        BOOL gray;
        COLORREF red;
    } cases[] = {
        {graysEnvironment, TRUE, 0x808080},
        {keepsEnvironment, FALSE, 0x020000FF},
    };
    for (const auto& c : cases) {
        Sdc sdc(&m_dc, kUsScale, c.environment.Settings());
        sdc.SetColorMode(Sdc::kColorGray);
        // The flag is taken from the store during construction, with no call needed to load it.
        EXPECT_EQ(sdc.m_bGrayInactiveLayers, c.gray);
        EXPECT_EQ(sdc.MapColor(0x0000FF), c.red);
        EXPECT_EQ(&sdc.Settings(), &c.environment.Settings());
        // A context without a device yet (a window's) reads it as it is made too.
        Sdc windows(c.environment.Settings());
        EXPECT_EQ(windows.m_bGrayInactiveLayers, c.gray);
        EXPECT_EQ(&windows.Settings(), &c.environment.Settings());
    }
}

// The same fixture on a device of 16 colours, where an exact gray of 241 isn't available.
class SdcSixteenColourTest : public SdcTest
{
protected:
    GdiDeviceInfo Device() const override
    {
        GdiDeviceInfo info = SdcTest::Device();
        info.numColors = 16;
        return info;
    }
};

TEST_F(SdcSixteenColourTest, GrayModeUsesTheDevicesNearestColour)
{
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    sdc.SetColorMode(Sdc::kColorGray);
    const COLORREF lightYellow = RGB(255, 255, 128);
    EXPECT_EQ(sdc.MapColor(lightYellow), m_dc.GetNearestColor(RGB(241, 241, 241)));
    // Shows that the device really substitutes another colour; without this the check above could
    // pass with no nearest-colour step at all.
    EXPECT_NE(sdc.MapColor(lightYellow), RGB(241, 241, 241));
}

TEST_F(SdcTest, TextThatWouldVanishOnItsGroundDrawsGray)
{
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    sdc.SetTextColor(0);
    sdc.SetTextBkColor(0);
    // The comparison is between mapped colours: text that equals its ground is replaced by a gray.
    EXPECT_EQ(sdc.GetEffectiveTextColor(), 0x808080u); // black on black
    sdc.SetTextColor(0xFFFFFF);
    sdc.SetTextBkColor(kNoColor); // the brush is the ground: white at first
    EXPECT_EQ(sdc.GetEffectiveTextColor(), 0x808080u);
    sdc.SetTextColor(0x0000FF);
    // Red differs from the white brush, so it keeps its ordinary mapped value.
    EXPECT_EQ(sdc.GetEffectiveTextColor(), 0x020000FFu);
    sdc.SetColorMode(Sdc::kColorGray);
    sdc.SetTextColor(0);
    sdc.SetTextBkColor(0);
    // Black text and black ground both map to 0x808080 in this mode, so the usual substitute would
    // vanish too and a lighter gray is used.
    EXPECT_EQ(sdc.GetEffectiveTextColor(), 0xC0C0C0u); // gray on gray
    sdc.SetColorMode(Sdc::kColorMonochrome);
    EXPECT_EQ(sdc.GetEffectiveTextColor(), 0u); // unchanged by the mapping: drawn as asked
}

TEST_F(SdcTest, ColourSettersRememberRequestsAndSetMappedColours)
{
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    // The setters return the colour requested before, unmapped, while the device receives the
    // mapped one.
    EXPECT_EQ(sdc.SetBkColor(0x123456), 0xFFFFFFu);
    EXPECT_EQ(m_dc.GetBkColor(), 0x02123456u);
    const COLORREF deviceText = m_dc.GetTextColor();
    EXPECT_EQ(sdc.SetTextColor(0x00FF00), 0u);
    EXPECT_EQ(m_dc.GetTextColor(), deviceText); // applied only when text is drawn
    EXPECT_EQ(sdc.SetTextBkColor(0x00FF00), kNoColor);

    Recorder().Clear();
    sdc.SetColorMode(Sdc::kColorGray);
    sdc.SetColorMode(Sdc::kColorGray); // unchanged: nothing
    // The first change of mode sends both remembered colours to the device again under the new
    // mapping. The repeated call adds no lines.
    const std::vector<std::string> expected{"SetBkColor(0x00808080)", "SetTextColor(0x00808080)"};
    EXPECT_EQ(Lines(), expected);
}

// ---- construction and restoration -----------------------------------------------------

// Everything of a context's state that the wrapper must put back.
struct StateSnapshot
{
    explicit StateSnapshot(const CDC& dc)
    {
        // Pen, brush and font are compared by address, so the very object selected before must
        // return; an equal new one would not match.
        const DCState& s = *dc.GetState();
        pen = s.pen.get();
        brush = s.brush.get();
        font = s.font.get();
        textColor = s.textColor;
        bkColor = s.bkColor;
        bkMode = s.bkMode;
        rop2 = s.rop2;
        textAlign = s.textAlign;
        mode = s.mapping.mode;
        windowExt = s.mapping.windowExt.cx;
        viewportOrg = s.mapping.viewportOrg.y;
        // Catches a SaveDC left without its RestoreDC.
        saveLevel = dc.m_hDC->SaveLevel();
    }
    // Compares every member, so a field added to the struct joins the comparison by itself but
    // must also be filled in the constructor.
    bool operator==(const StateSnapshot&) const = default;

    const void* pen;
    const void* brush;
    const void* font;
    COLORREF textColor;
    COLORREF bkColor;
    int bkMode;
    int rop2;
    UINT textAlign;
    int mode;
    int windowExt;
    int viewportOrg;
    int saveLevel;
};

// Changes the mapping, pen, brush, font, colours, alignment and raster operation, so that a
// restoration has something to put back in each. The context needs a scale and a device first.
void DrawSomething(Sdc& sdc)
{
    sdc.SetZoom(1.3, RECT{0, 0, 960, 960}, SPoint(40, 40));
    PenRec pen;
    pen.pen.lopnWidth.x = 12;
    pen.pen.lopnColor = 0x0000FF;
    pen.dashStyle = 1;
    pen.dashUnit = 6;
    sdc.SelectPenRec(pen);
    LOGBRUSH brush;
    brush.lbColor = 0x00FF00;
    sdc.SelectBrushRec(brush);
    sdc.SetBkColor(0x101010);
    sdc.SetTextBkColor(0x202020);
    // Called for its effect, not its result: the font is in place before text is drawn.
    sdc.GetFont();
    sdc.m_nVAlign = Sdc::kAlignMiddle;
    sdc.TextOut(5, 5, "x");
    sdc.LineToXY(900, 900);
    sdc.SetColorMode(Sdc::kColorGray);
    sdc.SetROP2(R2_XORPEN);
}

TEST_F(SdcTest, DestructionRestoresTheWrappedContextExactly)
{
    CPen pen(PS_DOT, 0, RGB(1, 2, 3));
    CBrush brush(RGB(4, 5, 6));
    CFont font;
    LOGFONT lf;
    lf.lfHeight = -20;
    // The objects and modes set here differ from a fresh context's, so falling back to defaults
    // would not pass for a restoration.
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    m_dc.SelectObject(&pen);
    m_dc.SelectObject(&brush);
    m_dc.SelectObject(&font);
    m_dc.SetTextColor(RGB(7, 8, 9));
    m_dc.SetBkColor(RGB(10, 11, 12));
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SetROP2(R2_NOTXORPEN);
    m_dc.SetMapMode(MM_LOENGLISH);
    const StateSnapshot before(m_dc);
    // Counted after the test's own pen, brush and font exist, so any surplus at the end comes from
    // the wrapper.
    const std::size_t liveBefore = GdiObjectTable::LiveObjects();
    {
        // The inner block ends the wrapper's life; its destructor does the restoring that is
        // checked after it.
        Sdc sdc(&m_dc, kUsScale, m_world.Store());
        DrawSomething(sdc);
        // Proves that the drawing did change the state, without which the final comparison would
        // mean nothing.
        EXPECT_FALSE(StateSnapshot(m_dc) == before);
        EXPECT_GT(GdiObjectTable::LiveObjects(), liveBefore);
    }
    EXPECT_TRUE(StateSnapshot(m_dc) == before);
    // Every pen, brush and font the caches made is gone with the wrapper.
    EXPECT_EQ(GdiObjectTable::LiveObjects(), liveBefore);
}

TEST_F(SdcTest, WithoutSavingOnlyObjectsColoursAndModesComeBack)
{
    const StateSnapshot before(m_dc);
    {
        // The last argument, TRUE, keeps the wrapper from saving the context, so at the end it can
        // only put back what it remembers itself.
        Sdc sdc(&m_dc, kUsScale, m_world.Store(), TRUE);
        DrawSomething(sdc);
    }
    StateSnapshot after(m_dc);
    EXPECT_EQ(after.saveLevel, before.saveLevel);
    EXPECT_EQ(after.mode, MM_ISOTROPIC); // the mapping stays as drawn
    // Mapping and alignment aren't put back without a save. Their fields are overwritten with the
    // old values so that one comparison covers all the rest.
    after.mode = before.mode;
    after.windowExt = before.windowExt;
    after.viewportOrg = before.viewportOrg;
    after.textAlign = before.textAlign;
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(m_dc.GetState()->pen->stock);
}

TEST_F(SdcTest, BothContextsAreSavedAndRestoredWhenTheyDiffer)
{
    CDC attribute;
    ASSERT_TRUE(attribute.CreateRecordingDC());
    // Output and attributes now go to different device contexts, each with its own stack of saves.
    m_dc.SetAttribDC(attribute.m_hDC);
    const int outputLevel = m_dc.m_hDC->SaveLevel();
    const int attributeLevel = attribute.m_hDC->SaveLevel();
    {
        Sdc sdc(&m_dc, kUsScale, m_world.Store());
        // Each context must be saved exactly once; saving only one would leave the other's state
        // changed after drawing.
        EXPECT_EQ(m_dc.m_hDC->SaveLevel(), outputLevel + 1);
        EXPECT_EQ(attribute.m_hDC->SaveLevel(), attributeLevel + 1);
        DrawSomething(sdc);
    }
    EXPECT_EQ(m_dc.m_hDC->SaveLevel(), outputLevel);
    EXPECT_EQ(attribute.m_hDC->SaveLevel(), attributeLevel);
    EXPECT_EQ(attribute.GetMapMode(), MM_TEXT);
    // The local attribute context ends with this test while m_dc belongs to the fixture, so m_dc
    // is pointed back at its own handle first.
    m_dc.ReleaseAttribDC();
    m_dc.SetAttribDC(m_dc.m_hDC);
}

TEST_F(SdcTest, AttachAndDetachAroundEachUse)
{
    CDC other;
    ASSERT_TRUE(other.CreateRecordingDC());
    const StateSnapshot before(m_dc);
    const StateSnapshot otherBefore(other);
    Sdc sdc{m_world.Store()};
    // With no device yet, one unit a pixel and a default scale stand in until real ones are given.
    EXPECT_DOUBLE_EQ(sdc.m_dLogUnitsPerPixel, 1.0);
    EXPECT_EQ(sdc.m_scale, kScale());
    // The scale can be set before any device is attached and is then used for both.
    sdc.SetScale(kUsScale, 1.0);
    sdc.AttachDC(m_dc.m_hDC);
    DrawSomething(sdc);
    // No DetachDC is needed in between: attaching the next context lets go of the current one.
    sdc.AttachDC(other.m_hDC); // the first context is put back before the second is taken
    EXPECT_TRUE(StateSnapshot(m_dc) == before);
    DrawSomething(sdc);
    sdc.DetachDC();
    EXPECT_TRUE(StateSnapshot(other) == otherBefore);
    EXPECT_EQ(sdc.m_hDC, nullptr);
    // Detaching also empties the pen cache, so no pen made for the old device is left in it.
    EXPECT_EQ(sdc.PenCache().GetCount(), 0);
}

class SdcPrinterTest : public SdcTest
{
protected:
    // A letter page at 600 dpi: 5100 by 6600 pixels are 8.5 by 11 inches. The device origin lies
    // 150 pixels right of and 100 below the paper's corner.
    GdiDeviceInfo Device() const override
    {
        GdiDeviceInfo info = SdcTest::Device();
        info.technology = DT_RASPRINTER;
        info.logPixelsX = 600;
        info.logPixelsY = 600;
        info.horzRes = 4800;
        info.vertRes = 6300;
        info.physicalWidth = 5100;
        info.physicalHeight = 6600;
        info.physicalOffsetX = 150;
        info.physicalOffsetY = 100;
        info.numColors = 2;
        info.printing = true;
        return info;
    }
};

TEST_F(SdcPrinterTest, PrintModeMapsToGraysOnATwoColourDevice)
{
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    sdc.SetColorMode(Sdc::kColorPrint);
    // On a device of two colours print mode gives the same two grays that monochrome mode gives
    // for these inputs.
    EXPECT_EQ(sdc.MapColor(RGB(100, 100, 100)), 0x808080u);
    EXPECT_EQ(sdc.MapColor(RGB(200, 200, 200)), 0xC0C0C0u);
}

TEST_F(SdcPrinterTest, APrintingContextIsNotSavedButStillRestored)
{
    m_dc.SetTextColor(RGB(1, 1, 1));
    const StateSnapshot before(m_dc);
    {
        Sdc sdc(&m_dc, kUsScale, m_world.Store());
        // Unlike on a screen, the save level stays as it was, so the colours checked at the end
        // must have been put back one by one.
        EXPECT_EQ(m_dc.m_hDC->SaveLevel(), before.saveLevel);
        sdc.SetTextBkColor(0xFF);
        sdc.TextOut(0, 0, "x");
        sdc.SetBkColor(0x00FF00);
    }
    EXPECT_EQ(m_dc.GetTextColor(), RGB(1, 1, 1));
    EXPECT_EQ(m_dc.GetBkColor(), before.bkColor);
}

// ---- printing zooms -------------------------------------------------------------------

TEST_F(SdcPrinterTest, PrintableRectangleKeepsTheMarginsFromThePaperEdge)
{
    // Margins are in inches from the paper's edge: left, top, right, bottom. Device coordinates
    // start at the printable corner, so the left is 1 x 600 less the offset of 150.
    const RECT r = GetPrintableRect(&m_dc, 1.0, 0.5, 1.0, 0.1);
    EXPECT_EQ(r.left, 600 - 150);
    EXPECT_EQ(r.top, 300 - 100);
    EXPECT_EQ(r.right, 5100 - 600 - 150);
    EXPECT_EQ(r.bottom, 6600 - 100 - 100); // a margin inside the unprintable edge takes the edge
    const RECT none = GetPrintableRect(&m_dc, 0, 0, 0, 0);
    // A margin of 0 is raised to the unprintable 150 pixels, which the offset then cancels: 150 -
    // 150 = 0.
    EXPECT_EQ(none.left, 0);
    EXPECT_EQ(none.top, 0);
}

TEST_F(SdcPrinterTest, PrintZoomFitsTheDrawingIntoThePrintablePage)
{
    // The margins arrive as text with units; 2.54 cm and 1 in must come to the same number of
    // pixels.
    kPrtSettingsDrawing settings;
    settings.m_strTopMargin = settings.m_strBottomMargin = "1 in";
    settings.m_strLeftMargin = "2.54 cm";
    settings.m_strRightMargin = "no unit"; // counts as one inch
    const SRect drawing(0, 4800, 9600, 0); // 20 x 10 paper inches at the drawing's scale
    const double textZoom = ComputePrintZoom(settings, kUsScale, drawing, m_world.Store(), &m_dc);
    // Printable width 5100 - 2 x 600 = 3900 pixels less a quarter-inch margin each side:
    // 3600 pixels = 6 inches for 20 paper inches.
    EXPECT_TRUE(NearRelative(textZoom, 20.0 / 6.0, 0.01)) << textZoom;
    // An empty drawing has no size to fit, so the answer is the neutral zoom of 1.
    EXPECT_EQ(ComputePrintZoom(settings, kUsScale, SRect(), m_world.Store(), &m_dc), 1.0);
    // The context is as it was.
    EXPECT_EQ(m_dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(m_dc.m_hDC->SaveLevel(), 0);
}

TEST_F(SdcTest, FitZoomOnAScreenUsesTheGivenPage)
{
    // At 480 logical units to the paper inch, 4800 units are 10 inches.
    const SRect drawing(0, 4800, 4800, 0); // 10 x 10 paper inches
    // A 6 x 6 inch page with half an inch of margin: 5 inches for 10.
    EXPECT_TRUE(NearRelative(ComputeFitZoom(kUsScale, drawing, m_world.Store(), &m_dc, 6.0, 6.0, 0.5), 2.0, 0.01));
    kPrtSettingsDrawing settings;
    settings.m_strTopMargin = settings.m_strBottomMargin = "1 in";
    // The sides take 2.5 of 8.5 inches, and a quarter inch each side leaves 5.5. The height leaves
    // 8.5, so the width decides.
    settings.m_strLeftMargin = settings.m_strRightMargin = "1.25 in";
    // Not a printer: a letter page, 6 x 9 inches inside the margins, less a quarter inch.
    EXPECT_TRUE(NearRelative(ComputePrintZoom(settings, kUsScale, drawing, m_world.Store(), &m_dc), 10.0 / 5.5, 0.01));
    EXPECT_EQ(m_dc.GetMapMode(), MM_TEXT);
}

// ---- extents --------------------------------------------------------------------------

TEST_F(SdcTest, TextExtentsNeverComeBackZeroWithoutAContext)
{
    Sdc none{m_world.Store()};
    // Without a device there is nothing to measure with, and the answer is 1 by 1, never 0.
    EXPECT_EQ(none.GetTextExtent("abc").cx, 1);
    EXPECT_EQ(none.GetTextExtent("abc").cy, 1);
    Sdc sdc(&m_dc, kUsScale, m_world.Store());
    sdc.SetMapping(kWindow, SPoint(0, 0));
    sdc.GetFont();
    // The count is in characters, not bytes: 2 must cover both letters although the first takes
    // more than one byte in UTF-8.
    const SIZE two = sdc.GetCharsExtent("Ünfall", 2);
    EXPECT_EQ(two.cx, sdc.GetTextExtent("Ün").cx);
    EXPECT_GT(two.cx, 0);
    // A count past the end is cut to the text's own length.
    EXPECT_EQ(sdc.GetCharsExtent("Ünfall", 99).cx, sdc.GetTextExtent("Ünfall").cx);
}

} // namespace
