#include "PathFlattener.h"
#include <cmath>

namespace {

struct Cubic
{
    double x1, y1, x2, y2, x3, y3, x4, y4;
};

double Mid(double a, double b)
{
    return (a + b) * .5;
}

// The halves at t = 1/2, the first into first and the second into second (which may be
// the curve itself).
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

} // namespace

void PathFlattener::AddCurve(std::vector<QPointF>& points, const QPointF& p1, const QPointF& p2,
                             const QPointF& p3, const QPointF& p4, double tolerance)
{
    // A stack of halves, the next to look at on top; each level may be halved once more
    // than the one it came from, nine times in all.
    Cubic curves[10];
    int levels[10];
    curves[0] = Cubic{p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y()};
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
        Cubic& c = curves[top];
        const double dy = c.y4 - c.y1;
        const double dx = c.x4 - c.x1;
        double length = std::abs(dx) + std::abs(dy);
        double off = 0;
        if (length > 1.) {
            off = std::abs(dx * (c.y1 - c.y2) - dy * (c.x1 - c.x2)) +
                  std::abs(dx * (c.y1 - c.y3) - dy * (c.x1 - c.x3));
        } else {
            off = std::abs(c.x1 - c.x2) + std::abs(c.y1 - c.y2) + std::abs(c.x1 - c.x3) + std::abs(c.y1 - c.y3);
            length = 1.;
        }
        if (off < tolerance * length || levels[top] == 0) {
            points.emplace_back(c.x4, c.y4);
            --top;
        } else {
            Split(c, curves[top + 1], curves[top]);
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}
