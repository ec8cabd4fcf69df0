/*
 * Keeps an ellipse as a turnable frame rectangle plus a polygon flattened from it. Edits change
 * the frame first and then bring the cached polygon into step: a grip drag, a creation drag or a
 * load sets it again from the frame, offsets and mirrors move it, and turns, scales and transforms
 * invalidate it. Drawing refreshes the polygon for the context before using it. The inside and
 * distance tests skip the polygon and work from the frame's size and the foci, so they do not
 * depend on the ellipse having been drawn.
 */
#include "cfEllip.h"

#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SPointArray.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/base/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_SERIAL(cfEllip, closedFigure, 1)

namespace {

constexpr UINT kEllipseNameId = 56;
constexpr UINT kEllipseHintId = 73;
constexpr UINT kEllipseCursorId = 95;
constexpr BYTE kEllipseVersion = 1;
constexpr int kFewestPoints = 8;

} // namespace

cfEllip::cfEllip() : frame(SPoint(0, 0), 0, 0, 0.0)
{
}

cfEllip::cfEllip(const cfRect& frameRect) : frame(frameRect)
{
    outline.SetFromEllipseFrame(frame);
}

cfEllip::cfEllip(const cfEllip& other) : closedFigure(other), frame(other.frame), outline(other.outline)
{
}

cfEllip& cfEllip::operator=(const cfEllip& other)
{
    frame.Assign(other.frame);
    outline.Assign(other.outline);
    return *this;
}

cfEllip::~cfEllip() = default;

// Integer halving drops an odd unit and llabs drops the sign, so widths of 101 and -101 both give
// 50.
long long cfEllip::HalfWidth() const
{
    return std::llabs(frame.GetWidth() / 2);
}

long long cfEllip::HalfHeight() const
{
    return std::llabs(frame.GetHeight() / 2);
}

// The foci lie sqrt(|a² - b²|) from the centre. A frame 100 wide and 60 high has a = 50 and b =
// 30, so c = 40. They are placed as if the frame were upright and turned with it afterwards.
void cfEllip::GetFoci(SPoint& f1, SPoint& f2) const
{
    f1 = f2 = frame.GetFrameCentre();
    const long long a = HalfWidth();
    const long long b = HalfHeight();
    if (a == b)
        return;
    // The squares need 64 bits: semi-axes beyond 46340 units overflow 32.
    const int c = RoundToInt(std::sqrt(static_cast<double>(a > b ? a * a - b * b : b * b - a * a)));
    if (a > b) {
        f1.Offset(c, 0);
        f2.Offset(-c, 0);
    } else {
        f1.Offset(0, c);
        f2.Offset(0, -c);
    }
    const double angle = frame.GetAngle();
    if (angle != 0.0) {
        f1.Rotate(angle, frame.GetFrameCentre());
        f2.Rotate(angle, frame.GetFrameCentre());
    }
}

// On the ellipse itself this sum equals the full longer axis; it is smaller inside and larger
// outside. IsInside and Distance both rest on that.
double cfEllip::FocalSum(const SPoint& point) const
{
    SPoint f1;
    SPoint f2;
    GetFoci(f1, f2);
    return point.Distance(f1) + point.Distance(f2);
}

void cfEllip::Flatten(SPointArray& points, double tolerance) const
{
    const double a = frame.GetWidth() * 0.5;
    const double b = frame.GetHeight() * 0.5;
    // About one point per tolerance of perimeter, bounded both ways (a tolerance of
    // nothing would ask for endless points).
    const double wanted = (a + b) * kPi / tolerance;
    // The limit is tested on the double, before the conversion, so an infinite or huge count never
    // reaches TruncateToInt. With a = 100, b = 50 and a tolerance of 10, wanted is about 47.1 and
    // n is 47.
    const int n = std::max(wanted >= kMaxPoints ? kMaxPoints : TruncateToInt(wanted), kFewestPoints);
    // n points span n - 1 steps, which brings the last point round to the first and closes the
    // curve.
    const double step = k2Pi / (n - 1);
    const double turnCos = std::cos(step);
    const double turnSin = std::sin(step);
    const double angle = frame.GetAngle();
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    const SPoint c = frame.GetFrameCentre();
    points.RemoveAll();
    points.SetSize(n);
    double u = 1.0;
    double v = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = a * u;
        const double y = b * v;
        points[i] = SPoint(RoundToInt(x * cosine - y * sine + c.x), RoundToInt(x * sine + y * cosine + c.y));
        // Turns the unit vector (u, v) by one step using the angle sum formulas, so sine and
        // cosine are not computed for each point. The new u waits in a temporary because the next
        // line still needs the old one.
        const double turned = u * turnCos - v * turnSin;
        v = u * turnSin + v * turnCos;
        u = turned;
    }
}

BOOL cfEllip::DrawPolygon(Sdc& dc) const
{
    // The refresh must come first, since edits may have left the cached polygon invalidated.
    outline.UpdateForEllipse(*this, dc);
    outline.DrawPolygon(dc);
    return TRUE;
}

