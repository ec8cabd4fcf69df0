/*
 * Holds one measured point in the line's own coordinates (station along, distance across) and
 * turns it into drawing geometry only when asked. GetPosition is the base of GetBounds and Layout;
 * Draw runs Layout first, and HitTest reads the two boxes Layout cached, so hits follow the last
 * layout rather than the current fields. Zero point, angle and marker size come from the caller
 * each time, since the point keeps none of them.
 */
#include "kStationPt.h"
#include "common/context/Sdc.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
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
        // Everything is read into locals first, so a read that throws partway leaves the point as
        // it was. The cached boxes belong to the old values and are dropped.
        std::int32_t station = 0, distance = 0;
        ar >> station >> distance;
        std::string id, description;
        ar >> id >> description;
        m_nStation = station;
        m_nDistance = distance;
        m_strId = std::move(id);
        m_strDescription = std::move(description);
        ClearCaches();
    }
}

SPoint kStationPt::GetPosition(const SPoint& zeroPoint, double angle) const
{
    // Added in 64 bits and then clamped, so far-off points cannot overflow. Zero point (100, 50),
    // station 30 and distance -10 give (130, 40) before the turn.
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
    // Rounded on each call, so repeated scaling drifts: 10 by 0.33 is stored as 3, and 3 by 1/0.33
    // as 9.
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
    // The cached boxes are not copied; the caller owns the new point.
    return new kStationPt(m_nStation, m_nDistance, m_strId, m_strDescription);
}

SRect kStationPt::LabelBox(Sdc& dc, const SPoint& p, int t) const
{
    const SIZE extent = dc.GetTextExtent(m_strId);
    const SRect marker(p, t, t);
    // Two thirds of the marker square up and to the right.
    const long long qx = p.x + 2LL * marker.Width() / 3;
    const long long qy = p.y + 2LL * marker.Height() / 3;
    // Y grows upwards, so top is the larger value. With p (100, 100), t 30 and a 50 by 12 text,
    // the box runs from 115 to 165 across and from 140 up to 152.
    return SRect(SaturateToInt(qx - extent.cx / 2), SaturateToInt(qy + extent.cy), SaturateToInt(qx + extent.cx / 2),
                 SaturateToInt(qy));
}

SRect kStationPt::GetBounds(Sdc& dc, const SPoint& zeroPoint, double angle, int t) const
{
    const SPoint p = GetPosition(zeroPoint, angle);
    SRect bounds(p, t, t);
    // Worked out afresh, leaving the cached boxes alone; the label counts even if Draw is called
    // without labels.
    if (!m_strId.empty()) {
        SRect label = LabelBox(dc, p, t);
        label.Inflate(1, 1);
        bounds.Union(label);
    }
    return bounds;
}

void kStationPt::Layout(Sdc& dc, const SPoint& zeroPoint, double angle, int t)
{
    const SPoint p = GetPosition(zeroPoint, angle);
    m_markerBox = SRect(p, t, t);
    if (m_strId.empty())
        m_labelBox.SetEmpty();
    else
        m_labelBox = LabelBox(dc, p, t);
}

void kStationPt::Draw(Sdc& dc, const SPoint& zeroPoint, double angle, int t, bool withLabels)
{
    Layout(dc, zeroPoint, angle, t);
    const SPoint c = m_markerBox.Center();
    dc.MoveToXY(c.x, m_markerBox.top);
    dc.LineToXY(c.x, m_markerBox.bottom);
    dc.MoveToXY(m_markerBox.left, c.y);
    dc.LineToXY(m_markerBox.right, c.y);
    if (!withLabels || m_strId.empty())
        return;
    const SPoint d = m_labelBox.Center();
    dc.TextOut(d.x, d.y, m_strId);
    dc.MoveToXY(c.x, c.y);
    // The leader ends at the middle of the underline.
    dc.LineToXY(d.x, m_labelBox.bottom);
    dc.MoveToXY(m_labelBox.left, m_labelBox.bottom);
    dc.LineToXY(m_labelBox.right, m_labelBox.bottom);
}

bool kStationPt::HitTest(const SPoint& point) const
{
    return (!m_markerBox.IsEmpty() && m_markerBox.Contains(point)) ||
           (!m_labelBox.IsEmpty() && m_labelBox.Contains(point));
}

void kStationPt::ClearCaches()
{
    m_markerBox.SetEmpty();
    m_labelBox.SetEmpty();
}
