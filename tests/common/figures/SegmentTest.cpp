// The straight segment: sideways moves and parallel copies on the left normal, hit tests
// against distance, grips, transforms, sub-paths, creation by dragging, and the segment
// without a direction.
#include "FigureTestSupport.h"

#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/context/kSquareHandle.h"
#include "common/figures/olLn.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/SPointArray.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "tests/support/common/application/RecordingDialogServices.h"
#include "tests/support/common/context/RecordingIntWindow.h"

#include <functional>
#include <memory>
#include <random>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// Runs olLn through its public calls and compares the resulting integer points with exact
// coordinates or with values worked out in double arithmetic, where the margins leave room for
// rounding. General properties loop over a shared table of segments that differ in size and slope,
// while small segments pin down single results. SignedSide gives the loops a measure of side and
// distance that does not rely on olLn. The drag and dialog tests play events or prepared replies
// in sequence, so later steps there depend on the state left by earlier ones.
class SegmentTest : public FigureTest
{
};

// A short horizontal, a steep falling line, a very long diagonal and a vertical. The diagonal
// spans -1600000 by 1750000, so squares and cross products of its sides do not fit in 32 bits.
// SignedSide divides by the length, so an entry with equal ends would break the loops that use it.
const olLn kSegments[] = {
    olLn({0, 0}, {10, 0}),
    olLn({-300, 40}, {250, -700}),
    olLn({900000, -800000}, {-700000, 950000}),
    olLn({5, 5}, {5, 900}),
};

// Signed distance of p from the line a -> b, positive on its left.
double SignedSide(const SPoint& a, const SPoint& b, const SPoint& p)
{
    // Converting the first operand makes the whole subtraction run in double, so far apart
    // coordinates cannot overflow.
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    // The cross product of direction and offset, divided by the length, is the perpendicular
    // distance. For (0,0) to (10,0) and p = (5,2) it is (10 * 2 - 0 * 5) / 10 = 2, positive
    // because p lies on the left.
    return (dx * (double(p.y) - a.y) - dy * (double(p.x) - a.x)) / std::hypot(dx, dy);
}

TEST_F(SegmentTest, SidewaysMovesAndParallelCopiesGoLeftByTheDistance)
{
    const olLn ln({0, 0}, {10, 0});
    EXPECT_EQ(ln.OffsetPerpendicular({5, 0}, 2), SPoint(5, 2));
    // A part of a unit is dropped towards zero on both sides: neither 0.5 nor -0.99 moves the
    // point, though rounding to nearest would take the latter to -1.
    EXPECT_EQ(ln.OffsetPerpendicular({5, 0}, 0.5), SPoint(5, 0));
    EXPECT_EQ(ln.OffsetPerpendicular({5, 0}, -0.99), SPoint(5, 0));
    std::unique_ptr<outlineFigure> below(ln.ParallelCopy(-3));
    EXPECT_EQ(below->GetStart(), SPoint(0, -3));
    EXPECT_EQ(below->GetEnd(), SPoint(10, -3));

    for (const olLn& segment : kSegments) {
        for (int d : {-25, -1, 1, 7, 400}) {
            std::unique_ptr<outlineFigure> copy(segment.ParallelCopy(d));
            // Rounding both coordinates to the nearest integer shifts a point by at most the root
            // of 0.5, about 0.71, hence the margin of 0.75. The length depends on two such points,
            // so its margin is doubled to 1.5.
            for (const SPoint& p : {copy->GetStart(), copy->GetEnd()})
                EXPECT_NEAR(SignedSide(segment.start, segment.end, p), d, 0.75);
            EXPECT_NEAR(copy->GetLength(), segment.GetLength(), 1.5);
        }
    }
}

