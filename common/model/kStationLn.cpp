/*
 * Models a straight line through a zero point, with one length forward, one back, and a table of
 * points given by station along the line and distance across it. The line's ends and the points'
 * positions are not stored but worked out from the zero point and the angle, so moving and turning
 * change only those two values. Scaling and general transforms also adjust the lengths and each
 * point's measures. These operations all end by discarding the caches, since cached results depend
 * on the old geometry.
 */
#include "kStationLn.h"
#include "common/figures/cfRect.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "platform/base/CArchive.h"
#include <cmath>
#include <cstdint>
#include <utility>

IMPLEMENT_SERIAL(kStationLn, kShape, 1)

namespace {

// The side of the square whose turn gives the line's new direction under a transform.
constexpr int kProbeSide = 1000;

// From the forward end to the back end, turned about the zero point; a line that rounds
// to an axis is drawn exactly on it.
olLn LineFigure(const SPoint& zero, double angle, int forwardLength, int backLength)
{
    // With the zero point at (100, 50), a forward length of 300 and a back length of 100, the ends
    // before turning are (400, 50) and (0, 50). The sums are made in 64 bits and limited to the
    // int range.
    SPoint forward(SaturateToInt(static_cast<long long>(zero.x) + forwardLength), zero.y);
    SPoint back(SaturateToInt(static_cast<long long>(zero.x) - backLength), zero.y);
    if (angle != 0.0) {
        forward.Rotate(angle, zero);
        back.Rotate(angle, zero);
    }
    // The comparison is in whole degrees, so a line at 89.7 degrees counts as 90 and both ends
    // take the zero point's x. This also removes the small slant that rounding the turned ends
    // could leave.
    const auto degrees = static_cast<std::int16_t>(RadToDegRounded(angle));
    if (degrees == 0 || degrees == 180) {
        forward.y = back.y = zero.y;
    } else if (degrees == 90 || degrees == 270) {
        forward.x = back.x = zero.x;
    }
    return olLn(forward, back);
}

// How much the transform stretches the segment; 1 for a segment without length, whose
// stretch the unit vector along the given direction measures instead.
double Stretch(const olLn& segment, const Matrix& matrix, double direction)
{
    // A segment of length 0 would mean a division by zero below, so its direction is measured
    // instead.
    const double length = segment.GetLength();
    if (length > 0.0) {
        olLn moved(segment);
        moved.Transform(matrix);
        return moved.GetLength() / length;
    }
    const double x = std::cos(direction), y = std::sin(direction);
    // The unit vector is multiplied as a row, without the matrix's shift. For a matrix that
    // doubles x and triples y, direction 0 gives 2 and a quarter turn gives 3.
    return std::hypot(x * matrix.At(0, 0) + y * matrix.At(1, 0), x * matrix.At(0, 1) + y * matrix.At(1, 1));
}

bool Mirrors(const Matrix& matrix)
{
    // The determinant is negative when the matrix reverses orientation. Flipping x alone gives -1,
    // while a half turn flips both axes, gives 1 and is no mirror.
    return matrix.At(0, 0) * matrix.At(1, 1) - matrix.At(0, 1) * matrix.At(1, 0) < 0.0;
}

} // namespace

kStationLn::kStationLn() = default;

kStationLn::~kStationLn() = default;

// --- records -------------------------------------------------------------------------

void kStationLn::Serialize(CArchive& ar)
{
    // The version read is not used: the fields follow in the same order whatever it says.
    ArchiveVersion(ar, kVersion);
    kShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_cForwardLetter << m_cBackLetter << m_cLeftLetter << m_cRightLetter << m_nPrintFlags;
    } else {
        ar >> m_cForwardLetter >> m_cBackLetter >> m_cLeftLetter >> m_cRightLetter >> m_nPrintFlags;
    }
    SerializeGeometry(ar);
}

