#include "ShapeInDrawingTest.h"

#include "common/context/kMouseEvent.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olOffsetArc.h"
#include "common/figures/olPolyArc.h"
#include "common/figures/olPolyOffsetArc.h"
#include "common/model/kCmdDrag.h"
#include "common/model/kCmdRecalcStreets.h"
#include "common/streets/kFrStrp.h"
#include "common/streets/kSCStrp.h"
#include "common/styles/ksDragTracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// A street stripe along the x axis from (0, 0) to (960, 0), placed on that line.
class kSCStrpTest : public ShapeInDrawingTest
{
protected:
    kShape* MakeShape() override
    {
        auto* stripe = new kSCStrp(SPoint(0, 0), SPoint(960, 0));
        stripe->Place(olLn(SPoint(0, 0), SPoint(960, 0)), 0);
        return stripe;
    }
    kSCStrp& Shape() { return ShapeAs<kSCStrp>(); }
    kMouseEvent Mouse(int code, const SPoint& point, const SPoint& anchor)
    {
        // A button-up event carries no button flag, since the button is no longer held; the other
        // codes are sent with the left button down.
        return kMouseEvent(m_context.get(), code, code == kMouseEvent::kLeftUp ? 0u : UINT(kMouseEvent::kLeftButtonFlag),
                           point, anchor);
    }
};

// A straight line that reports shifts at its ends with the given extents.
class ShiftedLine : public olLn
{
public:
    ShiftedLine(const SPoint& a, const SPoint& b, double startOffset, double startReach, double endOffset,
                double endReach)
        : olLn(a, b), m_a(startOffset), m_s(startReach), m_c(endOffset), m_e(endReach)
    {
    }
    // Copies must keep the overrides and the four extents; a clone made as a plain olLn would lose
    // them.
    kFigure* Clone() const override { return new ShiftedLine(*this); }
    // True even when all extents are zero, so a test decides by choosing the profile, not the
    // numbers, whether the stripe counts as shifted.
    bool HasOffset() const override { return true; }
    bool GetOffsetExtents(double& a, double& s, double& c, double& e) const override
    {
        a = m_a;
        s = m_s;
        c = m_c;
        e = m_e;
        return true;
    }

private:
    double m_a;
    double m_s;
    double m_c;
    double m_e;
};

using Segments = std::vector<std::pair<int, double>>; // type and start

// The segments replace the stripe's.
void SetSegments(olStrp& stripe, const Segments& list)
{
    kSPArray segments;
    for (const auto& [type, start] : list) {
        // Starting from the default leaves the remaining fields of the segment at their usual
        // values; only type and start vary between tests.
        kStrpPtrn segment = kStrpPtrn::Default();
        segment.type = static_cast<std::int16_t>(type);
        segment.start = start;
        segments.Add(new kStrpPtrn(segment));
    }
    stripe.SetPatterns(segments);
}

Segments SegmentsOf(const olStrp& stripe)
{
    Segments out;
    for (int i = 0; i < stripe.Patterns().GetSize(); ++i)
        out.emplace_back(stripe.Patterns()[i].type, stripe.Patterns()[i].start);
    return out;
}

constexpr int kInv = kStrpPtrn::kInvisible;
constexpr int kSolid = kStrpPtrn::kSingleSolid;
constexpr int kDash = kStrpPtrn::kDash;

