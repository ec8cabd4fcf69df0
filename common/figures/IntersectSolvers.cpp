// The intersection solvers. Coordinates are integers, arithmetic is in doubles, and
// every point handed to a receiver is rounded back to integers.
#include "kIntersectColl.h"
#include "olLn.h"

#include "common/context/SdcArc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SVector.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

bool RangesOverlap(int a1, int a2, int b1, int b2)
{
    return std::max(a1, a2) >= std::min(b1, b2) && std::max(b1, b2) >= std::min(a1, a2);
}

// num / den lies in [0, 1], tested without dividing (den is not 0).
bool RatioInUnitRange(double num, double den)
{
    return den > 0.0 ? num >= 0.0 && num <= den : num <= 0.0 && num >= den;
}

SPoint RoundedPoint(double x, double y)
{
    return SPoint(RoundToInt(x), RoundToInt(y));
}

// Whether a circle point lies on the arc's sweep, end points excluded; pieces with a
// direction other than 1 or 2 have no sweep.
bool OnArcSweep(const IntersectPiece& arc, const SPoint& p)
{
    if (arc.direction == 2)
        return IsStrictlyLeft(arc.start, p, arc.end);
    if (arc.direction == 1)
        return IsStrictlyLeft(arc.end, p, arc.start);
    return false;
}

// The two crossings g and f of the small circle (cs, rs) and the big circle (cb, rb).
// False, leaving g and f alone, when the circles are apart, touch or nest: those tests
// also keep d and rb from being 0 where they divide.
bool CircleCrossings(const SPoint& cs, int rs, const SPoint& cb, int rb, SPoint& g, SPoint& f)
{
    const double d = cs.Distance(cb);
    const double small = rs;
    const double big = rb;
    if (big - small >= d || big + small <= d)
        return false;
    const double radiusTerm = big * big - small * small;
    const double dd = d * d;
    // Of the two equal forms, the one that does not cancel the larger terms.
    const double m = dd < radiusTerm ? (radiusTerm - dd) / (2.0 * d) + d
                                     : (dd + radiusTerm) / (2.0 * d);
    // Rounding can carry the ratio a hair past 1 when the circles nearly touch.
    const double angle = std::acos(std::clamp(m / big, -1.0, 1.0));
    SPoint h = cb;
    SVector towardSmall = cb.VectorTo(cs);
    towardSmall.Scale(big / d);
    h.Offset(towardSmall);
    g = h;
    g.Rotate(angle, cb);
    f = h;
    f.Rotate(-angle, cb);
    return true;
}

// Positions come along the first and the second piece of the solver's call; swapped
// hands them over in the caller's order instead.
void Report(kIntersectColl& receiver, const SPoint& p, double alongFirst, double alongSecond,
            bool swapped)
{
    if (swapped)
        std::swap(alongFirst, alongSecond);
    receiver.OnHit(p, receiver.GetBase1() + alongFirst, receiver.GetBase2() + alongSecond);
}

// The piece geometry of a figure: straight figures as their chord, arcs as what they
// tell the drawing context. Other curved figures (chains, wrappers) are no single piece;
// their own intersection slots walk their pieces.
std::optional<IntersectPiece> PieceOf(const outlineFigure& figure)
{
    if (figure.IsStraight())
        return IntersectPiece(figure.GetStart(), figure.GetEnd());
    const auto* arc = dynamic_cast<const SdcArc*>(&figure);
    if (!arc)
        return std::nullopt;
    return IntersectPiece(arc->ArcStart(), arc->ArcEnd(), static_cast<BYTE>(arc->ArcDirection()),
                          arc->ArcCentre(), arc->ArcRadius());
}

} // namespace

bool SegmentsCross(const SPoint& a, const SPoint& b, const SPoint& c, const SPoint& d)
{
    return SegmentsIntersect(a, b, c, d);
}

int IntersectSegments(const IntersectPiece& a, const IntersectPiece& b,
                      kIntersectColl& receiver, bool swapped)
{
    if (!RangesOverlap(a.start.x, a.end.x, b.start.x, b.end.x) ||
        !RangesOverlap(a.start.y, a.end.y, b.start.y, b.end.y))
        return 0;
    const SVector dA = a.start.VectorTo(a.end);
    const SVector e = b.end.VectorTo(b.start);
    const SVector w = b.start.VectorTo(a.start);
    const double num1 = w.x * e.y - w.y * e.x;
    const double den = dA.y * e.x - dA.x * e.y;
    const double num2 = dA.x * w.y - dA.y * w.x;
    // Parallel, collinear or of zero length: no single crossing point.
    if (den == 0.0)
        return 0;
    if (!RatioInUnitRange(num1, den) || !RatioInUnitRange(num2, den))
        return 0;
    const double t = num1 / den;
    const SPoint hit = RoundedPoint(a.start.x + t * dA.x, a.start.y + t * dA.y);
    Report(receiver, hit, a.start.Distance(hit), b.start.Distance(hit), swapped);
    return 1;
}

