#include "kStationLn.h"
#include "ScopedStyle.h"
#include "common/foundation/ArchiveVersion.h"
#include "common/foundation/GeometryHelpers.h"
#include "common/foundation/ReportZeroDivisor.h"
#include "common/foundation/Sdc.h"
#include "common/foundation/kSettings.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/gdi/GdiDefs.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

IMPLEMENT_SERIAL(kStationLn, kShape, 1)

namespace {

// A turn this close to a whole turn counts as none.
constexpr double kTurnTolerance = 0.0087266465;
// The decoration's tick unit: four points, as twips on printed output.
constexpr int kTickPoints = 4;
constexpr int kTickTwips = 80;
// Where the label-height report says it comes from.
constexpr const char* kLabelHeightSource = "Common/fm";
constexpr int kLabelHeightLine = 1648;

// A null rectangle takes the other; any other grows by it.
void MergeInto(SRect& rect, const SRect& other)
{
    if (rect.IsNull())
        rect = other;
    else
        rect.Union(other);
}

// a * b / c rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const long long q = ((product < 0) != (c < 0) ? product - half : product + half) / c;
    return SaturateToInt(q);
}

SPoint Moved(const SPoint& p, double dx, double dy)
{
    return SPoint(RoundToInt(p.x + dx), RoundToInt(p.y + dy));
}

} // namespace

kStationLn::kStationLn() = default;

kStationLn::~kStationLn() = default;

// --- records -------------------------------------------------------------------------