TEST_F(kSCStrpTest, ANewStripeStoresNoAxisExtension)
{
    kSCStrp stripe(SPoint(0, 0), SPoint(960, 0));
    stripe.SetId(3);
    EXPECT_EQ(SegmentsOf(stripe.Stripe()), (Segments{{kSolid, 0.0}}));
    EXPECT_EQ(SegmentsOf(stripe.AxisExtension()), (Segments{{kInv, 0.0}}));
    EXPECT_EQ(stripe.PropertyBarId(), 7060);
    EXPECT_EQ(stripe.GetWidth(), 0);

    const Bytes main = Store(stripe.Stripe());
    // The qualified call skips virtual dispatch and writes only the kShape part, which is then
    // expected between the version byte and the main stripe.
    const Bytes shape = StoreBytes([&](CArchive& ar) { static_cast<kShape&>(stripe).kShape::Serialize(ar); });
    // The two closing zero bytes are flags. With both clear no axis extension follows, so the
    // record ends there.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { stripe.Serialize(ar); }), Concat({Bytes{1}, shape, main, Bytes{0, 0}}));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { stripe.SerializeGeometry(ar); }), Concat({main, Bytes{0, 0}}));

    // Read back, the axis extension is the main stripe hidden.
    const Bytes object = StoreObject(stripe);
    Bytes other = object;
    // Alters the version byte that follows the class tag. The stripe must read alike and store
    // again with its usual version.
    other[NewClass("kSCStrp").size()] = 5;
    for (const Bytes& bytes : {object, other}) {
        const auto read = LoadObject<kSCStrp>(bytes, RUNTIME_CLASS(kShape));
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(read->HasAxisExtension());
        EXPECT_EQ(SegmentsOf(read->AxisExtension()), (Segments{{kInv, 0.0}}));
        // Nothing was stored for the extension, so its end at (960, 0) has to be taken from the
        // main stripe on reading.
        EXPECT_EQ(read->AxisExtension().GetEnd(), SPoint(960, 0));
        EXPECT_EQ(StoreObject(*read), object);
    }
}

TEST_F(kSCStrpTest, WithItsFlagTheAxisExtensionIsStored)
{
    olStrp main(SPoint(0, 0), SPoint(960, 0), 0, SPoint(0, 0));
    olStrp axis(SPoint(0, 10), SPoint(960, 10), 0, SPoint(0, 0));
    SetSegments(axis, Segments{{kSolid, 0.0}, {kInv, 0.25}});
    // Both stripes in one archive: the second meets the profile's class again.
    const Bytes geometry = StoreBytes([&](CArchive& ar) {
        main.Serialize(ar);
        ar << BYTE(1) << BYTE(1);
        axis.Serialize(ar);
    });
    // The main stripe comes first in the archive, so its length is the same as when stored alone
    // and the two flags sit directly behind it.
    EXPECT_EQ(Bytes(geometry.begin() + Store(main).size(), geometry.begin() + Store(main).size() + 2), (Bytes{1, 1}));
    kSCStrp stripe;
    EXPECT_EQ(LoadBytes(geometry, [&](CArchive& ar) { stripe.SerializeGeometry(ar); }), 0u);
    EXPECT_TRUE(stripe.HasAxisExtension());
    EXPECT_TRUE(stripe.EditOffsets());
    EXPECT_EQ(SegmentsOf(stripe.AxisExtension()), (Segments{{kSolid, 0.0}, {kInv, 0.25}}));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { stripe.SerializeGeometry(ar); }), geometry);
    // Copies keep the axis extension but not the Edit Offsets mode.
    std::unique_ptr<kShape> copy(stripe.Clone());
    // A reference dynamic_cast throws if the copy has another class, so no null check is needed.
    auto& copied = dynamic_cast<kSCStrp&>(*copy);
    EXPECT_TRUE(copied.HasAxisExtension());
    EXPECT_FALSE(copied.EditOffsets());
    EXPECT_EQ(Store(copied.AxisExtension()), Store(axis));
}

