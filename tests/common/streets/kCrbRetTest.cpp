#include "IntersectionTestSupport.h"

#include "MenuOutline.h"
#include "common/context/kMouseEvent.h"
#include "common/model/kCmdRecalcStreets.h"
#include "common/model/kStreetsLayer.h"
#include "common/streets/kBorderManager.h"
#include "common/streets/kBreakLine.h"
#include "common/styles/ksDragTracker.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

class kCrbRetTest : public CrossingStreetsTest
{
protected:
    // The north-east corner alone: apex (240, 240) on A's first edge and B's last edge.
    kCrbRet* NorthEast()
    {
        kCrbRet* corner = Corner(*m_a, FirstEdge(*m_a), +1, *m_b, LastEdge(*m_b), +1);
        m_layer->AddShape(corner, false);
        return corner;
    }
    // One step on the shape through the drawing's path routing, as a bar's verb comes.
    int Verb(kShape& shape, const std::string& verb)
    {
        kCmdRecord record(m_context.get(), verb);
        return m_drawing->ExecuteOnPath(record, PathOf(shape));
    }
    // The tangent grip of the curb return dragged to the point, as the layer drives a
    // grip drag: begin, one step, end, in one group; the number of rebuilds it asks for.
    int DragGrip(kCrbRet& corner, const SPoint& grip, const SPoint& to)
    {
        corner.RemoveHandles();
        corner.ShowHandles(sdc());
        // The drag starts with the first motion, already 10 pixels off the grip pressed.
        kMouseEvent first(m_context.get(), kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(grip.x + 50, grip.y),
                          grip);
        EXPECT_TRUE(corner.BeginHandleDrag(first, *m_context));
        kCmdGroup group(*m_drawing);
        for (DWORD id : PathOf(corner))
            group.PushPath(id);
        kMouseEvent move(m_context.get(), kMouseEvent::kMove, 0, to, grip);
        corner.DragStep(move, group);
        kMouseEvent up(m_context.get(), kMouseEvent::kLeftUp, 0, to, grip);
        corner.EndDrag(up, group);
        EXPECT_FALSE(corner.IsDragging());
        return group.GetRecalcCount();
    }
};

// The record with every field: version 1, the shape record, the points, the distances
// in their stored order and the four ids.
TEST_F(kCrbRetTest, RecordGoldenBytesAndRoundTrips)
{
    kCrbRet& corner = *NorthEast();
    const Bytes shape = StoreBytes([&](CArchive& ar) { static_cast<kShape&>(corner).kShape::Serialize(ar); });
    const Bytes expected = Concat({Bytes{1}, shape, Point16(240, 240), Point16(360, 240), Point16(240, 360),
                                   Double(1440), Double(1440), Double(1560), Double(1560), Double(120), Double(120),
                                   Long(m_a->GetId()), Long(FirstEdge(*m_a).GetId()), Long(m_b->GetId()),
                                   Long(LastEdge(*m_b).GetId())});
    const Bytes record = StoreBytes([&](CArchive& ar) { corner.Serialize(ar); });
    EXPECT_EQ(record, expected);

    // Far points take the long form; every record reads back to the same bytes, by name
    // too, and the geometry memento alone does the same.
    kCrbRet far(corner);
    far.MoveBy(SSize(100000, -70000));
    for (kCrbRet* original : {&corner, &far}) {
        const Bytes bytes = StoreObject(*original);
        auto copy = LoadObject<kCrbRet>(bytes, RUNTIME_CLASS(kCrbRet));
        ASSERT_TRUE(copy);
        EXPECT_EQ(StoreObject(*copy), bytes);
        EXPECT_EQ(copy->Tangent2(), original->Tangent2());
        const Bytes geometry = StoreBytes([&](CArchive& ar) { original->SerializeGeometry(ar); });
        kCrbRet fromGeometry;
        EXPECT_EQ(LoadBytes(geometry, [&](CArchive& ar) { fromGeometry.SerializeGeometry(ar); }), 0u);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { fromGeometry.SerializeGeometry(ar); }), geometry);
    }
    const Bytes farGeometry = StoreBytes([&](CArchive& ar) { far.SerializeGeometry(ar); });
    EXPECT_EQ(Bytes(farGeometry.begin(), farGeometry.begin() + 9), Point32(100240, -69760));

    // A record cut short raises the archive's error instead of reading past the end.
    const Bytes bytes = StoreObject(corner);
    for (size_t cut : {size_t(1), bytes.size() / 2, bytes.size() - 1}) {
        kCrbRet* read = nullptr;
        EXPECT_THROW(LoadBytes(Bytes(bytes.begin(), bytes.begin() + long(cut)),
                               [&](CArchive& ar) { read = static_cast<kCrbRet*>(ar.ReadOwnedObject(RUNTIME_CLASS(kCrbRet))); }),
                     CArchiveException)
            << cut;
        delete read;
    }
}

