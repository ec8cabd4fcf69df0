#include "CosmeticLine.h"
#include "GdiPaint.h"
#include "PathFlattener.h"
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QRegion>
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

// Segments shorter than this many steps take whole-number steps: a + floor(i * d / n + 1/2)
// in exact arithmetic is then what the real-number form gives (the quotient and the half
// added cannot round across a whole number), and costs no division per pixel.
constexpr long long kExactSteps = 1LL << 24;

// floor(i * d / n + 1/2) for i = first, first + 1, ...: kept as a quotient and remainder of
// (2 i d + n) / 2n, moved on by 2d a step (|d| <= n, so one carry at most).
class Stepper
{
public:
    Stepper(long long first, long long d, long long n) : m_step(2 * d), m_den(2 * n)
    {
        const long long num = 2 * first * d + n;
        m_quotient = num / m_den;
        m_rest = num % m_den;
        if (m_rest < 0) {
            m_rest += m_den;
            --m_quotient;
        }
    }
    // From the segment's start (first = 0): the quotient of n / 2n is 0, the rest n,
    // without a division.
    Stepper(long long d, long long n) : m_step(2 * d), m_den(2 * n), m_rest(n) {}
    long long Value() const { return m_quotient; }
    void Next()
    {
        m_rest += m_step;
        if (m_rest >= m_den) {
            m_rest -= m_den;
            ++m_quotient;
        } else if (m_rest < 0) {
            m_rest += m_den;
            --m_quotient;
        }
    }

private:
    long long m_step;
    long long m_den;
    long long m_quotient = 0;
    long long m_rest = 0;
};

long long RoundedStep(long long i, long long d, long long n)
{
    // Nearest pixel to the exact point, halves rounded up.
    const double v = double(i) * d / n + 0.5;
    const auto t = static_cast<long long>(v);
    return v < double(t) ? t - 1 : t;
}

bool Inside(const QRect& bounds, Pixel p)
{
    return p.x >= bounds.left() && p.x <= bounds.right() && p.y >= bounds.top() && p.y <= bounds.bottom();
}

// The pixels of a segment from a to b, b left out, within the bounds. Every pixel of a
// segment whose ends lie within the bounds does too (each lies between the ends), and
// goes to visitWithin, which need not check.
template <class Visit, class VisitWithin>
void Segment(Pixel a, Pixel b, const QRect& bounds, Dasher& dasher, Visit& visit, VisitWithin& visitWithin)
{
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    if (Inside(bounds, a) && Inside(bounds, b) && n < kExactSteps) {
        // A copy of the visitor of its own, whose values the pixels written cannot change,
        // stays in registers.
        VisitWithin set = visitWithin;
        // Level and upright runs, every edge of a box: the stepping coordinate moves one
        // pixel a step and the other stays, which is what the steppers give them.
        if (dy == 0 || dx == 0) {
            const int stepX = dx > 0 ? 1 : dx < 0 ? -1 : 0;
            const int stepY = dy > 0 ? 1 : dy < 0 ? -1 : 0;
            int px = a.x;
            int py = a.y;
            for (long long i = 0; i < n; ++i, px += stepX, py += stepY)
                set(px, py);
            return;
        }
        // The coordinate that moves the full length steps one pixel a step, as its stepper
        // would give it; only the other needs one.
        if (std::llabs(dx) == n) {
            const int stepX = dx > 0 ? 1 : -1;
            Stepper y(dy, n);
            int px = a.x;
            for (long long i = 0; i < n; ++i, px += stepX) {
                set(px, static_cast<int>(a.y + y.Value()));
                y.Next();
            }
        } else {
            const int stepY = dy > 0 ? 1 : -1;
            Stepper x(dx, n);
            int py = a.y;
            for (long long i = 0; i < n; ++i, py += stepY) {
                set(static_cast<int>(a.x + x.Value()), py);
                x.Next();
            }
        }
        return;
    }
    long long first = 0;
    long long last = n;
    Narrow(a.x, dx, n, bounds.left(), bounds.right(), first, last);
    Narrow(a.y, dy, n, bounds.top(), bounds.bottom(), first, last);
    if (first >= last) {
        dasher.Skip(n);
        return;
    }
    dasher.Skip(first);
    if (n < kExactSteps) {
        Stepper x(first, dx, n);
        Stepper y(first, dy, n);
        for (long long i = first; i < last; ++i) {
            visit(static_cast<int>(a.x + x.Value()), static_cast<int>(a.y + y.Value()));
            x.Next();
            y.Next();
        }
    } else {
        for (long long i = first; i < last; ++i)
            visit(static_cast<int>(a.x + RoundedStep(i, dx, n)), static_cast<int>(a.y + RoundedStep(i, dy, n)));
    }
    dasher.Skip(n - last);
}

// The pixels of one sub-path (count > 1 points), each segment's last left out; a sub-path
// starts the dashes afresh. Points on the pixel of the point before add no segment.
template <class Visit, class VisitWithin>
void WalkPolygon(const QPointF* polygon, qsizetype count, const QRect& bounds, Dasher& dasher, Visit& visit,
                 VisitWithin& visitWithin)
{
    dasher.Restart();
    Pixel last = ToPixel(polygon[0]);
    bool moved = false;
    for (qsizetype i = 1; i < count; ++i) {
        const Pixel px = ToPixel(polygon[i]);
        if (px.x == last.x && px.y == last.y)
            continue;
        Segment(last, px, bounds, dasher, visit, visitWithin);
        last = px;
        moved = true;
    }
    // A zero-length line draws nothing; a closed curve shrunk to one pixel is a dot.
    if (!moved && count > 2 && polygon[0] == polygon[count - 1])
        visit(last.x, last.y);
}