TEST_F(SegmentTest, PositionsAndAnglesAlongTheSegment)
{
    // Starting at -1, a value none of the expected angles has, shows that the call really writes
    // the angle.
    double angle = -1;
    olLn({0, 0}, {0, 10}).PointAndAngleAt(3, 0, &angle);
    EXPECT_NEAR(angle, kPi / 2, 1e-6);
    olLn({0, 0}, {10, 0}).PointAndAngleAt(3, 0, &angle);
    EXPECT_EQ(angle, 0.0);
    // The direction (-10,-10) is reported as 5/4 pi rather than -3/4 pi, so callers get a positive
    // angle here.
    olLn({0, 0}, {-10, -10}).PointAndAngleAt(3, 0, &angle);
    EXPECT_NEAR(angle, 5 * kPi / 4, 1e-6);

    for (const olLn& segment : kSegments) {
        const double length = segment.GetLength();
        EXPECT_EQ(segment.PointAtDistance(0), segment.start);
        EXPECT_LE(segment.PointAtDistance(length).Distance(segment.end), 0.75);
        // Positions beyond either end go on along the line.
        for (double d : {-length / 3, length / 4, 1.5 * length}) {
            const SPoint p = segment.PointAtDistance(d);
            EXPECT_LE(std::fabs(SignedSide(segment.start, segment.end, p)), 0.75);
            // DistanceAlong gives no sign: a point a third of the length before the start comes
            // back as plus a third, so it cannot tell the two directions apart.
            EXPECT_NEAR(segment.DistanceAlong(p), std::fabs(d), 0.75);
        }
        // The second argument moves the point to the left of the line, and a null angle pointer is
        // accepted when the caller does not want the angle.
        const SPoint side = segment.PointAndAngleAt(length / 2, 12, nullptr);
        EXPECT_NEAR(SignedSide(segment.start, segment.end, side), 12, 1.0);
    }
    // The exact middle is -1.5 on both axes and is cut towards zero to -1, not down to -2.
    EXPECT_EQ(olLn({0, 0}, {-3, -3}).GetMidpoint(), SPoint(-1, -1));
}

TEST_F(SegmentTest, ASegmentWithoutLengthLeavesPointsWhereTheyAre)
{
    // Equal ends give no direction and so no normal. Offsets must then return the given point,
    // even one off the segment such as (7,8), and positions along it fall back to the start.
    const olLn dot({40, -20}, {40, -20});
    EXPECT_EQ(dot.OffsetPerpendicular({40, -20}, 15), SPoint(40, -20));
    EXPECT_EQ(dot.OffsetPerpendicular({7, 8}, -15), SPoint(7, 8));
    std::unique_ptr<outlineFigure> copy(dot.ParallelCopy(9));
    EXPECT_EQ(copy->GetStart(), SPoint(40, -20));
    EXPECT_EQ(copy->GetEnd(), SPoint(40, -20));
    double angle = -1;
    EXPECT_EQ(dot.PointAndAngleAt(5, 5, &angle), SPoint(40, -20));
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(dot.PointAtDistance(5), SPoint(40, -20));
    // The zero length has to be caught before a division, since the fixture's count of zero
    // divisor reports must stay at 0.
    EXPECT_EQ(ZeroDivisorReports(), 0);
}

TEST_F(SegmentTest, HitTestsAgreeWithDistanceAndTheWidenedBox)
{
    // Tolerance 0.5 widens the box by a whole unit, but a point a unit away is not hit.
    const olLn ln({0, 0}, {10, 0});
    EXPECT_FALSE(ln.HitTest({5, 1}, 0.5));
    EXPECT_TRUE(ln.HitTest({5, 1}, 1.0));
    // The point lies on the line's extension, 2 units past the end, so a tolerance of 1.5 misses
    // it. Distance counts from the segment, not from the endless line.
    EXPECT_FALSE(ln.HitTest({12, 0}, 1.5));
    for (const olLn& segment : kSegments) {
        const SRect box = segment.GetBounds();
        // The grid runs to 10/16 of this reach on both sides of the centre, which is more than
        // half the box, so samples fall inside and outside it. The added 10 keeps the spread
        // useful for the short segment.
        const double reach = std::max(box.Width(), box.Height()) + 10.0;
        for (double tolerance : {0.5, reach / 30, reach / 8}) {
            for (int i = -10; i <= 10; ++i)
                for (int j = -10; j <= 10; ++j) {
                    const SPoint p(RoundToInt(box.Center().x + reach * i / 16), RoundToInt(box.Center().y + reach * j / 16));
                    // Distance is the reference, and a point exactly at the tolerance counts as a
                    // hit. Any early rejection by the box must not change that answer.
                    EXPECT_EQ(segment.HitTest(p, tolerance), segment.Distance(p) <= tolerance);
                }
        }
    }
}

