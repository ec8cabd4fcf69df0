#include "StreetTestSupport.h"

#include "common/streets/kFrStrp.h"
#include "common/streets/kBreakLine.h"
#include "common/streets/kSCInt.h"
#include "common/streets/kStCompList.h"
#include "common/figures/olLn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr double kPi = 3.14159265;

class kStCompListTest : public StripeDrawingTest
{
protected:
    OwnSettings m_settings;
};

// A list written alone: the members are the archive's first objects.
Bytes MembersRecord(const std::vector<const kShape*>& members)
{
    return StoreBytes([&](CArchive& ar) {
        for (const kShape* member : members)
            ar.WriteObject(member);
    });
}

TEST_F(kStCompListTest, RecordRoundTripsAndEmptiesTheSelection)
{
    kStCompList list;
    list.AddTail(new kSCStrp(SPoint(0, 0), SPoint(100, 0)));
    list.AddTail(new kSCLane(120, 0));
    list.SelectById(2);
    const Bytes members = MembersRecord({MemberAt(list, 0), MemberAt(list, 1)});
    const Bytes record = Concat({Bytes{1, 1, 2, 1}, Word(2), members, Long(2)});
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { list.Serialize(ar); }), record);

    kStCompList read;
    read.AddTail(new kSCShldr(5));
    read.SelectById(1);
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_TRUE(read.Selected().empty());
    EXPECT_EQ(Kinds(read), "S1 L");
    EXPECT_EQ(Ids(read), (std::vector<int>{1, 2}));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar); }), record);
}

TEST_F(kStCompListTest, AMemberThatIsNoComponentIsADamagedRecord)
{
    const kFrStrp stranger(new olLn(SPoint(0, 0), SPoint(10, 0)));
    const Bytes record = Concat({Bytes{1, 1, 2, 1}, Word(1), MembersRecord({&stranger}), Long(1)});
    kStCompList list;
    EXPECT_THROW(LoadBytes(record, [&](CArchive& ar) { list.Serialize(ar); }), CArchiveException);
}

TEST_F(kStCompListTest, QueriesOfADefaultStreet)
{
    auto street = StraightStreet(m_settings.Store(), 2, 120, 1, 48);
    const kStCompList& list = street->Components();
    EXPECT_EQ(Kinds(list), "S1 H S1 L S2 L S1 H S1");
    EXPECT_EQ(list.CountLanes(), 2);
    EXPECT_EQ(list.GetTotalWidth(), 336);
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    ASSERT_TRUE(list.GetEdgeStripes(first, last));
    EXPECT_EQ(first, MemberAt(list, 0));
    EXPECT_EQ(last, MemberAt(list, 8));
    std::vector<kSCStrp*> inner;
    ASSERT_TRUE(list.TakeEdgeStripes(first, last, inner));
    EXPECT_EQ(inner.size(), 3u);
    EXPECT_EQ(list.FindName(), nullptr);
    kSCDiv* divider = nullptr;
    EXPECT_FALSE(list.FindDivider(divider));

    // Around the first lane: stripes on both sides, a shoulder before and a stripe after.
    kSCStrp* before = nullptr;
    kSCStrp* after = nullptr;
    EXPECT_TRUE(list.StripesAround(MemberAt(list, 3), before, after));
    EXPECT_EQ(before, MemberAt(list, 2));
    kSCRgn* regionBefore = nullptr;
    kSCRgn* regionAfter = nullptr;
    EXPECT_TRUE(list.RegionsAround(MemberAt(list, 2), regionBefore, regionAfter));
    EXPECT_NE(dynamic_cast<kSCShldr*>(regionBefore), nullptr);
    EXPECT_NE(dynamic_cast<kSCLane*>(regionAfter), nullptr);
    EXPECT_FALSE(list.StripesAround(MemberAt(list, 2), before, after));

    // Nearest by distance, the first on ties: the centre stripe and the first lane (a
    // point between the lanes is inside both).
    double distance = 0.0;
    EXPECT_EQ(list.NearestStripe(SPoint(500, 1), distance), MemberAt(list, 4));
    EXPECT_EQ(list.NearestRegion(SPoint(500, 0), distance), MemberAt(list, 3));
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(list.NearerEdgeStripe(SPoint(500, -100)), MemberAt(list, 8));
    EXPECT_EQ(list.NearerEdgeStripe(SPoint(500, 0)), MemberAt(list, 0));
    kStComp* component = nullptr;
    EXPECT_TRUE(list.FindComponentById(5, component));
    EXPECT_EQ(component, MemberAt(list, 4));
    EXPECT_FALSE(list.FindComponentById(50, component));
}

