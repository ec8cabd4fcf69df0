/*
 * Exercises a street shape: a centreline with a list of components that a layout places across it,
 * from the first edge to the last. Most tests build a lone street with StraightStreet and read
 * positions back through Offsets; the dragging, label and hook tests use the street the fixture
 * has put in a drawing, where Step runs an edit and Undo takes it back to the bytes that State
 * gave before. Drawing through sdc() goes to one recorder, so a test that counts lines again
 * clears it first. The last test stands outside the fixture and limits what drawing a street read
 * from stored bytes may cost.
 */
#include "ShapeInDrawingTest.h"
#include "StreetTestSupport.h"

#include "common/context/Sdc.h"
#include "common/context/kMouseEvent.h"
#include "common/figures/olArc.h"
#include "common/figures/olOffsetArc.h"
#include "common/figures/olPolyArc.h"
#include "common/model/kStreetServices.h"
#include "common/streets/kStrtLayer.h"
#include "common/model/kSymbolServices.h"
#include "common/styles/ksDrawTracker.h"
#include "common/geometry/SPointQuad.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingBackEnd.h"
#include "common/application/CommandIds.h"
#include "tests/support/common/application/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>

namespace {

// Streets alone, and a two-lane street with shoulders in a drawing's layer.
class kStrtTest : public ShapeInDrawingTest
{
protected:
    // Two lanes of 120 and a shoulder of 48 on each side make a total width of 48 + 240 + 48 =
    // 336, so the edge stripes lie at 168 and -168. The label and hook tests count on these
    // numbers. release() gives the street up, so the caller has to own the raw pointer.
    kShape* MakeShape() override { return StraightStreet(m_settings.Store(), 2, 120, 1, 48).release(); }
    // Tests call this again after a step, rather than go on with a reference they took before the
    // edit.
    kStrt& Shape() { return ShapeAs<kStrt>(); }

