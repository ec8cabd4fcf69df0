/*
 * Gives the drawing context's tests figures whose geometry is computed here by simple means. Arcs
 * turn their start, end, direction and radius into a sweep, a length and a polyline, and a chain
 * forwards to its arcs in order. Flattening an arc or chain appends to the caller's array, while
 * flattening a circle empties it first. The arc and the ellipse count the flattening and polygon
 * calls made on them, so a test can tell whether the context asked for one.
 */
#pragma once
// Small figures for the drawing context's tests: an arc, a chain, a circle and an
// ellipse with the geometry the drawing context asks of them.
#include "common/context/Sdc.h"
#include "common/context/SdcArc.h"
#include "common/context/SdcArcChain.h"
#include "common/context/SdcCircle.h"
#include "common/context/SdcEllipse.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SPointArray.h"

#include <cmath>
#include <vector>

// Sweep takes its angle from the three points, and ArcLength multiplies it by the radius.
// FlattenArc then walks that length in steps.
class FakeArc : public SdcArc
{
public:
    // direction 0 straight, 1 clockwise, 2 counter-clockwise.
    FakeArc(SPoint start, SPoint end, int direction, SPoint centre = SPoint())
        : m_start(start), m_end(end), m_centre(centre), m_direction(direction),
          m_radius(direction == 0 ? 0 : RoundToInt(start.Distance(centre)))
    {
    }
    // Replaces the radius taken from the points, which stay put. A radius of 0 makes a curved
    // arc's length 0 and flattens it to its two ends.
    void SetRadius(int radius) { m_radius = radius; }

    bool ArcIsStraight() const override { return m_direction == 0; }
    SPoint ArcStart() const override { return m_start; }
    SPoint ArcEnd() const override { return m_end; }
    SPoint ArcCentre() const override { return m_centre; }
    int ArcRadius() const override { return m_radius; }
    int ArcDirection() const override { return m_direction; }
    // The turn from start to end in the arc's direction, in (0, 2 pi].
    double Sweep() const
    {
        // Each coordinate becomes a double before the subtraction, so distant points can't
        // overflow an int.
        const double a0 = std::atan2(double(m_start.y) - m_centre.y, double(m_start.x) - m_centre.x);
        const double a1 = std::atan2(double(m_end.y) - m_centre.y, double(m_end.x) - m_centre.x);
        double sweep = m_direction == 2 ? a1 - a0 : a0 - a1;
        // With start (100, 0), end (0, 100) and centre (0, 0), counter-clockwise gives pi/2, while
        // clockwise gives -pi/2 and becomes 3 pi/2. Equal ends give 0 and so a full turn.
        while (sweep <= 0)
            sweep += 2 * M_PI;
        return sweep;
    }
    double ArcLength() const override
    {
        return m_direction == 0 ? m_start.Distance(m_end) : m_radius * Sweep();
    }
    // Returns the size of the whole array, including points that were there before. The step must
    // be positive, since the loop advances by it.
    int FlattenArc(SPointArray& points, double step) const override
    {
        ++flattened;
        // A piece that begins where the array ends doesn't repeat the joint.
        if (points.IsEmpty() || points[points.GetSize() - 1] != m_start)
            points.Add(m_start);
        if (m_direction != 0 && m_radius != 0) {
            const double length = ArcLength();
            const double sign = m_direction == 2 ? 1.0 : -1.0;
            // Radius 100 over a quarter turn is about 157 long, so a step of 50 adds points at 50,
            // 100 and 150; the exact end follows below.
            for (double f = step; f < length; f += step) {
                // Each point is turned from the start, not from the previous point, so rounding
                // doesn't build up along the arc.
                SPoint p = m_start;
                p.Rotate(sign * f / m_radius, m_centre);
                // Small steps can round to the same integer point, which is kept once.
                if (p != points[points.GetSize() - 1])
                    points.Add(p);
            }
        }
        if (points[points.GetSize() - 1] != m_end)
            points.Add(m_end);
        return points.GetSize();
    }

    mutable int flattened = 0;

private:
    SPoint m_start;
    SPoint m_end;
    SPoint m_centre;
    int m_direction;
    int m_radius;
};

class FakeChain : public SdcArcChain
{
public:
    explicit FakeChain(std::vector<FakeArc> pieces) : m_pieces(std::move(pieces)) {}

    int PieceCount() const override { return static_cast<int>(m_pieces.size()); }
    // The index isn't checked: it must lie between 0 and PieceCount() - 1.
    const SdcArc& Piece(int index) const override { return m_pieces[static_cast<std::size_t>(index)]; }
    double ChainLength() const override
    {
        double length = 0;
        for (const FakeArc& piece : m_pieces)
            length += piece.ArcLength();
        return length;
    }
    int FlattenChain(SPointArray& points, double step) const override
    {
        for (const FakeArc& piece : m_pieces)
            piece.FlattenArc(points, step);
        return points.GetSize();
    }

private:
    std::vector<FakeArc> m_pieces;
};

class FakeCircle : public SdcCircle
{
public:
    FakeCircle(SPoint centre, int width) : m_centre(centre), m_width(width) {}

    double CircleRadius() const override { return m_width * 0.5; }
    SRect CircleBounds() const override
    {
        // Top is the larger y. The halves are integer divisions, so width 5 reaches 2 units each
        // way although CircleRadius gives 2.5.
        return SRect(m_centre.x - m_width / 2, m_centre.y + m_width / 2, m_centre.x + m_width / 2,
                     m_centre.y - m_width / 2);
    }
    void FlattenCircle(SPointArray& points, double angleStep) const override
    {
        // A step of 0.5 gives n = 12: the first point and 11 more, spaced a full turn / 11 apart,
        // so the last falls on the first and closes the outline. With n below 2 the loop never
        // runs, so n - 1 is never a zero divisor.
        const int n = static_cast<int>(k2Pi / angleStep);
        points.RemoveAll();
        const double r = CircleRadius();
        points.Add(SPoint(RoundToInt(m_centre.x + r), m_centre.y));
        for (int i = 1; i < n; ++i) {
            const double a = i * k2Pi / (n - 1);
            points.Add(SPoint(RoundToInt(m_centre.x + r * std::cos(a)), RoundToInt(m_centre.y + r * std::sin(a))));
        }
    }

private:
    SPoint m_centre;
    int m_width;
};

class FakeEllipse : public SdcEllipse
{
public:
    FakeEllipse(SRect bounds, double angle) : m_bounds(bounds), m_angle(angle) {}

    double EllipseAngle() const override { return m_angle; }
    SRect EllipseBounds() const override { return m_bounds; }
    // Draws nothing; it only counts the call and reports success.
    BOOL DrawEllipsePolygon(Sdc&) const override
    {
        ++polygons;
        return TRUE;
    }

    mutable int polygons = 0;

private:
    SRect m_bounds;
    double m_angle;
};
