#include "kStationPt.h"
#include "common/foundation/ArchiveVersion.h"
#include "common/foundation/GeometryHelpers.h"
#include "common/foundation/Sdc.h"
#include "platform/base/CArchive.h"
#include <cstdint>

IMPLEMENT_SERIAL(kStationPt, CObject, 1)

kStationPt::kStationPt() = default;

kStationPt::kStationPt(int station, int distance, const std::string& id, const std::string& description)
    : m_nStation(station), m_nDistance(distance), m_strId(id), m_strDescription(description)
{
}

void kStationPt::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nStation) << static_cast<std::int32_t>(m_nDistance) << m_strId
           << m_strDescription;
    } else {
        std::int32_t station = 0, distance = 0;
        ar >> station >> distance;
        std::string id, description;
        ar >> id >> description;
        m_nStation = station;
        m_nDistance = distance;
        m_strId = std::move(id);
        m_strDescription = std::move(description);
    }
}

SPoint kStationPt::GetPosition(const SPoint& zeroPoint, double angle) const
{
    SPoint p(SaturateToInt(static_cast<long long>(zeroPoint.x) + m_nStation),
             SaturateToInt(static_cast<long long>(zeroPoint.y) + m_nDistance));
    if (angle != 0.0)
        p.Rotate(angle, zeroPoint);
    return p;
}

std::string kStationPt::GetLabel() const
{
    if (!m_strId.empty() && !m_strDescription.empty())
        return m_strId + " - " + m_strDescription;
    if (m_strId.empty())
        return m_strDescription;
    return m_strId;
}

void kStationPt::ScaleStation(double factor)
{
    if (factor != 1.0)
        m_nStation = RoundToInt(m_nStation * factor);
}

void kStationPt::ScaleDistance(double factor)
{
    if (factor != 1.0)
        m_nDistance = RoundToInt(m_nDistance * factor);
}

kStationPt* kStationPt::Clone() const
{
    return new kStationPt(m_nStation, m_nDistance, m_strId, m_strDescription);
}

SRect kStationPt::GetBounds(Sdc& dc, const SPoint& zeroPoint, double angle, int t) const
{
    const SPoint p = GetPosition(zeroPoint, angle);
    SRect bounds(p, t, t);
    if (!m_strId.empty()) {
        const SIZE extent = dc.GetTextExtent(m_strId);
        // Two thirds of the marker square up and to the right.
        const long long offset = 2LL * bounds.Width() / 3;
        const long long lift = 2LL * bounds.Height() / 3;
        const long long qx = p.x + offset;
        const long long qy = p.y + lift;
        SRect label(SaturateToInt(qx - extent.cx / 2), SaturateToInt(qy + extent.cy),
                    SaturateToInt(qx + extent.cx / 2), SaturateToInt(qy));
        label.Inflate(1, 1);
        bounds.Union(label);
    }
    return bounds;
}
