#pragma once
// An exact box of device pixels, its far corners kept beyond any surface, with the
// direction it was given in (blits mirror and flip by it).
#include <QRect>

struct DeviceSpan
{
    long long left = 0;
    long long top = 0;
    long long width = 0;
    long long height = 0;
    bool mirrored = false; // given right to left
    bool flipped = false;  // given bottom to top

    static DeviceSpan Between(long long x0, long long y0, long long x1, long long y1);
    bool Empty() const { return width == 0 || height == 0; }
    // The part that can lie on a surface, as a rectangle (right and bottom left out).
    QRect Limited() const;
};