TEST_F(kSCStrpTest, PlacingFollowsTheKindOfCentreline)
{
    SPointArray bends;
    for (const SPoint& p : {SPoint(0, 0), SPoint(500, 200), SPoint(1000, 0)})
        bends.AddPoint(p);
    const olPolyArc chain(bends);
    const olArc straight = Straight(SPoint(0, 0), SPoint(1000, 0));
    olArc curved = Straight(SPoint(0, 0), SPoint(1000, 0));
    curved.SetMidOrdinate(200);
    const olOffsetArc offsetArc(straight, 100.0, 1.33, 0.5);
    struct Case {
        const char* name;
        const outlineFigure* centreline;
    };
    const Case cases[] = {{"chain", &chain}, {"offset arc", &offsetArc}, {"straight", &straight}, {"curved", &curved}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor's points are far from every centreline used here, so the positions
        // checked below can only come from Place.
        kSCStrp stripe(SPoint(0, 0), SPoint(1, 1));
        stripe.Place(*c.centreline, 60);
        // Whatever kind of centreline comes in, the main stripe ends up on an olPolyOffsetArc,
        // which can take shifts, and the axis extension on a plain olPolyArc.
        const auto* profile = dynamic_cast<const olPolyOffsetArc*>(&stripe.Stripe().GetProfile());
        ASSERT_NE(profile, nullptr);
        EXPECT_NE(dynamic_cast<const olPolyArc*>(&stripe.AxisExtension().GetProfile()), nullptr);
        const outlineFigure& axis = stripe.AxisExtension().GetProfile();
        EXPECT_LE(axis.GetStart().Distance(c.centreline->OffsetPerpendicular(c.centreline->GetStart(), 60)), 1.0);
        EXPECT_LE(axis.GetEnd().Distance(c.centreline->OffsetPerpendicular(c.centreline->GetEnd(), 60)), 1.0);
        // Every point of the copy lies 60 from the centreline.
        EXPECT_NEAR(c.centreline->Distance(axis.GetMidpoint()), 60.0, 2.0);
        // Without shifts the main stripe's base and the axis extension start at the same point.
        EXPECT_EQ(profile->base.GetStart(), axis.GetStart());
        EXPECT_FALSE(stripe.HasAxisExtension());
        EXPECT_EQ(SegmentsOf(stripe.AxisExtension()), (Segments{{kInv, 0.0}}));
    }
}

TEST_F(kSCStrpTest, PlacingKeepsTheShiftsOfTheMainStripe)
{
    kSCStrp stripe(SPoint(0, 0), SPoint(1, 1));
    stripe.Place(olLn(SPoint(0, 0), SPoint(1000, 0)), 0);
    // The start grip dragged sideways shifts the line's start.
    stripe.Stripe().MoveGrip(SPoint(0, 40), 7, 0, 0.0);
    ASSERT_TRUE(stripe.Stripe().GetProfile().HasOffset());
    // Placing again at y = 100 must carry the shift over to the new line. The profile's base
    // starts at (0, 100), not at the shifted (0, 140), because the shift is kept apart from the
    // base.
    stripe.Place(olLn(SPoint(0, 100), SPoint(1000, 100)), 0);
    const auto& profile = dynamic_cast<const olPolyOffsetArc&>(stripe.Stripe().GetProfile());
    EXPECT_TRUE(profile.HasOffset());
    EXPECT_EQ(profile.base.GetStart(), SPoint(0, 100));
    EXPECT_EQ(stripe.AxisExtension().GetStart(), SPoint(0, 100));
    // The unshifted line runs on from the start until the window around the shift.
    const Segments axis = SegmentsOf(stripe.AxisExtension());
    ASSERT_EQ(axis.size(), 2u);
    EXPECT_EQ(axis[0], (std::pair<int, double>(kSolid, 0.0)));
    EXPECT_EQ(axis[1].first, kInv);
    EXPECT_GT(axis[1].second, 0.0);
}

