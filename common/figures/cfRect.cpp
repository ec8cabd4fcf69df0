/*
 * Keeps a turned rectangle as centre, size and angle and derives four cached corners from them,
 * which hit tests, bounds, grips and drawing then read. Whatever changes the frame must bring the
 * corners along before it returns, through RecomputeCorners or, for a plain shift, by moving both.
 * Transform and Scale move copies of the corners, fit an upright rectangle to them, turn it and
 * take it over with Assign.
 */
#include "cfRect.h"

#include "cfCirc.h"
#include "cfEllip.h"
#include "cfSq.h"
#include "olLn.h"

#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/context/kSquareHandle.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/base/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

IMPLEMENT_SERIAL(cfRect, closedFigure, 1)

namespace {

constexpr UINT kRectNameId = 53;
constexpr UINT kRectHintId = 71;
constexpr UINT kRectCursorId = 146;
constexpr BYTE kRectVersion = 1;
constexpr int kCornerPriority = 3;
constexpr int kEdgePriority = 2;
// Grips sit this many device pixels outside the outline.
constexpr double kGripPixels = 4.0;
// The direction probe of Transform lies this far beyond the sides.
constexpr long long kProbeReach = 1000;

// The added 4 handles negative indices, whose remainder is negative in C++: -1 gives 3, and 4
// gives 0.
int Wrap4(int i)
{
    return ((i % 4) + 4) % 4;
}

// Mean lengths of opposite sides: the width of edges 1 and 3, the height of 0 and 2.
void MeanSides(const std::array<SPoint, 4>& c, double& w, double& h)
{
    w = (c[1].Distance(c[2]) + c[0].Distance(c[3])) / 2;
    h = (c[0].Distance(c[1]) + c[2].Distance(c[3])) / 2;
}

// The degree sign (U+00B0).
const char* const kDegree = "\xC2\xB0";

} // namespace

cfRect::cfRect()
{
    RecomputeCorners();
}

cfRect::cfRect(const SPoint& frameCentre, int frameWidth, int frameHeight, double frameAngle)
    : centre(frameCentre), width(frameWidth), height(frameHeight), angle(frameAngle)
{
    RecomputeCorners();
}

cfRect::cfRect(const cfRect& other)
    : closedFigure(other), centre(other.GetFrameCentre()), width(other.GetWidth()), height(other.GetHeight()),
      angle(other.GetAngle())
{
    RecomputeCorners();
}

cfRect::cfRect(const SRect& rect) : centre(rect.Center()), width(rect.Width()), height(rect.Height())
{
    RecomputeCorners();
}

cfRect& cfRect::operator=(const cfRect& other)
{
    Assign(other);
    return *this;
}

cfRect::~cfRect() = default;

// Takes over the four frame values and nothing else, so a rounded rectangle keeps its radius when
// its frame is replaced this way.
void cfRect::Assign(const cfRect& other)
{
    if (this == &other)
        return;
    centre = other.centre;
    width = other.width;
    height = other.height;
    angle = other.angle;
    RecomputeCorners();
}

void cfRect::SetSize(int frameWidth, int frameHeight, const SPoint& frameCentre)
{
    width = frameWidth;
    height = frameHeight;
    centre = frameCentre;
    RecomputeCorners();
}

// Summed in long long so that large sizes cannot wrap before they are clamped. Both sides change
// or neither does: 10 x 40 with d = -5 would give 0 x 30 and is left alone.
void cfRect::Inflate(int d)
{
    const long long w = width + 2LL * d;
    const long long h = height + 2LL * d;
    if (w > 0 && h > 0)
        SetSize(SaturateToInt(w), SaturateToInt(h), centre);
}

SPoint cfRect::GetCorner(int i) const
{
    return corners[Wrap4(i)];
}

SPoint cfRect::GetEdgeMidpoint(int i) const
{
    return Midpoint(GetCorner(i), GetCorner(i + 1));
}

// Starts from the upright frame and turns once by the full angle, so corner rounding does not
// build up over repeated turns. A width of 5 gives corners 4 apart, while width itself stays 5.
void cfRect::RecomputeCorners()
{
    const SRect r(centre, width / 2, height / 2);
    corners = {SPoint(r.left, r.top), SPoint(r.left, r.bottom), SPoint(r.right, r.bottom), SPoint(r.right, r.top)};
    if (angle != 0.0)
        for (SPoint& p : corners)
            p.Rotate(angle, centre);
}