TEST_F(kStCompListTest, EdgeStripesNeedTwoStripes)
{
    kStCompList list;
    list.AddTail(new kSCLane(120, 0));
    list.AddTail(new kSCStrp(SPoint(0, 0), SPoint(10, 0)));
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    EXPECT_FALSE(list.GetEdgeStripes(first, last));
    EXPECT_EQ(first, MemberAt(list, 1));
    EXPECT_EQ(last, nullptr);
    std::vector<kSCStrp*> stripes;
    EXPECT_FALSE(list.TakeEdgeStripes(first, last, stripes));
    EXPECT_EQ(stripes.size(), 1u);
    EXPECT_EQ(list.NearerEdgeStripe(SPoint(0, 0)), nullptr);
    // Bounds leave out empty rectangles: nothing placed yet but the stripe.
    kStCompList empty;
    EXPECT_EQ(empty.GetBounds(), SRect(0, 0, 0, 0));
}

TEST_F(kStCompListTest, TheNewStripeTakesItsPatternFromItsBands)
{
    kSCLane lane(120, 0);
    kSCLane bike(48, 1);
    kSCShldr shoulder(48);
    kSCDiv raised(200, kSCDiv::kRaisedDepressed);
    kSCDiv turn(100, kSCDiv::kTwoWayLeftTurn);
    kSCDiv painted(50, kSCDiv::kPainted);
    const struct {
        const char* name;
        const kSCRgn* before;
        const kSCRgn* after;
        int type;
    } cases[] = {
        {"no bands", nullptr, nullptr, kStrpPtrn::kSingleSolid},
        {"turn lane before", &turn, &lane, kStrpPtrn::kDashSolid},
        {"painted before", &painted, &lane, kStrpPtrn::kDoubleSolid},
        {"raised before", &raised, &turn, kStrpPtrn::kSingleSolid},
        {"turn lane after", &lane, &turn, kStrpPtrn::kSolidDash},
        {"painted after", &lane, &painted, kStrpPtrn::kDoubleSolid},
        {"raised after", nullptr, &raised, kStrpPtrn::kSingleSolid},
        {"two lanes", &lane, &lane, kStrpPtrn::kDash},
        {"beside a bike lane", &lane, &bike, kStrpPtrn::kSingleSolid},
        {"beside a shoulder", &shoulder, &lane, kStrpPtrn::kSingleSolid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kStCompList::NewLaneStripeType(c.before, c.after), c.type) << c.name;
}

TEST_F(kStCompListTest, AddingALaneWithoutAPointGoesToTheMiddle)
{
    auto street = StraightStreet(m_settings.Store(), 2, 120, 1, 48);
    kStCompList& list = street->Components();
    list.AddLane(120, kFigureScale, m_settings.Store(), nullptr);
    EXPECT_EQ(Kinds(list), "S1 H S1 L S2 L S2 L S1 H S1");
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 4, 10, 11, 5, 6, 7, 8, 9}));

    // A one-lane street: of the two stripes beside the lane the first is nearer the middle
    // of the start cap (a tie); the new stripe between the lanes is dashed.
    auto narrow = StraightStreet(m_settings.Store(), 1, 120, 1, 48);
    narrow->Components().AddLane(120, kFigureScale, m_settings.Store(), nullptr);
    EXPECT_EQ(Kinds(narrow->Components()), "S1 H S1 L S2 L S1 H S1");
    EXPECT_EQ(Ids(narrow->Components()), (std::vector<int>{1, 2, 3, 9, 8, 4, 5, 6, 7}));
}

TEST_F(kStCompListTest, AddingALaneBesideDividersAndBikeLanes)
{
    // An edge stripe before a bike lane: the new lane goes after it, its stripe between
    // a lane and the bike lane is single solid.
    kStCompList list;
    list.AddTail(new kSCStrp(SPoint(0, 0), SPoint(1000, 0)));
    list.AddTail(new kSCLane(48, 1));
    list.AddTail(new kSCStrp(SPoint(0, 0), SPoint(1000, 0)));
    const SPoint atFirst(0, 0);
    list.AddLane(120, kFigureScale, m_settings.Store(), &atFirst);
    EXPECT_EQ(Kinds(list), "S1 L S1 B S1");

    // A stripe between two dividers, the turn lane before it: the new stripe beside it
    // is dashed on the turn lane's side.
    kStCompList divided;
    auto* edge = new kSCStrp(SPoint(0, 0), SPoint(1000, 0));
    divided.AddTail(edge);
    divided.AddTail(new kSCDiv(100, kSCDiv::kTwoWayLeftTurn));
    auto* middle = new kSCStrp(SPoint(0, 0), SPoint(1000, 0));
    divided.AddTail(middle);
    divided.AddTail(new kSCDiv(50, kSCDiv::kPainted));
    divided.AddTail(new kSCStrp(SPoint(0, 0), SPoint(1000, 0)));
    // Placed, so that the middle stripe is the nearest.
    for (const auto& member : divided.GetMembers())
        dynamic_cast<kStComp&>(*member).Place(olLn(SPoint(0, 0), SPoint(1000, 0)), 0);
    edge->Place(olLn(SPoint(0, 0), SPoint(1000, 0)), 300);
    const SPoint atMiddle(500, 0);
    divided.AddLane(120, kFigureScale, m_settings.Store(), &atMiddle);
    EXPECT_EQ(Kinds(divided), "S1 D2 S4 L S1 D3 S1");
}

