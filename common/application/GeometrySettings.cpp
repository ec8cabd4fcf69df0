#include "GeometrySettings.h"
#include "kSettings.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/services/ScreenInfo.h"
#include <cmath>

namespace {

// The screen's resolution, read once per process (0 = not read yet): one screen serves
// every environment.
int g_screenLogPixelsY = 0;

constexpr int kNoScreenLogPixels = 120;

} // namespace

double SnapAngle(double angle, kSettings& settings)
{
    // Read on every call, as an unsigned number like the profile reads it.
    const UINT degrees = static_cast<UINT>(settings.GetInt("Snap", "RotationDegrees", 3));
    const double tolerance = degrees * kDegreesToRadians;
    if (std::fabs(angle) < tolerance)
        return 0.0;
    if (std::fabs(kPiOver2 - angle) < tolerance)
        return kPiOver2;
    if (std::fabs(kPi - angle) < tolerance)
        return kPi;
    if (std::fabs(k3PiOver2 - angle) < tolerance)
        return k3PiOver2;
    if (std::fabs(k2Pi - angle) < tolerance)
        return 0.0;
    return angle;
}

int GetScreenLogPixelsY()
{
    if (g_screenLogPixelsY == 0) {
        const int dpi = ScreenLogPixelsY();
        g_screenLogPixelsY = dpi > 0 ? dpi : kNoScreenLogPixels;
    }
    return g_screenLogPixelsY;
}

int GetArcPixelGap(kSettings& settings)
{
    return settings.GetInt("Visual", "ArcPixelGap", 5);
}

void ResetDisplayCachesForTesting()
{
    g_screenLogPixelsY = 0;
}