// Every sub-path of the outline as Qt flattens it into polygons (curves as PathFlattener
// gives them), without making the list of polygons.
template <class Visit, class VisitWithin>
void Walk(const QPainterPath& outline, const QRect& bounds, Dasher& dasher, Visit& visit, VisitWithin& visitWithin)
{
    const int elements = outline.elementCount();
    std::vector<QPointF> polygon;
    polygon.reserve(static_cast<std::size_t>(elements));
    auto flush = [&] {
        if (polygon.size() > 1)
            WalkPolygon(polygon.data(), static_cast<qsizetype>(polygon.size()), bounds, dasher, visit, visitWithin);
        polygon.clear();
    };
    for (int i = 0; i < elements; ++i) {
        const QPainterPath::Element& element = outline.elementAt(i);
        if (element.isMoveTo()) {
            flush();
        } else if (element.isCurveTo() && i > 0 && i + 2 < elements) {
            const QPainterPath::Element& previous = outline.elementAt(i - 1);
            const QPainterPath::Element& control = outline.elementAt(i + 1);
            const QPainterPath::Element& end = outline.elementAt(i + 2);
            PathFlattener::AddCurve(polygon, QPointF(previous.x, previous.y), QPointF(element.x, element.y),
                                    QPointF(control.x, control.y), QPointF(end.x, end.y),
                                    PathFlattener::kPolygonTolerance);
            i += 2;
            continue;
        }
        polygon.emplace_back(element.x, element.y);
    }
    flush();
}

} // namespace

namespace {

// Sets the pixels that walk (bounds, dasher, visit, visitWithin) visits, as Draw says.
template <class WalkFigure>
void DrawWalked(const WalkFigure& walk, const GdiPaint& paint, const QRect& bounds, QImage& target,
                const QPoint& origin, const QRegion* only)
{
    if (bounds.isEmpty())
        return;
    // Taken once: the pixels are written straight into the target's rows.
    auto* const bits = reinterpret_cast<QRgb*>(target.bits());
    if (!bits)
        return;
    const qsizetype stride = target.bytesPerLine() / qsizetype(sizeof(QRgb));
    const int left = bounds.left();
    const int right = bounds.right();
    const int top = bounds.top();
    const int bottom = bounds.bottom();
    Dasher dasher(paint.penDashes);
    if (paint.penDashes.empty() && !only) {
        // A solid pen over the whole surface, the common case: every pixel takes the pen's
        // colour, with the target and colour held by value so that nothing is read back
        // from memory after each pixel written.
        const QRgb colour = paint.penColor;
        const int originX = origin.x();
        const int originY = origin.y();
        auto visitWithin = [bits, stride, colour, originX, originY](int x, int y) {
            bits[(y - originY) * stride + (x - originX)] = colour;
        };
        auto visit = [visitWithin, left, right, top, bottom](int x, int y) {
            if (x >= left && x <= right && y >= top && y <= bottom)
                visitWithin(x, y);
        };
        walk(bounds, dasher, visit, visitWithin);
        return;
    }
    auto visitWithin = [&](int x, int y) {
        const bool on = dasher.Next();
        if ((!on && !paint.opaque) || (only && !only->contains(QPoint(x, y))))
            return;
        bits[(y - origin.y()) * stride + (x - origin.x())] = on ? paint.penColor : paint.bkColor;
    };
    auto visit = [&](int x, int y) {
        if (x < left || x > right || y < top || y > bottom) {
            dasher.Next();
            return;
        }
        visitWithin(x, y);
    };
    walk(bounds, dasher, visit, visitWithin);
}

} // namespace

void CosmeticLine::Draw(const QPainterPath& outline, const GdiPaint& paint, const QRect& bounds,
                        QImage& target, const QPoint& origin, const QRegion* only)
{
    DrawWalked([&outline](const QRect& area, Dasher& dasher, auto& visit,
                          auto& visitWithin) { Walk(outline, area, dasher, visit, visitWithin); },
               paint, bounds, target, origin, only);
}

void CosmeticLine::DrawPolyline(const QPointF* points, qsizetype count, const GdiPaint& paint,
                                const QRect& bounds, QImage& target, const QPoint& origin, const QRegion* only)
{
    if (count < 2)
        return;
    DrawWalked(
        [points, count](const QRect& area, Dasher& dasher, auto& visit, auto& visitWithin) {
            WalkPolygon(points, count, area, dasher, visit, visitWithin);
        },
        paint, bounds, target, origin, only);
}

void CosmeticLine::DrawCurves(const QPointF* points, qsizetype count, const GdiPaint& paint, const QRect& bounds,
                              QImage& target, const QPoint& origin, const QRegion* only)
{
    if (count < 4)
        return;
    DrawWalked(
        [points, count](const QRect& area, Dasher& dasher, auto& visit, auto& visitWithin) {
            // Flattened as Walk flattens a path of them.
            std::vector<QPointF> polygon;
            polygon.reserve(static_cast<std::size_t>(count) * 4);
            polygon.push_back(points[0]);
            for (qsizetype i = 1; i + 2 < count; i += 3)
                PathFlattener::AddCurve(polygon, points[i - 1], points[i], points[i + 1], points[i + 2],
                                        PathFlattener::kPolygonTolerance);
            WalkPolygon(polygon.data(), static_cast<qsizetype>(polygon.size()), area, dasher, visit, visitWithin);
        },
        paint, bounds, target, origin, only);
}