TEST_F(kSCStrpTest, TheAxisExtensionIsHiddenAroundTheShifts)
{
    // Each case gives the shift extents, the extension's segments beforehand and those expected
    // once the hidden window has been fitted in.
    struct Case {
        const char* name;
        // The expected windows run from s - 2.5|a| to e + 2.5|c|, divided by the length of 1000.
        // For a = 12 and s = 100 that is (100 - 30) / 1000 = 0.07; for c = -20 and e = 900 it is
        // (900 + 50) / 1000 = 0.95. With a = 50 the start would be -25, so it stops at 0. Without
        // an end shift the window runs to 1.0.
        double a, s, c, e; // start offset and reach, end offset and reach
        Segments before;
        Segments after;
    };
    // Segments outside the window stay, and those starting inside it go, except that the one in
    // force at its end is pulled to that end. In "window at the start" the window ends at 0.15:
    // the solid piece at 0.1 goes and the dash from 0.12 now starts at 0.15. In the last case no
    // visible piece is in force at 0.95, so the solid one at 0.98 is brought back to it. A rebuilt
    // list keeps none of the old pieces, as with the dash at 0.4.
    const Case cases[] = {
        {"rebuilt after a start shift", 12, 100, 0, 0, {{kInv, 0.0}}, {{kSolid, 0.0}, {kInv, 0.07}}},
        {"hidden from the start", 50, 100, 0, 0, {{kInv, 0.0}}, {{kInv, 0.0}}},
        {"rebuilt for both ends", 12, 100, 20, 800, {{kInv, 0.0}}, {{kSolid, 0.0}, {kInv, 0.07}, {kSolid, 0.85}}},
        {"window at the start", 0, 0, 20, 100,
         {{kInv, 0.0}, {kSolid, 0.1}, {kDash, 0.12}, {kSolid, 0.5}},
         {{kInv, 0.0}, {kDash, 0.15}, {kSolid, 0.5}}},
        {"rebuilt when the start is not hidden", 0, 0, 20, 100,
         {{kSolid, 0.0}, {kDash, 0.4}},
         {{kInv, 0.0}, {kSolid, 0.15}}},
        {"window at the start, a hidden piece put first", 50, 100, 0, 0,
         {{kSolid, 0.0}, {kInv, 0.5}},
         {{kInv, 0.0}, {kInv, 1.0}}},
        {"window at the end", 12, 100, 0, 0,
         {{kSolid, 0.0}, {kSolid, 0.08}, {kDash, 0.2}, {kInv, 0.5}},
         {{kSolid, 0.0}, {kInv, 0.07}}},
        {"window at the end, kept before it", 12, 100, 0, 0,
         {{kSolid, 0.0}, {kDash, 0.03}, {kSolid, 0.05}, {kInv, 0.5}},
         {{kSolid, 0.0}, {kDash, 0.03}, {kSolid, 0.05}, {kInv, 0.07}}},
        {"window inside", 12, 100, -20, 900,
         {{kSolid, 0.0}, {kDash, 0.05}, {kInv, 0.3}, {kDash, 0.6}, {kSolid, 0.9}},
         {{kSolid, 0.0}, {kDash, 0.05}, {kInv, 0.07}, {kSolid, 0.95}}},
        {"window inside, the pieces it passes go", 12, 100, -20, 900,
         {{kSolid, 0.0}, {kDash, 0.2}, {kInv, 0.3}, {kSolid, 0.98}},
         {{kSolid, 0.0}, {kInv, 0.07}, {kSolid, 0.95}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kSCStrp stripe(SPoint(0, 0), SPoint(1000, 0));
        // The profile has to be in place before the update, which reads the extents from it.
        stripe.Stripe().SetProfile(new ShiftedLine(SPoint(0, 0), SPoint(1000, 0), c.a, c.s, c.c, c.e));
        SetSegments(stripe.AxisExtension(), c.before);
        stripe.UpdateAxisExtension();
        const Segments& expected = c.after;
        const Segments got = SegmentsOf(stripe.AxisExtension());
        // Stops the test on a size mismatch, since the loop below indexes both lists.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, expected[i].first) << i;
            EXPECT_NEAR(got[i].second, expected[i].second, 1e-12) << i;
        }
    }
    // Without shifts the axis extension is hidden whole.
    kSCStrp plain(SPoint(0, 0), SPoint(1000, 0));
    SetSegments(plain.AxisExtension(), Segments{{kSolid, 0.0}, {kInv, 0.5}});
    plain.UpdateAxisExtension();
    EXPECT_EQ(SegmentsOf(plain.AxisExtension()), (Segments{{kInv, 0.0}}));
}

TEST_F(kSCStrpTest, DistanceAndHitsCountTheLineWidth)
{
    kSCStrp& stripe = Shape();
    stripe.GetStyle().SetLineWidth(6);
    EXPECT_EQ(stripe.Distance(SPoint(300, 0)), 0.0);
    // The stripe reaches 4 to each side, half the line width of 6 plus 1, so 10 away leaves 6. The
    // bounds below grow by the same 4.
    EXPECT_DOUBLE_EQ(stripe.Distance(SPoint(300, 10)), 6.0);
    SRect bounds;
    stripe.GetBounds(bounds);
    EXPECT_EQ(bounds, SRect(-4, 4, 964, -4));
    EXPECT_TRUE(stripe.HitTest(SPoint(300, 3), 3.0));
    EXPECT_FALSE(stripe.HitTest(SPoint(300, 30), 3.0));

    // The axis extension counts once the main stripe has shifts.
    stripe.Stripe().SetProfile(new ShiftedLine(SPoint(0, 100), SPoint(960, 100), 100, 300, 0, 0));
    // Swapping the profile moves only the main stripe, so the extension has to be brought into
    // line by this call.
    stripe.FollowMainProfile();
    ASSERT_TRUE(stripe.HasAxisExtension());
    EXPECT_TRUE(stripe.HitTest(SPoint(300, 3), 3.0));
    EXPECT_EQ(stripe.Distance(SPoint(300, 0)), 0.0);
    EXPECT_EQ(stripe.IsMainStripeNearer(SPoint(300, 0)), 0);
    // y = 50 is midway between the two lines at 0 and 100, and the main stripe is preferred.
    EXPECT_EQ(stripe.IsMainStripeNearer(SPoint(300, 50)), 1);
    stripe.GetBounds(bounds);
    // The main stripe at y = 100 grows by 4 to a top of 104, while the extension at y = 0 supplies
    // the bottom of 0 without growing.
    EXPECT_EQ(bounds, SRect(-4, 104, 964, 0)); // the axis extension's not grown
}

TEST_F(kSCStrpTest, PatternToolsPickTheMainStripeWithinTwoTolerances)
{
    // Main stripe at y = 10, the axis extension on y = 0; a pick tolerance is 15 units.
    kSCStrp& stripe = Shape();
    stripe.Stripe().SetProfile(new ShiftedLine(SPoint(0, 10), SPoint(960, 10), 10, 300, 0, 0));
    stripe.FollowMainProfile();
    // One visible solid piece over the whole extension, so a pattern landing there would show up
    // in its types.
    stripe.AxisExtension().SetSinglePattern(kStrpPtrn::Default());
    // Two pixels from the main line, on the axis extension: still the main stripe.
    stripe.SetPatternAt("DASH", SPoint(300, 0), m_context.get(), m_world.Store());
    EXPECT_EQ(Types(stripe.Stripe().Patterns()), std::vector<int>{kDash});
    EXPECT_EQ(Types(stripe.AxisExtension().Patterns()), std::vector<int>{kSolid});
    // Far from it the axis extension takes the pattern.
    stripe.Stripe().SetProfile(new ShiftedLine(SPoint(0, 200), SPoint(960, 200), 10, 300, 0, 0));
    stripe.SetPatternAt("DOUBLESOLID", SPoint(300, 0), m_context.get(), m_world.Store());
    EXPECT_EQ(Types(stripe.AxisExtension().Patterns()), std::vector<int>{kStrpPtrn::kDoubleSolid});
    EXPECT_EQ(Types(stripe.Stripe().Patterns()), std::vector<int>{kDash});
}

TEST_F(kSCStrpTest, ThePreviewShowsTheSegmentUnderThePoint)
{
    ASSERT_TRUE(Verb("SETNPATTERNS", 2));
    Shape().AxisExtension().SetSinglePattern(kStrpPtrn::Default());
    // The split puts a boundary at 480, so x = 700 falls in the second half. The preview hides the
    // first half and keeps the second visible as a solid line, even though the tool's pattern is
    // INVISIBLE.
    std::unique_ptr<kShape> preview = Preview("SETPATTERN", "INVISIBLE", SPoint(700, 0));
    auto* free = dynamic_cast<kFrStrp*>(preview.get());
    ASSERT_NE(free, nullptr);
    const kSPArray& segments = free->Stripe().Patterns();
    ASSERT_EQ(segments.GetSize(), 2);
    EXPECT_EQ(segments[0].type, kInv);
    EXPECT_EQ(segments[1].type, kSolid);
    EXPECT_EQ(segments[1].innerGap, 45); // ceil(3 x 15)
    // The stripe itself is unchanged.
    EXPECT_EQ(Types(Shape().Stripe().Patterns()), (std::vector<int>{kSolid, kSolid}));
}

TEST_F(kSCStrpTest, PatternVerbsAreUndoableSteps)
{
    const struct {
        const char* verb;
        int a;
        const char* step;
        std::vector<int> types;
    } cases[] = {
        {"NEXTPATTERN", 0, "Next Pattern", {kStrpPtrn::kDoubleSolid}},
        {"SETNPATTERNS", 1, "Join Patterns", {kSolid}},
        {"SETNPATTERNS", 2, "Split Pattern", {kSolid, kSolid}},
        {"SETNPATTERNS", 3, "Split Pattern", {kSolid, kSolid, kSolid}},
    };
    // Every case ends with an undo, so each verb starts again from one solid segment. Asking for
    // one pattern when there is already one still makes a step, named as a join.
    for (const auto& c : cases) {
        const Bytes before = State();
        ASSERT_TRUE(Verb(c.verb, c.a)) << c.verb;
        EXPECT_EQ(UndoText(), std::string("Undo ") + c.step);
        EXPECT_EQ(Types(Shape().Stripe().Patterns()), c.types) << c.verb << c.a;
        Undo();
        EXPECT_EQ(State(), before);
    }
    // The shape's verbs still reach it.
    kCmdRecord record(m_context.get(), "LINECOLOR");
    record.m_nValue1 = 0x0000FF;
    kIndexPath path = Path();
    // A non-zero result means that some shape on the path handled the command.
    EXPECT_NE(m_drawing->ExecuteOnPath(record, path), 0);
    COLORREF color = 0;
    EXPECT_TRUE(Shape().GetStyle().GetLineColor(color));
}

TEST_F(kSCStrpTest, OffsetGripsOnlyInEditOffsetsMode)
{
    ASSERT_TRUE(Verb("SETNPATTERNS", 2));
    kHandleList handles;
    Shape().CreateHandles(sdc(), handles);
    EXPECT_EQ(handles.size(), 1u); // the boundary
    // The line's start is an offset grip only in the mode.
    kMouseEvent down = Mouse(kMouseEvent::kLeftDown, SPoint(1, 1), SPoint(1, 1));
    EXPECT_FALSE(Shape().BeginHandleDrag(down, *m_context));

    Shape().SetEditOffsets(true);
    kHandleList withOffsets;
    Shape().CreateHandles(sdc(), withOffsets);
    EXPECT_EQ(withOffsets.size(), 3u); // the line's start and end, then the boundary
    ASSERT_TRUE(Shape().BeginHandleDrag(down, *m_context));
    EXPECT_EQ(Shape().GetStyle().FindDragTracker()->m_nMode, 7);
}

TEST_F(kSCStrpTest, ABoundaryDragEndsAsOneStepWithARecalculation)
{
    ASSERT_TRUE(Verb("SETNPATTERNS", 2));
    const Bytes before = State();
    // The first motion is already 10 pixels off the boundary pressed: the boundary is dragged.
    kMouseEvent first = Mouse(kMouseEvent::kMove, SPoint(531, 2), SPoint(481, 2));
    ASSERT_TRUE(Shape().BeginHandleDrag(first, *m_context));
    ASSERT_EQ(Shape().GetStyle().FindDragTracker()->m_nMode, kSCStrp::kGripMainBoundary);
    // 720 / 960 = 0.75. The y of 5 has no effect, as only the position along the stripe counts.
    Shape().DragTo(SPoint(720, 5), m_world.Store());
    EXPECT_DOUBLE_EQ(Shape().Stripe().Patterns()[1].start, 0.75);

    kCmdGroup* seen = nullptr;
    auto group = std::make_unique<kCmdGroup>(*m_drawing);
    // The shape's path is pushed before EndDrag, so that the command it adds to the group is
    // addressed to this shape.
    for (DWORD id : Path())
        group->PushPath(id);
    kMouseEvent up = Mouse(kMouseEvent::kLeftUp, SPoint(720, 5), SPoint(480, 0));
    Shape().EndDrag(up, *group);
    seen = group.get();
    ASSERT_EQ(seen->GetCommandCount(), 1);
    EXPECT_NE(dynamic_cast<kCmdDrag*>(seen->GetCommand(0)), nullptr);
    EXPECT_EQ(seen->GetCommand(0)->GetName(), "Drag Shape");
    EXPECT_EQ(seen->GetRecalcCount(), 1);
    // The ids pushed above are taken off again before the group runs.
    group->PopPath();
    group->PopPath();
    ASSERT_TRUE(group->Do(*m_context));
    // Ownership passes to the history; without release the unique_ptr would delete the group as
    // well.
    m_drawing->History().Add(group.release());
    EXPECT_DOUBLE_EQ(Shape().Stripe().Patterns()[1].start, 0.75);
    EXPECT_FALSE(Shape().HasAxisExtension());
    EXPECT_FALSE(Shape().IsDragging());
    // The state was saved after the split, so this undo takes back only the drag.
    Undo();
    EXPECT_EQ(State(), before);
}

TEST_F(kSCStrpTest, AnAxisBoundaryDragMovesThatBoundary)
{
    kSCStrp& stripe = Shape();
    stripe.Stripe().SetProfile(new ShiftedLine(SPoint(0, 100), SPoint(960, 100), 20, 100, 0, 0));
    stripe.FollowMainProfile();
    // Set after the profile is followed, so the drag starts from a boundary known to be at 0.5 x
    // 960 = 480.
    SetSegments(stripe.AxisExtension(), Segments{{kSolid, 0.0}, {kInv, 0.5}});
    kMouseEvent down = Mouse(kMouseEvent::kLeftDown, SPoint(480, 0), SPoint(480, 0));
    ASSERT_TRUE(stripe.BeginHandleDrag(down, *m_context));
    ASSERT_EQ(stripe.GetStyle().FindDragTracker()->m_nMode, kSCStrp::kGripAxisBoundary);
    stripe.DragTo(SPoint(240, 0), m_world.Store());
    EXPECT_DOUBLE_EQ(stripe.AxisExtension().Patterns()[1].start, 0.25);
    kCmdGroup group(*m_drawing);
    kMouseEvent up = Mouse(kMouseEvent::kLeftUp, SPoint(240, 0), SPoint(480, 0));
    stripe.EndDrag(up, group);
    // The group is never run here, so the new start is already in the stripe when EndDrag returns.
    EXPECT_DOUBLE_EQ(stripe.AxisExtension().Patterns()[1].start, 0.25);
    EXPECT_EQ(Types(stripe.Stripe().Patterns()), std::vector<int>{kSolid});
    EXPECT_EQ(group.GetRecalcCount(), 1);
}

TEST_F(kSCStrpTest, ThePainterPaintsOnTheSideItIsGiven)
{
    // Side 0 paints the axis extension, 1 the main stripe and 2 both. The range from 240 to 480
    // covers 0.25 to 0.5, so a painted stripe splits into solid, dash and solid.
    const struct {
        int side;
        std::vector<int> main;
        std::vector<int> axis;
    } cases[] = {
        {0, {kSolid}, {kSolid, kDash, kSolid}},
        {1, {kSolid, kDash, kSolid}, {kSolid}},
        {2, {kSolid, kDash, kSolid}, {kSolid, kDash, kSolid}},
    };
    for (const auto& c : cases) {
        kSCStrp stripe(SPoint(0, 0), SPoint(960, 0));
        stripe.AxisExtension().SetSinglePattern(kStrpPtrn::Default());
        stripe.PaintRangeOnSide(SPoint(240, 0), SPoint(480, 0), kFigureScale, m_world.Store(), c.side, kDash);
        EXPECT_EQ(Types(stripe.Stripe().Patterns()), c.main) << c.side;
        EXPECT_EQ(Types(stripe.AxisExtension().Patterns()), c.axis) << c.side;
    }
}

TEST_F(kSCStrpTest, DrawingShowsTheAxisExtensionOnlyWithShifts)
{
    kSCStrp stripe(SPoint(0, 0), SPoint(960, 0));
    // The extension is given a visible pattern first, so its absence from the first drawing comes
    // from the missing shifts and not from a hidden segment.
    stripe.AxisExtension().SetSinglePattern(kStrpPtrn::Default());
    stripe.Draw(sdc());
    EXPECT_EQ(Polylines().size(), 1u);
    // Drops the first drawing's calls, so that the count of 2 belongs to the second drawing alone.
    Recorder().Clear();
    stripe.Stripe().SetProfile(new ShiftedLine(SPoint(0, 100), SPoint(960, 100), 20, 100, 0, 0));
    stripe.FollowMainProfile();
    stripe.Draw(sdc());
    EXPECT_EQ(Polylines().size(), 2u);
}

} // namespace