void cfRect::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRectVersion;
        centre.Store(ar);
        ar << std::int32_t(width) << std::int32_t(height) << angle;
        return;
    }
    BYTE version = 0;
    ar >> version; // any version reads the same
    // Read into locals first, so a record refused by the check below leaves the figure as it was.
    SPoint c;
    c.Load(ar);
    std::int32_t w = 0;
    std::int32_t h = 0;
    double a = 0.0;
    ar >> w >> h >> a;
    // No turn can be made of it: every corner would be lost.
    if (!std::isfinite(a))
        ar.Throw(CArchiveException::badSchema);
    centre = c;
    width = w;
    height = h;
    angle = a;
    RecomputeCorners();
}

UINT cfRect::GetNameId() const
{
    return kRectNameId;
}

UINT cfRect::GetHintId() const
{
    return kRectHintId;
}

void cfRect::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    text += scale.FormatLengthForUser(width, settings);
    text += " x ";
    text += scale.FormatLengthForUser(height, settings);
    DescribeRotation(text);
}

// Up to a half turn reads as left, the rest as its complement to the right: 30 gives 30 left, 270
// gives 90 right. Rounding comes first, so 359.6 degrees counts as 360 and adds no text.
void cfRect::DescribeRotation(std::string& text) const
{
    const int d = static_cast<std::int16_t>(RadToDegRounded(angle));
    if (d % 360 == 0)
        return;
    text += ", Rotation: ";
    if (d == 180)
        text += std::to_string(d) + kDegree;
    else if (d < 180)
        text += std::to_string(d) + kDegree + " left";
    else
        text += std::to_string(360 - d) + kDegree + " right";
}

bool cfRect::IsInside(const SPoint& point) const
{
    return PointInPointList(point, corners.data(), 4);
}

bool cfRect::HitTest(const SPoint& point, double tolerance) const
{
    for (int i = 0; i < 4; ++i)
        if (olLn(GetCorner(i), GetCorner(i + 1)).HitTest(point, tolerance))
            return true;
    return false;
}

// Measures to the outline, not the area: the middle of a 300 x 400 rectangle is 150 away, not 0.
double cfRect::Distance(const SPoint& point) const
{
    double nearest = olLn(corners[0], corners[1]).Distance(point);
    for (int i = 1; i < 4; ++i)
        nearest = std::min(nearest, olLn(GetCorner(i), GetCorner(i + 1)).Distance(point));
    return nearest;
}

void cfRect::CreateHandles(Sdc& dc, kHandleList& list) const
{
    AppendGrips(dc, list, true);
}

void cfRect::AppendGrips(Sdc& dc, kHandleList& list, bool edges) const
{
    // An enlarged copy at the same angle makes the grips turn with the figure. The gap is
    // converted to logical units and rounded up: 2.5 units per pixel give 10 units.
    cfRect outside(centre, width, height, angle);
    outside.Inflate(TruncateToInt(std::ceil(kGripPixels * dc.m_dLogUnitsPerPixel)));
    // Opposite grips share a group, so a small rectangle loses its edge grips in pairs.
    static constexpr int kCornerGroups[4] = {1, 2, 1, 2};
    static constexpr int kEdgeGroups[4] = {3, 4, 3, 4};
    for (int i = 0; i < 4; ++i) {
        list.push_back(std::make_unique<kSquareHandle>(outside.GetCorner(i), GetCorner(i), 0, IDC_CROSS,
                                                       kCornerPriority, kCornerGroups[i], dc));
        if (edges)
            list.push_back(std::make_unique<kSquareHandle>(outside.GetEdgeMidpoint(i), GetEdgeMidpoint(i), 0, IDC_CROSS,
                                                           kEdgePriority, kEdgeGroups[i], dc));
    }
}

SRect cfRect::GetBounds() const
{
    SRect bounds(corners[0], corners[1]);
    bounds.Include(corners[2]);
    bounds.Include(corners[3]);
    return bounds;
}

SPoint cfRect::GetCentre() const
{
    return centre;
}

kFigure* cfRect::Clone() const
{
    return new cfRect(*this);
}

HCURSOR cfRect::GetCursor() const
{
    return LoadResourceCursor(kRectCursorId);
}

// Corners are tried first and win where a midpoint coincides with one. The outputs are written
// only on a hit. With width 300 and height 400, corner 0 gives the angle between the side of 400
// and the diagonal of 500, about 36.9 degrees; corner 1 gives about 53.1.
bool cfRect::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& gripAngle) const
{
    int kind = 0;
    int index = 0;
    for (int i = 0; i < 4 && !kind; ++i)
        if (corners[i] == point) {
            kind = kGripCorner;
            index = i;
        }
    for (int i = 0; i < 4 && !kind; ++i)
        if (GetEdgeMidpoint(i) == point) {
            kind = kGripEdgeMiddle;
            index = i;
        }
    if (!kind)
        return false;
    gripKind = kind;
    gripIndex = index;
    gripAngle = AngleBetween(GetCorner(index), GetCorner(index + 1), GetCorner(index + 2));
    return true;
}

