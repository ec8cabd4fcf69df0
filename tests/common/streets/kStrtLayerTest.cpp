#include "IntersectionTestSupport.h"
#include "platform/profile/AppProfile.h"

#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/kMouseEvent.h"
#include "common/streets/StreetRebuildReference.h"
#include "common/streets/kCrbRet.h"
#include "common/streets/kSCDiv.h"
#include "common/streets/kSCInt.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/kStrpPtrn.h"
#include "common/streets/kStrtLayer.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// Scenes of default streets (two lanes of 10 ft, 4 ft shoulders: 336 units either side of
// the centreline at 24 units a foot) drawn with the Street tool through the drawing, each
// as one undoable step, in the "Streets" layer.
class kStrtLayerTest : public StreetsDrawingTest
{
protected:
    static constexpr UINT kStreetTool = 32816;
    static constexpr int kHalf = 336;
    static constexpr double kSetback = 120;    // "CurbReturnSetback" 5 ft
    static constexpr double kBreakSetback = 96; // "BreakLineSetback" 4 ft

    // A street drawn with the Street tool from start to end: one step.
    kStrt* Draw(const SPoint& start, const SPoint& end)
    {
        const int steps = m_drawing->History().GetCount();
        kCommandEvent tool(m_context.get(), kStreetTool);
        m_drawing->OnCommand(tool);
        for (const auto& [code, point] : {std::pair{kMouseEvent::kLeftDown, start}, std::pair{kMouseEvent::kMove, end},
                                          std::pair{kMouseEvent::kLeftUp, end}}) {
            const UINT flags = code == kMouseEvent::kLeftUp ? 0u : UINT(kMouseEvent::kLeftButtonFlag);
            kMouseEvent event(m_context.get(), code, flags, point, start);
            m_drawing->OnMouseEvent(event);
        }
        EXPECT_EQ(m_drawing->History().GetCount(), steps + 1);
        const std::vector<kStrt*> streets = m_layer->Streets();
        return streets.empty() ? nullptr : streets.back();
    }
    void Cross()
    {
        m_a = Draw(SPoint(-2400, 0), SPoint(2400, 0));
        m_b = Draw(SPoint(0, -2400), SPoint(0, 2400));
    }
    static kSCStrp* Edge(const kStrt& street, bool first)
    {
        kSCStrp* a = nullptr;
        kSCStrp* b = nullptr;
        street.Components().GetEdgeStripes(a, b);
        return first ? a : b;
    }
    static std::vector<kSCStrp*> InnerStripes(const kStrt& street)
    {
        kSCStrp* a = nullptr;
        kSCStrp* b = nullptr;
        std::vector<kSCStrp*> inner;
        street.Components().TakeEdgeStripes(a, b, inner);
        return inner;
    }
    using Zones = std::vector<std::pair<double, double>>;
    static Zones ZonesOf(const olStrp& stripe)
    {
        Zones out;
        for (const auto& zone : stripe.Zones())
            out.emplace_back(zone->start, zone->end);
        return out;
    }
    Bytes Derived() { return DerivedBytes(*m_layer); }
    kCrbRet* CurbReturnAt(const SPoint& apex)
    {
        for (kCrbRet* c : m_layer->CurbReturns()) {
            if (c->Apex().Distance(apex) <= 1.0)
                return c;
        }
        return nullptr;
    }
    // The side of the curb return on the street: tangent, crossing and tangent positions.
    struct Side {
        SPoint tangent;
        double cross;
        double tangentPos;
        int edge;
    };
    static Side SideOn(const kCrbRet& c, const kStrt& street)
    {
        if (c.Street1() == street.GetId())
            return {c.Tangent1(), c.CrossPos1(), c.TangentPos1(), c.Edge1()};
        return {c.Tangent2(), c.CrossPos2(), c.TangentPos2(), c.Edge2()};
    }

    kStrt* m_a = nullptr;
    kStrt* m_b = nullptr;
};