void kStationLn::SerializeGeometry(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_zeroPoint.Store(ar);
        // The casts fix the width of each stored value, and the reading side must use the same
        // types in the same order. The increment keeps only its low 16 bits.
        ar << m_dAngle << m_dReferenceAngle << static_cast<std::int32_t>(m_nForwardLength)
           << static_cast<std::int32_t>(m_nBackLength) << static_cast<std::uint16_t>(m_nIncrement);
        // The archive's count: tables of 65535 points and more take the long form.
        ar.WriteCount(static_cast<DWORD>(m_points.size()));
        for (const auto& point : m_points)
            ar.WriteObject(point.get());
        return;
    }
    // Everything is read into locals first, so an exception halfway leaves the zero point, angles,
    // lengths and points as they were.
    SPoint zero;
    zero.Load(ar);
    double angle = 0.0, referenceAngle = 0.0;
    std::int32_t forward = 0, back = 0;
    std::uint16_t increment = 0;
    ar >> angle >> referenceAngle >> forward >> back >> increment;
    const DWORD count = ar.ReadCount();
    // Every element is at least a two-byte reference.
    ar.CheckCount(count, 2);
    std::vector<std::unique_ptr<kStationPt>> points;
    points.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<kStationPt> point(static_cast<kStationPt*>(ar.ReadOwnedObject(RUNTIME_CLASS(kStationPt))));
        // The table has no holes: a missing point is a damaged record.
        if (!point)
            ar.Throw(CArchiveException::badIndex);
        points.push_back(std::move(point));
    }
    m_zeroPoint = zero;
    m_dAngle = angle;
    m_dReferenceAngle = referenceAngle;
    m_nForwardLength = forward;
    m_nBackLength = back;
    m_nIncrement = increment;
    m_points = std::move(points);
    DiscardCaches();
}

// --- transforms ----------------------------------------------------------------------

void kStationLn::Transform(const Matrix& matrix)
{
    // Everything is computed first: a failing matrix leaves the line as it was.
    SPoint zero = m_zeroPoint;
    zero.Transform(matrix);
    const olLn along = LineFigure(zero, m_dAngle, m_nForwardLength, m_nBackLength);
    const double alongRatio = Stretch(along, matrix, m_dAngle);
    olLn across(along);
    // The same line turned by a quarter measures the stretch at right angles. If the matrix
    // doubles x and triples y, a line at angle 0 has its stations doubled and its distances
    // tripled.
    across.Rotate(kPiOver2, along.GetMidpoint());
    const double acrossRatio = Stretch(across, matrix, m_dAngle + kPiOver2);

    cfRect probe(SPoint(0, 0), kProbeSide, kProbeSide, m_dAngle);
    probe.Transform(matrix);
    double angle = probe.GetAngle();
    const bool mirror = Mirrors(matrix);
    // A mirrored square turns half a turn further than its sides do; the line points
    // where its forward end went.
    if (mirror)
        angle = NormalizeAngle(angle + kPi, kTurnTolerance);

    m_zeroPoint = zero;
    m_dAngle = angle;
    m_nForwardLength = RoundToInt(m_nForwardLength * alongRatio);
    m_nBackLength = RoundToInt(m_nBackLength * alongRatio);
    for (const auto& point : m_points) {
        point->ScaleStation(alongRatio);
        // The sign of a distance tells the side of the line, so a mirror reverses it: 40 becomes
        // -40 when nothing is stretched.
        point->ScaleDistance(mirror ? -acrossRatio : acrossRatio);
    }
    // What lay to the left now lies to the right.
    if (mirror)
        std::swap(m_cLeftLetter, m_cRightLetter);
    DiscardCaches();
}

void kStationLn::Scale(double factor)
{
    // A factor of exactly 1 changes nothing, and returning here keeps the caches.
    if (factor == 1.0)
        return;
    m_zeroPoint.Scale(factor);
    m_nForwardLength = RoundToInt(m_nForwardLength * factor);
    m_nBackLength = RoundToInt(m_nBackLength * factor);
    for (const auto& point : m_points) {
        point->ScaleStation(factor);
        point->ScaleDistance(factor);
    }
    DiscardCaches();
}

void kStationLn::MoveBy(const SSize& offset)
{
    m_zeroPoint.Offset(offset);
    DiscardCaches();
}

void kStationLn::RotateAboutCentre(double angle)
{
    // The zero point is the centre of the turn, so it stays put. It is the middle of the line only
    // when both lengths are equal.
    m_dAngle = NormalizeAngle(m_dAngle + angle, kTurnTolerance);
    DiscardCaches();
}

