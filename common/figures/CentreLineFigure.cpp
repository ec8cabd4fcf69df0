/*
 * Sends every geometric change through the centre line. Each public operation applies itself to a
 * copy of the line and hands the result to TakeCentreLine, which refuses it or maps the stored
 * lengths, stores the line, exchanges the sides and calls Remake, in that order. Derived classes
 * supply those three hooks; moves, turns and mirrors pass no length mapping because they keep
 * lengths.
 */
#include "CentreLineFigure.h"

#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"

IMPLEMENT_DYNAMIC(CentreLineFigure, closedFigure)

namespace {

constexpr double kAngleTolerance = 0.0087266465;

template <class Change>
olLn Changed(const olLn& line, Change change)
{
    // The change is made on a copy, so a refused result leaves the figure's own line untouched.
    olLn changed(line);
    change(changed);
    return changed;
}

// The rounded length of the probe (0, 0) -> (v, 0) after the change.
template <class Change>
int ProbeLength(int v, Change change)
{
    // Measuring between two changed points cancels any translation and never gives a negative
    // length: a scale by -2 carries 100 to 200. Under a matrix that stretches the axes
    // differently, only its effect on the x direction counts.
    return RoundToInt(Changed(olLn(SPoint(0, 0), SPoint(v, 0)), change).GetLength());
}

// What lay left of a direction lies right of it afterwards: the linear part turns the
// orientation round.
bool Mirrors(const Matrix& matrix)
{
    // The sign of the determinant decides: factors (-1, 1) give -1, a mirror, while (-1, -1) give
    // 1, a half turn that keeps the sides.
    return matrix.At(0, 0) * matrix.At(1, 1) - matrix.At(0, 1) * matrix.At(1, 0) < 0.0;
}

} // namespace

bool CentreLineFigure::Accepts(const olLn& line) const
{
    return line.start != line.end || centreLine.start == centreLine.end;
}

void CentreLineFigure::TakeCentreLine(const olLn& line, const LengthMap* map, bool mirrors)
{
    if (!Accepts(line))
        return;
    // The mapping may throw, so it runs before the line is stored; a failure here leaves the line
    // and the sides as they were.
    if (map)
        MapLengths(*map);
    centreLine.SetEnds(line);
    if (mirrors)
        ExchangeSides();
    // Must come last, since the derived data is built from the new line, lengths and sides
    // together.
    Remake(map != nullptr);
}

void CentreLineFigure::Transform(const Matrix& matrix)
{
    const auto apply = [&matrix](olLn& l) { l.Transform(matrix); };
    const LengthMap map = [&apply](int v) { return ProbeLength(v, apply); };
    TakeCentreLine(Changed(centreLine, apply), &map, Mirrors(matrix));
}

void CentreLineFigure::Scale(double factor)
{
    const auto apply = [factor](olLn& l) { l.Scale(factor); };
    const LengthMap map = [&apply](int v) { return ProbeLength(v, apply); };
    TakeCentreLine(Changed(centreLine, apply), &map, false);
}

void CentreLineFigure::Offset(const SSize& size)
{
    TakeCentreLine(Changed(centreLine, [&size](olLn& l) { l.Offset(size); }), nullptr, false);
}

void CentreLineFigure::RotateAboutCentre(double angle)
{
    Rotate(angle, GetFrameCentre());
}

void CentreLineFigure::Rotate(double angle, const SPoint& pivot)
{
    TakeCentreLine(Changed(centreLine, [angle, &pivot](olLn& l) { l.Rotate(angle, pivot); }), nullptr, false);
}

void CentreLineFigure::MirrorX(int x)
{
    TakeCentreLine(Changed(centreLine, [x](olLn& l) { l.MirrorX(x); }), nullptr, true);
}

void CentreLineFigure::MirrorY(int y)
{
    TakeCentreLine(Changed(centreLine, [y](olLn& l) { l.MirrorY(y); }), nullptr, true);
}

double CentreLineFigure::GetAngle() const
{
    // The subtraction reverses the sense of turning: a direction angle of a quarter turn becomes
    // three quarters before it is normalized.
    return NormalizeAngle(k2Pi - DirectionAngle(centreLine.start, centreLine.end), kAngleTolerance);
}

SPoint CentreLineFigure::GetFrameCentre() const
{
    return centreLine.GetMidpoint();
}