TEST_F(SegmentTest, NearestPointIsTheClampedProjection)
{
    // The fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (const olLn& segment : kSegments) {
        std::uniform_int_distribution<int> offset(-2000, 2000);
        for (int i = 0; i < 30; ++i) {
            // Halving before adding keeps the midpoint sum small. The x offset grows with the
            // end's x: for -700000 the factor is 1 + 350 = 351, giving a spread of up to 702000,
            // while the short segment keeps 2000 and mostly tests points beyond its ends.
            const SPoint p(segment.start.x / 2 + segment.end.x / 2 + offset(random) * (1 + std::abs(segment.end.x) / 2000),
                           segment.start.y / 2 + segment.end.y / 2 + offset(random));
            const SPoint q = segment.NearestPoint(p);
            EXPECT_LE(std::fabs(SignedSide(segment.start, segment.end, q)), 0.75);
            // The tight margin means Distance is measured to the very point NearestPoint returns,
            // rounding included, not to the ideal projection.
            EXPECT_NEAR(p.Distance(q), segment.Distance(p), 1e-9);
            // No end of the segment is nearer.
            EXPECT_LE(p.Distance(q), std::min(p.Distance(segment.start), p.Distance(segment.end)) + 0.75);
        }
    }
}

TEST_F(SegmentTest, GripsNeedExactEquality)
{
    const olLn ln({-4, 9}, {30, 12});
    // Kind 2 is the start and kind 3 the end. One unit off the start, or the midpoint, is no grip;
    // the kind 0 in those rows is filler, as outputs are compared only after a hit.
    const struct {
        SPoint point;
        bool hit;
        int kind;
    } cases[] = {{{-4, 9}, true, 2}, {{30, 12}, true, 3}, {{-3, 9}, false, 0}, {ln.GetMidpoint(), false, 0}};
    for (const auto& c : cases) {
        int kind = -1, index = -1;
        double angle = 0;
        EXPECT_EQ(ln.HitGrip(c.point, kind, index, angle), c.hit);
        if (c.hit) {
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(index, 0);
        }
    }
    kHandleList handles;
    ln.CreateHandles(sdc(), handles);
    ASSERT_EQ(handles.size(), 2u);
    // The handles come in the order start, end, matching kinds 2 and 3.
    EXPECT_EQ(handles[0]->m_gripPoint, ln.start);
    EXPECT_EQ(handles[1]->m_reportedPoint, ln.end);
    for (const auto& h : handles) {
        EXPECT_TRUE(dynamic_cast<kSquareHandle*>(h.get()));
        EXPECT_EQ(h->m_nCursorId, 32515);
        EXPECT_EQ(h->m_nCursorPriority, 3);
        EXPECT_EQ(h->m_nOverlapGroup, 0);
    }
    olLn moved = ln;
    moved.MoveGrip({1, 1}, 2, 0, 0);
    moved.MoveGrip({2, 2}, 3, 0, 0);
    // Kind 4 names neither end, so this call must leave both points as the two moves before it set
    // them.
    moved.MoveGrip({3, 3}, 4, 0, 0);
    EXPECT_EQ(moved.start, SPoint(1, 1));
    EXPECT_EQ(moved.end, SPoint(2, 2));
}

