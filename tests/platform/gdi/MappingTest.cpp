/*
 * Checks the arithmetic that turns logical coordinates into device pixels, then the same state as
 * a drawing context saves and restores it. The mapping tests work on a bare GdiMapping: they set a
 * mode first, then extents, then write the origins straight into its fields, and compare converted
 * points with values worked out by hand. The resolution is passed in with each call, so no screen
 * is involved. The SaveRestore tests go through a recording CDC and treat its saved states as a
 * numbered stack, where restoring one level also removes those above it.
 */
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DCState.h"
#include "platform/gdi/GdiMapping.h"
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The mapping rules on their own, for a 96-dpi device.
constexpr int kDpi = 96;

// Sets the mode first, since the extents are adjusted by its rule, and the viewport last, so that
// it is fitted to the final window. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
GdiMapping Isotropic(SIZE window, SIZE viewport)
{
    GdiMapping m;
    EXPECT_TRUE(m.SetMode(MM_ISOTROPIC, kDpi, kDpi));
    EXPECT_TRUE(m.SetWindowExt(window.cx, window.cy, kDpi, kDpi));
    EXPECT_TRUE(m.SetViewportExt(viewport.cx, viewport.cy, kDpi, kDpi));
    return m;
}

TEST(GdiMapping, IsotropicViewportShrinksToTheSmallerScaleAndKeepsSigns)
{
    struct Case
    {
        const char* name;
        SIZE window;
        SIZE viewport;
        SIZE expected;
    };
    // The axis with the larger scale gives way. In the second row x has 960 / 4800 = 0.2 and y has
    // 720 / 4000 = 0.18, so x becomes 4800 x 0.18 = 864. In the last row y becomes 2 x 100 / 3 =
    // 66.7, hence 67.
    const Case cases[] = {
        {"equal scales stay", {4800, 4800}, {960, -960}, {960, -960}},
        {"x too large shrinks x", {4800, 4000}, {960, -720}, {864, -720}},
        {"y too large shrinks y", {4000, 4800}, {720, -960}, {720, -864}},
        {"negative window keeps viewport signs", {-4800, 3600}, {960, 960}, {960, 720}},
        {"tiny result is one unit, not zero", {1, 100000}, {1000, -1}, {1, -1}},
        {"rounds to nearest", {3, 2}, {100, 100}, {100, 67}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GdiMapping m = Isotropic(c.window, c.viewport);
        EXPECT_EQ(m.viewportExt.cx, c.expected.cx);
        EXPECT_EQ(m.viewportExt.cy, c.expected.cy);
        // Only the viewport is fitted; the window extent stays as it was given.
        EXPECT_EQ(m.windowExt.cx, c.window.cx);
    }
}

TEST(GdiMapping, IsotropicMapsOneLogicalUnitToSquareDevicePixels)
{
    // A y-up mapping: the window centre at the middle of a 960 x 720 window.
    GdiMapping m = Isotropic({4800, 4000}, {960, -720});
    // The window origin lands on the viewport origin, so subtracting 480 and 360 below leaves just
    // the scaled distance: 500 x 864 / 4800 = 90.
    m.windowOrg = {1000, 2000};
    m.viewportOrg = {480, 360};
    const POINT right = m.LPtoDP({1000 + 500, 2000});
    const POINT up = m.LPtoDP({1000, 2000 + 500});
    EXPECT_EQ(right.x - 480, 90);
    EXPECT_EQ(360 - up.y, 90); // y grows upward
}

TEST(GdiMapping, FixedModesSetExtentsFromTheResolution)
{
    struct Case
    {
        int mode;
        int unitsPerInch;
    };
    // The units are 0.1 mm, 0.01 mm, 0.01 inch, 0.001 inch and 1/1440 inch, which gives the count
    // in one inch.
    const Case cases[] = {{MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100},
                          {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GdiMapping m;
        // The two resolutions differ so that a mix-up of the axes would show.
        ASSERT_TRUE(m.SetMode(c.mode, 96, 120));
        // One logical inch is one device inch, y up.
        EXPECT_EQ(m.LPtoDP({c.unitsPerInch, c.unitsPerInch}).x, 96);
        EXPECT_EQ(m.LPtoDP({c.unitsPerInch, c.unitsPerInch}).y, -120);
        // Extents cannot be changed in a fixed mode; the call is ignored but succeeds.
        const SIZE before = m.viewportExt;
        EXPECT_TRUE(m.SetViewportExt(5, 5, 96, 120));
        EXPECT_EQ(m.viewportExt.cx, before.cx);
    }
}

TEST(GdiMapping, HimetricTenCentimetres)
{
    GdiMapping m;
    ASSERT_TRUE(m.SetMode(MM_HIMETRIC, 96, 96));
    // 10 cm = 10000 units = 377.95 pixels, rounded to nearest.
    EXPECT_EQ(m.LPtoDP({10000, -10000}).x, 378);
    EXPECT_EQ(m.LPtoDP({10000, -10000}).y, 378);
    // The way back does not return to 10000: 378 x 2540 / 96 = 10001.25, because the pixel had
    // already been rounded up.
    EXPECT_EQ(m.DPtoLP({378, 0}).x, 10001);
}

TEST(GdiMapping, ModeChangesFollowThePlatform)
{
    GdiMapping m;
    // Valid modes run from MM_TEXT, 1, to MM_ANISOTROPIC, 8, so these two lie just outside either
    // end.
    EXPECT_FALSE(m.SetMode(0, 96, 96));
    EXPECT_FALSE(m.SetMode(9, 96, 96));
    ASSERT_TRUE(m.SetMode(MM_ANISOTROPIC, 96, 96));
    // Anisotropic from MM_TEXT keeps 1:1; extents then change freely.
    EXPECT_EQ(m.windowExt.cx, 1);
    ASSERT_TRUE(m.SetWindowExt(10, 20, 96, 96));
    ASSERT_TRUE(m.SetViewportExt(100, -50, 96, 96));
    EXPECT_EQ(m.viewportExt.cx, 100);
    EXPECT_EQ(m.viewportExt.cy, -50);
    // Setting the same extent mode again keeps what was set.
    ASSERT_TRUE(m.SetMode(MM_ANISOTROPIC, 96, 96));
    EXPECT_EQ(m.viewportExt.cx, 100);
    // A zero extent is refused and changes nothing.
    EXPECT_FALSE(m.SetWindowExt(0, 5, 96, 96));
    EXPECT_EQ(m.windowExt.cx, 10);
    // Switching to isotropic starts from the low-metric extents.
    ASSERT_TRUE(m.SetMode(MM_ISOTROPIC, 96, 96));
    // The 10 x 20 window set above is gone: 254 tenths of a millimetre span 96 pixels, with y
    // pointing up.
    EXPECT_EQ(m.windowExt.cx, 254);
    EXPECT_EQ(m.viewportExt.cy, -96);
    ASSERT_TRUE(m.SetMode(MM_TEXT, 96, 96));
    EXPECT_EQ(m.viewportExt.cy, 1);
}

TEST(GdiMapping, ScaledExtentsAreTruncatedAndZeroIsRefused)
{
    GdiMapping m;
    ASSERT_TRUE(m.SetMode(MM_ANISOTROPIC, 96, 96));
    ASSERT_TRUE(m.SetViewportExt(100, 100, 96, 96));
    // 100 x 2 / 3 = 66.67 is cut to 66, not rounded to 67, unlike point conversion; 100 x -1 / 2
    // turns the y axis over.
    ASSERT_TRUE(m.ScaleViewportExt(2, 3, -1, 2, 96, 96));
    EXPECT_EQ(m.viewportExt.cx, 66);
    EXPECT_EQ(m.viewportExt.cy, -50);
    // First a zero divisor, then 100 x 1 / 1000 = 0.1, which truncates to a zero extent. Both are
    // refused and the 66 from before survives.
    EXPECT_FALSE(m.ScaleViewportExt(1, 0, 1, 1, 96, 96));
    EXPECT_FALSE(m.ScaleViewportExt(1, 1000, 1, 1, 96, 96));
    EXPECT_EQ(m.viewportExt.cx, 66);
}

TEST(GdiMapping, ConversionsRoundToNearestHalvesAwayFromZero)
{
    GdiMapping m;
    ASSERT_TRUE(m.SetMode(MM_ANISOTROPIC, 96, 96));
    ASSERT_TRUE(m.SetWindowExt(2, 2, 96, 96));
    ASSERT_TRUE(m.SetViewportExt(1, 1, 96, 96));
    // The scale is one half, so odd coordinates fall exactly between two pixels: 0.5 goes to 1 and
    // -0.5 to -1, then 1.5 to 2 and -1.5 to -2.
    EXPECT_EQ(m.LPtoDP({1, -1}).x, 1);
    EXPECT_EQ(m.LPtoDP({1, -1}).y, -1);
    EXPECT_EQ(m.LPtoDP({3, -3}).x, 2);
    EXPECT_EQ(m.LPtoDP({3, -3}).y, -2);
    EXPECT_EQ(m.LPtoDP({2, -2}).x, 1);
}

TEST(GdiMapping, ProductsNearTheCoordinateLimitsDoNotOverflow)
{
    GdiMapping m;
    ASSERT_TRUE(m.SetMode(MM_ANISOTROPIC, 96, 96));
    ASSERT_TRUE(m.SetWindowExt(INT_MAX, INT_MAX, 96, 96));
    ASSERT_TRUE(m.SetViewportExt(INT_MAX - 1, -(INT_MAX - 1), 96, 96));
    // With this origin the distance to INT_MAX is 2^32 - 1, which no longer fits an int, so the
    // subtraction itself has to be done in a wider type.
    m.windowOrg = {INT_MIN, INT_MIN};
    const POINT p = m.LPtoDP({INT_MAX, INT_MAX});
    // (2^32 - 1) x (2^31 - 2) / (2^31 - 1): just under 2^32 - 1, saturated to int.
    EXPECT_EQ(p.x, INT_MAX);
    EXPECT_EQ(p.y, INT_MIN);
    m.windowOrg = {0, 0};
    // This result fits an int but shows whether precision is kept: 2000000000 x (2^31 - 2) / (2^31
    // - 1) is about 1999999999.07. A conversion in single precision could not tell it from
    // 2000000000.
    const POINT q = m.LPtoDP({2000000000, -2000000000});
    EXPECT_EQ(q.x, 1999999999);
    EXPECT_EQ(q.y, 1999999999);
}

TEST(GdiMapping, DeviceToLogicalRoundTripStaysWithinOneDevicePixel)
{
    GdiMapping m = Isotropic({4800, 3600}, {960, -720});
    m.windowOrg = {-12345, 6789};
    m.viewportOrg = {480, 360};
    // 997 leaves 2 when divided by 5, so successive x values go through each position within a
    // five-unit pixel, on both sides of zero.
    for (int x = -40000; x <= 40000; x += 997) {
        const POINT logical{x, -x / 2};
        const POINT device = m.LPtoDP(logical);
        const POINT back = m.DPtoLP(device);
        // One device pixel is 5 logical units: the way back lands within half of one.
        EXPECT_LE(std::abs(back.x - logical.x), 3) << x;
        EXPECT_LE(std::abs(back.y - logical.y), 3) << x;
        // Device points go there and back exactly.
        EXPECT_EQ(m.LPtoDP(m.DPtoLP(device)).x, device.x);
        EXPECT_EQ(m.LPtoDP(m.DPtoLP(device)).y, device.y);
    }
}

// The same rules through the context wrapper, and the saved states.
TEST(SaveRestore, NestedLevelsRestoreMappingColoursAndObjects)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC());
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    CPen blue(PS_SOLID, 3, RGB(0, 0, 255));

    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(4800, 4800);
    dc.SetViewportExt(960, -960);
    // A new context already has a pen selected; it is kept to be put back at the end.
    CPen* original = dc.SelectObject(&red);
    ASSERT_NE(original, nullptr);
    const int first = dc.SaveDC();
    EXPECT_EQ(first, 1);

    // Level 2 will hold MM_TEXT, the new text colour and the blue pen; level 3 adds the
    // transparent background and the clip.
    dc.SetMapMode(MM_TEXT);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SelectObject(&blue);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetBkMode(TRANSPARENT);
    dc.IntersectClipRect(0, 0, 10, 10);
    EXPECT_EQ(dc.SaveDC(), 3);

    // -1 is the newest state; it is dropped with everything newer.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_TRUE(dc.GetState()->hasClip);
    // Restoring level 1 drops level 2 as well.
    EXPECT_TRUE(dc.RestoreDC(1));
    EXPECT_EQ(dc.GetMapMode(), MM_ISOTROPIC);
    EXPECT_EQ(dc.GetViewportExt().cy, -960);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_FALSE(dc.GetState()->hasClip);
    EXPECT_EQ(dc.GetCurrentPen(), &red);
    // Level 1 was used up by its own restore, so the stack is empty and neither way of naming a
    // level finds one.
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(1));

    // The pens are destroyed before the context, so red is taken out of it first.
    dc.SelectObject(original);
}

TEST(SaveRestore, LevelsOutOfRangeFailAndLeaveTheStack)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC());
    dc.SaveDC();
    dc.SetROP2(R2_XORPEN);
    dc.SaveDC();
    // With two states saved, 1 and 2 or -1 and -2 are the valid levels. INT_MIN is tried because
    // its negation does not fit an int.
    EXPECT_FALSE(dc.RestoreDC(0));
    EXPECT_FALSE(dc.RestoreDC(3));
    EXPECT_FALSE(dc.RestoreDC(-3));
    EXPECT_FALSE(dc.RestoreDC(INT_MIN));
    // Counting back two reaches the oldest state, saved before SetROP2, so the default mode
    // returns and both levels are gone.
    EXPECT_TRUE(dc.RestoreDC(-2));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_FALSE(dc.RestoreDC(-1));
}

} // namespace
