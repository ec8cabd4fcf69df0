#include "IntersectionTestSupport.h"

#include "common/streets/kZone.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class kStrtIntersectionAreasTest : public CrossingStreetsTest
{
protected:
    std::vector<kCrbRet*> CurbReturns() { return MembersOf<kCrbRet>(m_layer->Members()); }
    void Rebuild(kStrt& street) { street.RebuildIntersectionAreas({m_a, m_b}, CurbReturns(), kFigureScale, m_settings.Store()); }
    // The middle stripe between A's two lanes.
    kSCStrp& Inner(kStrt& street)
    {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        std::vector<kSCStrp*> inner;
        street.Components().TakeEdgeStripes(first, last, inner);
        return *inner.at(0);
    }
    // Each zone also carries the length of the stripe it was made on.
    static std::vector<std::pair<double, double>> ZonesOf(const olStrp& stripe)
    {
        std::vector<std::pair<double, double>> out;
        for (const auto& zone : stripe.Zones()) {
            EXPECT_EQ(zone->length, stripe.GetLength());
            out.emplace_back(zone->start, zone->end);
        }
        return out;
    }
    // Every line of the area lies across the street: its ends on the two edge stripes.
    void ExpectAcross(const kStrt& street, const kSCInt& area)
    {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        street.Components().GetEdgeStripes(first, last);
        for (const olLn* line : {&area.FirstEdge(), &area.SecondEdge()}) {
            EXPECT_LE(first->Stripe().Distance(line->start), 1.0);
            EXPECT_LE(last->Stripe().Distance(line->end), 1.0);
        }
    }
    // A curb return on A's first edge at x, its other side on B's first edge, turning
    // toward A's start (dir -1, opening) or its end (+1, closing).
    kCrbRet* OnFirstEdgeOfA(int x, int dir)
    {
        const double cross = x + kHalfLength;
        auto* corner = new kCrbRet(SPoint(x, kHalfWidth), m_a->GetId(), FirstEdge(*m_a), cross, cross + dir * 120,
                                   m_b->GetId(), FirstEdge(*m_b), 1440, 1560);
        m_layer->AddShape(corner, false);
        return corner;
    }
};

// Crossed in its middle: the corners pair across the street into an opening and a
// closing break, the setback from the apexes, with one area between and the interior
// stripe hidden inside it only.
TEST_F(kStrtIntersectionAreasTest, CrossedInTheMiddleMakesOneAreaBetweenTheBreaks)
{
    const std::vector<kCrbRet*> corners = FourCorners();
    for (kStrt* street : {m_a, m_b}) {
        Rebuild(*street);
        const auto areas = Areas(*street);
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas[0]->Kind(), kSCInt::kKindBetween);
        EXPECT_TRUE(areas[0]->HidesInteriorStripes());
        ExpectAcross(*street, *areas[0]);
        // Each break line lies the setback (4 ft) from the apexes at its ends.
        for (const olLn* line : {&areas[0]->FirstEdge(), &areas[0]->SecondEdge()}) {
            for (const SPoint& end : {line->start, line->end}) {
                double nearest = 1e9;
                for (const kCrbRet* corner : corners)
                    nearest = std::min(nearest, corner->Apex().Distance(end));
                EXPECT_NEAR(nearest, 96.0, 1.0);
            }
        }
    }
    const kSCInt& area = *Areas(*m_a)[0];
    EXPECT_EQ(area.FirstEdge().start, SPoint(-336, 240));
    EXPECT_EQ(area.SecondEdge().start, SPoint(336, 240));
    EXPECT_EQ(area.FirstCurbReturnIds(), (std::array<std::int32_t, 2>{corners[0]->GetId(), corners[1]->GetId()}));
    EXPECT_EQ(area.SecondCurbReturnIds(), (std::array<std::int32_t, 2>{corners[2]->GetId(), corners[3]->GetId()}));
    EXPECT_TRUE(area.HitTest(SPoint(0, 0), 0.0));
    EXPECT_FALSE(area.HitTest(SPoint(400, 0), 0.0));
    const auto zones = ZonesOf(Inner(*m_a).Stripe());
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_NEAR(zones[0].first, 1200 - 336, 1.0);
    EXPECT_NEAR(zones[0].second, 1200 + 336, 1.0);
}