void kStationLn::Rotate(double angle, const SPoint& centre)
{
    // The zero point travels round the given centre and the line turns by the same angle; both are
    // needed for the line and its points to turn as one rigid figure.
    m_zeroPoint.Rotate(angle, centre);
    m_dAngle = NormalizeAngle(m_dAngle + angle, kTurnTolerance);
    DiscardCaches();
}

// --- geometry ------------------------------------------------------------------------

olLn kStationLn::GetLineFigure() const
{
    return LineFigure(m_zeroPoint, m_dAngle, m_nForwardLength, m_nBackLength);
}

void kStationLn::GetBounds(SRect& bounds) const
{
    bounds = GetLineFigure().GetBounds();
    // Points can lie well off the line, so the line's own bounds do not cover them.
    for (const auto& point : m_points)
        bounds.Include(point->GetPosition(m_zeroPoint, m_dAngle));
    // Half the pen width spills over on each side, and one more unit allows for rounding: a width
    // of 5 gives a reach of 3.
    const int reach = static_cast<int>(LineWidth() / 2 + 1);
    bounds.Inflate(reach, reach);
}

SPoint kStationLn::Centre() const
{
    return m_zeroPoint;
}

int kStationLn::FindNearestPoint(const SPoint& position, SPoint& nearest, std::string& text) const
{
    // On an empty table the output arguments are left untouched. Past this check the loop sets
    // best at its first point, so it is not null afterwards.
    if (m_points.empty())
        return 0;
    const kStationPt* best = nullptr;
    double bestDistance = 0.0;
    for (const auto& point : m_points) {
        const SPoint p = point->GetPosition(m_zeroPoint, m_dAngle);
        const double d = p.DistanceSquared(position);
        // Squared distances order the points as the distances would, without a root. On a tie the
        // earlier point stays: of 25, 9 and 9 the second point wins.
        if (!best || d < bestDistance) {
            best = point.get();
            bestDistance = d;
            nearest = p;
        }
    }
    text = best->GetLabel();
    return 1;
}

// --- copies and points ---------------------------------------------------------------

void kStationLn::CopyFrom(const kStationLn& other)
{
    // Copying onto itself would clear the very points that are about to be cloned.
    if (&other == this)
        return;
    m_style.CopyFrom(other.m_style);
    m_zeroPoint = other.m_zeroPoint;
    m_dAngle = other.m_dAngle;
    m_dReferenceAngle = other.m_dReferenceAngle;
    m_nForwardLength = other.m_nForwardLength;
    m_nBackLength = other.m_nBackLength;
    m_cForwardLetter = other.m_cForwardLetter;
    m_cBackLetter = other.m_cBackLetter;
    m_cLeftLetter = other.m_cLeftLetter;
    m_cRightLetter = other.m_cRightLetter;
    m_nIncrement = other.m_nIncrement;
    m_nPrintFlags = other.m_nPrintFlags;
    RemoveAllPoints();
    // Each line owns its points alone, so they are cloned and not shared.
    for (const auto& point : other.m_points)
        m_points.emplace_back(point->Clone());
    DiscardCaches();
}

kShape* kStationLn::Clone() const
{
    auto copy = std::make_unique<kStationLn>();
    copy->CopyFrom(*this);
    // Until here the unique pointer frees the copy should the copying throw; now ownership passes
    // to the caller.
    return copy.release();
}

void kStationLn::AddPoint(kStationPt* point)
{
    // The line takes ownership of the point. A null is not added, because the loops over the table
    // use each entry without a check.
    if (point)
        m_points.emplace_back(point);
}

void kStationLn::RemoveAllPoints()
{
    m_points.clear();
}

void kStationLn::DiscardCaches()
{
    kShape::DiscardCaches();
    // Point positions follow from the line's zero point and angle, so a change to the line makes
    // the points' own caches stale as well.
    for (const auto& point : m_points)
        point->ClearCaches();
    m_nTickCache = 0;
}

void kStationLn::SetPrintLine(bool print)
{
    // Only the one bit is set or cleared; the other print flags keep their state.
    m_nPrintFlags = print ? (m_nPrintFlags | kPrintLineFlag) : (m_nPrintFlags & ~kPrintLineFlag);
}

void kStationLn::SetPrintMarkers(bool print)
{
    m_nPrintFlags = print ? (m_nPrintFlags | kPrintMarkersFlag) : (m_nPrintFlags & ~kPrintMarkersFlag);
}