// Two streets crossing in an X: a curb return at each corner, the borders hidden from
// one setback before the other street to one setback past it, one area on each street
// between break lines 4 ft from the apexes with its interior stripes hidden there.
TEST_F(kStrtLayerTest, CrossingStreetsMakeFourCurbReturnsZonesAndAreas)
{
    Cross();
    ASSERT_TRUE(m_a && m_b);
    const std::vector<kCrbRet*> corners = m_layer->CurbReturns();
    ASSERT_EQ(corners.size(), 4u);
    // Curb returns draw beneath the streets.
    EXPECT_NE(dynamic_cast<kCrbRet*>(m_layer->Members().GetFirst()), nullptr);
    for (const kCrbRet* c : corners) {
        EXPECT_EQ(std::abs(c->Apex().x), kHalf);
        EXPECT_EQ(std::abs(c->Apex().y), kHalf);
        EXPECT_EQ(c->GetSetbackText(kFigureScale, m_world.Store()), "Setbacks: 5'");
        // Each tangent lies on its border the setback from the apex, away from the other
        // street (farther from the origin).
        for (const kStrt* street : {m_a, m_b}) {
            const Side side = SideOn(*c, *street);
            EXPECT_NEAR(std::fabs(side.tangentPos - side.cross), kSetback, 1e-9);
            EXPECT_NEAR(side.tangent.Distance(c->Apex()), kSetback, 1.0);
            EXPECT_GT(std::abs(side.tangent.x) + std::abs(side.tangent.y), 2 * kHalf);
        }
    }
    for (kStrt* street : {m_a, m_b}) {
        for (bool first : {true, false}) {
            const Zones zones = ZonesOf(Edge(*street, first)->Stripe());
            ASSERT_EQ(zones.size(), 1u);
            EXPECT_NEAR(zones[0].first, 2400 - kHalf - kSetback, 1.0);
            EXPECT_NEAR(zones[0].second, 2400 + kHalf + kSetback, 1.0);
        }
        const auto areas = Areas(*street);
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas[0]->Kind(), kSCInt::kKindBetween);
        for (const olLn* line : {&areas[0]->FirstEdge(), &areas[0]->SecondEdge()}) {
            for (const SPoint& end : {line->start, line->end}) {
                double nearest = 1e9;
                for (const kCrbRet* c : corners)
                    nearest = std::min(nearest, c->Apex().Distance(end));
                EXPECT_NEAR(nearest, kBreakSetback, 1.0);
            }
        }
        const auto inner = InnerStripes(*street);
        ASSERT_EQ(inner.size(), 3u);
        for (const kSCStrp* stripe : inner) {
            const Zones zones = ZonesOf(stripe->Stripe());
            ASSERT_EQ(zones.size(), 1u);
            EXPECT_NEAR(zones[0].first, 2400 - kHalf - kBreakSetback, 1.0);
            EXPECT_NEAR(zones[0].second, 2400 + kHalf + kBreakSetback, 1.0);
        }
    }
    // A second rebuild changes nothing but the areas' ids.
    const Bytes derived = Derived();
    const int areaId = Areas(*m_a)[0]->GetId();
    m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    EXPECT_EQ(Derived(), derived);
    EXPECT_NE(Areas(*m_a)[0]->GetId(), areaId);
    EXPECT_EQ(m_layer->CurbReturns(), corners);
}

// A street whose end lies inside another: two curb returns on the near border, which is
// hidden between them; the ending street gets an area to its end.
TEST_F(kStrtLayerTest, TeeJunction)
{
    m_a = Draw(SPoint(-2400, 0), SPoint(2400, 0));
    m_b = Draw(SPoint(0, -2400), SPoint(0, 0));
    ASSERT_EQ(m_layer->CurbReturns().size(), 2u);
    for (const kCrbRet* c : m_layer->CurbReturns())
        EXPECT_EQ(c->Apex().y, -kHalf);
    const Zones near = ZonesOf(Edge(*m_a, false)->Stripe());
    ASSERT_EQ(near.size(), 1u);
    EXPECT_NEAR(near[0].first, 2400 - kHalf - kSetback, 1.0);
    EXPECT_NEAR(near[0].second, 2400 + kHalf + kSetback, 1.0);
    EXPECT_TRUE(ZonesOf(Edge(*m_a, true)->Stripe()).empty());
    const auto areas = Areas(*m_b);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->Kind(), kSCInt::kKindEnd);
    EXPECT_EQ(areas[0]->FirstEdge().start.y, -kHalf - int(kBreakSetback));
}

