#include "GdiMapping.h"
#include <climits>
#include <cstdlib>

namespace {

using Wide = __int128;

// Coordinates times extents: a difference of two coordinates is below 2^32 in size and
// an extent at most 2^31, so their product, and it plus a coordinate, fit. Every point
// drawn is mapped: 64-bit division costs a fraction of 128-bit.
using Product = long long;

template <class T>
T Abs(T v)
{
    return v < 0 ? -v : v;
}

// num / den rounded to nearest, halves away from zero; den != 0.
template <class T>
T DivRound(T num, T den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const T half = den / 2;
    const bool exactHalfUp = (den % 2) == 0;
    // Round half away from zero: add half the divisor in the direction of the sign.
    if (num >= 0) {
        T q = num / den;
        const T r = num % den;
        if (r > half || (r == half && exactHalfUp))
            ++q;
        return q;
    }
    T q = num / den; // truncates toward zero
    const T r = -(num % den);
    if (r > half || (r == half && exactHalfUp))
        --q;
    return q;
}

int Saturate(Wide v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

int Map(int value, int fromOrg, int fromExt, int toExt, int toOrg)
{
    if (fromExt == 0)
        return toOrg;
    const Product product = (Product(value) - fromOrg) * toExt;
    return Saturate(DivRound<Product>(product, fromExt) + toOrg);
}

int MapLength(int length, int fromExt, int toExt)
{
    if (fromExt == 0)
        return 0;
    return Saturate(Abs(DivRound<Product>(Product(length) * toExt, fromExt)));
}

} // namespace

int GdiMapping::UnitsPerInch(int mapMode)
{
    switch (mapMode) {
    case MM_LOMETRIC:
        return 254;
    case MM_HIMETRIC:
        return 2540;
    case MM_LOENGLISH:
        return 100;
    case MM_HIENGLISH:
        return 1000;
    case MM_TWIPS:
        return 1440;
    default:
        return 0;
    }
}

bool GdiMapping::SetMode(int newMode, int dpiX, int dpiY)
{
    if (newMode < MM_TEXT || newMode > MM_ANISOTROPIC)
        return false;
    if (newMode == mode && IsExtentMode())
        return true; // the extents a program set stay
    if (dpiX <= 0)
        dpiX = 96;
    if (dpiY <= 0)
        dpiY = 96;
    switch (newMode) {
    case MM_TEXT:
        windowExt = {1, 1};
        viewportExt = {1, 1};
        break;
    case MM_ANISOTROPIC:
        break;
    default: {
        // MM_ISOTROPIC starts from the MM_LOMETRIC extents.
        const int perInch = UnitsPerInch(newMode == MM_ISOTROPIC ? MM_LOMETRIC : newMode);
        windowExt = {perInch, perInch};
        viewportExt = {dpiX, -dpiY};
        break;
    }
    }
    mode = newMode;
    return true;
}

bool GdiMapping::SetExtent(SIZE& extent, int cx, int cy, int dpiX, int dpiY)
{
    if (!IsExtentMode())
        return true;
    if (cx == 0 || cy == 0)
        return false;
    extent = {cx, cy};
    if (mode == MM_ISOTROPIC)
        FixIsotropic(dpiX, dpiY);
    return true;
}

bool GdiMapping::SetWindowExt(int cx, int cy, int dpiX, int dpiY)
{
    return SetExtent(windowExt, cx, cy, dpiX, dpiY);
}

bool GdiMapping::SetViewportExt(int cx, int cy, int dpiX, int dpiY)
{
    return SetExtent(viewportExt, cx, cy, dpiX, dpiY);
}

bool GdiMapping::ScaleExtent(SIZE& extent, int xNum, int xDenom, int yNum, int yDenom, int dpiX, int dpiY)
{
    if (!IsExtentMode())
        return true;
    if (xDenom == 0 || yDenom == 0)
        return false;
    return SetExtent(extent, Saturate(Wide(extent.cx) * xNum / xDenom), Saturate(Wide(extent.cy) * yNum / yDenom),
                     dpiX, dpiY);
}

bool GdiMapping::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom, int dpiX, int dpiY)
{
    return ScaleExtent(windowExt, xNum, xDenom, yNum, yDenom, dpiX, dpiY);
}

bool GdiMapping::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom, int dpiX, int dpiY)
{
    return ScaleExtent(viewportExt, xNum, xDenom, yNum, yDenom, dpiX, dpiY);
}

void GdiMapping::FixIsotropic(int dpiX, int dpiY)
{
    if (dpiX <= 0)
        dpiX = 96;
    if (dpiY <= 0)
        dpiY = 96;
    // Device inches per logical unit: |vx| / (dpiX |wx|) across, |vy| / (dpiY |wy|) down.
    // The larger of the two shrinks to the smaller; the signs stay.
    const Wide across = Abs(Wide(viewportExt.cx)) * Wide(dpiY) * Abs(Wide(windowExt.cy));
    const Wide down = Abs(Wide(viewportExt.cy)) * Wide(dpiX) * Abs(Wide(windowExt.cx));
    if (across == down)
        return;
    // The larger shrinks: vx = |vy| dpiX |wx| / (dpiY |wy|), or vy the other way round.
    const bool shrinkX = across > down;
    LONG& shrinking = shrinkX ? viewportExt.cx : viewportExt.cy;
    const int sign = shrinking < 0 ? -1 : 1;
    const Wide num = shrinkX ? down : across;
    const Wide den = shrinkX ? Wide(dpiY) * Abs(Wide(windowExt.cy)) : Wide(dpiX) * Abs(Wide(windowExt.cx));
    const int size = Saturate(DivRound(num, den));
    shrinking = size == 0 ? sign : sign * size;
}

POINT GdiMapping::LPtoDP(POINT p) const
{
    return {Map(p.x, windowOrg.x, windowExt.cx, viewportExt.cx, viewportOrg.x),
            Map(p.y, windowOrg.y, windowExt.cy, viewportExt.cy, viewportOrg.y)};
}

POINT GdiMapping::DPtoLP(POINT p) const
{
    return {Map(p.x, viewportOrg.x, viewportExt.cx, windowExt.cx, windowOrg.x),
            Map(p.y, viewportOrg.y, viewportExt.cy, windowExt.cy, windowOrg.y)};
}

int GdiMapping::LogicalToDeviceWidth(int dx) const
{
    return MapLength(dx, windowExt.cx, viewportExt.cx);
}

int GdiMapping::LogicalToDeviceHeight(int dy) const
{
    return MapLength(dy, windowExt.cy, viewportExt.cy);
}

int GdiMapping::DeviceToLogicalWidth(int dx) const
{
    return MapLength(dx, viewportExt.cx, windowExt.cx);
}

int GdiMapping::DeviceToLogicalHeight(int dy) const
{
    return MapLength(dy, viewportExt.cy, windowExt.cy);
}

int GdiMapping::SignX() const
{
    return (windowExt.cx < 0) != (viewportExt.cx < 0) ? -1 : 1;
}

int GdiMapping::SignY() const
{
    return (windowExt.cy < 0) != (viewportExt.cy < 0) ? -1 : 1;
}
