/*
 * Checks the snapping of angles to quarter turns, the screen resolution and the arc pixel gap.
 * Tolerance and gap are asked from the store at every call, so a reloaded profile counts at once.
 * The resolution is kept process-wide until the cache is reset, so a changed test value shows only
 * after a reset.
 */
#include "ServicesWorld.h"
#include "common/application/GeometrySettings.h"
#include "platform/services/ScreenInfo.h"
#include <gtest/gtest.h>

namespace {

TEST(GeometrySettingsTest, SnapAngleReadsTheToleranceEachTime)
{
    ServicesWorld settings;
    struct Case {
        double angle;
        double expected;
    };
    // Angles are in radians. 0.05 is near enough to snap and 0.06 is not; 6.27 is close to a full
    // turn and gives 0.
    const Case cases[] = {
        {0.05, 0.0},       {-0.05, 0.0},         {1.55, 1.570796325}, {3.1, 3.14159265},
        {4.7, 4.712388975}, {6.27, 0.0},          {0.06, 0.06},        {1.63, 1.63},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SnapAngle(c.angle, settings.Store())) << c.angle;

    settings.ReloadProfile("[Snap]\nRotationDegrees=10\n");
    // Ten degrees are about 0.1745, so 0.15 snaps and 0.2 does not.
    EXPECT_EQ(0.0, SnapAngle(0.15, settings.Store()));
    EXPECT_EQ(1.570796325, SnapAngle(1.45, settings.Store()));
    EXPECT_EQ(0.2, SnapAngle(0.2, settings.Store()));
}

TEST(GeometrySettingsTest, ScreenResolutionIsReadOnce)
{
    SetScreenLogPixelsForTesting(96);
    ResetDisplayCachesForTesting();
    EXPECT_EQ(96, GetScreenLogPixelsY());
    SetScreenLogPixelsForTesting(144);
    EXPECT_EQ(96, GetScreenLogPixelsY()) << "kept for the life of the process";
    ResetDisplayCachesForTesting();
    EXPECT_EQ(144, GetScreenLogPixelsY());
    SetScreenLogPixelsForTesting(0);
    ResetDisplayCachesForTesting();
    EXPECT_GT(GetScreenLogPixelsY(), 0) << "the offscreen screen or the fallback";
    // The cache outlives this test, so 96 is put back for the tests that follow.
    SetScreenLogPixelsForTesting(96);
    ResetDisplayCachesForTesting();
}

TEST(GeometrySettingsTest, ArcPixelGapComesFromTheStoreGivenAtEveryCall)
{
    ServicesWorld settings;
    EXPECT_EQ(5, GetArcPixelGap(settings.Store()));
    settings.ReloadProfile("[Visual]\nArcPixelGap=2\n");
    EXPECT_EQ(2, GetArcPixelGap(settings.Store())) << "nothing kept for the process";
}

} // namespace
