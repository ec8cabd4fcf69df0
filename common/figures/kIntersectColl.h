#pragma once
// Receivers of intersection hits and the solvers that feed them. A solver reports each
// hit with its point and its arc-length position on both figures: the receiver's base
// for that figure plus the distance from the figure's start. Callers walking a chain of
// pieces set the bases to the chain length before each piece, so positions run along
// whole figures. The swapped flag exchanges the roles of the two figures in the
// reported positions, which lets double dispatch answer in the caller's order.
#include "IntersectPiece.h"
#include "common/geometry/SPoint.h"
#include "platform/base/CObject.h"

class olLn;
class outlineFigure;

// Base receiver: keeps the two bases and ignores the hits. Never written to a file.
class kIntersectColl : public CObject
{
    DECLARE_SERIAL(kIntersectColl)

public:
    kIntersectColl() = default;
    ~kIntersectColl() override = default;

    // Receivers are not stored; the archive form is empty.
    void Serialize(CArchive& ar) override;
    virtual void SetBase1(double base);
    virtual void SetBase2(double base);
    // pos1 lies along the first figure, pos2 along the second, bases included.
    virtual void OnHit(const SPoint& point, double pos1, double pos2);

    double GetBase1() const { return base1; }
    double GetBase2() const { return base2; }

    double base1 = -1.0;
    double base2 = -1.0;
};

// True when segment a-b and segment c-d touch or cross, by orientation signs only: a
// collinear point counts as right of the line, so a touch from the right does not count
// and a ray through a polygon's vertex crosses it once.
bool SegmentsCross(const SPoint& a, const SPoint& b, const SPoint& c, const SPoint& d);

// Both pieces are taken as straight segments from start to end. Returns 1 when they
// meet in one point (reported, rounded to integers), 0 when they do not or are parallel.
int IntersectSegments(const IntersectPiece& a, const IntersectPiece& b,
                      kIntersectColl& receiver, bool swapped);

// Points where the segment meets the circle (0, 1 or 2), rounded; a tangent gives the
// touching point twice; a segment of zero length or a negative radius gives none.
int LineCircle(const IntersectPiece& line, const SPoint& centre, int radius, SPoint& p1,
               SPoint& p2);

// The segment against a straight or curved piece; 1 when any hit was reported.
int IntersectLineFigure(const IntersectPiece& line, const IntersectPiece& figure,
                        kIntersectColl& receiver, bool swapped);

// Any two pieces; 1 when any hit was reported. Two arcs are met through their circles,
// and a crossing counts when it lies strictly inside both sweeps.
int IntersectFigures(const IntersectPiece& a, const IntersectPiece& b,
                     kIntersectColl& receiver, bool swapped);

// The crossings of two circles (0, 1 or 2; 1 when both come out as the same integer
// point). Touching and nested circles give none.
int IntersectCircles(const SPoint& c1, int r1, const SPoint& c2, int r2, SPoint& p1,
                     SPoint& p2);

// The same solvers for figures: an olLn or an olArc (a straight olArc counts as a
// segment); the figures' intersection slots call these. A curved figure that is not a
// single arc gives no hits here: chains walk their own pieces.
int IntersectSegments(const olLn& a, const olLn& b, kIntersectColl& receiver, bool swapped);
int IntersectLineFigure(const olLn& line, const outlineFigure& figure,
                        kIntersectColl& receiver, bool swapped);
int IntersectFigures(const outlineFigure& a, const outlineFigure& b,
                     kIntersectColl& receiver, bool swapped);