// Keeps small rounding errors in the corners from tilting an upright figure. A value just under a
// full turn lies outside this range, so Transform folds it to 0 beforehand.
void cfRect::TurnUnlessNearlyUpright(cfRect& rect, double a)
{
    if (a > DegToRad(-1) && a < DegToRad(1))
        return;
    if (a != 0.0)
        rect.Rotate(a, rect.centre);
}

// Averaging opposite sides fits a rectangle even to skewed corners: sides of 100 and 104 give 102.
// The result carries no turn; the caller works that out from the moved corners. Being defined
// here, the template cannot be instantiated from other source files.
template <class Apply> cfRect cfRect::MovedUpright(Apply apply, std::array<SPoint, 4>& moved) const
{
    moved = MovedCorners(apply);
    double w = 0.0;
    double h = 0.0;
    MeanSides(moved, w, h);
    SPoint movedCentre = GetFrameCentre();
    apply(movedCentre);
    return cfRect(movedCentre, RoundToInt(w), RoundToInt(h), 0.0);
}

void cfRect::Transform(const Matrix& matrix)
{
    // Everything is computed on copies: a failing matrix leaves the rectangle as it was.
    std::array<SPoint, 4> c;
    cfRect result = MovedUpright([&matrix](SPoint& p) { p.Transform(matrix); }, c);

    // Where the rectangle's own x axis points after the transformation.
    SPoint probe(SaturateToInt(centre.x + static_cast<long long>(width) + height + kProbeReach), centre.y);
    // The probe takes on the present turn before the matrix is applied, so the direction read
    // afterwards holds both turns together. Its long reach helps small figures: at 1000 units, one
    // unit of rounding is only about 0.06 degrees.
    if (angle != 0.0)
        probe.Rotate(angle, centre);
    probe.Transform(matrix);
    double a = NormalizeAngle(k2Pi - DirectionAngle(result.centre, probe), kAngleTolerance);
    const int degrees = RadToDegRounded(a);
    if (std::abs(degrees) < 1 || std::abs(degrees) > 359)
        a = 0.0;
    // A mirroring matrix reverses the corners' order.
    if (IsStrictlyLeft(c[0], c[1], c[2]) != IsStrictlyLeft(corners[0], corners[1], corners[2]))
        a = NormalizeAngle(a + kPi, kAngleTolerance);
    // A left-right mirror of an upright rectangle sends the probe to the left, a half turn; the
    // half turn added above completes the circle, so the figure stays upright.
    TurnUnlessNearlyUpright(result, a);
    Assign(result);
}

// The turn is read from the scaled corners themselves. The longer sides are used because rounding
// tilts them less: one unit in 10 is nearly 6 degrees, one in 1000 about 0.06.
void cfRect::Scale(double factor)
{
    std::array<SPoint, 4> c;
    cfRect result = MovedUpright([factor](SPoint& p) { p.Scale(factor); }, c);
    // The turn of the longer pair of sides.
    const double a = c[2].DistanceSquared(c[3]) >= c[1].DistanceSquared(c[2])
                         ? NormalizeAngle(kPiOver2 - DirectionAngle(c[0], c[1]), kAngleTolerance)
                         : k2Pi - DirectionAngle(c[1], c[2]);
    TurnUnlessNearlyUpright(result, a);
    Assign(result);
}

void cfRect::Offset(const SSize& size)
{
    centre.Offset(size);
    for (SPoint& p : corners)
        p.Offset(size);
}

void cfRect::RotateAboutCentre(double delta)
{
    Rotate(delta, centre);
}

// With the centre as pivot the centre is not touched, which matters because RotateAboutCentre
// passes that very member by reference.
void cfRect::Rotate(double delta, const SPoint& pivot)
{
    if (pivot != GetFrameCentre())
        centre.Rotate(delta, pivot);
    angle = NormalizeAngle(angle + delta, kAngleTolerance);
    RecomputeCorners();
}

// Negating the angle serves both mirrors, because a rectangle looks the same after a half turn: 30
// degrees left becomes 30 degrees right.
void cfRect::MirrorX(int x)
{
    centre.MirrorX(x);
    angle = NormalizeAngle(-angle, kAngleTolerance);
    RecomputeCorners();
}

void cfRect::MirrorY(int y)
{
    centre.MirrorY(y);
    angle = NormalizeAngle(-angle, kAngleTolerance);
    RecomputeCorners();
}

void cfRect::Draw(Sdc& dc)
{
    dc.Polygon(corners.data(), 4);
}