// A curved street across a straight one: each tangent on its curved border, the setback
// along it.
TEST_F(kStrtLayerTest, CurvedStreetTangentsFollowTheCurvedBorders)
{
    Cross();
    std::unique_ptr<outlineFigure> arc(m_b->MakeProfile(kCmdIdProfileArc, kFigureScale, m_settings.Store()));
    ASSERT_TRUE(arc);
    m_b->SetCentreline(arc.release());
    m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    const std::vector<kCrbRet*> corners = m_layer->CurbReturns();
    ASSERT_EQ(corners.size(), 4u);
    for (const kCrbRet* c : corners) {
        const Side side = SideOn(*c, *m_b);
        kStComp* component = nullptr;
        ASSERT_TRUE(m_b->Components().FindComponentById(side.edge, component));
        const auto* edge = dynamic_cast<const kSCStrp*>(component);
        ASSERT_NE(edge, nullptr);
        EXPECT_LE(edge->Stripe().Distance(side.tangent), 1.0);
        EXPECT_NEAR(std::fabs(edge->Stripe().DistanceAlong(side.tangent) - side.cross), kSetback, 1.0);
    }
}

TEST_F(kStrtLayerTest, CornersInsideAThirdStreetAndLayersWithoutStreets)
{
    // A wide street over the crossing of A and B: their corners lie inside it.
    m_settings.Set("NumberOfTravelLanes", "4");
    kStrt* wide = Draw(SPoint(-2400, 0), SPoint(2400, 0));
    m_settings.Set("NumberOfTravelLanes", "2");
    Cross();
    ASSERT_TRUE(wide && m_a && m_b);
    for (const kCrbRet* c : m_layer->CurbReturns()) {
        EXPECT_NE(std::abs(c->Apex().y), kHalf);
        EXPECT_TRUE(c->Street1() == wide->GetId() || c->Street2() == wide->GetId());
    }
    EXPECT_EQ(m_layer->CurbReturns().size(), 4u);

    // Without streets every curb return goes.
    for (kStrt* street : m_layer->Streets()) {
        int position = 0;
        delete m_layer->RemoveShape(street->GetId(), position);
    }
    m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    EXPECT_TRUE(m_layer->CurbReturns().empty());
}

// A long street across many short ones, which the rebuild sorts into grids of borders
// and streets: every crossing has its four curb returns, and each border is hidden at
// each crossing alone, from a setback before the other street to a setback past it.
TEST_F(kStrtLayerTest, ALongStreetMeetsEveryStreetItCrosses)
{
    constexpr int kCrossings = 8;
    kStrt* road = Draw(SPoint(-12000, 0), SPoint(12000, 0));
    std::vector<kStrt*> across;
    for (int k = 0; k < kCrossings; ++k)
        across.push_back(Draw(SPoint(-10500 + 3000 * k, -1200), SPoint(-10500 + 3000 * k, 1200)));
    ASSERT_TRUE(road);
    EXPECT_EQ(m_layer->CurbReturns().size(), 4u * kCrossings);
    for (bool first : {true, false}) {
        const Zones zones = ZonesOf(Edge(*road, first)->Stripe());
        ASSERT_EQ(zones.size(), size_t(kCrossings));
        for (int k = 0; k < kCrossings; ++k) {
            EXPECT_NEAR(zones[size_t(k)].first, 1500 + 3000 * k - kHalf - kSetback, 1.0);
            EXPECT_NEAR(zones[size_t(k)].second, 1500 + 3000 * k + kHalf + kSetback, 1.0);
        }
        for (const kStrt* street : across) {
            const Zones own = ZonesOf(Edge(*street, first)->Stripe());
            ASSERT_EQ(own.size(), 1u);
            EXPECT_NEAR(own[0].first, 1200 - kHalf - kSetback, 1.0);
            EXPECT_NEAR(own[0].second, 1200 + kHalf + kSetback, 1.0);
        }
    }
    EXPECT_EQ(Areas(*road).size(), size_t(kCrossings));
}

// Setbacks the user raised survive the rebuild; the user's hide setting survives the
// rebuild after another street moved.
TEST_F(kStrtLayerTest, UserSettingsSurviveRebuilds)
{
    Cross();
    kCrbRet* corner = CurbReturnAt(SPoint(kHalf, kHalf));
    ASSERT_NE(corner, nullptr);
    kCmdRecord record(m_context.get(), "INCSETBACK");
    ASSERT_NE(m_drawing->ExecuteOnPath(record, {DWORD(m_layer->GetId()), DWORD(corner->GetId())}), 0);
    m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    ASSERT_EQ(CurbReturnAt(SPoint(kHalf, kHalf)), corner);
    for (const kStrt* street : {m_a, m_b}) {
        const Side side = SideOn(*corner, *street);
        EXPECT_NEAR(std::fabs(side.tangentPos - side.cross), kSetback + 24, 1e-9);
    }
    EXPECT_EQ(corner->GetSetbackText(kFigureScale, m_world.Store()), "Setbacks: 6'");

    kStrt* far = Draw(SPoint(-2400, 4000), SPoint(2400, 4000));
    Areas(*m_a)[0]->SetHideInteriorStripes(false);
    far->MoveBy(SSize(0, 500));
    m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    ASSERT_EQ(Areas(*m_a).size(), 1u);
    EXPECT_FALSE(Areas(*m_a)[0]->HidesInteriorStripes());
    for (const kSCStrp* stripe : InnerStripes(*m_a))
        EXPECT_TRUE(stripe->Stripe().Zones().empty());
}

