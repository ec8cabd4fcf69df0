/*
 * Keeps a pair of offsets and resolves it against a line passed in for each placement, so one pair
 * can serve different lines.
 */
#include "kLnConn.h"
#include "common/figures/outlineFigure.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/base/CArchive.h"

IMPLEMENT_SERIAL(kLnConn, kConn, 1)

void kLnConn::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nAlong) << static_cast<LONG>(m_nAcross);
    } else {
        // Read in the order written, along before across, through LONG locals that match the
        // stored width.
        LONG along = 0, across = 0;
        ar >> along >> across;
        m_nAlong = along;
        m_nAcross = across;
    }
}

void kLnConn::Copy(const kLnConn& other)
{
    m_nAlong = other.m_nAlong;
    m_nAcross = other.m_nAcross;
}

SPoint kLnConn::PlaceOnLine(SPoint& point, const outlineFigure& line, double& angle) const
{
    point = line.PointAndAngleAt(m_nAlong, m_nAcross, &angle);
    return point;
}

void kLnConn::Scale(double factor)
{
    // Each call rounds, so 5 scaled by 0.5 and then by 2 gives 4 or 6, not 5.
    m_nAlong = RoundToInt(m_nAlong * factor);
    m_nAcross = RoundToInt(m_nAcross * factor);
}