// The drag first writes new positions straight into the corner cache; size and centre are then
// measured from them and the corners rebuilt at the unchanged angle. For a corner, gripAngle must
// be the one HitGrip gave, as it carries the proportions.
void cfRect::MoveGrip(const SPoint& point, int gripKind, int gripIndex, double gripAngle)
{
    if (gripKind != kGripCorner && gripKind != kGripEdgeMiddle)
        return;
    const cfRect before(centre, width, height, angle);
    const int n = Wrap4(gripIndex);
    // C(k): the corner k places on from the dragged one; C(2) stays where it is.
    auto C = [this, n](int k) -> SPoint& { return corners[(n + k) % 4]; };

    if (gripKind == kGripCorner) {
        // Only the distance from the opposite corner counts, not the pointer's direction. With
        // corner 0 at (-150, 200), the opposite one at (150, -200) and a distance of 250, the new
        // corner is (0, 0), and 300 x 400 becomes 150 x 200.
        const SPoint opposite = C(2);
        const double d = opposite.Distance(point);
        // Both tests must precede the writes to the corners. Upright sides then take their
        // coordinates straight from the two diagonal corners, without a second turn.
        const bool edgeVertical = C(0).x == C(1).x;
        const bool nextEdgeVertical = opposite.x == C(1).x;
        // The new corner on the old diagonal at the dragged distance from the opposite one.
        SPoint c0 = opposite;
        c0.MoveToward(C(3), d);
        c0.Rotate(gripAngle, opposite);
        if (edgeVertical) {
            C(1) = SPoint(c0.x, opposite.y);
            C(3) = SPoint(opposite.x, c0.y);
        } else if (nextEdgeVertical) {
            C(1) = SPoint(opposite.x, c0.y);
            C(3) = SPoint(c0.x, opposite.y);
        } else {
            // The length of the side from C(0) to C(1): a diagonal of 250 at 36.9 degrees gives
            // 200. It is laid along the diagonal from each end and turned back onto the side.
            const double l = d * std::fabs(std::cos(gripAngle));
            SPoint c1 = c0;
            c1.MoveToward(opposite, l);
            c1.Rotate(-gripAngle, c0);
            SPoint c3 = opposite;
            c3.MoveToward(c0, l);
            c3.Rotate(-gripAngle, opposite);
            C(1) = c1;
            C(3) = c3;
        }
        C(0) = c0;
    } else {
        // The dragged edge is placed anew from the opposite one. With sides at x = -150 and 150,
        // dragging the left edge to (-250, 37) gives dx = -400; dy is dropped, and the width
        // becomes 400.
        const SPoint middle = Midpoint(C(2), C(3));
        long long dx = static_cast<long long>(point.x) - middle.x;
        long long dy = static_cast<long long>(point.y) - middle.y;
        // Only the perpendicular part counts for an upright rectangle.
        if (C(0).x == C(3).x)
            dx = 0;
        else if (C(0).y == C(3).y)
            dy = 0;
        C(0) = SPoint(SaturateToInt(C(3).x + dx), SaturateToInt(C(3).y + dy));
        C(1) = SPoint(SaturateToInt(C(2).x + dx), SaturateToInt(C(2).y + dy));
    }

    // Rebuilding truncates half sizes, so an odd side can put this corner a unit off; the shift
    // below moves it back.
    const SPoint fixed = C(2);
    SetSize(RoundToInt(corners[1].Distance(corners[2])), RoundToInt(corners[0].Distance(corners[1])),
            Midpoint(corners[0], corners[2]));
    if (C(2) != fixed)
        Offset(PointDifference(fixed, C(2)));

    // Checked after the rebuild, since truncation can close a gap too: a width of 1 halves to 0
    // and makes corners 0 and 3 meet.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (corners[i] == corners[j]) {
                Assign(before);
                return;
            }
}

void cfRect::SetFromDrag(const SPoint& start, const SPoint& end)
{
    const SRect r(start, end);
    SetSize(r.Width(), r.Height(), r.Center());
}

closedFigure* cfRect::ToRect() const
{
    return new cfRect(*this);
}

closedFigure* cfRect::ToSquare() const
{
    const long long side = (static_cast<long long>(GetWidth()) + GetHeight()) / 2;
    return new cfSq(GetFrameCentre(), static_cast<int>(side), GetAngle());
}

closedFigure* cfRect::ToCircle() const
{
    // Rounded down to an even side so that halving it loses nothing: 300 x 101 gives 100.
    const int side = (std::min(GetWidth(), GetHeight()) / 2) * 2;
    return new cfCirc(new cfSq(GetFrameCentre(), side, 0.0));
}

closedFigure* cfRect::ToEllipse() const
{
    return new cfEllip(cfRect(*this));
}

double cfRect::GetAngle() const
{
    return angle;
}

int cfRect::GetWidth() const
{
    return width;
}

SPoint cfRect::GetFrameCentre() const
{
    return centre;
}

int cfRect::GetHeight() const
{
    return height;
}
