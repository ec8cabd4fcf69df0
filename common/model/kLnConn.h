#pragma once
// A place beside a line: how far along it from its start and how far to its side
// (positive where the line's own point-and-angle query puts positive offsets), both in
// logical units. Repeated parts of line symbols lay themselves out from one.
#include "kConn.h"
#include "common/geometry/SPoint.h"

class outlineFigure;

class kLnConn : public kConn
{
    DECLARE_SERIAL(kLnConn)
public:
    kLnConn() = default;
    kLnConn(int along, int across) : m_nAlong(along), m_nAcross(across) {}
    // Along and across only.
    kLnConn(const kLnConn& other) : kConn(other), m_nAlong(other.m_nAlong), m_nAcross(other.m_nAcross) {}
    kLnConn& operator=(const kLnConn&) = delete;

    // Version 1, along and across as int32. The base's value is not stored.
    void Serialize(CArchive& ar) override;

    // Along and across take the other's; the value stays.
    void Copy(const kLnConn& other);
    // The point at along, moved sideways by across, on the line, and the line's angle
    // there (radians); the point is also returned.
    SPoint PlaceOnLine(SPoint& point, const outlineFigure& line, double& angle) const;
    // Both offsets scaled and rounded.
    void Scale(double factor);

    int m_nAlong = 0;
    int m_nAcross = 0;
};