void kStationLn::Serialize(CArchive& ar)
{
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
        ar << m_dAngle << m_dReferenceAngle << static_cast<std::int32_t>(m_nForwardLength)
           << static_cast<std::int32_t>(m_nBackLength) << static_cast<std::uint16_t>(m_nIncrement);
        ar.WriteArrayCount(m_points.size());
        for (const auto& point : m_points)
            ar.WriteObject(point.get());
        return;
    }
    SPoint zero;
    zero.Load(ar);
    double angle = 0.0, referenceAngle = 0.0;
    std::int32_t forward = 0, back = 0;
    std::uint16_t increment = 0;
    ar >> angle >> referenceAngle >> forward >> back >> increment;
    // Every element is at least a two-byte reference.
    const WORD count = ar.ReadArrayCount(2);
    std::vector<std::unique_ptr<kStationPt>> points;
    points.reserve(count);
    for (WORD i = 0; i < count; ++i) {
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

void kStationLn::Scale(double factor)
{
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
    m_dAngle = NormalizeAngle(m_dAngle + angle, kTurnTolerance);
    DiscardCaches();
}

void kStationLn::Rotate(double angle, const SPoint& centre)
{
    m_zeroPoint.Rotate(angle, centre);
    m_dAngle = NormalizeAngle(m_dAngle + angle, kTurnTolerance);
    DiscardCaches();
}

// --- geometry ------------------------------------------------------------------------

void kStationLn::GetLineEnds(SPoint& forward, SPoint& back) const
{
    forward = SPoint(SaturateToInt(static_cast<long long>(m_zeroPoint.x) + m_nForwardLength), m_zeroPoint.y);
    back = SPoint(SaturateToInt(static_cast<long long>(m_zeroPoint.x) - m_nBackLength), m_zeroPoint.y);
    if (m_dAngle != 0.0) {
        forward.Rotate(m_dAngle, m_zeroPoint);
        back.Rotate(m_dAngle, m_zeroPoint);
    }
    // A line that rounds to an axis is drawn exactly on it.
    const auto degrees = static_cast<std::int16_t>(RadToDegRounded(m_dAngle));
    if (degrees == 0 || degrees == 180) {
        forward.y = back.y = m_zeroPoint.y;
    } else if (degrees == 90 || degrees == 270) {
        forward.x = back.x = m_zeroPoint.x;
    }
}

void kStationLn::GetBounds(SRect& bounds) const
{
    SPoint forward, back;
    GetLineEnds(forward, back);
    bounds = SRect(forward, back);
    for (const auto& point : m_points)
        bounds.Include(point->GetPosition(m_zeroPoint, m_dAngle));
    const int reach = static_cast<int>(LineWidth() / 2 + 1);
    bounds.Inflate(reach, reach);
}

SPoint kStationLn::Centre() const
{
    return m_zeroPoint;
}

int kStationLn::FindNearestPoint(const SPoint& position, SPoint& nearest, std::string& text) const
{
    if (m_points.empty())
        return 0;
    const kStationPt* best = nullptr;
    double bestDistance = 0.0;
    for (const auto& point : m_points) {
        const SPoint p = point->GetPosition(m_zeroPoint, m_dAngle);
        const double d = p.DistanceSquared(position);
        if (!best || d < bestDistance) {
            best = point.get();
            bestDistance = d;
            nearest = p;
        }
    }
    text = best->GetLabel();
    return 1;
}

int kStationLn::GetTickSize(Sdc& dc) const
{
    if (dc.m_bEditorWindow) {
        const int pixels = MulDiv(kTickPoints, dc.GetDeviceCaps(LOGPIXELSY), 72);
        return RoundToInt(std::ceil(pixels * dc.m_dLogUnitsPerPixel));
    }
    return dc.m_scale.TwipsToLogical(RoundToInt(kTickTwips * dc.m_dTextFactor));
}

int kStationLn::GetLabelFontHeight(Sdc& dc) const
{
    const long long twips = static_cast<long long>(TheSettings().GetInt("StationLine", "FontHeightPts", 8)) * 20;
    if (!dc.m_bEditorWindow)
        return SaturateToInt(twips);
    double height = static_cast<double>(twips);
    if (dc.m_dZoom != 0.0)
        height = std::ceil(height / dc.m_dZoom);
    if (dc.m_dTextZoom == 0.0) {
        ReportZeroDivisor(kLabelHeightSource, kLabelHeightLine);
        return 0;
    }
    return RoundToInt(height / dc.m_dTextZoom);
}

void kStationLn::GetFullBounds(Sdc& dc, bool withLine, bool withPoints, SRect& rect) const
{
    SPoint forward, back;
    GetLineEnds(forward, back);
    const int t = GetTickSize(dc);
    if (withLine) {
        SRect line(forward, back);
        const int reach = static_cast<int>(LineWidth() / 2 + 1);
        line.Inflate(reach, reach);
        line.Union(SRect(m_zeroPoint, t, t));
        MergeInto(rect, line);
    }
    if (!withLine && !withPoints)
        return;

    // Extents are measured in the label font.
    kStyleHead labelStyle;
    labelStyle.MergeFrom(m_style);
    kFontRec font;
    font.Assign(dc.GetFont());
    // A negative height: the character height.
    font.lfHeight = SaturateToInt(-std::llabs(static_cast<long long>(GetLabelFontHeight(dc))));
    labelStyle.InsertBehind(new ksText(font, Sdc::kAlignCentre, Sdc::kAlignMiddle));
    ScopedStyle scope(dc, labelStyle);

    if (withLine) {
        const SIZE letter = dc.GetTextExtent("W");
        const double w = std::max(letter.cx, letter.cy);
        // Along the line from the back end toward the forward end; the line's own
        // direction when it has no length.
        const double length = forward.Distance(back);
        double ux = std::cos(m_dAngle), uy = std::sin(m_dAngle);
        if (length > 0.0) {
            ux = (static_cast<double>(forward.x) - back.x) / length;
            uy = (static_cast<double>(forward.y) - back.y) / length;
        }
        const double side = w + 4.0 * t;
        const SPoint positions[] = {
            Moved(back, ux * (length + w), uy * (length + w)), // beyond the forward end
            Moved(back, -ux * w, -uy * w),                     // beyond the back end
            Moved(m_zeroPoint, uy * side, -ux * side),         // right of the line
            Moved(m_zeroPoint, -uy * side, ux * side),         // left of the line
        };
        for (const SPoint& p : positions)
            MergeInto(rect, SRect(p, letter.cx / 2, letter.cy / 2));
    }
    if (withPoints && !m_points.empty()) {
        SRect points = m_points.front()->GetBounds(dc, m_zeroPoint, m_dAngle, t);
        for (const auto& point : m_points)
            points.Union(point->GetBounds(dc, m_zeroPoint, m_dAngle, t));
        MergeInto(rect, points);
    }
}

void kStationLn::GetPrintBounds(Sdc& dc, SRect& rect) const
{
    GetFullBounds(dc, IsPrintLine(), IsPrintMarkers(), rect);
}

// --- copies and points ---------------------------------------------------------------

void kStationLn::CopyFrom(const kStationLn& other)
{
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
    for (const auto& point : other.m_points)
        m_points.emplace_back(point->Clone());
    DiscardCaches();
}

kShape* kStationLn::Clone() const
{
    auto copy = std::make_unique<kStationLn>();
    copy->CopyFrom(*this);
    return copy.release();
}

void kStationLn::AddPoint(kStationPt* point)
{
    if (point)
        m_points.emplace_back(point);
}

void kStationLn::RemoveAllPoints()
{
    m_points.clear();
}

void kStationLn::SetPrintLine(bool print)
{
    m_nPrintFlags = print ? (m_nPrintFlags | kPrintLineFlag) : (m_nPrintFlags & ~kPrintLineFlag);
}

void kStationLn::SetPrintMarkers(bool print)
{
    m_nPrintFlags = print ? (m_nPrintFlags | kPrintMarkersFlag) : (m_nPrintFlags & ~kPrintMarkersFlag);
}