// Two streets so close that the curb returns between them overlap on the border they
// share: both tangents meet between the apexes.
TEST_F(kStrtLayerTest, CloseCornersMerge)
{
    m_a = Draw(SPoint(-2400, 0), SPoint(2400, 0));
    Draw(SPoint(0, -2400), SPoint(0, 2400));
    Draw(SPoint(700, -2400), SPoint(700, 2400));
    kCrbRet* left = CurbReturnAt(SPoint(kHalf, kHalf));
    kCrbRet* right = CurbReturnAt(SPoint(700 - kHalf, kHalf));
    ASSERT_TRUE(left && right);
    const SPoint middle(350, kHalf);
    EXPECT_EQ(SideOn(*left, *m_a).tangent, middle);
    EXPECT_EQ(SideOn(*right, *m_a).tangent, middle);
    EXPECT_DOUBLE_EQ(SideOn(*left, *m_a).tangentPos, SideOn(*right, *m_a).tangentPos);
}

// The rebuild looks only at what can meet and takes back what it worked out the last
// time, yet it leaves what the plain rebuild of a copy leaves: the same corners met in
// the same order (which orders new curb returns and their ids, picks the old curb return
// each corner keeps and which ones merge), straight and curved borders mixed.
TEST_F(kStrtLayerTest, RebuildLeavesWhatThePlainRebuildLeaves)
{
    struct Street {
        SPoint start;
        SPoint end;
        int lanes;
        bool curved;
    };
    struct Scene {
        std::string name;
        std::vector<Street> streets;
    };
    const Scene scenes[] = {
        // A curved street listed before straight ones that cross the same borders.
        {"curved among straight",
         {{SPoint(-3000, 0), SPoint(3000, 0), 2, false},
          {SPoint(-1500, -3000), SPoint(-1500, 3000), 2, true},
          {SPoint(1500, -3000), SPoint(1500, 3000), 2, false},
          {SPoint(-3000, 1800), SPoint(3000, 1800), 2, false},
          {SPoint(-2600, -2900), SPoint(2900, 2600), 2, false}}},
        // Two curved streets crossing each other and two straight ones.
        {"curved across curved",
         {{SPoint(-3000, -600), SPoint(3000, -600), 2, true},
          {SPoint(-3000, 600), SPoint(3000, 600), 2, false},
          {SPoint(0, -3000), SPoint(0, 3000), 2, true},
          {SPoint(900, -3000), SPoint(900, 3000), 2, false}}},
        // Corners close enough to merge, a tee, and a wide street over a crossing.
        {"merges, a tee and a corner inside a third street",
         {{SPoint(-2400, 0), SPoint(2400, 0), 2, false},
          {SPoint(0, -2400), SPoint(0, 2400), 2, false},
          {SPoint(700, -2400), SPoint(700, 2400), 2, true},
          {SPoint(-1500, -2400), SPoint(-1500, 0), 2, false},
          {SPoint(-2400, 1700), SPoint(2400, 1700), 4, false},
          {SPoint(-1200, 1000), SPoint(-1200, 2400), 2, false}}},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        for (kStrt* street : m_layer->Streets()) {
            int position = 0;
            delete m_layer->RemoveShape(street->GetId(), position);
        }
        m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
        for (const Street& s : scene.streets) {
            auto* street = new kStrt(s.start, s.end, kFigureScale, m_settings.Store(), s.lanes, 240, 1, 96);
            if (s.curved)
                street->SetCentreline(street->MakeProfile(kCmdIdProfileArc, kFigureScale, m_settings.Store()));
            m_layer->AddShape(street, false);
        }
        const auto expectAsPlain = [&](const std::string& step) {
            std::unique_ptr<kShape> copy(m_layer->Clone());
            auto* plain = dynamic_cast<kStrtLayer*>(copy.get());
            ASSERT_NE(plain, nullptr);
            StreetRebuildReference::Rebuild(*plain, kFigureScale, m_settings.Store());
            m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
            EXPECT_EQ(Derived(), DerivedBytes(*plain)) << step;
        };
        expectAsPlain("from scratch");
        expectAsPlain("again");
        const std::vector<kStrt*> streets = m_layer->Streets();
        // Each corner of the moved street keeps the old curb return nearest to it.
        streets[1]->MoveBy(SSize(170, 90));
        expectAsPlain("a street moved");
        streets[0]->MoveBy(SSize(-40, 700));
        expectAsPlain("another street moved over corners");
        expectAsPlain("nothing changed");
    }
}

