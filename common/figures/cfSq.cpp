/*
 * Narrows the rectangle to equal sides by passing one length for both wherever a square is built,
 * moved or dragged out. Hit tests, drawing and grip drags are inherited and work on the same frame
 * and corners.
 */
#include "cfSq.h"

#include "common/application/kScale.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "platform/base/CArchive.h"

IMPLEMENT_SERIAL(cfSq, cfRect, 1)

namespace {

constexpr UINT kSquareNameId = 55;
constexpr UINT kSquareHintId = 70;
constexpr UINT kSquareCursorId = 148;
constexpr BYTE kSquareVersion = 1;

} // namespace

cfSq::cfSq() = default;

cfSq::cfSq(const SPoint& frameCentre, int side, double frameAngle) : cfRect(frameCentre, side, side, frameAngle)
{
}

cfSq::cfSq(const cfSq& other) : cfRect(other.GetFrameCentre(), other.GetWidth(), other.GetWidth(), other.GetAngle())
{
}

cfSq& cfSq::operator=(const cfSq& other)
{
    Assign(other);
    return *this;
}

cfSq::~cfSq() = default;

void cfSq::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kSquareVersion;
    } else {
        // The square's own version byte has to be consumed here, so that the rectangle's record
        // starts at its own.
        BYTE version = 0;
        ar >> version; // any version reads the same
    }
    cfRect::Serialize(ar);
}

UINT cfSq::GetNameId() const
{
    return kSquareNameId;
}

UINT cfSq::GetHintId() const
{
    return kSquareHintId;
}

void cfSq::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    text += "Width: ";
    text += scale.FormatLengthForUser(width, settings);
    DescribeRotation(text);
}

void cfSq::CreateHandles(Sdc& dc, kHandleList& list) const
{
    // No edge grips, because dragging one edge would change one side alone.
    AppendGrips(dc, list, false);
}

kFigure* cfSq::Clone() const
{
    return new cfSq(*this);
}

HCURSOR cfSq::GetCursor() const
{
    return LoadResourceCursor(kSquareCursorId);
}

// The square is built upright from the moved corners and then turned, and this figure changes only
// in the last step. Neighbouring sides of 100 and 60 give a side of 80.
template <class Apply> void cfSq::AssignMoved(Apply apply)
{
    const std::array<SPoint, 4> c = MovedCorners(apply);
    SPoint newCentre = GetFrameCentre();
    apply(newCentre);
    cfSq result(newCentre, RoundToInt((c[0].Distance(c[1]) + c[0].Distance(c[3])) / 2), 0.0);
    TurnUnlessNearlyUpright(result, -DirectionAngle(c[1], c[2]));
    Assign(result);
}

void cfSq::Transform(const Matrix& matrix)
{
    AssignMoved([&matrix](SPoint& p) { p.Transform(matrix); });
}

void cfSq::Scale(double factor)
{
    AssignMoved([factor](SPoint& p) { p.Scale(factor); });
}

void cfSq::SetFromDrag(const SPoint& start, const SPoint& end)
{
    // Snapping first gives the base class a box with equal sides.
    cfRect::SetFromDrag(start, SnapToDiagonal(end, start));
}