TEST_F(SegmentTest, TransformsPreserveLengths)
{
    Matrix turn;
    turn.SetRotation(-0.4, SPoint(100, 100));
    const struct {
        const char* name;
        std::function<void(olLn&)> apply;
        // Expected ratio of the new length to the old one; only the scaling row differs from 1.
        double factor;
    } moves[] = {
        {"offset", [](olLn& s) { s.Offset(SSize(-50, 70)); }, 1},
        {"rotate", [](olLn& s) { s.Rotate(2.2, SPoint(9, -9)); }, 1},
        {"mirror x", [](olLn& s) { s.MirrorX(13); }, 1},
        {"mirror y", [](olLn& s) { s.MirrorY(-13); }, 1},
        {"matrix", [&turn](olLn& s) { s.Transform(turn); }, 1},
        {"scale", [](olLn& s) { s.Scale(0.25); }, 0.25},
        {"move centre", [](olLn& s) { s.MoveCentreTo(SPoint(-1000, 1000)); }, 1},
    };
    for (const olLn& segment : kSegments)
        for (const auto& move : moves) {
            // Each move works on a fresh copy, so rounding does not build up from one row to the
            // next.
            olLn copy = segment;
            move.apply(copy);
            EXPECT_NEAR(copy.GetLength(), segment.GetLength() * move.factor, 1.5) << move.name;
        }
    olLn ln({0, 0}, {10, 4});
    // Equal length would not reveal a wrong axis, so the coordinates are checked too. Mirroring at
    // x = 20 maps x to 40 - x, taking 0 to 40 and 10 to 30, and leaves y alone.
    ln.MirrorX(20);
    EXPECT_EQ(ln.start, SPoint(40, 0));
    EXPECT_EQ(ln.end, SPoint(30, 4));
}

TEST_F(SegmentTest, SubPathsAreExactlyTwoPoints)
{
    const olLn ln({3, 4}, {1003, 2004});
    SPointArray whole;
    // The segment is about 2236 long, yet no points are added between the ends, and the last one
    // is the exact end.
    ln.AppendPoints(whole, 5.0, 0.0, ln.GetLength());
    ASSERT_EQ(whole.GetSize(), 2);
    EXPECT_EQ(whole[0], ln.start);
    EXPECT_EQ(whole[1], ln.end);
    SPointArray part;
    ln.AppendPoints(part, 5.0, 100.0, 200.0);
    ASSERT_EQ(part.GetSize(), 2);
    EXPECT_EQ(part[0], ln.PointAtDistance(100));
    EXPECT_EQ(part[1], ln.PointAtDistance(200));
}

TEST_F(SegmentTest, ADragSetsTheEndsAndTheButtonEndsIt)
{
    RecordingIntWindow window;
    kIntContext context(ModuleEnvironment(), &window, &sdc());
    olLn ln({1, 1}, {2, 2});
    ksDrawTracker tracker;

    // A button-up without a drag finishes and changes nothing.
    kMouseEvent up(&context, kMouseEvent::kLeftUp, 0, {50, 50}, {0, 0});
    // A result of 2 means the tracking is finished, 0 that it goes on. The event lies at (50,50),
    // away from both ends, so a wrongly stored position would show.
    EXPECT_EQ(ln.TrackMouse(up, tracker), 2);
    EXPECT_EQ(ln.start, SPoint(1, 1));
    EXPECT_EQ(ln.end, SPoint(2, 2));

    // Moves without the button go on and change nothing.
    kMouseEvent hover(&context, kMouseEvent::kMove, 0, {70, 70}, {0, 0});
    EXPECT_EQ(ln.TrackMouse(hover, tracker), 0);
    EXPECT_FALSE(tracker.m_nValue);

    // The last argument is where the drag began and becomes the start; the current position
    // becomes the end. The first such move also captures the mouse.
    kMouseEvent drag(&context, kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, {100, 40}, {10, 20});
    EXPECT_EQ(ln.TrackMouse(drag, tracker), 0);
    EXPECT_TRUE(window.capture);
    EXPECT_EQ(ln.start, SPoint(10, 20));
    EXPECT_EQ(ln.end, SPoint(100, 40));
    kMouseEvent further(&context, kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, {130, 60}, {10, 20});
    EXPECT_EQ(ln.TrackMouse(further, tracker), 0);
    EXPECT_EQ(ln.end, SPoint(130, 60));
    // The same kind of event changed nothing earlier, but after a drag it stores its own position
    // as the end and gives up the capture.
    kMouseEvent release(&context, kMouseEvent::kLeftUp, 0, {140, 65}, {10, 20});
    EXPECT_EQ(ln.TrackMouse(release, tracker), 2);
    EXPECT_FALSE(window.capture);
    EXPECT_EQ(ln.start, SPoint(10, 20));
    EXPECT_EQ(ln.end, SPoint(140, 65));
}