// Construction and Update put each tangent on its edge's main stripe at the tangent
// position, the setback being the distance between the positions.
TEST_F(kCrbRetTest, TangentsLieOnTheirEdgesAtTheTangentPositions)
{
    struct Case {
        double cross1, tangent1, cross2, tangent2;
    };
    const Case cases[] = {{1440, 1560, 1440, 1560}, {1440, 1300, 1440, 1440}, {1440, 2000.5, 1440, 1000}};
    kSCStrp& edge1 = FirstEdge(*m_a);
    kSCStrp& edge2 = LastEdge(*m_b);
    kCrbRet updated;
    for (const Case& c : cases) {
        kCrbRet made(SPoint(240, 240), m_a->GetId(), edge1, c.cross1, c.tangent1, m_b->GetId(), edge2, c.cross2,
                     c.tangent2);
        updated.Update(SPoint(240, 240), m_a->GetId(), edge1, c.cross1, c.tangent1, m_b->GetId(), edge2, c.cross2,
                       c.tangent2);
        for (const kCrbRet* corner : {static_cast<const kCrbRet*>(&made), static_cast<const kCrbRet*>(&updated)}) {
            EXPECT_LE(edge1.Stripe().Distance(corner->Tangent1()), 1.0);
            EXPECT_LE(edge2.Stripe().Distance(corner->Tangent2()), 1.0);
            EXPECT_NEAR(edge1.Stripe().DistanceAlong(corner->Tangent1()), c.tangent1, 1.0);
            EXPECT_NEAR(edge2.Stripe().DistanceAlong(corner->Tangent2()), c.tangent2, 1.0);
            EXPECT_DOUBLE_EQ(corner->Setback1(), std::fabs(c.cross1 - c.tangent1));
            EXPECT_DOUBLE_EQ(corner->Setback2(), std::fabs(c.cross2 - c.tangent2));
            EXPECT_EQ(corner->Edge1(), edge1.GetId());
            EXPECT_EQ(corner->Edge2(), edge2.GetId());
        }
    }
    EXPECT_EQ(updated.PropertyBarId(), 7072);
}

// The curve joins the tangents, stays inside the triangle they make with the apex, and
// is tangent to each border there (its first and last pieces point at the apex).
TEST_F(kCrbRetTest, TheCurveIsTangentToBothBordersAndDrawnWithTheOwnStyle)
{
    kCrbRet& corner = *NorthEast();
    corner.GetStyle().SetLineWidth(0);
    corner.Draw(sdc());
    const auto lines = Polylines();
    ASSERT_FALSE(lines.empty());
    std::vector<SPoint> curve;
    for (const auto& piece : lines)
        curve.insert(curve.end(), piece.begin(), piece.end());
    // Inside the triangle of the tangents and the apex.
    for (const SPoint& p : curve) {
        EXPECT_GE(p.x, 240 - 1);
        EXPECT_GE(p.y, 240 - 1);
        EXPECT_LE(p.x + p.y, 360 + 240 + 1) << p.x << "," << p.y;
    }
    // Near the first tangent the curve runs along border 1 (y = 240), near the second
    // along border 2 (x = 240).
    SPoint nearest1 = curve.front();
    SPoint nearest2 = curve.front();
    for (const SPoint& p : curve) {
        if (p.Distance(corner.Tangent1()) < nearest1.Distance(corner.Tangent1()))
            nearest1 = p;
        if (p.Distance(corner.Tangent2()) < nearest2.Distance(corner.Tangent2()))
            nearest2 = p;
    }
    EXPECT_LE(nearest1.Distance(corner.Tangent1()), 1.0);
    EXPECT_LE(nearest2.Distance(corner.Tangent2()), 1.0);
    // The quadratic curve's middle, (t1 + 2 apex + t2) / 4, lies within one flattening
    // step of a drawn vertex.
    const SPoint middle((360 + 480 + 240) / 4, (240 + 480 + 360) / 4);
    double closest = 1e9;
    for (const SPoint& p : curve)
        closest = std::min(closest, p.Distance(middle));
    EXPECT_LE(closest, 2.0 * sdc().GetFlatness() + 1.0);
    // No apex mark off the editor's own context.
    EXPECT_TRUE(Ellipses().empty());
}

