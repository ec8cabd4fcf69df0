#pragma once
// The logical-to-device mapping of a device context: map mode, window and viewport
// origins and extents, kept by the platform's rules. Device = (logical - window origin)
// x viewport extent / window extent + viewport origin, rounded to nearest; products are
// formed in 128 bits so no coordinate overflows before the division.
#include "GdiDefs.h"

class GdiMapping
{
public:
    int mode = MM_TEXT;
    POINT windowOrg;
    POINT viewportOrg;
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};

    // Sets the map mode. The fixed modes (and a switch into MM_ISOTROPIC) set the
    // extents for the device's pixels per inch: window extent = logical units per inch,
    // viewport extent = (dpiX, -dpiY); MM_ANISOTROPIC keeps the current extents.
    // False for an unknown mode.
    bool SetMode(int newMode, int dpiX, int dpiY);
    // Extents change only in MM_ISOTROPIC and MM_ANISOTROPIC (elsewhere the call is
    // ignored and succeeds); a zero component fails. In MM_ISOTROPIC the viewport extent
    // is then adjusted so one logical unit is as wide as it is high on the device.
    bool SetWindowExt(int cx, int cy, int dpiX, int dpiY);
    bool SetViewportExt(int cx, int cy, int dpiX, int dpiY);
    // extent = extent x num / denom (truncated); fails on a zero denominator or result.
    bool ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom, int dpiX, int dpiY);
    bool ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom, int dpiX, int dpiY);

    bool IsExtentMode() const { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

    POINT LPtoDP(POINT p) const;
    POINT DPtoLP(POINT p) const;
    // Lengths (absolute values) converted along one axis, rounded to nearest.
    int LogicalToDeviceWidth(int dx) const;
    int LogicalToDeviceHeight(int dy) const;
    int DeviceToLogicalWidth(int dx) const;
    int DeviceToLogicalHeight(int dy) const;
    // Sign of the axes on the device: -1 where a logical axis runs against the device's.
    int SignX() const;
    int SignY() const;

    // Logical units per inch of the fixed modes, 0 for the others.
    static int UnitsPerInch(int mapMode);

private:
    bool SetExtent(SIZE& extent, int cx, int cy, int dpiX, int dpiY);
    bool ScaleExtent(SIZE& extent, int xNum, int xDenom, int yNum, int yDenom, int dpiX, int dpiY);
    void FixIsotropic(int dpiX, int dpiY);
};
