#include "PathFlattener.h"
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The four points one coordinate at a time: what processors without SSE2 run, and the
// reference the vector code is checked against.
struct ScalarCubic
{
    double x1, y1, x2, y2, x3, y3, x4, y4;

    static double Mid(double a, double b) { return (a + b) * .5; }

    static ScalarCubic Make(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4)
    {
        return ScalarCubic{p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y()};
    }

    // How far the inner control points lie off the chord, and the chord's length, as the
    // flattening measures them.
    void Measure(double& off, double& length) const
    {
        const double dy = y4 - y1;
        const double dx = x4 - x1;
        length = std::abs(dx) + std::abs(dy);
        if (length > 1.) {
            off = std::abs(dx * (y1 - y2) - dy * (x1 - x2)) + std::abs(dx * (y1 - y3) - dy * (x1 - x3));
        } else {
            off = std::abs(x1 - x2) + std::abs(y1 - y2) + std::abs(x1 - x3) + std::abs(y1 - y3);
            length = 1.;
        }
    }

    void Split(ScalarCubic& first, ScalarCubic& second) const
    {
        const double x12 = Mid(x1, x2);
        const double y12 = Mid(y1, y2);
        const double x23 = Mid(x2, x3);
        const double y23 = Mid(y2, y3);
        const double x34 = Mid(x3, x4);
        const double y34 = Mid(y3, y4);
        const double x123 = Mid(x12, x23);
        const double y123 = Mid(y12, y23);
        const double x234 = Mid(x23, x34);
        const double y234 = Mid(y23, y34);
        const double x = Mid(x123, x234);
        const double y = Mid(y123, y234);
        // Copies first: second may be this very curve.
        const double sx1 = x1;
        const double sy1 = y1;
        const double sx4 = x4;
        const double sy4 = y4;
        first = ScalarCubic{sx1, sy1, x12, y12, x123, y123, x, y};
        second = ScalarCubic{x, y, x234, y234, x34, y34, sx4, sy4};
    }

    void AppendEnd(std::vector<QPointF>& points) const { points.emplace_back(x4, y4); }
};

#if defined(__SSE2__)

// The four points as (x, y) pairs: each operation works on both coordinates at once with
// the very roundings of the same operation on each alone (ScalarCubic).
struct VectorCubic
{
    __m128d p1, p2, p3, p4;

    static __m128d Mid(__m128d a, __m128d b) { return _mm_mul_pd(_mm_add_pd(a, b), _mm_set1_pd(.5)); }
    static __m128d Swapped(__m128d v) { return _mm_shuffle_pd(v, v, 1); }
    static double Low(__m128d v) { return _mm_cvtsd_f64(v); }
    static double High(__m128d v) { return _mm_cvtsd_f64(Swapped(v)); }
    static __m128d Signless(__m128d v)
    {
        return _mm_and_pd(v, _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF)));
    }

    static VectorCubic Make(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4)
    {
        return VectorCubic{_mm_set_pd(p1.y(), p1.x()), _mm_set_pd(p2.y(), p2.x()), _mm_set_pd(p3.y(), p3.x()),
                           _mm_set_pd(p4.y(), p4.x())};
    }

    void Measure(double& off, double& length) const
    {
        const __m128d chord = _mm_sub_pd(p4, p1);
        const __m128d size = Signless(chord);
        length = Low(size) + High(size);
        const __m128d to2 = _mm_sub_pd(p1, p2);
        const __m128d to3 = _mm_sub_pd(p1, p3);
        if (length > 1.) {
            // dx * (y1 - yk) and dy * (x1 - xk) for k = 2 and 3.
            const __m128d a = _mm_mul_pd(chord, Swapped(to2));
            const __m128d b = _mm_mul_pd(chord, Swapped(to3));
            const __m128d cross = Signless(_mm_sub_pd(_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b)));
            off = Low(cross) + High(cross);
        } else {
            const __m128d a = Signless(to2);
            const __m128d b = Signless(to3);
            off = Low(a) + High(a) + Low(b) + High(b);
            length = 1.;
        }
    }

    void Split(VectorCubic& first, VectorCubic& second) const
    {
        const __m128d m12 = Mid(p1, p2);
        const __m128d m23 = Mid(p2, p3);
        const __m128d m34 = Mid(p3, p4);
        const __m128d m123 = Mid(m12, m23);
        const __m128d m234 = Mid(m23, m34);
        const __m128d m = Mid(m123, m234);
        // Copies first: second may be this very curve.
        const __m128d s1 = p1;
        const __m128d s4 = p4;
        first = VectorCubic{s1, m12, m123, m};
        second = VectorCubic{m, m234, m34, s4};
    }

    void AppendEnd(std::vector<QPointF>& points) const { points.emplace_back(Low(p4), High(p4)); }
};

using FastCubic = VectorCubic;
#else
using FastCubic = ScalarCubic;
#endif

template <class Cubic>
void Flatten(std::vector<QPointF>& points, const QPointF& p1, const QPointF& p2, const QPointF& p3,
             const QPointF& p4, double tolerance)
{
    // A stack of halves, the next to look at on top; each level may be halved once more
    // than the one it came from, nine times in all.
    Cubic curves[10];
    int levels[10];
    curves[0] = Cubic::Make(p1, p2, p3, p4);
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
        double off = 0;
        double length = 0;
        curves[top].Measure(off, length);
        if (off < tolerance * length || levels[top] == 0) {
            curves[top].AppendEnd(points);
            --top;
        } else {
            // The first half goes on top, the second in the curve's place.
            curves[top].Split(curves[top + 1], curves[top]);
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

} // namespace

void PathFlattener::AddCurve(std::vector<QPointF>& points, const QPointF& p1, const QPointF& p2,
                             const QPointF& p3, const QPointF& p4, double tolerance)
{
    Flatten<FastCubic>(points, p1, p2, p3, p4, tolerance);
}

void PathFlattener::AddCurveScalar(std::vector<QPointF>& points, const QPointF& p1, const QPointF& p2,
                                   const QPointF& p3, const QPointF& p4, double tolerance)
{
    Flatten<ScalarCubic>(points, p1, p2, p3, p4, tolerance);
}