// The layer's record and queries.
TEST_F(kStrtLayerTest, RecordQueriesAndDrops)
{
    Cross();
    // The layer's record: version 1, then the layer's.
    const Bytes layerPart = StoreBytes([&](CArchive& ar) { m_layer->kLayer::Serialize(ar); });
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { m_layer->Serialize(ar); }), Concat({Bytes{1}, layerPart}));
    const Bytes bytes = StoreObject(*m_layer);
    auto read = LoadObject<kStrtLayer>(bytes, RUNTIME_CLASS(kStrtLayer));
    ASSERT_TRUE(read);
    EXPECT_EQ(StoreObject(*read), bytes);
    std::unique_ptr<kShape> clone(m_layer->Clone());
    ASSERT_NE(dynamic_cast<kStrtLayer*>(clone.get()), nullptr);
    EXPECT_EQ(StoreObject(*clone), bytes);

    // The topmost street containing the point.
    kIndexPath path;
    ASSERT_TRUE(m_layer->FindStreetAt(SPoint(0, 0), path));
    EXPECT_EQ(path, (kIndexPath{DWORD(m_layer->GetId()), DWORD(m_b->GetId())}));
    path.clear();
    ASSERT_TRUE(m_layer->FindStreetAt(SPoint(1000, 100), path));
    EXPECT_EQ(path.back(), DWORD(m_a->GetId()));
    path.clear();
    EXPECT_FALSE(m_layer->FindStreetAt(SPoint(1000, 1000), path));
    EXPECT_TRUE(path.empty());

    // The nearest stripe strictly nearer than the limit: the street's centre stripe here.
    ASSERT_TRUE(m_layer->FindNearestStripe(SPoint(1000, 30), 50.0, path));
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[1], DWORD(m_a->GetId()));
    EXPECT_FALSE(m_layer->FindNearestStripe(SPoint(1000, 30), 20.0, path));
    EXPECT_TRUE(path.empty());

    // The lane-width override reaches every street once.
    m_settings.Set("TravelLaneWidth", "12 ft");
    m_layer->SetAttribute("LWOverride", "1");
    m_layer->ApplyLaneWidthOverride(kFigureScale, m_settings.Store());
    EXPECT_EQ(m_a->LaneWidth(), 288);
    EXPECT_EQ(m_b->LaneWidth(), 288);
    EXPECT_EQ(m_layer->GetAttribute("LWOverride"), "");
    m_settings.Set("TravelLaneWidth", "14 ft");
    m_layer->ApplyLaneWidthOverride(kFigureScale, m_settings.Store());
    EXPECT_EQ(m_a->LaneWidth(), 288);

    // A dropped street is added and re-cut in one step.
    kStrt carried(SPoint(0, -2400), SPoint(0, 2400), kFigureScale, m_settings.Store(), 2, 240, 1, 96);
    kToolMsgRecord drop(m_context.get(), kToolMsgRecord::kDrop, SPoint(1500, 0));
    drop.m_strMessage = "ADDSHAPE";
    drop.m_pShape = &carried;
    m_drawing->OnToolMessage(drop);
    kCmdGroup* step = NewestStep();
    EXPECT_EQ(step->GetRecalcCount(), 1);
    EXPECT_EQ(m_layer->Streets().size(), 3u);
    EXPECT_EQ(m_layer->CurbReturns().size(), 8u);
    // A tool nobody takes acts as a click with the active tool: the street under it is
    // selected.
    kToolMsgRecord other(m_context.get(), kToolMsgRecord::kDrop, SPoint(-1500, 0));
    other.m_strMessage = "NOSUCHTOOL";
    m_drawing->OnToolMessage(other);
    EXPECT_EQ(m_layer->Members().Selected(), (kShapeSelList::Selection{DWORD(m_a->GetId())}));
}

