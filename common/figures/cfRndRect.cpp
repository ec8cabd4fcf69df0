#include "cfRndRect.h"

#include "kPointCache.h"
#include "olArc.h"

#include "common/context/Sdc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SPointArray.h"
#include "platform/base/CArchive.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_SERIAL(cfRndRect, cfRect, 1)

namespace {

constexpr BYTE kRoundRectVersion = 1;

// Turns a piece as a rigid body. (The arc's own Rotate re-fits it through its turned
// midpoint, which straightens circles as small as rounded corners can be.)
void TurnPiece(olArc& piece, double angle, const SPoint& pivot)
{
    piece.start.Rotate(angle, pivot);
    piece.end.Rotate(angle, pivot);
    if (!piece.IsStraight())
        piece.centre.Rotate(angle, pivot);
}

// A copy of the corner arc moved by (dx, dy), then turned about its new centre.
olArc CornerCopy(const olArc& corner, long long dx, long long dy, double angle)
{
    olArc copy(corner);
    const SSize by(SaturateToInt(dx), SaturateToInt(dy));
    copy.start.Offset(by);
    copy.end.Offset(by);
    copy.centre.Offset(by);
    TurnPiece(copy, angle, copy.centre);
    return copy;
}

} // namespace

cfRndRect::cfRndRect() = default;

cfRndRect::cfRndRect(const SPoint& frameCentre, int frameWidth, int frameHeight, int cornerRadius, double frameAngle)
    : cfRect(frameCentre, frameWidth, frameHeight, frameAngle), radius(cornerRadius)
{
}

cfRndRect::cfRndRect(const cfRndRect& other) : cfRect(other), radius(other.radius)
{
}

cfRndRect& cfRndRect::operator=(const cfRndRect& other)
{
    Assign(other);
    radius = other.radius;
    return *this;
}

cfRndRect::~cfRndRect() = default;

void cfRndRect::SetRadius(int cornerRadius)
{
    radius = cornerRadius;
}

void cfRndRect::BuildOutline(SPointArray& points, double tolerance) const
{
    const SRect r(centre, width / 2, height / 2);
    const long long w = static_cast<long long>(r.right) - r.left;
    const long long h = static_cast<long long>(r.top) - r.bottom;
    // A radius of nothing (or less, or a side of nothing) leaves square corners: points,
    // not circles of radius 0.
    const long long rr = std::max(0LL, std::min<long long>(radius, std::min(w, h) / 2));
    const int k = static_cast<int>(rr);
    const BYTE bend = rr > 0 ? olArc::kClockwise : olArc::kStraight;

    const olArc topLeft(SPoint(r.left, r.top - k), SPoint(r.left + k, r.top), bend, SPoint(r.left + k, r.top - k));
    const olArc topRight = CornerCopy(topLeft, w - 2 * rr, 0, -kPiOver2);
    const olArc bottomRight = CornerCopy(topLeft, w - 2 * rr, 2 * rr - h, -kPi);
    const olArc bottomLeft = CornerCopy(topLeft, 0, 2 * rr - h, kPiOver2);

    olArc pieces[] = {
        topLeft,     olArc(topLeft.end, topRight.start, olArc::kStraight, SPoint()),
        topRight,    olArc(topRight.end, bottomRight.start, olArc::kStraight, SPoint()),
        bottomRight, olArc(bottomRight.end, bottomLeft.start, olArc::kStraight, SPoint()),
        bottomLeft,  olArc(bottomLeft.end, topLeft.start, olArc::kStraight, SPoint()),
    };
    if (angle != 0.0)
        for (olArc& piece : pieces)
            TurnPiece(piece, angle, GetFrameCentre());
    // The pieces one after the other, each joint once.
    for (const olArc& piece : pieces)
        piece.Flatten(points, tolerance);
}

void cfRndRect::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRoundRectVersion;
        cfRect::Serialize(ar);
        ar << std::int32_t(radius);
        return;
    }
    BYTE version = 0;
    ar >> version; // any version reads the same
    // Read whole before anything changes.
    cfRect readFrame;
    readFrame.Serialize(ar);
    std::int32_t r = 0;
    ar >> r;
    Assign(readFrame);
    radius = r;
}

kFigure* cfRndRect::Clone() const
{
    return new cfRndRect(*this);
}

void cfRndRect::Transform(const Matrix& matrix)
{
    cfRect plain(centre, width, height, angle);
    plain.Transform(matrix);
    // The radius follows the longer side.
    double factor = 1.0;
    if (height < width && width > 0)
        factor = static_cast<double>(plain.GetWidth()) / width;
    else if (height > 0)
        factor = static_cast<double>(plain.GetHeight()) / height;
    Assign(plain);
    radius = RoundToInt(radius * factor);
}

void cfRndRect::Scale(double factor)
{
    cfRect::Scale(factor);
    radius = RoundToInt(radius * factor);
}

void cfRndRect::Draw(Sdc& dc)
{
    kPointCache outline;
    outline.UpdateForRoundRect(*this, dc);
    outline.DrawPolygon(dc);
}