TEST_F(SegmentTest, EndGripsSnapToTheAxesThroughTheOtherEnd)
{
    kIntContext context(ModuleEnvironment(), nullptr, &sdc());
    const olLn ln({0, 0}, {1000, 2});
    // The start grip dragged near the horizontal through the end takes its y.
    ksDragTracker startGrip(nullptr, SRect(), SRect(), 2, SPoint());
    kMouseEvent nearHorizontal(&context, kMouseEvent::kMove, 1, {-700, 5}, {-700, 5});
    olLn copy = ln;
    // Snapping rewrites the event's point and not the segment. Here y is 3 units from the other
    // end's 2 and is pulled to it, while x is 1700 away and stays.
    copy.SnapGripDrag(startGrip, nearHorizontal);
    EXPECT_EQ(nearHorizontal.m_point, SPoint(-700, 2));
    // The end grip dragged near the vertical through the start takes its x.
    ksDragTracker endGrip(nullptr, SRect(), SRect(), 3, SPoint());
    kMouseEvent nearVertical(&context, kMouseEvent::kMove, 1, {6, 900}, {6, 900});
    copy.SnapGripDrag(endGrip, nearVertical);
    EXPECT_EQ(nearVertical.m_point, SPoint(0, 900));
    // Other grips are left alone.
    ksDragTracker moveAll(nullptr, SRect(), SRect(), 1, SPoint());
    kMouseEvent free(&context, kMouseEvent::kMove, 1, {6, 900}, {6, 900});
    copy.SnapGripDrag(moveAll, free);
    EXPECT_EQ(free.m_point, SPoint(6, 900));
}

TEST_F(SegmentTest, EditingAnEndPointGoesThroughThePointDialog)
{
    RecordingDialogServices dialogs;
    // Replies are used in the order they are queued: the first accepts 70 and -80, the second
    // cancels.
    RecordingDialogServices::Reply ok;
    ok.values = {70, -80};
    dialogs.replies.push_back(ok);
    RecordingDialogServices::Reply cancel;
    cancel.result = IDCANCEL;
    dialogs.replies.push_back(cancel);

    olLn ln({1, 2}, {3, 4});
    // The point passed in selects the end to edit, so (3,4) opens the dialog for the end and (1,2)
    // for the start.
    EXPECT_TRUE(ln.EditEndPoint(dialogs.Environment(), {3, 4}));
    EXPECT_EQ(ln.end, SPoint(70, -80));
    EXPECT_FALSE(ln.EditEndPoint(dialogs.Environment(), {1, 2}));
    EXPECT_EQ(ln.start, SPoint(1, 2));
    // A point on neither end returns false without opening a dialog, which is why only two calls
    // are recorded.
    EXPECT_FALSE(ln.EditEndPoint(dialogs.Environment(), {9, 9}));
    EXPECT_EQ(dialogs.calls.size(), 2u);
}

TEST_F(SegmentTest, DrawingAndDescription)
{
    kSettings& settings = m_world.Store();
    // Sides of 30 and 40 give a length of exactly 50, so the expected text needs no rounding.
    olLn ln({0, 0}, {30, 40});
    ln.Draw(sdc());
    EXPECT_EQ(LinesStartingWith("MoveTo"), std::vector<std::string>{"MoveTo(0,0)"});
    EXPECT_EQ(LinesStartingWith("LineTo"), std::vector<std::string>{"LineTo(30,40)"});
    std::string text;
    ln.Describe(text, kFigureScale, settings);
    EXPECT_EQ(text, "Length: " + kFigureScale.FormatLengthForUser(50, settings));
    EXPECT_EQ(ln.GetNameId(), 31u);
    EXPECT_EQ(ln.GetHintId(), 68u);
    EXPECT_TRUE(ln.IsStraight());
    // The point is the middle of the segment itself: a line encloses no area, so even a point on
    // it is not inside.
    EXPECT_FALSE(ln.IsInside({15, 20}));
}

} // namespace