void cfEllip::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kEllipseVersion;
        frame.Serialize(ar);
        outline.SerializeTolerance(ar);
        return;
    }
    BYTE version = 0;
    ar >> version; // any version reads the same
    // Read whole before anything changes.
    cfRect readFrame;
    readFrame.Serialize(ar);
    // The tolerance has to be consumed although it is dropped, or whatever follows in the archive
    // would be read from the wrong position.
    kPointCache readTolerance;
    readTolerance.SerializeTolerance(ar);
    frame.Assign(readFrame);
    outline.SetFromEllipseFrame(frame);
}

UINT cfEllip::GetNameId() const
{
    return kEllipseNameId;
}

UINT cfEllip::GetHintId() const
{
    return kEllipseHintId;
}

void cfEllip::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    if (frame.GetWidth() != frame.GetHeight()) {
        frame.Describe(text, scale, settings);
        return;
    }
    text += "Radius: ";
    text += scale.FormatLengthForUser(RoundToInt(frame.GetWidth() * 0.5), settings);
}

bool cfEllip::IsInside(const SPoint& point) const
{
    // Points outside the frame are rejected before the foci are worked out.
    if (!frame.IsInside(point))
        return false;
    if (frame.GetWidth() == frame.GetHeight())
        return point.Distance(frame.GetFrameCentre()) <= HalfWidth();
    // The curve itself counts as outside here, while a circle includes its edge. For the 100 by 60
    // frame, a point 20 above the centre sums to about 89.4 and is inside; one 30 above sums to
    // exactly 100 and is not.
    return FocalSum(point) < 2.0 * std::max(HalfWidth(), HalfHeight());
}

bool cfEllip::HitTest(const SPoint& point, double tolerance) const
{
    return Distance(point) <= tolerance;
}

// Exact for a circle; otherwise half the gap between the focal sum and the longer axis, which is
// an estimate. For the 100 by 60 frame, a point 60 along the long axis gives 10, the true
// distance, but one 40 along the short axis gives about 6.6 instead of 10. HitTest compares its
// tolerance with this value.
double cfEllip::Distance(const SPoint& point) const
{
    const double w = std::fabs(static_cast<double>(frame.GetWidth()));
    const double h = std::fabs(static_cast<double>(frame.GetHeight()));
    if (frame.GetWidth() == frame.GetHeight())
        return std::fabs(w * 0.5 - point.Distance(frame.GetFrameCentre()));
    return std::fabs(std::max(w, h) - FocalSum(point)) * 0.5;
}

void cfEllip::CreateHandles(Sdc& dc, kHandleList& list) const
{
    frame.CreateHandles(dc, list);
}

SRect cfEllip::GetBounds() const
{
    // A turned frame's corners reach beyond the ellipse, so the flattened points give the tighter
    // box once they exist. The bounds of a turned ellipse can therefore change after a draw
    // without any edit.
    if (frame.GetAngle() == 0.0 || outline.dirty)
        return frame.GetBounds();
    return outline.GetBounds();
}

SRect cfEllip::GetDrawBounds(Sdc& dc, BOOL recompute) const
{
    return frame.GetDrawBounds(dc, recompute);
}

kFigure* cfEllip::Clone() const
{
    return new cfEllip(*this);
}

HCURSOR cfEllip::GetCursor() const
{
    return LoadResourceCursor(kEllipseCursorId);
}

bool cfEllip::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& gripAngle) const
{
    return frame.HitGrip(point, gripKind, gripIndex, gripAngle);
}

void cfEllip::Transform(const Matrix& matrix)
{
    frame.Transform(matrix);
    outline.Invalidate();
}

void cfEllip::Scale(double factor)
{
    frame.Scale(factor);
    outline.Invalidate();
}

void cfEllip::Offset(const SSize& size)
{
    frame.Offset(size);
    // Moving the polygon by the same amount as the frame keeps the two in step without flattening
    // again.
    outline.Offset(size);
}

void cfEllip::Rotate(double angle, const SPoint& pivot)
{
    frame.Rotate(angle, pivot);
    outline.InvalidateRotated(angle, pivot);
}

void cfEllip::MirrorX(int x)
{
    frame.MirrorX(x);
    outline.MirrorX(x);
}

void cfEllip::MirrorY(int y)
{
    frame.MirrorY(y);
    outline.MirrorY(y);
}

void cfEllip::Draw(Sdc& dc)
{
    outline.UpdateForEllipse(*this, dc);
    dc.DrawEllipse(*this);
}

void cfEllip::MoveGrip(const SPoint& point, int gripKind, int gripIndex, double gripAngle)
{
    frame.MoveGrip(point, gripKind, gripIndex, gripAngle);
    outline.SetFromEllipseFrame(frame);
}

void cfEllip::SetFromDrag(const SPoint& start, const SPoint& end)
{
    frame.SetFromDrag(start, end);
    outline.SetFromEllipseFrame(frame);
}

closedFigure* cfEllip::ToRect() const
{
    return new cfRect(frame);
}

closedFigure* cfEllip::ToSquare() const
{
    return frame.ToSquare();
}

closedFigure* cfEllip::ToCircle() const
{
    return frame.ToCircle();
}

closedFigure* cfEllip::ToEllipse() const
{
    return new cfEllip(*this);
}

double cfEllip::GetAngle() const
{
    return frame.GetAngle();
}

int cfEllip::GetWidth() const
{
    return frame.GetWidth();
}

SPoint cfEllip::GetFrameCentre() const
{
    return frame.GetFrameCentre();
}