// A street ending inside another: one break at its end opening toward the end cap.
TEST_F(kStrtIntersectionAreasTest, TeeEndMakesAnAreaToTheStreetsEnd)
{
    int position = 0;
    delete m_layer->RemoveShape(m_b->GetId(), position);
    m_b = AddStreet(SPoint(0, -kHalfLength), SPoint(0, 0));
    m_layer->AddShape(Corner(*m_a, LastEdge(*m_a), -1, *m_b, FirstEdge(*m_b), -1), false);
    m_layer->AddShape(Corner(*m_a, LastEdge(*m_a), +1, *m_b, LastEdge(*m_b), -1), false);
    Rebuild(*m_b);
    auto areas = Areas(*m_b);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->Kind(), kSCInt::kKindEnd);
    ExpectAcross(*m_b, *areas[0]);
    EXPECT_EQ(areas[0]->FirstEdge().start, SPoint(-240, -336));
    EXPECT_EQ(areas[0]->SecondEdge().start, SPoint(-240, 0));
    EXPECT_EQ(areas[0]->SecondCurbReturnIds(), (std::array<std::int32_t, 2>{0, 0}));
    const auto zones = ZonesOf(Inner(*m_b).Stripe());
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_NEAR(zones[0].first, 1200 - 336, 1.0);
    EXPECT_NEAR(zones[0].second, 1200, 1.0);

    // The through street has both corners on one edge: single breaks, one area between.
    Rebuild(*m_a);
    areas = Areas(*m_a);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->Kind(), kSCInt::kKindBetween);
    ExpectAcross(*m_a, *areas[0]);
}

// Single breaks at the ends of the street make no end area; two opening breaks and one
// closing give two areas that overlap.
TEST_F(kStrtIntersectionAreasTest, SingleBreaksAndOverlappingAreas)
{
    kCrbRet* closing = OnFirstEdgeOfA(300, +1);
    Rebuild(*m_a);
    EXPECT_TRUE(Areas(*m_a).empty());
    int position = 0;
    delete m_layer->RemoveShape(closing->GetId(), position);
    OnFirstEdgeOfA(-300, -1);
    Rebuild(*m_a);
    EXPECT_TRUE(Areas(*m_a).empty());

    OnFirstEdgeOfA(-100, -1);
    OnFirstEdgeOfA(400, +1);
    Rebuild(*m_a);
    const auto areas = Areas(*m_a);
    ASSERT_EQ(areas.size(), 2u);
    for (const kSCInt* area : areas) {
        EXPECT_EQ(area->Kind(), kSCInt::kKindBetween);
        EXPECT_EQ(area->SecondEdge().start, SPoint(400 + 96, 240));
        ExpectAcross(*m_a, *area);
    }
    EXPECT_EQ(areas[0]->FirstEdge().start, SPoint(-300 - 96, 240));
    EXPECT_EQ(areas[1]->FirstEdge().start, SPoint(-100 - 96, 240));
    EXPECT_TRUE(areas[0]->HitTest(SPoint(0, 0), 0.0) && areas[1]->HitTest(SPoint(0, 0), 0.0));
}

// A closing break first (pairing 1) makes an area from the street's start.
TEST_F(kStrtIntersectionAreasTest, ClosingPairFirstMakesAnAreaFromTheStart)
{
    m_layer->AddShape(Corner(*m_a, FirstEdge(*m_a), +1, *m_b, LastEdge(*m_b), +1), false);
    m_layer->AddShape(Corner(*m_a, LastEdge(*m_a), +1, *m_b, LastEdge(*m_b), -1), false);
    Rebuild(*m_a);
    const auto areas = Areas(*m_a);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->Kind(), kSCInt::kKindStart);
    EXPECT_EQ(areas[0]->FirstEdge().start, SPoint(-1200, 240));
    EXPECT_EQ(areas[0]->FirstEdge().end, SPoint(-1200, -240));
    EXPECT_EQ(areas[0]->SecondEdge().start, SPoint(336, 240));
}

