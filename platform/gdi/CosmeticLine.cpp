#include "CosmeticLine.h"
#include "GdiPaint.h"
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct Pixel
{
    int x;
    int y;
};

// Steps through the dash pattern one pixel at a time.
class Dasher
{
public:
    explicit Dasher(const std::vector<int>& runs) : m_runs(runs) { Restart(); }

    void Restart()
    {
        m_index = 0;
        m_left = m_runs.empty() ? 0 : m_runs[0];
    }

    // Passes over pixels that lie outside the surface.
    void Skip(long long count)
    {
        if (m_runs.empty() || count <= 0)
            return;
        long long period = 0;
        for (int run : m_runs)
            period += run;
        if (period <= 0)
            return;
        count %= period;
        while (count-- > 0)
            Next();
    }

    // Whether the next pixel is on; advances.
    bool Next()
    {
        if (m_runs.empty())
            return true;
        while (m_left <= 0) {
            m_index = (m_index + 1) % m_runs.size();
            m_left = m_runs[m_index];
        }
        --m_left;
        return m_index % 2 == 0;
    }

private:
    const std::vector<int>& m_runs;
    std::size_t m_index = 0;
    int m_left = 0;
};

Pixel ToPixel(const QPointF& p)
{
    auto clampToInt = [](double v) {
        if (!(v > -1e9))
            return -1000000000;
        if (v > 1e9)
            return 1000000000;
        return static_cast<int>(std::floor(v));
    };
    return {clampToInt(p.x()), clampToInt(p.y())};
}

// Narrows [first, last) to the steps whose coordinate a + i * d / n (rounded) can lie
// within [low, high]; a margin of one pixel covers the rounding.
void Narrow(long long a, long long d, long long n, long long low, long long high,
            long long& first, long long& last)
{
    if (d == 0) {
        if (a < low || a > high)
            last = first;
        return;
    }
    // i * d / n in [low - a - 1, high - a + 1]
    double from = double(low - a - 1) * n / d;
    double to = double(high - a + 1) * n / d;
    if (from > to)
        std::swap(from, to);
    first = std::max(first, static_cast<long long>(std::floor(std::max(from, -1e18))));
    last = std::min(last, static_cast<long long>(std::ceil(std::min(to, 1e18))) + 1);
}

// The pixels of a segment from a to b, b left out, within the bounds.
template <class Visit>
void Segment(Pixel a, Pixel b, const QRect& bounds, Dasher& dasher, Visit visit)
{
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    long long first = 0;
    long long last = n;
    Narrow(a.x, dx, n, bounds.left(), bounds.right(), first, last);
    Narrow(a.y, dy, n, bounds.top(), bounds.bottom(), first, last);
    if (first >= last) {
        dasher.Skip(n);
        return;
    }
    dasher.Skip(first);
    for (long long i = first; i < last; ++i) {
        // Nearest pixel to the exact point, halves rounded up.
        const long long x = a.x + static_cast<long long>(std::floor(double(i) * dx / n + 0.5));
        const long long y = a.y + static_cast<long long>(std::floor(double(i) * dy / n + 0.5));
        visit(static_cast<int>(x), static_cast<int>(y));
    }
    dasher.Skip(n - last);
}

} // namespace

void CosmeticLine::Draw(const QPainterPath& outline, const GdiPaint& paint, const QRect& bounds,
                        const Plot& plot)
{
    Dasher dasher(paint.penDashes);
    const QList<QPolygonF> polygons = outline.toSubpathPolygons();
    for (const QPolygonF& polygon : polygons) {
        dasher.Restart();
        std::vector<Pixel> points;
        points.reserve(static_cast<std::size_t>(polygon.size()));
        for (const QPointF& p : polygon) {
            const Pixel px = ToPixel(p);
            if (points.empty() || points.back().x != px.x || points.back().y != px.y)
                points.push_back(px);
        }
        auto visit = [&](int x, int y) {
            const bool on = dasher.Next();
            if (!bounds.contains(x, y))
                return;
            if (on)
                plot(x, y, paint.penColor);
            else if (paint.opaque)
                plot(x, y, paint.bkColor);
        };
        if (points.size() == 1) {
            // A zero-length line draws nothing; a closed curve shrunk to one pixel is a dot.
            if (polygon.size() > 2 && polygon.first() == polygon.last())
                visit(points[0].x, points[0].y);
            continue;
        }
        for (std::size_t i = 1; i < points.size(); ++i)
            Segment(points[i - 1], points[i], bounds, dasher, visit);
    }
}