// Two drawings, each given an environment whose store holds other street defaults: what
// each drawing makes, edits and rebuilds through its own steps reads its own store.
TEST_F(kStrtLayerTest, EachDrawingReadsTheStreetDefaultsOfItsEnvironment)
{
    struct Side {
        explicit Side(CProfile profile) : store(std::move(profile)) {}
        kSettings store;
        kEnvironment environment{&kEnvironment::Module()};
        std::unique_ptr<kDrawing> drawing;
        std::unique_ptr<kIntContext> context;
        kStrtLayer* layer = nullptr;
    };
    using Measure = std::function<std::set<double>(const kStrtLayer&)>;
    const Measure stripeWidth = [](const kStrtLayer& layer) {
        WORD width = 0;
        layer.GetStyle().GetLineWidth(width);
        return std::set<double>{double(width)};
    };
    const Measure setbacks = [](const kStrtLayer& layer) {
        std::set<double> out;
        for (const kCrbRet* c : layer.CurbReturns()) {
            out.insert(c->Setback1());
            out.insert(c->Setback2());
        }
        return out;
    };
    // Every dashed segment: the lane stripes made with the street and the one the added
    // lane brought.
    const Measure dashes = [](const kStrtLayer& layer) {
        std::set<double> out;
        for (const kStrt* street : layer.Streets()) {
            for (const auto& member : street->Components().GetMembers()) {
                if (const auto* stripe = dynamic_cast<const kSCStrp*>(member.get())) {
                    for (int i = 0; i < stripe->Stripe().Patterns().GetSize(); ++i) {
                        if (stripe->Stripe().Patterns()[i].type == kStrpPtrn::kDash)
                            out.insert(stripe->Stripe().Patterns()[i].dashLength);
                    }
                }
            }
        }
        return out;
    };
    const Measure dividers = [](const kStrtLayer& layer) {
        std::set<double> out;
        for (const kStrt* street : layer.Streets()) {
            for (const auto& member : street->Components().GetMembers()) {
                if (const auto* divider = dynamic_cast<const kSCDiv*>(member.get()))
                    out.insert(divider->GetWidth());
            }
        }
        return out;
    };
    // 24 units a foot.
    const struct {
        const char* key;
        const char* values[2];
        const Measure& measure;
        std::set<double> expected[2];
    } cases[] = {
        {"StripeWidth", {"4 in", "6 in"}, stripeWidth, {{8}, {12}}},
        {"CurbReturnSetback", {"5 ft", "8 ft"}, setbacks, {{120}, {192}}},
        {"DashLength", {"8 ft", "3 ft"}, dashes, {{192}, {72}}},
        {"PaintedDividerWidth", {"4 ft", "7 ft"}, dividers, {{96}, {168}}},
    };

    Side sides[2]{Side(m_world.Profile()), Side(m_world.Profile())};
    for (int i = 0; i < 2; ++i) {
        Side& side = sides[i];
        kSettingsMap defaults;
        for (const auto& c : cases)
            defaults[{"StreetDefaults", c.key}] = c.values[i];
        side.store.MergeIntoCache(defaults);
        side.environment.SetSettings(&side.store);
        side.drawing = std::make_unique<kDrawing>("Drawing", kFigureScale, side.environment);
        side.context = std::make_unique<kIntContext>(side.environment, &m_window, &sdc());
        side.context->SetDrawing(side.drawing.get());
        side.layer = dynamic_cast<kStrtLayer*>(side.drawing->AddLayerByName(kLayer::kStreetsName));
        ASSERT_NE(side.layer, nullptr);
        // Two lanes each way: the painted divider goes between them.
        auto* a = new kStrt(SPoint(-2400, 0), SPoint(2400, 0), kFigureScale, side.store, 2, 240, 1, 96);
        auto* b = new kStrt(SPoint(0, -2400), SPoint(0, 2400), kFigureScale, side.store, 2, 240, 1, 96);
        side.layer->AddShape(a, false);
        side.layer->AddShape(b, false);
        // Each step re-cuts the streets.
        const auto step = [&](const kStrt& street, const char* verb, int value) {
            kCmdRecord record(side.context.get(), verb);
            record.m_nValue1 = value;
            const kIndexPath path{DWORD(side.layer->GetId()), DWORD(street.GetId())};
            EXPECT_NE(side.drawing->ExecuteOnPath(record, path), 0) << verb;
        };
        step(*a, "ADDLANE", 0);
        step(*b, "SETDIVIDER", kSCDiv::kPainted);
    }
    for (const auto& c : cases) {
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(c.measure(*sides[i].layer), c.expected[i]) << c.key << " of drawing " << i;
    }
}

} // namespace