// A rebuild renews the areas' ids but keeps the hide setting of the area with the same
// breaks, and its selection; hidden areas hide the interior stripes only.
TEST_F(kStrtIntersectionAreasTest, HideSettingAndSelectionSurviveARebuild)
{
    FourCorners();
    Rebuild(*m_a);
    kSCInt* area = Areas(*m_a).at(0);
    const int oldId = area->GetId();
    area->SetHideInteriorStripes(false);
    m_a->Components().SelectById(oldId);
    // The edge stripes' own zones belong to the streets layer.
    kZoneArray edgeZones;
    edgeZones.push_back(std::make_unique<kZone>(10, 20, 2400));
    FirstEdge(*m_a).SetMainZones(edgeZones);

    Rebuild(*m_a);
    const auto areas = Areas(*m_a);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NE(areas[0]->GetId(), oldId);
    EXPECT_FALSE(areas[0]->HidesInteriorStripes());
    EXPECT_EQ(m_a->Components().Selected(), (kShapeSelList::Selection{DWORD(areas[0]->GetId())}));
    EXPECT_EQ(m_a->GetSelectedComponent(), areas[0]);
    EXPECT_TRUE(Inner(*m_a).Stripe().Zones().empty());
    EXPECT_EQ(ZonesOf(FirstEdge(*m_a).Stripe()), (std::vector<std::pair<double, double>>{{10, 20}}));
    EXPECT_TRUE(LastEdge(*m_a).Stripe().Zones().empty());

    // A corner replaced (a new id) starts the area over, hiding, and drops the selection.
    kCrbRet* northWest = CurbReturns().at(0);
    auto* replacement = new kCrbRet(*northWest);
    int position = 0;
    delete m_layer->RemoveShape(northWest->GetId(), position);
    m_layer->AddShape(replacement, false);
    Rebuild(*m_a);
    ASSERT_EQ(Areas(*m_a).size(), 1u);
    EXPECT_TRUE(Areas(*m_a)[0]->HidesInteriorStripes());
    EXPECT_TRUE(m_a->Components().Selected().empty());
    EXPECT_EQ(Inner(*m_a).Stripe().Zones().size(), 1u);
}

// Without curb returns every area goes and the interior stripes are whole again; a
// street without two stripes keeps what it has.
TEST_F(kStrtIntersectionAreasTest, NoCurbReturnsLeftClearsAreasAndZones)
{
    FourCorners();
    Rebuild(*m_a);
    ASSERT_EQ(Inner(*m_a).Stripe().Zones().size(), 1u);
    for (kCrbRet* corner : CurbReturns()) {
        int position = 0;
        delete m_layer->RemoveShape(corner->GetId(), position);
    }
    Rebuild(*m_a);
    EXPECT_TRUE(Areas(*m_a).empty());
    EXPECT_TRUE(Inner(*m_a).Stripe().Zones().empty());
    EXPECT_TRUE(Inner(*m_a).AxisExtension().Zones().empty());

    kStrt bare;
    const Bytes before = StoreBytes([&](CArchive& ar) { bare.Serialize(ar); });
    bare.RebuildIntersectionAreas({}, CurbReturns(), kFigureScale, m_settings.Store());
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { bare.Serialize(ar); }), before);
}

// The setting moves every break line: 2 ft from each apex instead of 4.
TEST_F(kStrtIntersectionAreasTest, BreakLineSetbackSetting)
{
    m_settings.Set("BreakLineSetback", "2 ft");
    FourCorners();
    Rebuild(*m_a);
    const auto areas = Areas(*m_a);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->FirstEdge().start, SPoint(-240 - 48, 240));
    EXPECT_EQ(areas[0]->FirstEdge().end, SPoint(-240 - 48, -240));
    EXPECT_EQ(areas[0]->SecondEdge().start, SPoint(240 + 48, 240));
}

} // namespace
