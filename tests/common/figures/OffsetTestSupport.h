#pragma once
// What the tests of sideways shifts share: where a point lies sideways of a base piece
// (measured without the figures' own offset code), the check that a chain of pieces runs
// on without a kink, and a collector that keeps every intersection hit.
#include "FigureTestSupport.h"

#include "common/figures/olArc.h"
#include "common/figures/olPolyArc.h"

#include <numbers>
#include <string>
#include <vector>

// Signed distance of the point from the piece's line or circle, left of travel positive.
inline double SidewaysOf(const olArc& piece, const SPoint& p)
{
    if (piece.IsStraight()) {
        const double dx = piece.end.x - static_cast<double>(piece.start.x);
        const double dy = piece.end.y - static_cast<double>(piece.start.y);
        const double cross = dx * (p.y - static_cast<double>(piece.start.y)) - dy * (p.x - static_cast<double>(piece.start.x));
        return cross / std::hypot(dx, dy);
    }
    const double out = p.Distance(piece.centre) - piece.radius;
    return piece.direction == olArc::kCounterClockwise ? -out : out;
}

// The counter-clockwise direction of travel at the start or the end of a piece.
inline double TravelAngle(const olArc& piece, bool atEnd)
{
    const double dx = piece.end.x - static_cast<double>(piece.start.x);
    const double dy = piece.end.y - static_cast<double>(piece.start.y);
    if (piece.IsStraight())
        return std::atan2(dy, dx);
    const SPoint& at = atEnd ? piece.end : piece.start;
    const double rx = at.x - static_cast<double>(piece.centre.x);
    const double ry = at.y - static_cast<double>(piece.centre.y);
    // The tangent is the radius turned a quarter: left for counter-clockwise travel.
    return piece.direction == olArc::kCounterClockwise ? std::atan2(rx, -ry) : std::atan2(-rx, ry);
}

// Every joint closed, and the joints between the pieces first to last (all by default)
// without a kink: the directions on both sides differ by no more than the rounding of the
// points and centres there allows, a few units over the tighter radius.
inline void ExpectSmooth(const olPolyArc& chain, double tightestRadius, const std::string& what, int first = 0,
                         int last = -1)
{
    if (last < 0)
        last = chain.GetPieceCount() - 1;
    for (int i = 1; i < chain.GetPieceCount(); ++i) {
        const olArc& before = chain.GetPiece(i - 1);
        const olArc& after = chain.GetPiece(i);
        EXPECT_EQ(before.end, after.start) << what << ": joint " << i;
        if (i <= first || i > last)
            continue;
        const double turn = std::remainder(TravelAngle(after, false) - TravelAngle(before, true), 2.0 * std::numbers::pi);
        EXPECT_LE(std::fabs(turn), 6.0 / tightestRadius) << what << ": kink at joint " << i;
    }
}