    // gtest makes a new fixture object for each test, and this member with it, so the lane width
    // that the profile test sets is set on that test's own member.
    OwnSettings m_settings;
};

// The lateral offset at which a component was placed on the street along the x axis.
int PlacedAt(const kShape& member)
{
    // The y of the start is the lateral offset only while the centreline runs rightwards along y =
    // 0. Once a street has been moved, the move is part of the value too, so
    // MovesShiftEverythingWithoutALayout adds it back before it compares.
    if (const auto* stripe = dynamic_cast<const kSCStrp*>(&member))
        return stripe->AxisExtension().GetStart().y;
    if (const auto* region = dynamic_cast<const kSCRgn*>(&member))
        return region->CentreLine().GetStart().y;
    // A component of another kind gives 0, which cannot be told from one that lies on the
    // centreline.
    return 0;
}

// Keeps the order of the list, so an index into the result is the index that MemberAt takes.
std::vector<int> Offsets(const kStCompList& list)
{
    std::vector<int> out;
    for (const auto& member : list.GetMembers())
        out.push_back(PlacedAt(*member));
    return out;
}

// The third argument is the lane count, the fourth the shoulder count of each side. Three lanes
// with shoulders take 3 lanes, 2 stripes between them, 2 shoulders and 4 stripes at the shoulders'
// borders, which makes 11 components.
TEST_F(kStrtTest, TheDefaultCrossSection)
{
    auto street = StraightStreet(m_settings.Store(), 3, 120, 1, 48);
    // S2 stands between two lanes; S1 stands at the outer edges and between a lane and a shoulder.
    // Without shoulders both H entries go, and one S1 with each of them.
    EXPECT_EQ(Kinds(street->Components()), "S1 H S1 L S2 L S2 L S1 H S1");
    // Ids are given out from 1 in list order, first edge to last, so here an id is the index plus
    // one.
    EXPECT_EQ(Ids(street->Components()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(street->LaneWidth(), 120);
    EXPECT_EQ(street->PropertyBarId(), 7058);
    EXPECT_EQ(street->ClassCode(), 47);
    std::string hint;
    EXPECT_TRUE(street->GetHintText(hint));
    EXPECT_EQ(hint, "To draw a street: click and drag to stretch the street, then release the mouse button.");
    // A lane count of zero or less still makes a street of one lane, since a street without a lane
    // would have nothing between its edges.
    for (const int lanes : {0, -3})
        EXPECT_EQ(Kinds(StraightStreet(m_settings.Store(), lanes, 120, 0, 48)->Components()), "S1 L S1") << lanes;
    EXPECT_EQ(street->Centre(), SPoint(500, 0));
    EXPECT_EQ(street->GetStreetName(), "");
    EXPECT_EQ(street->GetDividerType(), 0);
}

TEST_F(kStrtTest, RecordKeepsTheStoredGeometry)
{
    // The smallest cross-section, S1 L S1, puts the lane at index 1 and the edges at 60 and -60.
    auto street = StraightStreet(m_settings.Store(), 1, 120, 0, 48);
    street->SetId(6);
    // A lane moved by hand: reading must not lay it out again.
    MemberAt<kSCLane>(street->Components(), 1)->MoveBy(SSize(0, 500));
    const Bytes bytes = StoreBytes([&](CArchive& ar) { street->Serialize(ar); });
    const Bytes body = StoreBytes([&](CArchive& ar) {
        street->kShape::Serialize(ar);
        const_cast<outlineFigure&>(street->Centreline()).Serialize(ar);
        (void)ar;
    });
    // Version, the shape record, the centreline's arc by reference.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), Concat({Bytes{1, 2}, Long(6)}));
    // The centreline is stored as an object of its own class: the class tag comes first because no
    // olArc has occurred in this archive before, then follow the arc's fields.
    const Bytes arcReference = Concat({NewClass("olArc"), ArcRecord(Point16(0, 0), Point16(1000, 0), Point16(0, 0), 0, 0)});
    // One byte for the version, then the shape record. Its length is measured by storing that part
    // alone, so this test does not have to change when the base record grows.
    const size_t shapeEnd = 1 + StoreBytes([&](CArchive& ar) { street->kShape::Serialize(ar); }).size();
    EXPECT_EQ(Bytes(bytes.begin() + shapeEnd, bytes.begin() + shapeEnd + arcReference.size()), arcReference);
    // The caps and the lane width close it.
    const Bytes tail = Concat({Bytes{1}, Point16(0, 60), Point16(0, -60), Bytes{1}, Point16(1000, 60),
                               Point16(1000, -60), Long(120)});
    // Compared from the end, because the component list lies between the centreline and the caps
    // and its length need not be known here. One lane of 120 puts the cap ends at 60 and -60.
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);
    (void)body;

    // Unlike the bytes above, this record starts with the street's class tag, so it can be read
    // back without knowing the class beforehand.
    const Bytes object = StoreObject(*street);
    Bytes other = object;
    // The first byte behind the class tag is the street's version, written as 1. A record marked 4
    // must read the same, and it is written as version 1 again, as the comparison with the first
    // record shows.
    other[NewClass("kStrt").size()] = 4;
    for (const Bytes& stored : {object, other}) {
        auto read = LoadObject<kStrt>(stored, RUNTIME_CLASS(kShape));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Kinds(read->Components()), "S1 L S1");
        // Still where the hand put it. A layout during reading would have brought the lane back to
        // 0.
        EXPECT_EQ(MemberAt<kSCLane>(read->Components(), 1)->CentreLine().GetStart(), SPoint(0, 500));
        // The extent of the last drawing is not part of the record, so a street just read has an
        // empty one.
        EXPECT_EQ(read->DrawnExtent(), SRect(0, 0, 0, 0));
        SRect bounds;
        read->GetBounds(bounds);
        // The moved lane sets the top, and it counts with its centreline at 500. Half its width
        // would have given 560, and the edge stripe reaches no higher than 61.
        EXPECT_EQ(bounds.top, 500);
        EXPECT_EQ(StoreObject(*read), object);
    }

    // The geometry memento is the centreline; reading it lays the street out.
    const Bytes geometry = StoreBytes([&](CArchive& ar) { street->SerializeGeometry(ar); });
    EXPECT_EQ(geometry, arcReference);
    EXPECT_EQ(LoadBytes(geometry, [&](CArchive& ar) { street->SerializeGeometry(ar); }), 0u);
    // Reading the geometry back into the same street has run the layout, so the 500 units the lane
    // was moved by hand are gone. An undo that goes through this memento therefore does not keep
    // hand-made offsets.
    EXPECT_EQ(MemberAt<kSCLane>(street->Components(), 1)->CentreLine().GetStart(), SPoint(0, 0));
}

TEST_F(kStrtTest, ClonesKeepComponentIdsAndNoSelection)
{
    auto street = StraightStreet(m_settings.Store(), 2, 120, 1, 48);
    street->SetId(3);
    street->Components().SelectById(4);
    ASSERT_NE(street->GetSelectedComponent(), nullptr);
    // Clone hands back a plain pointer to a new shape, which the test has to own.
    std::unique_ptr<kShape> copy(street->Clone());
    auto& cloned = dynamic_cast<kStrt&>(*copy);
    // The shape's id is not copied, though the ids of the components are. An id selected in the
    // original therefore names the same component in the copy, yet the copy starts with nothing
    // selected.
    EXPECT_EQ(cloned.GetId(), 0);
    EXPECT_EQ(Ids(cloned.Components()), Ids(street->Components()));
    EXPECT_EQ(cloned.GetSelectedComponent(), nullptr);
    EXPECT_EQ(Offsets(cloned.Components()), Offsets(street->Components()));
}

// The layout starts at half the total width and walks down through the list. A stripe takes no
// width and stands on the border; a lane or shoulder is placed by its middle.
TEST_F(kStrtTest, TheLayoutPlacesEachComponentAtItsOffset)
{
    auto street = StraightStreet(m_settings.Store(), 2, 120, 1, 48);
    // Half of 336 is 168 for the first stripe. The shoulder's middle is 168 - 24 = 144, its inner
    // stripe lies at 168 - 48 = 120, the first lane's middle at 120 - 60 = 60, and the stripe
    // between the lanes at 0. The other half mirrors this.
    EXPECT_EQ(Offsets(street->Components()), (std::vector<int>{168, 144, 120, 60, 0, -60, -120, -144, -168}));
    EXPECT_EQ(street->StartCap().GetStart(), SPoint(0, 168));
    EXPECT_EQ(street->StartCap().GetEnd(), SPoint(0, -168));
    EXPECT_EQ(street->EndCap().GetStart(), SPoint(1000, 168));
    EXPECT_EQ(street->EndCap().GetEnd(), SPoint(1000, -168));
    // SRect takes left, top, right and bottom. With y growing upwards the top is the larger
    // number.
    SRect bounds;
    street->GetBounds(bounds);
    // The edge stripes' bounds count their line.
    EXPECT_EQ(bounds, SRect(-1, 169, 1001, -169));

    // An odd total: 48 + 239 + 48 = 335 starts at 167.
    auto odd = StraightStreet(m_settings.Store(), 1, 239, 1, 48);
    const std::vector<int> offsets = Offsets(odd->Components());
    EXPECT_EQ(offsets[0], 167);
    // Half of 335 loses its fraction, 167.5 to 167, before the walk begins, and the shoulder's
    // middle then follows from that start: 167 - 24 = 143.
    EXPECT_EQ(offsets[1], 143);
}

// A street needs two edge stripes to have caps, a surface or an inside. With a single stripe those
// stay as they were, while hit testing and distance still work on the components themselves.
TEST_F(kStrtTest, WithOneStripeTheCapsStayAndNothingIsInside)
{
    kStrt street;
    street.Components().AddTail(new kSCStrp(SPoint(0, 0), SPoint(10, 0)));
    street.Components().AddTail(new kSCLane(120, 0));
    // The centreline comes last on purpose: setting it lays out the components present by then, so
    // the lane is in place for the checks below without a call of Recalc.
    street.SetCentreline(new olLn(SPoint(0, 0), SPoint(1000, 0)));
    EXPECT_EQ(street.StartCap().GetStart(), SPoint(0, 0));
    EXPECT_EQ(street.StartCap().GetEnd(), SPoint(0, 0));
    // False although the lane covers the point, because the test for the inside works from the two
    // edges.
    EXPECT_FALSE(street.PointInStreet(SPoint(50, 30)));
    // The components are still hit within the bounds: the lane lies from 60 to -60.
    EXPECT_TRUE(street.HitTest(SPoint(50, 30), 1.0));
    EXPECT_DOUBLE_EQ(street.Distance(SPoint(50, 30)), 0.0);
    // A street without components answers with the largest int, so in a search for the nearest
    // shape it loses to one that has something at the point.
    EXPECT_EQ(kStrt().Distance(SPoint(0, 0)), 2147483647.0);
    // Nothing to fill without two edges.
    street.GetStyle().SetFill(0xFFFFFF, 1);
    street.Draw(sdc());
    EXPECT_TRUE(LinesStartingWith("Polygon(").empty());
}

TEST_F(kStrtTest, TheNameLabelIsPulledInToTheStreet)
{
    auto street = StraightStreet(m_settings.Store(), 2, 120, 1, 48); // total width 336
    auto* label = new kSCName();
    // The box is 80 wide and 20 high. Its height decides the last check of this test.
    label->SetBox(cfRect(SPoint(0, 0), 80, 20, 0.0));
    street->Components().SetName(label);
    label->SetFromPoint(street->Centreline(), SPoint(400, 1000));
    street->Recalc();
    // The offset asked for is kept as it was given; the layout limits only where the box is shown.
    // A wider street could thus show the label further out again.
    EXPECT_DOUBLE_EQ(label->AcrossOffset(), 1000.0);
    // Starts above any corner's y, so the first corner replaces it. The lowest of the four is the
    // side of the label that faces the street.
    double nearest = 1e9;
    for (int i = 0; i < 4; ++i)
        nearest = std::min(nearest, static_cast<double>(label->Box().GetCorner(i).y));
    EXPECT_EQ(nearest, 228.0); // (120 + 336) / 2
    // The bounds take the label in.
    SRect bounds;
    street->GetBounds(bounds);
    // The box's near side at 228 plus its height of 20.
    EXPECT_EQ(bounds.top, 248);
}

TEST_F(kStrtTest, TheLaneWidthSkipsBikeLanes)
{
    // The bike lane goes in at the middle, between the two lanes, so the list of lanes reads lane,
    // bike lane, lane.
    auto street = StraightStreet(m_settings.Store(), 2, 120, 0, 48);
    street->Components().AddBikeLane(48, SPoint(500, 0));
    street->Recalc();
    // The same width lays nothing out: a component moved by hand stays.
    MemberAt<kSCLane>(street->Components(), 1)->MoveBy(SSize(0, 7));
    street->SetLaneWidth(120);
    // With the bike lane the total is 120 + 48 + 120 = 288, half of it 144, so the first lane's
    // middle is 144 - 60 = 84. The 7 are the move by hand, which a layout would have removed.
    EXPECT_EQ(MemberAt<kSCLane>(street->Components(), 1)->CentreLine().GetStart().y, 84 + 7);
    street->SetLaneWidth(96);
    std::vector<kSCLane*> lanes;
    street->Components().CollectLanes(lanes);
    ASSERT_EQ(lanes.size(), 3u);
    EXPECT_EQ(lanes[0]->GetWidth(), 96);
    EXPECT_TRUE(lanes[1]->IsBikeLane());
    EXPECT_EQ(lanes[1]->GetWidth(), 48);
    EXPECT_EQ(lanes[2]->GetWidth(), 96);
    // 96 + 48 + 96: the two travel lanes have taken the new width, the bike lane has kept its own.
    EXPECT_EQ(street->Components().GetTotalWidth(), 240);
}

// A plain move shifts each part by the same amount and runs no layout, so hand-made offsets
// survive it, in contrast to the transforms tested next.
TEST_F(kStrtTest, MovesShiftEverythingWithoutALayout)
{
    auto street = StraightStreet(m_settings.Store(), 2, 120, 1, 48);
    // Something the layout would undo, to show that none runs.
    MemberAt<kSCLane>(street->Components(), 3)->MoveBy(SSize(0, 5));
    const std::vector<int> before = Offsets(street->Components());
    SRect bounds;
    street->GetBounds(bounds);
    street->MoveBy(SSize(30, -40));
    std::vector<int> after = Offsets(street->Components());
    // The street went down by 40, so adding 40 gives back offsets measured from the centreline.
    for (int& y : after)
        y += 40;
    EXPECT_EQ(after, before);
    // The caps move along: (0, 168) and (1000, -168) shifted by (30, -40).
    EXPECT_EQ(street->StartCap().GetStart(), SPoint(30, 128));
    EXPECT_EQ(street->EndCap().GetEnd(), SPoint(1030, -208));
    SRect moved;
    street->GetBounds(moved);
    // The expected bounds are the old ones shifted, so the test does not depend on how far a
    // stripe's line reaches.
    bounds.Offset(30, -40);
    EXPECT_EQ(moved, bounds);
    EXPECT_EQ(street->Centreline().GetStart(), SPoint(30, -40));
}

TEST_F(kStrtTest, TransformsLayTheStreetOutAgain)
{
    const struct {
        const char* name;
        std::function<void(kStrt&)> apply;
        SPoint start;
        int firstOffsetSign; // of the first edge, across the new direction
    } cases[] = {
        {"scale", [](kStrt& s) { s.Scale(0.5); }, SPoint(0, 0), 1},
        {"flip", [](kStrt& s) { s.FlipVAbout(0); }, SPoint(0, 0), 1},
        {"rotate", [](kStrt& s) { s.Rotate(kTruePi, SPoint(500, 0)); }, SPoint(1000, 0), 1},
    };
    // Each transform gets a street of its own, since a second one would start from the result of
    // the first. The flip matters most: a mirror swaps left and right, so components that were
    // merely mirrored would leave the first edge on the wrong side.
    for (const auto& c : cases) {
        auto street = StraightStreet(m_settings.Store(), 2, 101, 0, 48);
        c.apply(*street);
        EXPECT_EQ(street->Centreline().GetStart(), c.start) << c.name;
        // The first edge stripe lies left of the centreline's direction.
        const outlineFigure& line = street->Centreline();
        const SPoint edge = MemberAt<kSCStrp>(street->Components(), 0)->AxisExtension().GetStart();
        // A point 10 units to the left of the start. For two lanes of 101 the first edge lies at
        // 101, which is 91 from this point and 101 from the start. On the right-hand side it would
        // be 111 away, and the comparison would fail.
        const SPoint left = line.OffsetPerpendicular(line.GetStart(), 10);
        EXPECT_LT(edge.Distance(left), edge.Distance(line.GetStart())) << c.name;
    }
    auto scaled = StraightStreet(m_settings.Store(), 2, 101, 0, 48);
    scaled->Scale(0.5);
    // Half of 101 is 50.5 and comes out as 50; one and a half times 101 is 151.5 and comes out as
    // 151. The fraction is cut off, not rounded.
    EXPECT_EQ(scaled->LaneWidth(), 50);
    scaled = StraightStreet(m_settings.Store(), 2, 101, 0, 48);
    scaled->Scale(1.5);
    EXPECT_EQ(scaled->LaneWidth(), 151);
}

TEST_F(kStrtTest, PointsInAStraightStreetLieInItsQuad)
{
    auto street = StraightStreet(m_settings.Store(), 2, 120, 0, 48);
    // The edges lie at 120 and -120 and the ends at 0 and 1000, so the points stand one unit to
    // either side of these limits.
    const struct {
        SPoint point;
        bool inside;
    } cases[] = {{{500, 0}, true}, {{500, 119}, true}, {{1, 0}, true},      {{999, -119}, true},
                 {{500, 121}, false}, {{-1, 0}, false}, {{1001, 0}, false}, {{500, -400}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(street->PointInStreet(c.point), c.inside) << c.point.x << "," << c.point.y;
    // On an edge line the corner quad decides.
    const SPointQuad quad(SPoint(0, 120), SPoint(0, -120), SPoint(1000, -120), SPoint(1000, 120));
    // Whether a point right on the border counts is left to SPointQuad. The street has to give the
    // same answer, whichever it is.
    for (const SPoint& p : {SPoint(0, 0), SPoint(500, 120), SPoint(1000, -120)})
        EXPECT_EQ(street->PointInStreet(p), quad.Contains(p)) << p.x << "," << p.y;
}

// The street's outline as a polygon (out along the first edge, back along the last),
// tested by counting crossings of a ray to the right: an even-odd count of our own.
bool InsideOutline(const std::vector<SPoint>& polygon, const SPoint& p)
{
    bool inside = false;
    // j trails i by one and starts at the last corner, so the side that closes the polygon is
    // tested too. For an empty polygon the loop does not run, and the answer is false.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const SPoint& a = polygon[i];
        const SPoint& b = polygon[j];
        // A side counts when exactly one of its ends lies above the point. A corner shared by two
        // sides is then not counted twice on a crossing, and level sides drop out, so the division
        // below cannot be by zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            // Where the side meets the height of the point: a side from (0, 0) to (10, 20) is met
            // at x = 5 for y = 10. The cast comes before the products, which could overflow as
            // ints.
            const double x = a.x + static_cast<double>(p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

TEST_F(kStrtTest, PointsInACurvedStreetAgreeWithAnEvenOddCount)
{
    // Running leftwards, so that a ray to the right leaves the street through its start.
    kStrt street(SPoint(2000, 0), SPoint(0, 0), kFigureScale, m_settings.Store(), 2, 120, 1, 48);
    // Made straight, then bent by its mid-ordinate of 600. SetCentreline lays the street out along
    // the arc, so it has to follow the bending.
    auto* arc = new olArc(SPoint(2000, 0), SPoint(0, 0), olArc::kStraight, SPoint(0, 0));
    arc->SetMidOrdinate(600);
    street.SetCentreline(arc);
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    ASSERT_TRUE(street.Components().GetEdgeStripes(first, last));
    std::vector<SPoint> polygon;
    SPointArray points;
    first->Stripe().AppendPoints(points, 0.5, 0.0, first->Stripe().GetLength());
    for (int i = 0; i < points.GetSize(); ++i)
        polygon.push_back(points[i]);
    SPointArray back;
    last->Stripe().AppendPoints(back, 0.5, 0.0, last->Stripe().GetLength());
    // The last edge is walked backwards, which joins its end to the end of the first edge and
    // makes one closed outline instead of two crossing ones.
    for (int i = back.GetSize() - 1; i >= 0; --i)
        polygon.push_back(back[i]);

    SRect bounds;
    street.GetBounds(bounds);
    // A fixed seed makes a failure repeat on the next run, with the point printed in the message.
    std::mt19937 random(20261214);
    // The margin of 50 on each side gives points outside the bounds as well. For y the bottom is
    // the smaller number, so it is the lower limit.
    std::uniform_int_distribution<int> xs(bounds.left - 50, bounds.right + 50);
    std::uniform_int_distribution<int> ys(bounds.bottom - 50, bounds.top + 50);
    int compared = 0;
    int inside = 0;
    for (int n = 0; n < 3000; ++n) {
        const SPoint p(xs(random), ys(random));
        // Points right on the outline may go either way, and so may rays through its
        // corners (a cap's end and its edge are both touched there).
        if (first->Stripe().Distance(p) < 3.0 || last->Stripe().Distance(p) < 3.0 ||
            street.StartCap().Distance(p) < 3.0 || street.EndCap().Distance(p) < 3.0)
            continue;
        const olLn* caps[] = {&street.StartCap(), &street.EndCap()};
        bool throughCorner = false;
        // The ray runs level, so only y matters: a cap end within one unit of the point's height
        // leaves the number of crossings open to rounding.
        for (const olLn* cap : caps)
            throughCorner = throughCorner || std::abs(cap->GetStart().y - p.y) <= 1 || std::abs(cap->GetEnd().y - p.y) <= 1;
        if (throughCorner)
            continue;
        const bool expected = InsideOutline(polygon, p);
        EXPECT_EQ(street.PointInStreet(p), expected) << p.x << "," << p.y;
        ++compared;
        inside += expected ? 1 : 0;
    }
    // Guards against a test that passes because it compared nothing: of the 3000 points most must
    // survive the exclusions, and enough of them must lie inside.
    EXPECT_GT(compared, 2500);
    EXPECT_GT(inside, 200);
    // A point on the start cap counts.
    EXPECT_TRUE(street.PointInStreet(Midpoint(street.StartCap().GetStart(), street.StartCap().GetEnd())));
}

TEST_F(kStrtTest, ProfilesKeepTheEnds)
{
    m_settings.Set("TravelLaneWidth", "5 ft"); // 120 units
    kStrt street(SPoint(0, 0), SPoint(800, 0), kFigureScale, m_settings.Store(), 1, 120, 0, 48);
    // MakeProfile gives a new figure to its caller and leaves the street's centreline alone, so
    // the calls below all start from the same line.
    std::unique_ptr<outlineFigure> arc(street.MakeProfile(kCmdIdProfileArc, kFigureScale, m_settings.Store()));
    ASSERT_NE(arc, nullptr);
    // The arc bulges to the left by 100 in its middle, an eighth of the 800 between its ends.
    EXPECT_LE(arc->Distance(SPoint(400, 100)), 1.0);
    EXPECT_EQ(arc->GetStart(), SPoint(0, 0));
    EXPECT_EQ(arc->GetEnd(), SPoint(800, 0));
    std::unique_ptr<outlineFigure> line(street.MakeProfile(kCmdIdProfileLine, kFigureScale, m_settings.Store()));
    EXPECT_NE(dynamic_cast<olLn*>(line.get()), nullptr);
    for (const UINT id : {kCmdIdProfileMultipleArc, kCmdIdProfileTripleArc}) {
        std::unique_ptr<outlineFigure> chain(street.MakeProfile(id, kFigureScale, m_settings.Store()));
        auto* arcs = dynamic_cast<olPolyArc*>(chain.get());
        ASSERT_NE(arcs, nullptr);
        EXPECT_EQ(arcs->GetStart(), SPoint(0, 0));
        EXPECT_EQ(arcs->GetEnd(), SPoint(800, 0));
    }
    // A command that names no profile gives null, so a caller has to test the result before it
    // uses it.
    EXPECT_EQ(street.MakeProfile(32791, kFigureScale, m_settings.Store()), nullptr);

    // The offset is 75 for a length of 300, a quarter of it, but 90 for 400 where a quarter would
    // be 100. It is thus not a fixed share of the length, which is why two lengths are tried.
    for (const auto& [length, offset] : {std::pair{400, 90.0}, std::pair{300, 75.0}}) {
        kStrt shorter(SPoint(0, 0), SPoint(length, 0), kFigureScale, m_settings.Store(), 1, 120, 0, 48);
        std::unique_ptr<outlineFigure> made(
            shorter.MakeProfile(kCmdIdProfileOffsetArc, kFigureScale, m_settings.Store()));
        const olOffsetArc expected(olArc(SPoint(0, 0), SPoint(length, 0), olArc::kStraight, SPoint(0, 0)), offset,
                                   1.33, 0.5);
        ASSERT_NE(made, nullptr);
        // Comparing the stored bytes compares each field the figure writes, not just its ends.
        EXPECT_EQ(StoreObject(*made), StoreObject(expected)) << length;
    }
}

TEST_F(kStrtTest, TheSurfaceIsFilledOnlyWithAFill)
{
    auto street = StraightStreet(m_settings.Store(), 2, 120, 0, 48);
    street->Draw(sdc());
    EXPECT_TRUE(LinesStartingWith("Polygon(").empty());
    // Drawing leaves the covered extent behind even when no surface was filled.
    EXPECT_NE(street->DrawnExtent(), SRect(0, 0, 0, 0));
    // Without this, the lines of the first drawing would be looked through again after the second.
    Recorder().Clear();
    street->GetStyle().SetFill(0xFFFFFF, 1);
    street->Draw(sdc());
    EXPECT_EQ(LinesStartingWith("Polygon(").size(), 1u);
    // The extent is kept until something changes.
    SRect drawn;
    street->GetBoundsWithHandles(drawn, sdc(), false);
    EXPECT_EQ(drawn, street->DrawnExtent());
    street->DiscardCaches();
    EXPECT_EQ(street->DrawnExtent(), SRect(0, 0, 0, 0));
}

TEST_F(kStrtTest, CreationRubberBandsTheEdgesSnappedToTheAxes)
{
    // What the Street tool creates.
    auto street = std::make_unique<kStrt>(SPoint(0, 0), SPoint(5, 0), kFigureScale, m_settings.Store(), 2, 120, 1, 48);
    const SPoint anchor(100, 100);
    // The table follows one press, drag and release. A result of 0 means that the creation goes
    // on, 2 that it is finished, and a cursor of 0 means that none is requested and the arrow
    // stays.
    const struct {
        int code;
        UINT flags;
        SPoint point;
        int result;
        bool outline; // exclusive-or lines drawn at this step
        UINT cursor;
    } steps[] = {
        {kMouseEvent::kMove, 0, anchor, 0, false, 151},
        // The drag begins: nothing drawn yet.
        {kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(600, 140), 0, false, 98},
        {kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(900, 105), 0, true, 98},
        {kMouseEvent::kLeftUp, 0, SPoint(1000, 103), 2, true, 0},
    };
    for (const auto& s : steps) {
        // Recorder and cursor are both reset for each step, so what is checked was caused by this
        // step alone.
        Recorder().Clear();
        m_context->ResetCursor();
        kMouseEvent event(m_context.get(), s.code, s.flags, s.point, anchor);
        EXPECT_EQ(street->CreateStep(event), s.result) << s.point.x;
        EXPECT_EQ(!LinesStartingWith("SetROP2(7)").empty(), s.outline) << s.point.x;
        const HCURSOR cursor = m_context->GetRequestedCursor();
        EXPECT_EQ(CursorId(cursor), s.cursor ? s.cursor : UINT(IDC_ARROW)) << s.point.x;
    }
    // Snapped onto the horizontal through the anchor, and laid out.
    EXPECT_EQ(street->Centreline().GetStart(), anchor);
    // The release was at (1000, 103). The drag is far longer sideways than upwards, so the end
    // takes the anchor's y of 100.
    EXPECT_EQ(street->Centreline().GetEnd(), SPoint(1000, 100));
    // The first edge lies half the total width above the line: 100 + 168.
    EXPECT_EQ(street->StartCap().GetStart(), SPoint(100, 268));
    EXPECT_FALSE(street->IsCreating());
}

TEST_F(kStrtTest, DraggingTheStreetShowsItsEdgesAndCentreline)
{
    kStrt& street = Shape();
    kMouseEvent down(m_context.get(), kMouseEvent::kLeftDown, kMouseEvent::kLeftButtonFlag, SPoint(500, 0),
                     SPoint(500, 0));
    // The drag image needs a drag in progress, so the press comes before DrawDragImage.
    street.BeginDrag(down);
    ASSERT_TRUE(street.IsDragging());
    Recorder().Clear();
    street.DrawDragImage(sdc());
    // Two edge stripes and the centreline.
    EXPECT_EQ(Polylines().size(), 3u);
    // Taken while the drag has begun but nothing has moved, so this is the state that the undo has
    // to reach.
    const Bytes before = State();
    EXPECT_TRUE(Step([&](kShape& shape, kCmdGroup& group) {
        kMouseEvent move(m_context.get(), kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(500, 50),
                         SPoint(500, 0));
        shape.DragStep(move, group);
        kMouseEvent up(m_context.get(), kMouseEvent::kLeftUp, 0, SPoint(500, 50), SPoint(500, 0));
        shape.EndDrag(up, group);
        // However many motions there were, the group holds one recalculation when the drag ends.
        EXPECT_EQ(group.GetRecalcCount(), 1);
    }));
    EXPECT_EQ(Shape().Centreline().GetStart(), SPoint(0, 50));
    EXPECT_EQ(UndoText(), "Undo Drag Shape");
    Undo();
    EXPECT_EQ(State(), before);
}

// Through the layer's mouse logic, as the window hands it on: the press on the end grip,
// a first motion already 10 pixels away (a quick hand), then on. The grip is the one at the
// press point, so that end follows the pointer and the other end stays.
TEST_F(kStrtTest, AnEndGripDraggedAtOnceOffTheGripMovesThatEndOnly)
{
    m_drawing->FindLayer("Layer")->Members().SelectById(m_shapeId);
    const SPoint end = Shape().Centreline().GetEnd();
    const SPoint start = Shape().Centreline().GetStart();
    const Bytes before = State();
    // Each event carries the point where the button went down as its last argument, and the
    // button's flag is set until the release. The release itself is sent without it.
    const auto mouse = [&](int code, const SPoint& point) {
        kMouseEvent event(m_context.get(), code, code == kMouseEvent::kLeftUp ? 0u : UINT(kMouseEvent::kLeftButtonFlag),
                          point, end);
        m_drawing->OnMouseEvent(event);
    };
    mouse(kMouseEvent::kLeftDown, end);
    mouse(kMouseEvent::kMove, SPoint(end.x, end.y + 50));
    mouse(kMouseEvent::kMove, SPoint(end.x, end.y + 300));
    mouse(kMouseEvent::kLeftUp, SPoint(end.x, end.y + 300));
    // Had the press been taken for the body of the street, both ends would have moved by 300.
    EXPECT_EQ(Shape().Centreline().GetStart(), start);
    EXPECT_EQ(Shape().Centreline().GetEnd(), SPoint(end.x, end.y + 300));
    EXPECT_FALSE(Shape().IsDragging());
    EXPECT_EQ(UndoText(), "Undo Drag Shape");
    Undo();
    EXPECT_EQ(State(), before);
}

TEST_F(kStrtTest, FinishingOffTheStreetsLayerGivesStripeWidthAndFill)
{
    auto* streets = new kStrtLayer("Streets", kFigureScale, m_settings.Store());
    m_drawing->AddLayer(streets);
    for (const bool onStreets : {false, true}) {
        // Made with new and not deleted here, since a finished street passes to the drawing. The
        // tiny one below is refused, remains with the test and can live on the stack.
        auto* street = new kStrt(SPoint(0, 0), SPoint(1000, 0), kFigureScale, m_settings.Store(), 2, 120, 1, 48);
        kCmdGroup group(*m_drawing);
        // The path names the layer that is to take the street, and this is the one difference
        // between the two passes.
        group.PushPath(DWORD(onStreets ? streets->GetId() : m_layerId));
        ASSERT_TRUE(street->FinishCreate(*m_context, group)) << onStreets;
        EXPECT_EQ(group.GetRecalcCount(), 1) << onStreets;
        COLORREF fill = 0;
        if (onStreets) {
            // On the streets layer the style has to stay exactly that of a fresh style head,
            // compared by its stored bytes.
            EXPECT_EQ(StoreBytes([&](CArchive& ar) { street->GetStyle().Serialize(ar); }),
                      StoreBytes([&](CArchive& ar) { kStyleHead().Serialize(ar); }));
        } else {
            // A foot has 24 units, so 4 inches are 24 * 4 / 12 = 8.
            EXPECT_EQ(street->LineWidth(), 8u); // "4 in" at 24 units a foot
            EXPECT_TRUE(street->GetStyle().GetFillColor(fill));
            EXPECT_EQ(fill, 0xFFFFFFu);
        }
    }
    // Too small to keep: nothing is added.
    kStrt tiny(SPoint(0, 0), SPoint(5, 0), kFigureScale, m_settings.Store(), 1, 4, 0, 0);
    kCmdGroup group(*m_drawing);
    group.PushPath(DWORD(m_layerId));
    EXPECT_FALSE(tiny.FinishCreate(*m_context, group));
    EXPECT_EQ(group.GetCommandCount() + group.GetRecalcCount(), 0);
}

TEST_F(kStrtTest, TheNameLabelIsDraggedAlone)
{
    kStrt& street = Shape();
    auto* label = new kSCName();
    label->SetBox(cfRect(SPoint(0, 0), 80, 20, 0.0));
    street.Components().SetName(label);
    // Centred on the press point used below, where the label lies over the street. The press
    // therefore has both under it and has to take the label.
    label->SetFromPoint(street.Centreline(), SPoint(300, 0));
    street.Recalc();
    const Bytes before = State();
    // Dragged 1000 units up: its offset is stored, it is shown at the limit.
    EXPECT_TRUE(Step([&](kShape& shape, kCmdGroup& group) {
        kMouseEvent down(m_context.get(), kMouseEvent::kLeftDown, kMouseEvent::kLeftButtonFlag, SPoint(300, 0),
                         SPoint(300, 0));
        shape.BeginDrag(down);
        kMouseEvent move(m_context.get(), kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(300, 1000),
                         SPoint(300, 0));
        shape.DragStep(move, group);
        kMouseEvent up(m_context.get(), kMouseEvent::kLeftUp, 0, SPoint(300, 1000), SPoint(300, 0));
        shape.EndDrag(up, group);
    }));
    kSCName* moved = Shape().Components().FindName();
    ASSERT_NE(moved, nullptr);
    EXPECT_DOUBLE_EQ(moved->AcrossOffset(), 1000.0);
    // The near side is held at (120 + 336) / 2 = 228, and half the label's height of 20 brings its
    // centre to 238.
    EXPECT_EQ(moved->Box().GetFrameCentre(), SPoint(300, 238));
    // The press was on the street as well, yet the street has not moved.
    EXPECT_EQ(Shape().Centreline().GetStart(), SPoint(0, 0));
    Undo();
    EXPECT_EQ(State(), before);
}

TEST_F(kStrtTest, TheModelsHooksReachTheStreet)
{
    kStrt& street = Shape();
    kStreetServices* drops = kEnvironment::Module().Find<kStreetServices>();
    ASSERT_NE(drops, nullptr);
    EXPECT_EQ(drops->GetTotalWidth(street), 336);
    // Starts at a value that is no expected answer, so a hook that returns true without setting
    // the angle is noticed.
    double angle = -1.0;
    // The point is in the first lane, left of the centreline. A vehicle there faces against the
    // centreline's direction, which makes the angle half a turn.
    EXPECT_TRUE(drops->GetAutoVehicleRotation(street, SPoint(500, 60), m_world.Store(), angle));
    EXPECT_NEAR(angle, 3.14159265, 1e-9);
    SPoint nearest;
    EXPECT_TRUE(drops->NearestCentreLinePoint(street, SPoint(300, 77), nearest));
    EXPECT_EQ(nearest, SPoint(300, 0));
    // A bare lane is a shape but no street. The hooks answer it with a width of 0 and false
    // instead of failing.
    kSCLane lane(120, 0);
    EXPECT_EQ(drops->GetTotalWidth(lane), 0);
    EXPECT_FALSE(drops->NearestCentreLinePoint(lane, SPoint(0, 0), nearest));

    // The lane width a street symbol takes, the street laid out again.
    drops->SetLaneWidth(street, 96);
    // The two lanes shrink to 96 and the shoulders keep their width: 48 + 96 + 96 + 48 = 288,
    // which puts the first edge at 144.
    EXPECT_EQ(street.Components().GetTotalWidth(), 288);
    EXPECT_EQ(street.StartCap().GetStart(), SPoint(0, 144));
}

// A damaged file's street whose stripe follows a curve reaching far beyond the surface
// (the curve is flattened into some 130,000 points): drawing it and its overlay as the
// editor does costs what shows on the device, not the points the curve holds.
TEST(kStrtDrawingTest, ACurveFarOffTheSurfaceCostsWhatItShows)
{
    static const BYTE kRecord[] = {
    0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,
    0x01, 0x00, 0x05, 0x00, 0x6F, 0x6C, 0x41, 0x72, 0x63, 0x01, 0x01, 0x50, 0xFB, 0x00, 0x00, 0x01,
    0xB0, 0x04, 0x20, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01,
    0x02, 0x01, 0x06, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00, 0x6B, 0x53, 0x43, 0x53, 0x74, 0x72,
    0x70, 0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02,
    0xFF, 0xFF, 0x01, 0x00, 0x0F, 0x00, 0x6F, 0x6C, 0x50, 0x6F, 0x6C, 0x79, 0x4F, 0x66, 0x66, 0x73,
    0x65, 0x74, 0x41, 0x72, 0x63, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x80, 0x01,
    0x01, 0x50, 0xFB, 0xF0, 0x00, 0x01, 0xB0, 0x04, 0xF0, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 0x6B, 0x53, 0x74, 0x72,
    0x70, 0x50, 0x74, 0x72, 0x6E, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00, 0x6B, 0x53, 0x43, 0x4C,
    0x61, 0x6E, 0x65, 0x01, 0x01, 0x02, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x80, 0x01, 0x01, 0x50, 0xFB, 0x78, 0x00, 0x01, 0xB0, 0x04, 0x78, 0x00, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x03, 0x80,
    0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x05,
    0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x80, 0x01, 0x01, 0x50, 0xFB, 0x00,
    0x00, 0x01, 0xB0, 0x04, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x08, 0x80, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x0C,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x58,
    0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 0x6B, 0x5A, 0x6F, 0x6E, 0x65, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x8B, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x98, 0x40, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xC0, 0xA2, 0x40, 0x00, 0x00, 0x0A, 0x80, 0x01, 0x01, 0x02, 0x04, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x80, 0x01, 0x01, 0x50, 0xFB, 0x88,
    0xFF, 0x01, 0xB0, 0x04, 0x88, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xF0, 0x00, 0x00, 0x00, 0x00, 0x03, 0x80, 0x01, 0x02, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x05, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00,
    0x01, 0x80, 0x01, 0x01, 0x50, 0xFB, 0x10, 0xFF, 0x01, 0xB0, 0x04, 0x10, 0xFF, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x80, 0x02, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00,
    0x06, 0x00, 0x6B, 0x53, 0x43, 0x49, 0x6E, 0x74, 0x01, 0x02, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00,
    0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x03, 0x01, 0x01, 0x01, 0xB0, 0xFE, 0x01, 0x00, 0x60, 0x30,
    0x02, 0xEB, 0x8C, 0x80, 0xF0, 0x00, 0x01, 0xB0, 0xFE, 0x10, 0xFF, 0x01, 0x01, 0x50, 0x01, 0xF0,
    0x00, 0x01, 0x50, 0x01, 0x10, 0xFF, 0x06, 0x00, 0x00, 0x00, 0x01, 0x01, 0x50, 0xFB, 0xF0, 0x00,
    0x01, 0x50, 0xFB, 0x10, 0xFF, 0x01, 0x01, 0xB0, 0x04, 0xF0, 0x00, 0x01, 0xB0, 0x04, 0x10, 0xFF,
    0xF0, 0x00, 0x00, 0x00,
    };
    CMemFile file(kRecord, sizeof kRecord);
    CArchive ar(&file, CArchive::load);
    kStrt street;
    // Serialize is called on the street directly, so the bytes begin with its own record and carry
    // no class tag for the street.
    street.Serialize(ar);
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC(RecordingBackEnd::DefaultInfo()));
    Sdc sdc(&dc, kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleSettings());
    sdc.SetZoom(1.0, RECT{0, 0, 960, 960}, SPoint(0, 0));
    // A steady clock is not moved by changes of the system time, which could otherwise make the
    // measured time jump.
    const auto start = std::chrono::steady_clock::now();
    // Repeats the drawing the way an editor repaints. The recorder is not cleared between passes,
    // so the limit on lines holds for all three together, overlay included.
    for (int pass = 0; pass < 3; ++pass) {
        street.Draw(sdc);
        street.DrawOverlay(sdc);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(dc.GetRecorder()->Lines().size(), 20000u);
    EXPECT_LT(seconds, 1.0);
}

} // namespace