// The hit test and distance answer from the present curve: before any paint and after
// a transform.
TEST_F(kCrbRetTest, HitsFollowTheCurrentCurveNotTheLastPaint)
{
    kCrbRet& corner = *NorthEast();
    corner.GetStyle().SetLineWidth(0);
    const SPoint onCurve(270, 270); // (t1 + 2 apex + t2) / 4
    EXPECT_TRUE(corner.HitTest(onCurve, 2.0));
    EXPECT_NEAR(corner.Distance(onCurve), 0.0, 1.0);
    EXPECT_FALSE(corner.HitTest(SPoint(240, 240), 2.0));

    corner.Draw(sdc());
    Matrix shift;
    shift.SetSize(3, 3);
    shift.SetTranslation(SPoint(1000, 0));
    corner.Transform(shift);
    EXPECT_FALSE(corner.HitTest(onCurve, 2.0));
    EXPECT_TRUE(corner.HitTest(SPoint(1270, 270), 2.0));
    EXPECT_GT(corner.Distance(onCurve), 900.0);
    // A wide line widens the hit by half its width.
    corner.GetStyle().SetLineWidth(40);
    EXPECT_TRUE(corner.HitTest(SPoint(1270 + 14, 270 + 14), 0.0));
    EXPECT_NEAR(corner.Distance(SPoint(1270 + 14, 270 + 14)), 0.0, 1.0);
    // MoveBy keeps the cached points valid; they move too.
    corner.MoveBy(SSize(-1000, 0));
    EXPECT_TRUE(corner.HitTest(onCurve, 0.0));
    SRect bounds;
    corner.GetBounds(bounds);
    EXPECT_EQ(bounds, SRect(SPoint(240, 240), SPoint(360, 360)));
    // A rebuild's update that moves the tangents twice as far out: the painted curve is
    // made again, its middle now at (300, 300).
    corner.Draw(sdc());
    corner.Update(corner.Apex(), corner.Street1(), FirstEdge(*m_a), corner.CrossPos1(),
                  2 * corner.TangentPos1() - corner.CrossPos1(), corner.Street2(), LastEdge(*m_b),
                  corner.CrossPos2(), 2 * corner.TangentPos2() - corner.CrossPos2());
    EXPECT_TRUE(corner.HitTest(SPoint(300, 300), 0.0));
    EXPECT_FALSE(corner.HitTest(onCurve, 0.0));
}