TEST_F(kStCompListTest, RemovingBands)
{
    struct Case {
        const char* name;
        int lanes;
        SPoint point;
        std::string typeName;
        std::string kinds;
    };
    const Case cases[] = {
        // The first lane goes with the dashed stripe; the first edge stripe stays.
        {"first lane", 2, SPoint(500, 60), "Lane", "S1 L S1"},
        {"second lane", 2, SPoint(500, -60), "Lane", "S1 L S1"},
        {"the only lane", 1, SPoint(500, 0), "", "S1 L S1"},
    };
    for (const Case& c : cases) {
        auto street = StraightStreet(m_settings.Store(), c.lanes, 120, 0, 48);
        EXPECT_EQ(street->Components().RemoveRegionAt(c.point), c.typeName) << c.name;
        EXPECT_EQ(Kinds(street->Components()), c.kinds) << c.name;
    }
    // A shoulder has no type name; it goes with one stripe.
    auto shouldered = StraightStreet(m_settings.Store(), 1, 120, 1, 48);
    EXPECT_EQ(shouldered->Components().RemoveRegionAt(SPoint(500, 144)), "");
    EXPECT_EQ(Kinds(shouldered->Components()), "S1 L S1 H S1");
    // The removed stripe of the first lane was the dashed one (id 5), not the edge (id 1).
    auto two = StraightStreet(m_settings.Store(), 2, 120, 0, 48);
    two->Components().RemoveRegionAt(SPoint(500, 60));
    EXPECT_EQ(Ids(two->Components()), (std::vector<int>{1, 4, 5}));
}

TEST_F(kStCompListTest, RemovingALaneAndTheDivider)
{
    // Two lanes before the divider, one after: one before it goes.
    auto street = StraightStreet(m_settings.Store(), 3, 120, 0, 48);
    kStCompList& list = street->Components();
    ASSERT_NE(list.AddDivider(kSCDiv::kPainted, kFigureScale, m_settings.Store()), nullptr);
    EXPECT_EQ(Kinds(list), "S1 L S2 L S3 D3 S3 L S1");
    street->Recalc();
    list.RemoveLane();
    EXPECT_EQ(Kinds(list), "S1 L S3 D3 S3 L S1");
    street->Recalc();
    // One lane on each side: the one after the divider goes, with the outer stripe.
    list.RemoveLane();
    EXPECT_EQ(Kinds(list), "S1 L S3 D3 S3");
    list.RemoveLane();
    EXPECT_EQ(Kinds(list), "S1 L S3 D3 S3");
    street->Recalc();
    list.RemoveDivider();
    EXPECT_EQ(Kinds(list), "S1 L S3");
    list.RemoveDivider();
    EXPECT_EQ(Kinds(list), "S1 L S3");

    // Without a divider the lane under the middle of the start goes.
    auto plain = StraightStreet(m_settings.Store(), 3, 120, 0, 48);
    plain->Components().RemoveLane();
    EXPECT_EQ(Kinds(plain->Components()), "S1 L S2 L S1");
}

