#pragma once
// What the figure tests share: a scaled drawing context over a recording device, a
// recorded message sink for zero-divisor reports, tolerances relative to a drawing's
// size, and the archive forms of records.
#include "common/figures/kIntersectColl.h"
#include "common/figures/olArc.h"
#include "common/figures/outlineFigure.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SPointArray.h"
#include "tests/common/geometry/GeometryTestSupport.h"
#include "tests/common/context/SdcTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

inline const kScale& kFigureScale = kUsScale;

// Pi and a whole turn to full precision, where the figures' own rounded pi would hide an error.
inline constexpr double kTruePi = 3.14159265358979323846;
inline constexpr double kTurn = 2.0 * kTruePi;

// The drawing context's recording fixture with a scaled context at zoom 1 of the US scale
// around the origin: 5 logical units a pixel.
class FigureTest : public ScaledSdcTest
{
};

// Every hit reported, as reported.
class HitList : public kIntersectColl
{
public:
    struct Hit {
        SPoint point;
        double pos1;
        double pos2;
    };
    explicit HitList(double base1 = 0.0, double base2 = 0.0)
    {
        SetBase1(base1);
        SetBase2(base2);
    }
    void OnHit(const SPoint& point, double pos1, double pos2) override { hits.push_back({point, pos1, pos2}); }
    std::vector<Hit> hits;
};

// Asked in both orders, two figures report the same points with the positions exchanged;
// returns the hits of the first order.
inline std::vector<HitList::Hit> ExpectBothOrdersAgree(const outlineFigure& a, const outlineFigure& b)
{
    HitList ab;
    HitList ba;
    const int foundAB = a.Intersect(b, ab, false);
    const int foundBA = b.Intersect(a, ba, false);
    EXPECT_EQ(foundAB != 0, !ab.hits.empty());
    EXPECT_EQ(foundBA != 0, !ba.hits.empty());
    EXPECT_EQ(ab.hits.size(), ba.hits.size());
    for (const HitList::Hit& hit : ab.hits) {
        bool matched = false;
        for (const HitList::Hit& other : ba.hits)
            matched |= other.point == hit.point && std::fabs(other.pos1 - hit.pos2) < 1e-6 &&
                       std::fabs(other.pos2 - hit.pos1) < 1e-6;
        EXPECT_TRUE(matched) << hit.point.x << "," << hit.point.y;
    }
    return ab.hits;
}

// Rounding to integer coordinates costs at most this much per point; a relative part
// covers the doubles of large drawings.
inline double Slack(double size, double units = 1.0)
{
    return units + 1e-9 * std::fabs(size);
}

inline bool IsFinitePoint(const SPoint& p)
{
    return p.x != INT_MIN && p.x != INT_MAX && p.y != INT_MIN && p.y != INT_MAX;
}

inline SPointArray PointsOf(const std::vector<SPoint>& list)
{
    SPointArray points;
    for (const SPoint& p : list)
        points.AddPoint(p);
    return points;
}

inline SPoint OnCircle(const SPoint& c, double r, double angle)
{
    return SPoint(RoundToInt(c.x + r * std::cos(angle)), RoundToInt(c.y + r * std::sin(angle)));
}

inline olArc Straight(const SPoint& a, const SPoint& b)
{
    return olArc(a, b, olArc::kStraight, SPoint(0, 0));
}

// --- records ---------------------------------------------------------------------------

inline Bytes Word(WORD w)
{
    return LeBytes(w);
}

inline Bytes Long(std::int32_t v)
{
    return LeBytes(v);
}

inline Bytes Double(double d)
{
    return LeBytes(d);
}

// A reference to a new object of a class met for the first time (schema 1).
inline Bytes NewClass(const std::string& name)
{
    return Concat({Word(0xFFFF), Word(1), Word(static_cast<WORD>(name.size())), Text(name)});
}

// The compact point forms.
inline Bytes Point16(std::int16_t x, std::int16_t y)
{
    return Concat({Bytes{1}, LeBytes(x), LeBytes(y)});
}

inline Bytes Point32(std::int32_t x, std::int32_t y)
{
    return Concat({Bytes{0}, LeBytes(x), LeBytes(y)});
}

// A piece: version 1, the three points in their compact forms, the radius and the direction.
inline Bytes ArcRecord(const Bytes& start, const Bytes& end, const Bytes& centre, std::int32_t radius, BYTE direction)
{
    return Concat({Bytes{1}, start, end, centre, Long(radius), Bytes{direction}});
}

inline Bytes StraightRecord(const Bytes& start, const Bytes& end)
{
    return ArcRecord(start, end, Point16(0, 0), 0, 0);
}

// The figure's own record, without a class reference.
inline Bytes Store(kFigure& figure)
{
    return StoreBytes([&](CArchive& ar) { figure.Serialize(ar); });
}

// The object as the archive's polymorphic object write stores it.
inline Bytes StoreObject(const CObject& object)
{
    return StoreBytes([&](CArchive& ar) { ar.WriteObject(&object); });
}

// Reads one object reference that must be of the kind; the bytes must be used up.
template <class T>
std::unique_ptr<T> LoadObject(const Bytes& bytes, const CRuntimeClass* kind)
{
    std::unique_ptr<T> object;
    const size_t left = LoadBytes(bytes, [&](CArchive& ar) { object.reset(static_cast<T*>(ar.ReadOwnedObject(kind))); });
    EXPECT_EQ(left, 0u);
    return object;
}