// Which borders a curb return joins, which stretches it covers and how two meet.
TEST_F(kCrbRetTest, BordersAndStretches)
{
    kBorderManager aFirst(m_a, &FirstEdge(*m_a));
    kBorderManager aLast(m_a, &LastEdge(*m_a));
    kBorderManager bLast(m_b, &LastEdge(*m_b));
    const kCrbRet& corner = *NorthEast();
    EXPECT_TRUE(corner.Matches(aFirst, bLast));
    EXPECT_TRUE(corner.Matches(bLast, aFirst));
    EXPECT_FALSE(corner.Matches(aLast, bLast));
    EXPECT_FALSE(corner.Matches(aFirst, aFirst));

    // Both ends of the stretch count, in either order of crossing and tangent.
    EXPECT_TRUE(corner.ContainsPositionOn(aFirst, 1440));
    EXPECT_TRUE(corner.ContainsPositionOn(aFirst, 1560));
    EXPECT_TRUE(corner.ContainsPositionOn(bLast, 1500));
    EXPECT_FALSE(corner.ContainsPositionOn(aFirst, 1439.9));
    EXPECT_FALSE(corner.ContainsPositionOn(aFirst, 1560.1));
    EXPECT_FALSE(corner.ContainsPositionOn(aLast, 1500));

    int edge = 0;
    EXPECT_TRUE(corner.GetEdgeOnStreet(m_b->GetId(), edge));
    EXPECT_EQ(edge, LastEdge(*m_b).GetId());
    EXPECT_FALSE(corner.GetEdgeOnStreet(99, edge));

    // The crossings of a border stay sorted and hold each value once; the tangents
    // inside their edge stripes join them.
    aFirst.AddCrossing(900);
    aFirst.AddCrossing(300);
    aFirst.AddCrossing(900);
    std::vector<kBorderManager*> borders{&aLast, &aFirst, &bLast};
    corner.AddTangentsTo(borders);
    corner.AddTangentsTo(borders);
    EXPECT_EQ(aFirst.Crossings(), (std::vector<double>{300, 900, 1560}));
    EXPECT_EQ(bLast.Crossings(), (std::vector<double>{1560}));
    EXPECT_TRUE(aLast.Crossings().empty());
    EXPECT_EQ(aFirst.GetStreetId(), m_a->GetId());
    EXPECT_EQ(aFirst.GetEdgeId(), FirstEdge(*m_a).GetId());
}

TEST_F(kCrbRetTest, OverlapsAndMerging)
{
    // A second corner on A's first edge whose stretch (1500 back to 1380) crosses the
    // first one's (1440 on to 1560), its other side on B's first edge.
    kCrbRet& first = *NorthEast();
    kSCStrp& aEdge = FirstEdge(*m_a);
    kSCStrp& bEdge = FirstEdge(*m_b);
    kCrbRet second(SPoint(300, 240), m_a->GetId(), aEdge, 1500, 1380, m_b->GetId(), bEdge, 1440, 1600);
    kCrbRet apart(SPoint(-240, 240), m_a->GetId(), aEdge, 960, 840, m_b->GetId(), bEdge, 1440, 1560);
    kCrbRet elsewhere(SPoint(240, -240), m_a->GetId(), LastEdge(*m_a), 1440, 1560, 7, bEdge, 10, 20);
    EXPECT_TRUE(first.Overlaps(second));
    EXPECT_TRUE(second.Overlaps(first));
    EXPECT_FALSE(first.Overlaps(apart));
    EXPECT_FALSE(first.Overlaps(elsewhere));

    first.SetSetbacks(130, 140);
    first.MergeWith(second);
    // Both tangents on the shared border meet at the apexes' middle, at the middle of
    // the crossings; the other borders and the setbacks stay.
    EXPECT_EQ(first.Tangent1(), SPoint(270, 240));
    EXPECT_EQ(second.Tangent1(), SPoint(270, 240));
    EXPECT_DOUBLE_EQ(first.TangentPos1(), 1470);
    EXPECT_DOUBLE_EQ(second.TangentPos1(), 1470);
    EXPECT_DOUBLE_EQ(first.TangentPos2(), 1560);
    EXPECT_DOUBLE_EQ(second.TangentPos2(), 1600);
    EXPECT_DOUBLE_EQ(first.Setback1(), 130);
    EXPECT_DOUBLE_EQ(first.Setback2(), 140);
    EXPECT_DOUBLE_EQ(second.Setback1(), 120);
}