TEST_F(kStCompListTest, AddingADividerAfterTheMiddleTravelLane)
{
    auto street = StraightStreet(m_settings.Store(), 3, 120, 1, 48);
    kStCompList& list = street->Components();
    kSCDiv* divider = list.AddDivider(kSCDiv::kPainted, kFigureScale, m_settings.Store());
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(Kinds(list), "S1 H S1 L S2 L S3 D3 S3 L S1 H S1");
    EXPECT_EQ(divider->GetWidth(), 4 * 24); // "4 ft"
    EXPECT_EQ(street->GetDividerType(), 3);
    // A divider there is replaced in place; its stripes are painted for the new kind.
    const std::vector<int> ids = Ids(list);
    kSCDiv* turn = list.AddDivider(kSCDiv::kTwoWayLeftTurn, kFigureScale, m_settings.Store());
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(Kinds(list), "S1 H S1 L S2 L S5 D2 S4 L S1 H S1");
    EXPECT_EQ(turn->GetWidth(), 10 * 24);
    std::vector<int> replaced = ids;
    replaced[7] = turn->GetId();
    EXPECT_EQ(Ids(list), replaced);
    // Only bike lanes: no anchor.
    kStCompList bikes;
    bikes.AddTail(new kSCStrp(SPoint(0, 0), SPoint(10, 0)));
    bikes.AddTail(new kSCLane(48, 1));
    bikes.AddTail(new kSCStrp(SPoint(0, 0), SPoint(10, 0)));
    EXPECT_EQ(bikes.FindDividerAnchor(), nullptr);
    EXPECT_EQ(bikes.AddDivider(kSCDiv::kRaisedDepressed, kFigureScale, m_settings.Store()), nullptr);
}

TEST_F(kStCompListTest, AddingShouldersAndBikeLanes)
{
    auto street = StraightStreet(m_settings.Store(), 2, 120, 0, 48);
    kStCompList& list = street->Components();
    EXPECT_NE(list.AddShoulder(48, SPoint(500, -200)), 0);
    EXPECT_EQ(Kinds(list), "S1 L S2 L S1 H S1");
    street->Recalc();
    // That side has one already.
    EXPECT_NE(list.AddShoulder(48, SPoint(500, -200)), 0);
    EXPECT_EQ(Kinds(list), "S1 L S2 L S1 H S1");
    EXPECT_NE(list.AddShoulder(48, SPoint(500, 200)), 0);
    EXPECT_EQ(Kinds(list), "S1 H S1 L S2 L S1 H S1");
    street->Recalc();
    // Near the middle stripe (lanes on both sides): before it, both stripes solid.
    EXPECT_NE(list.AddBikeLane(48, SPoint(500, 0)), 0);
    EXPECT_EQ(Kinds(list), "S1 H S1 L S1 B S1 L S1 H S1");
}

TEST_F(kStCompListTest, VehiclesTurnWithTheirLanes)
{
    auto street = StraightStreet(m_settings.Store(), 2, 120, 1, 48);
    const kStCompList& list = street->Components();
    const struct {
        const char* setting;
        bool applies;
        double first;
        double second;
    } cases[] = {{"2", true, kPi, 0.0}, {"1", true, 0.0, kPi}, {"0", false, 0.0, 0.0}};
    for (const auto& c : cases) {
        OwnSettings settings;
        settings.Set("AutoVehicleRotation", c.setting);
        double first = -1.0;
        double second = -1.0;
        EXPECT_EQ(list.GetAutoVehicleRotation(SPoint(500, 60), settings.Store(), first), c.applies) << c.setting;
        EXPECT_EQ(list.GetAutoVehicleRotation(SPoint(500, -60), settings.Store(), second), c.applies) << c.setting;
        if (!c.applies)
            continue;
        EXPECT_NEAR(first, c.first, 1e-9) << c.setting;
        EXPECT_NEAR(second, c.second, 1e-9) << c.setting;
        // On a shoulder there is nothing to turn by.
        double angle = 7.0;
        EXPECT_FALSE(list.GetAutoVehicleRotation(SPoint(500, 150), settings.Store(), angle));
        EXPECT_EQ(angle, 7.0);
    }
    // In a divider the side of its centre line decides.
    auto divided = StraightStreet(m_settings.Store(), 2, 120, 0, 48);
    divided->Components().AddDivider(kSCDiv::kRaisedDepressed, kFigureScale, m_settings.Store());
    divided->Recalc();
    kSCDiv* divider = nullptr;
    ASSERT_TRUE(divided->Components().FindDivider(divider));
    const double y = divider->CentreLine().GetStart().y;
    double above = -1.0;
    double below = -1.0;
    ASSERT_TRUE(divided->Components().GetAutoVehicleRotation(SPoint(500, y + 10), m_world.Store(), above));
    ASSERT_TRUE(divided->Components().GetAutoVehicleRotation(SPoint(500, y - 10), m_world.Store(), below));
    EXPECT_NEAR(above, kPi, 1e-9);
    EXPECT_NEAR(below, 0.0, 1e-9);
    // On the centre line itself the two sides agree.
    double onLine = -1.0;
    ASSERT_TRUE(divided->Components().GetAutoVehicleRotation(SPoint(500, y), m_world.Store(), onLine));
    EXPECT_NEAR(onLine, 0.0, 1e-9);
}

