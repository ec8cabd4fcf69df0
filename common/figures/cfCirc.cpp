/*
 * Makes a circle out of the square it holds: centre and radius are read from the square when
 * needed, so no second copy can fall out of step. Transform and Scale let a copy of the square
 * take the change, then carry its centre and width over to an upright square, while rotation only
 * shifts the held one. The figure may be missing, so the code here that calls into it checks
 * first.
 */
#include "cfCirc.h"

#include "cfSq.h"

#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SPointArray.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/base/CArchive.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(cfCirc, cfWrap, 1)

namespace {

constexpr UINT kCircleNameId = 54;
constexpr UINT kCircleHintId = 72;
constexpr UINT kCircleCursorId = 149;
constexpr BYTE kCircleVersion = 1;

} // namespace

cfCirc::cfCirc() = default;

cfCirc::cfCirc(cfSq* square)
{
    SetFigure(square);
}

cfCirc::~cfCirc() = default;

double cfCirc::GetRadius() const
{
    // Not rounded: a square 101 wide gives 50.5.
    return GetWidth() * 0.5;
}

void cfCirc::Flatten(SPointArray& points, double step) const
{
    const double wanted = k2Pi / step;
    // Bounded: a step of nothing cannot ask for endless points. With one point or none
    // only the first is given.
    const int n = std::max(wanted >= kMaxPoints ? kMaxPoints : TruncateToInt(wanted), 1);
    const SPoint centre = GetFrameCentre();
    const double r = GetRadius();
    points.RemoveAll();
    points.SetSize(n);
    // Each point is the unrounded one before turned about the centre.
    double x = centre.x + r;
    double y = centre.y;
    points[0] = SPoint(RoundToInt(x), RoundToInt(y));
    if (n == 1)
        return;
    // The n points span n - 1 turns, so that the last falls back on the first: 9 points turn by 45
    // degrees each. A single point would divide by zero and has returned above.
    const double a = k2Pi / (n - 1);
    const double cosine = std::cos(a);
    const double sine = std::sin(a);
    for (int i = 1; i < n; ++i) {
        // Both offsets are taken before x changes, because the new y needs the old x.
        const double dx = x - centre.x;
        const double dy = y - centre.y;
        x = centre.x + dx * cosine - dy * sine;
        y = centre.y + dx * sine + dy * cosine;
        points[i] = SPoint(RoundToInt(x), RoundToInt(y));
    }
}

void cfCirc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kCircleVersion;
    } else {
        BYTE version = 0;
        ar >> version; // any version reads the same
    }
    cfWrap::Serialize(ar);
}

int cfCirc::TrackMouse(kMouseEvent& event, ksDrawTracker& tracker)
{
    return closedFigure::TrackMouse(event, tracker);
}

UINT cfCirc::GetNameId() const
{
    return kCircleNameId;
}

UINT cfCirc::GetHintId() const
{
    return kCircleHintId;
}

void cfCirc::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    text += "Radius: ";
    text += scale.FormatLengthForUser(RoundToInt(GetRadius()), settings);
}

bool cfCirc::IsInside(const SPoint& point) const
{
    return m_pFigure && m_pFigure->IsInside(point) && point.Distance(GetFrameCentre()) <= GetRadius();
}

bool cfCirc::HitTest(const SPoint& point, double tolerance) const
{
    return Distance(point) <= tolerance;
}

double cfCirc::Distance(const SPoint& point) const
{
    // Measured to the rim, not the disc: with radius 50 the centre is 50 away, so a small
    // tolerance in HitTest misses the interior.
    return std::fabs(GetRadius() - point.Distance(GetFrameCentre()));
}

kFigure* cfCirc::Clone() const
{
    // The copy stays owned here until the cast has succeeded; a copy of another kind is freed and
    // the new circle stays empty.
    std::unique_ptr<kFigure> square(m_pFigure ? m_pFigure->Clone() : nullptr);
    auto circle = std::make_unique<cfCirc>();
    if (auto* closed = dynamic_cast<closedFigure*>(square.get())) {
        square.release();
        circle->SetFigure(closed);
    }
    return circle.release();
}

CObject* cfCirc::WrapInShape(const kEnvironment& environment) const
{
    return closedFigure::WrapInShape(environment);
}

HCURSOR cfCirc::GetCursor() const
{
    return LoadResourceCursor(kCircleCursorId);
}

void cfCirc::SetUprightSquare(const SPoint& squareCentre, int side)
{
    const cfSq upright(squareCentre, side, 0.0);
    // A held cfSq is set in place; another kind of figure, or none, is replaced.
    if (auto* square = dynamic_cast<cfSq*>(m_pFigure.get()))
        square->Assign(upright);
    else
        m_pFigure = std::make_unique<cfSq>(upright);
}

template <class Apply> void cfCirc::KeepCircleAfter(Apply apply)
{
    if (!m_pFigure)
        return;
    // The operation runs on a copy, so one that throws leaves the held square as it was. A copy
    // that comes back 150 wide makes the radius 75.
    std::unique_ptr<kFigure> copy(m_pFigure->Clone());
    auto* moved = dynamic_cast<closedFigure*>(copy.get());
    if (!moved)
        return;
    apply(*moved);
    // Height and angle of the result are dropped: a circle of the transformed width.
    SetUprightSquare(moved->GetFrameCentre(), moved->GetWidth());
}

void cfCirc::Transform(const Matrix& matrix)
{
    KeepCircleAfter([&matrix](closedFigure& square) { square.Transform(matrix); });
}

void cfCirc::Scale(double factor)
{
    KeepCircleAfter([factor](closedFigure& square) { square.Scale(factor); });
}

void cfCirc::RotateAboutCentre(double angle)
{
    Rotate(angle, GetFrameCentre());
}

void cfCirc::Rotate(double angle, const SPoint& pivot)
{
    if (!m_pFigure)
        return;
    const SPoint from = GetFrameCentre();
    SPoint to = from;
    to.Rotate(angle, pivot);
    // RotateAboutCentre passes the centre itself as pivot, which moves nothing.
    if (to != from)
        m_pFigure->Offset(PointDifference(to, from));
}

void cfCirc::Draw(Sdc& dc)
{
    if (m_pFigure)
        dc.DrawCircle(*this);
}

void cfCirc::DrawOutline(Sdc& dc)
{
    Draw(dc);
}

bool cfCirc::CanRotate() const
{
    return false;
}