// The streets' rebuild takes a side's record back while its curb return keeps its
// stamp: every change of the placement gives a new one, and so does every copy.
TEST_F(kCrbRetTest, EveryChangeOfThePlacementGivesANewStamp)
{
    kCrbRet& corner = *NorthEast();
    kSCStrp& aEdge = FirstEdge(*m_a);
    kSCStrp& bEdge = FirstEdge(*m_b);
    const kCrbRet other(SPoint(300, 240), m_a->GetId(), aEdge, 1500, 1380, m_b->GetId(), bEdge, 1440, 1600);
    const Bytes otherGeometry = StoreBytes([&](CArchive& ar) { const_cast<kCrbRet&>(other).SerializeGeometry(ar); });
    const struct {
        const char* name;
        std::function<void(kCrbRet&)> change;
    } changes[] = {
        {"move", [](kCrbRet& c) { c.MoveBy(SSize(10, 0)); }},
        {"scale", [](kCrbRet& c) { c.Scale(2.0); }},
        {"placement", [&](kCrbRet& c) { c.SetPlacement(other.GetPlacement()); }},
        {"update", [&](kCrbRet& c) {
             c.Update(SPoint(250, 240), m_a->GetId(), aEdge.GetId(), 1450, 1570, SPoint(370, 240), m_b->GetId(),
                      LastEdge(*m_b).GetId(), 1440, 1560, c.Tangent2());
         }},
        {"geometry", [&](kCrbRet& c) { LoadBytes(otherGeometry, [&](CArchive& ar) { c.SerializeGeometry(ar); }); }},
        {"setbacks", [](kCrbRet& c) { c.SetSetbacks(130, 140); }},
        {"merge", [](kCrbRet& c) {
             kCrbRet second(c);
             second.MoveBy(SSize(60, 0));
             const std::uint64_t before = second.Stamp();
             c.MergeWith(second);
             EXPECT_NE(second.Stamp(), before);
         }},
    };
    for (const auto& c : changes) {
        kCrbRet copy(corner);
        EXPECT_NE(copy.Stamp(), corner.Stamp()) << c.name;
        const std::uint64_t before = copy.Stamp();
        c.change(copy);
        EXPECT_NE(copy.Stamp(), before) << c.name;
    }
}

// The break lines across street A from the corners at B.
TEST_F(kCrbRetTest, BreakLinesOfEachPairing)
{
    const std::vector<kCrbRet*> corners = FourCorners();
    const kCrbRet& northWest = *corners[0];
    const kCrbRet& southWest = *corners[1];
    const kCrbRet& northEast = *corners[2];
    const kCrbRet& southEast = *corners[3];
    const int a = m_a->GetId();
    const double setback = 96;

    // Across A on the same border of B, turning the same way: pairing 1, the break the
    // setback from each apex toward its tangent.
    kBreakLine pair;
    ASSERT_TRUE(northEast.MakeBreakLinePair(a, southEast, setback, pair));
    EXPECT_DOUBLE_EQ(pair.position, 1440 + 96);
    EXPECT_EQ(pair.pointA, SPoint(336, 240));
    EXPECT_EQ(pair.pointB, SPoint(336, -240));
    EXPECT_EQ(pair.curbReturnA, northEast.GetId());
    EXPECT_EQ(pair.curbReturnB, southEast.GetId());
    EXPECT_EQ(pair.areaBefore, 1);
    EXPECT_EQ(pair.pairing, 1);
    kBreakLine opening;
    ASSERT_TRUE(northWest.MakeBreakLinePair(a, southWest, setback, opening));
    EXPECT_EQ(opening.areaBefore, 0);
    EXPECT_DOUBLE_EQ(opening.position, 960 - 96);
    // Different borders of B, or turning different ways: no pair; but near enough.
    kBreakLine unused;
    EXPECT_FALSE(northWest.MakeBreakLinePair(a, southEast, setback, unused));
    EXPECT_FALSE(northEast.MakeBreakLinePair(99, southEast, setback, unused));
    kBreakLine near;
    ASSERT_TRUE(northEast.MakeBreakLineNear(a, 480, southEast, setback, near));
    EXPECT_EQ(near.pairing, 2);
    EXPECT_EQ(near.pointB, SPoint(336, -240));
    EXPECT_FALSE(northWest.MakeBreakLineNear(a, 480, southEast, setback, unused));
    kCrbRet farAlong(southEast);
    farAlong.Update(SPoint(240 + 480, -240), southEast.Street1(), LastEdge(*m_a), 1440 + 480, 1560 + 480,
                    southEast.Street2(), LastEdge(*m_b), 960, 840);
    EXPECT_FALSE(northEast.MakeBreakLineNear(a, 480, farAlong, setback, unused)); // 480 apart is not closer

    // A single one on the first edge projects across; on the last edge the projected
    // point on the first edge is pointA and the position is measured along the first edge.
    kBreakLine single;
    ASSERT_TRUE(northEast.MakeBreakLineSingle(a, FirstEdge(*m_a), LastEdge(*m_a), setback, single));
    EXPECT_EQ(single.pointA, SPoint(336, 240));
    EXPECT_EQ(single.pointB, SPoint(336, -240));
    EXPECT_EQ(single.curbReturnA, northEast.GetId());
    EXPECT_EQ(single.curbReturnB, 0);
    EXPECT_EQ(single.pairing, 3);
    kBreakLine onLast;
    ASSERT_TRUE(southWest.MakeBreakLineSingle(a, FirstEdge(*m_a), LastEdge(*m_a), setback, onLast));
    EXPECT_EQ(onLast.pointA, SPoint(-336, 240));
    EXPECT_EQ(onLast.pointB, SPoint(-336, -240));
    EXPECT_NEAR(onLast.position, 864, 1.0);
    EXPECT_EQ(onLast.curbReturnA, 0);
    EXPECT_EQ(onLast.curbReturnB, southWest.GetId());
    EXPECT_EQ(onLast.areaBefore, 0);
    EXPECT_FALSE(northEast.MakeBreakLineSingle(99, FirstEdge(*m_a), LastEdge(*m_a), setback, unused));

    // A curb return without a stretch on this side breaks at its apex.
    kCrbRet flat(northEast);
    flat.Update(SPoint(240, 240), a, FirstEdge(*m_a), 1440, 1440, m_b->GetId(), LastEdge(*m_b), 1440, 1560);
    double position = 0;
    SPoint point;
    flat.BreakPointOnSide1(position, point, setback);
    EXPECT_EQ(point, SPoint(240, 240));
    EXPECT_DOUBLE_EQ(position, 1440);
    flat.BreakPointOnSide2(position, point, setback);
    EXPECT_EQ(point, SPoint(240, 336));
    EXPECT_DOUBLE_EQ(position, 1536);
}