int LineCircle(const IntersectPiece& line, const SPoint& centre, int radius, SPoint& p1,
               SPoint& p2)
{
    const SVector d = line.start.VectorTo(line.end);
    const SVector f = centre.VectorTo(line.start);
    const double k1 = d.Dot(d);
    // A point has no direction to solve along; a negative radius (only a damaged record
    // holds one) is no circle.
    if (k1 == 0.0 || radius < 0)
        return 0;
    const double r = radius;
    const double k2 = 2.0 * d.Dot(f);
    const double k3 = f.Dot(f) - r * r;
    const double disc = k2 * k2 - 4.0 * k1 * k3;
    if (disc < 0.0)
        return 0;
    const double root = std::sqrt(disc);
    const double ts[2] = {(root - k2) / (2.0 * k1), (-root - k2) / (2.0 * k1)};
    int count = 0;
    for (double t : ts) {
        if (t < 0.0 || t > 1.0)
            continue;
        const SPoint p = RoundedPoint(line.start.x + d.x * t, line.start.y + d.y * t);
        (count == 0 ? p1 : p2) = p;
        ++count;
    }
    return count;
}

int IntersectLineFigure(const IntersectPiece& line, const IntersectPiece& figure,
                        kIntersectColl& receiver, bool swapped)
{
    if (figure.IsStraight())
        return IntersectSegments(line, IntersectPiece(figure.start, figure.end), receiver,
                                 swapped);
    SPoint points[2];
    const int n = LineCircle(line, figure.centre, figure.radius, points[0], points[1]);
    int reported = 0;
    for (int i = 0; i < n; ++i) {
        const SPoint& p = points[i];
        // The negation of strictly left, so an end point counts on a clockwise arc.
        if (IsStrictlyLeft(figure.start, p, figure.end) != (figure.direction == 2))
            continue;
        Report(receiver, p, line.start.Distance(p), figure.PositionOf(p), swapped);
        reported = 1;
    }
    return reported;
}

int IntersectFigures(const IntersectPiece& a, const IntersectPiece& b,
                     kIntersectColl& receiver, bool swapped)
{
    if (a.IsStraight() && b.IsStraight())
        return IntersectSegments(IntersectPiece(a.start, a.end), IntersectPiece(b.start, b.end),
                                 receiver, swapped);
    if (a.IsStraight())
        return IntersectLineFigure(IntersectPiece(a.start, a.end), b, receiver, swapped);
    if (b.IsStraight())
        return IntersectLineFigure(IntersectPiece(b.start, b.end), a, receiver, !swapped);

    // Equal radii are told apart by their centres, not by the order of the arguments:
    // the two orders of double dispatch must round to the same points.
    const bool aIsSmall =
        a.radius < b.radius ||
        (a.radius == b.radius && (a.centre.x < b.centre.x ||
                                  (a.centre.x == b.centre.x && a.centre.y < b.centre.y)));
    const IntersectPiece& small = aIsSmall ? a : b;
    const IntersectPiece& big = aIsSmall ? b : a;
    SPoint points[2];
    if (!CircleCrossings(small.centre, small.radius, big.centre, big.radius, points[0],
                         points[1]))
        return 0;
    int reported = 0;
    for (const SPoint& p : points) {
        if (!OnArcSweep(a, p) || !OnArcSweep(b, p))
            continue;
        Report(receiver, p, a.PositionOf(p), b.PositionOf(p), swapped);
        reported = 1;
    }
    return reported;
}

int IntersectCircles(const SPoint& c1, int r1, const SPoint& c2, int r2, SPoint& p1,
                     SPoint& p2)
{
    const bool firstIsSmall = r1 < r2;
    const bool crossing = firstIsSmall ? CircleCrossings(c1, r1, c2, r2, p1, p2)
                                       : CircleCrossings(c2, r2, c1, r1, p1, p2);
    if (!crossing)
        return 0;
    return p1 == p2 ? 1 : 2;
}

int IntersectSegments(const olLn& a, const olLn& b, kIntersectColl& receiver, bool swapped)
{
    return IntersectSegments(IntersectPiece(a.start, a.end), IntersectPiece(b.start, b.end),
                             receiver, swapped);
}

int IntersectLineFigure(const olLn& line, const outlineFigure& figure,
                        kIntersectColl& receiver, bool swapped)
{
    const std::optional<IntersectPiece> piece = PieceOf(figure);
    if (!piece)
        return 0;
    return IntersectLineFigure(IntersectPiece(line.start, line.end), *piece, receiver, swapped);
}

int IntersectFigures(const outlineFigure& a, const outlineFigure& b, kIntersectColl& receiver,
                     bool swapped)
{
    const std::optional<IntersectPiece> pieceA = PieceOf(a);
    const std::optional<IntersectPiece> pieceB = PieceOf(b);
    if (!pieceA || !pieceB)
        return 0;
    return IntersectFigures(*pieceA, *pieceB, receiver, swapped);
}
