#include "PathFlattener.h"
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)

// The four points as (x, y) pairs: each operation works on both coordinates at once with
// the very roundings of the same operation on each alone.
namespace {

struct Cubic
{
    __m128d p1, p2, p3, p4;
};

const __m128d kHalf = _mm_set1_pd(.5);
const __m128d kSignless = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));

__m128d Mid(__m128d a, __m128d b)
{
    return _mm_mul_pd(_mm_add_pd(a, b), kHalf);
}

__m128d Swapped(__m128d v)
{
    return _mm_shuffle_pd(v, v, 1);
}

double Low(__m128d v)
{
    return _mm_cvtsd_f64(v);
}

double High(__m128d v)
{
    return _mm_cvtsd_f64(Swapped(v));
}

// How far the inner control points lie off the chord, and the chord's length, as the
// flattening measures them.
void Measure(const Cubic& c, double& off, double& length)
{
    const __m128d chord = _mm_sub_pd(c.p4, c.p1);
    const __m128d size = _mm_and_pd(chord, kSignless);
    length = Low(size) + High(size);
    const __m128d to2 = _mm_sub_pd(c.p1, c.p2);
    const __m128d to3 = _mm_sub_pd(c.p1, c.p3);
    if (length > 1.) {
        // dx * (y1 - yk) and dy * (x1 - xk) for k = 2 and 3.
        const __m128d a = _mm_mul_pd(chord, Swapped(to2));
        const __m128d b = _mm_mul_pd(chord, Swapped(to3));
        const __m128d cross = _mm_and_pd(_mm_sub_pd(_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b)), kSignless);
        off = Low(cross) + High(cross);
    } else {
        const __m128d a = _mm_and_pd(to2, kSignless);
        const __m128d b = _mm_and_pd(to3, kSignless);
        off = Low(a) + High(a) + Low(b) + High(b);
        length = 1.;
    }
}

void Split(const Cubic& c, Cubic& first, Cubic& second)
{
    const __m128d m12 = Mid(c.p1, c.p2);
    const __m128d m23 = Mid(c.p2, c.p3);
    const __m128d m34 = Mid(c.p3, c.p4);
    const __m128d m123 = Mid(m12, m23);
    const __m128d m234 = Mid(m23, m34);
    const __m128d m = Mid(m123, m234);
    const __m128d p1 = c.p1;
    const __m128d p4 = c.p4;
    first = Cubic{p1, m12, m123, m};
    second = Cubic{m, m234, m34, p4};
}

Cubic Make(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4)
{
    return Cubic{_mm_set_pd(p1.y(), p1.x()), _mm_set_pd(p2.y(), p2.x()), _mm_set_pd(p3.y(), p3.x()),
                 _mm_set_pd(p4.y(), p4.x())};
}

void Append(std::vector<QPointF>& points, const Cubic& c)
{
    points.emplace_back(Low(c.p4), High(c.p4));
}

} // namespace

#else

namespace {

struct Cubic
{
    double x1, y1, x2, y2, x3, y3, x4, y4;
};

double Mid(double a, double b)
{
    return (a + b) * .5;
}

void Measure(const Cubic& c, double& off, double& length)
{
    const double dy = c.y4 - c.y1;
    const double dx = c.x4 - c.x1;
    length = std::abs(dx) + std::abs(dy);
    if (length > 1.) {
        off = std::abs(dx * (c.y1 - c.y2) - dy * (c.x1 - c.x2)) + std::abs(dx * (c.y1 - c.y3) - dy * (c.x1 - c.x3));
    } else {
        off = std::abs(c.x1 - c.x2) + std::abs(c.y1 - c.y2) + std::abs(c.x1 - c.x3) + std::abs(c.y1 - c.y3);
        length = 1.;
    }
}

void Split(const Cubic& c, Cubic& first, Cubic& second)
{
    const double x12 = Mid(c.x1, c.x2);
    const double y12 = Mid(c.y1, c.y2);
    const double x23 = Mid(c.x2, c.x3);
    const double y23 = Mid(c.y2, c.y3);
    const double x34 = Mid(c.x3, c.x4);
    const double y34 = Mid(c.y3, c.y4);
    const double x123 = Mid(x12, x23);
    const double y123 = Mid(y12, y23);
    const double x234 = Mid(x23, x34);
    const double y234 = Mid(y23, y34);
    const double x = Mid(x123, x234);
    const double y = Mid(y123, y234);
    const double x1 = c.x1;
    const double y1 = c.y1;
    const double x4 = c.x4;
    const double y4 = c.y4;
    first = Cubic{x1, y1, x12, y12, x123, y123, x, y};
    second = Cubic{x, y, x234, y234, x34, y34, x4, y4};
}

Cubic Make(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4)
{
    return Cubic{p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y()};
}

void Append(std::vector<QPointF>& points, const Cubic& c)
{
    points.emplace_back(c.x4, c.y4);
}

} // namespace

#endif

void PathFlattener::AddCurve(std::vector<QPointF>& points, const QPointF& p1, const QPointF& p2,
                             const QPointF& p3, const QPointF& p4, double tolerance)
{
    // A stack of halves, the next to look at on top; each level may be halved once more
    // than the one it came from, nine times in all.
    Cubic curves[10];
    int levels[10];
    curves[0] = Make(p1, p2, p3, p4);
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
        double off = 0;
        double length = 0;
        Measure(curves[top], off, length);
        if (off < tolerance * length || levels[top] == 0) {
            Append(points, curves[top]);
            --top;
        } else {
            // The first half goes on top, the second in the curve's place.
            Split(curves[top], curves[top + 1], curves[top]);
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}