TEST_F(kCrbRetTest, SetbackTextShowsOneLengthOrTwo)
{
    kCrbRet& corner = *NorthEast();
    EXPECT_EQ(corner.GetSetbackText(kFigureScale, m_world.Store()), "Setbacks: 5'");
    corner.Update(SPoint(240, 240), m_a->GetId(), FirstEdge(*m_a), 1440, 1560, m_b->GetId(), LastEdge(*m_b), 1440,
                  1440 + 180);
    EXPECT_EQ(corner.GetSetbackText(kFigureScale, m_world.Store()), "Setbacks: 5' & 7' 6\"");
    // Each is the straight distance of the tangent from the apex, not the stored setback.
    corner.SetSetbacks(999, 999);
    EXPECT_EQ(corner.GetSetbackText(kFigureScale, m_world.Store()), "Setbacks: 5' & 7' 6\"");
}

// The bar's two verbs, each one step that rebuilds the streets; undo restores the bytes.
TEST_F(kCrbRetTest, SetbackVerbsAreStepsThatRebuildTheStreets)
{
    kCrbRet& corner = *NorthEast();
    const double unit = kFigureScale.WorldToLogical(1.0);
    struct Case {
        const char* verb;
        const char* step;
        double setback1, setback2;
    };
    const Case cases[] = {{"INCSETBACK", "Increase Setbacks", 30 + unit, 0.5 + unit},
                          {"DECSETBACK", "Decrease Setbacks", 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        corner.SetSetbacks(30, 0.5);
        kStreetsLayer::Of(m_layer)->RecalcIntersections(kFigureScale, m_settings.Store());
        const Bytes before = DerivedBytes(*m_layer);
        ASSERT_NE(Verb(corner, c.verb), 0);
        // The rebuild after the step keeps the new setbacks at this corner.
        EXPECT_DOUBLE_EQ(corner.Setback1(), c.setback1);
        EXPECT_DOUBLE_EQ(corner.Setback2(), c.setback2);
        EXPECT_EQ(MembersOf<kCrbRet>(m_layer->Members()).size(), 4u);
        EXPECT_EQ(UndoText(), std::string("Undo ") + c.step);
        kCmdGroup* group = NewestStep();
        EXPECT_EQ(group->GetCommandCount(), 1);
        EXPECT_EQ(group->GetRecalcCount(), 1);
        const Bytes after = DerivedBytes(*m_layer);
        Undo();
        EXPECT_EQ(DerivedBytes(*m_layer), before);
        Redo();
        EXPECT_EQ(DerivedBytes(*m_layer), after);
    }
    // Other verbs are the shape's.
    EXPECT_EQ(Verb(corner, "NOSUCHVERB"), 0);
}

TEST_F(kCrbRetTest, PropertiesAndTheContextMenu)
{
    kCrbRet& corner = *NorthEast();
    m_dialogs.replies.push_back({IDCANCEL, {}, {}});
    kCmdGroup group(*m_drawing);
    for (DWORD id : PathOf(corner))
        group.PushPath(id);
    kCommandEvent properties(m_context.get(), kCmdIdProperties);
    corner.OnCommand(properties, group);
    group.Do(*m_context);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].title, "Shape Properties");
    ASSERT_EQ(m_dialogs.calls[0].pages.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].pages[0].dialogId, 96u);

    kMouseEvent right(m_context.get(), kMouseEvent::kRightUp, 0, SPoint(270, 270), SPoint(270, 270));
    kCmdGroup menuGroup(*m_drawing);
    corner.OnMouseEvent(right, menuGroup);
    ASSERT_NE(m_context->GetPopupMenu(), nullptr);
    EXPECT_EQ(MenuOutline(*m_context->GetPopupMenu()),
              "> \n  32774 Properties...\n  -\n  > &Arrange\n    32772 Bring to &Front\n    32773 Send to &Back\n  <\n<\n");
    EXPECT_EQ(m_context->GetPopupPoint(), SPoint(270, 270));
    EXPECT_EQ(menuGroup.GetCommandCount(), 0);
}