TEST_F(kStCompListTest, ANewNameLabelReplacesTheOld)
{
    kStCompList list;
    list.AddTail(new kSCStrp(SPoint(0, 0), SPoint(10, 0)));
    list.SetName(new kSCName());
    list.SetName(new kSCName());
    EXPECT_EQ(Kinds(list), "S1 N");
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
    list.SetName(nullptr);
    EXPECT_EQ(Kinds(list), "S1");
}

// Renewing the areas' ids, or some of them while the others are replaced, does what
// replacing them all by new areas with the same breaks does: the same ids, order, hide
// settings and selection, with the areas at the end of the list, behind a label, two of
// them with the same breaks, or one more area to come.
TEST_F(kStCompListTest, RenewingAreaIdsAsReplacingThem)
{
    const auto breakAt = [](int x, int curbReturn) {
        return kBreakLine(x, SPoint(x, 50), SPoint(x, -50), curbReturn, curbReturn + 1, 0, 1);
    };
    const auto describe = [](const kStCompList& list) {
        std::string text;
        for (const auto& member : list.GetMembers()) {
            text += std::string(member->GetRuntimeClass()->m_lpszClassName) + std::to_string(member->GetId());
            if (const auto* area = dynamic_cast<const kSCInt*>(member.get()))
                text += area->HidesInteriorStripes() ? "h" : "s";
            text += list.IsSelected(member->GetId()) ? "* " : " ";
        }
        return text;
    };
    struct Case {
        const char* name;
        bool labelAfter;
        int secondBreaks;
        bool oneMore;
    };
    const Case cases[] = {{"areas last", false, 20, false},
                          {"a label after them", true, 20, false},
                          {"the same breaks", false, 1, false},
                          {"one more", false, 20, true},
                          {"one more behind a label", true, 20, true}};
    for (const Case& c : cases) {
        kStCompList replaced;
        kStCompList renewed;
        kStCompList mixed;
        for (kStCompList* list : {&replaced, &renewed, &mixed}) {
            list->AddTail(new kSCStrp(SPoint(0, 0), SPoint(1000, 0)));
            list->AddTail(new kSCInt(breakAt(100, 1), breakAt(200, 3), kSCInt::kKindBetween));
            list->AddTail(new kSCInt(breakAt(300, c.secondBreaks), breakAt(400, c.secondBreaks + 2),
                                     kSCInt::kKindBetween));
            if (c.labelAfter)
                list->SetName(new kSCName());
            list->IntersectionAreas().front()->SetHideInteriorStripes(false);
            list->SelectById(list->IntersectionAreas().back()->GetId());
        }
        // The areas in list order, into an array emptied first.
        std::vector<kSCInt*> collected{nullptr};
        mixed.CollectIntersections(collected);
        EXPECT_EQ(collected, (std::vector<kSCInt*>{MemberAt<kSCInt>(mixed, 1), MemberAt<kSCInt>(mixed, 2)})) << c.name;
        const auto sameAs = [&](const kSCInt& area) {
            return std::make_unique<kSCInt>(breakAt(area.FirstEdge().start.x, area.FirstCurbReturnIds()[0]),
                                            breakAt(area.SecondEdge().start.x, area.SecondCurbReturnIds()[0]),
                                            kSCInt::kKindBetween);
        };
        const auto oneMore = [&](std::vector<std::unique_ptr<kSCInt>>& made) {
            if (c.oneMore)
                made.push_back(std::make_unique<kSCInt>(breakAt(500, 40), breakAt(600, 42), kSCInt::kKindBetween));
        };
        std::vector<std::unique_ptr<kSCInt>> made;
        for (const kSCInt* area : replaced.IntersectionAreas())
            made.push_back(sameAs(*area));
        oneMore(made);
        replaced.ReplaceIntersectionAreas(made);
        if (!c.oneMore) {
            renewed.RenewIntersectionAreaIds(renewed.IntersectionAreas(), c.secondBreaks != 1);
            EXPECT_EQ(describe(renewed), describe(replaced)) << c.name;
            EXPECT_EQ(renewed.Selected(), replaced.Selected()) << c.name;
        }
        // The first area stays, the second is made anew.
        const std::vector<kSCInt*> old = mixed.IntersectionAreas();
        std::vector<std::unique_ptr<kSCInt>> some;
        some.emplace_back();
        some.push_back(sameAs(*old[1]));
        oneMore(some);
        mixed.ReplaceIntersectionAreas(some, old, c.secondBreaks != 1);
        EXPECT_EQ(describe(mixed), describe(replaced)) << c.name;
        EXPECT_EQ(mixed.Selected(), replaced.Selected()) << c.name;
    }
}

} // namespace
