/*
 * Orders two corners into a box that remembers its direction, and cuts such a box to int range.
 */
#include "DeviceSpan.h"
#include <algorithm>
#include <cstdlib>

namespace {

// Far beyond any surface, near enough that widths and heights stay within int.
constexpr long long kDeviceLimit = 1LL << 29;

int Limit(long long value)
{
    return static_cast<int>(std::clamp(value, -kDeviceLimit, kDeviceLimit));
}

} // namespace

DeviceSpan DeviceSpan::Between(long long x0, long long y0, long long x1, long long y1)
{
    DeviceSpan span;
    span.left = std::min(x0, x1);
    span.top = std::min(y0, y1);
    span.width = std::llabs(x1 - x0);
    span.height = std::llabs(y1 - y0);
    span.mirrored = x1 < x0;
    span.flipped = y1 < y0;
    return span;
}

QRect DeviceSpan::Limited() const
{
    // Edges are limited rather than sizes, so a width is at most 2^30.
    const int l = Limit(left);
    const int t = Limit(top);
    const int r = Limit(left + width);
    const int b = Limit(top + height);
    if (l == r || t == b)
        return QRect();
    // QRect corners are inclusive: edges 10 and 20 cover pixels 10 to 19.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}