// A tangent grip slides along its own border, the other side stays; the drag's end
// asks for a rebuild. With the street gone nothing moves.
TEST_F(kCrbRetTest, TangentGripsSlideAlongTheirBorders)
{
    kCrbRet& corner = *NorthEast();
    EXPECT_EQ(DragGrip(corner, corner.Tangent2(), SPoint(300, 600)), 1);
    EXPECT_EQ(corner.Tangent2(), SPoint(240, 600));
    EXPECT_DOUBLE_EQ(corner.TangentPos2(), 1800);
    EXPECT_DOUBLE_EQ(corner.Setback2(), 360);
    EXPECT_EQ(corner.Tangent1(), SPoint(360, 240));
    // Past the apex the setback is the mirrored one.
    DragGrip(corner, corner.Tangent2(), SPoint(200, 0));
    EXPECT_EQ(corner.Tangent2(), SPoint(240, 0));
    EXPECT_DOUBLE_EQ(corner.Setback2(), 240);

    // A press away from both grips starts nothing.
    corner.RemoveHandles();
    corner.ShowHandles(sdc());
    kMouseEvent away(m_context.get(), kMouseEvent::kLeftDown, 0, SPoint(600, 600), SPoint(600, 600));
    EXPECT_FALSE(corner.BeginHandleDrag(away, *m_context));

    const SPoint tangent1 = corner.Tangent1();
    int position = 0;
    delete m_layer->RemoveShape(m_a->GetId(), position);
    m_a = nullptr;
    DragGrip(corner, tangent1, SPoint(700, 260));
    EXPECT_EQ(corner.Tangent1(), tangent1);
    EXPECT_DOUBLE_EQ(corner.TangentPos1(), 1560);
}

// The apex mark shows only on the editor window's own context with the setting on.
TEST_F(kCrbRetTest, ApexMarkOnlyOnTheEditorsContextWhenAskedFor)
{
    kCrbRet& corner = *NorthEast();
    struct Case {
        bool editor;
        const char* setting;
        bool marked;
    };
    const Case cases[] = {{false, "0", false}, {true, "0", false}, {false, "1", false}, {true, "1", true}};
    // The context reads the settings it is given.
    sdc().SetSettings(m_settings.Store());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.editor ? "editor " : "other ") + c.setting);
        m_settings.SetIn("Visual", "ShowApexMarks", c.setting);
        sdc().m_bEditorWindow = c.editor ? TRUE : FALSE;
        Recorder().Clear();
        corner.Draw(sdc());
        EXPECT_EQ(!LinesStartingWith("DeviceEllipse").empty() || !Ellipses().empty(), c.marked);
        EXPECT_EQ(!LinesStartingWith("SetPixel").empty(), c.marked);
        EXPECT_FALSE(Polylines().empty());
    }
    sdc().m_bEditorWindow = FALSE;
}

} // namespace
