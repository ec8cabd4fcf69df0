// The offset arc: the reverse curve of the worked example piece by piece, the numbers
// brought into range, the curve's geometry on straight and curved bases (offset ends at
// the requested sideways distance, no kink anywhere), grips 7, 8 and 9 and the base's
// grips, transforms, descriptions, zero divisors and intersections in both orders.
#include "MouseFigureTest.h"
#include "common/application/kEnvironment.h"
#include "OffsetTestSupport.h"

#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/context/kSquareHandle.h"
#include "common/figures/olLn.h"
#include "common/figures/olOffsetArc.h"
#include "common/styles/ksDragTracker.h"

#include <functional>
#include <memory>

namespace {

// Angles are in radians about the centre c, and the direction decides which of the two arcs
// between the end points is meant. Curved({0, 0}, 2000, -0.4, 0.5, olArc::kCounterClockwise) spans
// 0.9 radians and so is about 1800 long.
olArc Curved(const SPoint& c, double r, double from, double to, BYTE direction)
{
    return olArc(OnCircle(c, r, from), OnCircle(c, r, to), direction, c);
}

// The worked example: a straight base of 1000 along the x axis, shifted by 30 each way.
olOffsetArc Example(double offset = 30.0, double radiusFactor = 1.33, double centrePosition = 0.5)
{
    // The offset is half the total shift: with 30 the line starts 30 to the right of the base and
    // ends 30 to its left, so the two straight parts lie 60 apart.
    return olOffsetArc(Straight({0, 0}, {1000, 0}), offset, radiusFactor, centrePosition);
}

// The part of an arc that the tests compare exactly. The radius is left out, so a test that cares
// about it has to check it on the piece itself.
struct Piece {
    SPoint start;
    SPoint end;
    // Held as an int although olArc takes its direction as a BYTE, so that a failure message
    // prints a number and not a character.
    int direction;
    SPoint centre;
    // Memberwise equality lets a whole std::vector<Piece> be compared in one EXPECT_EQ. The centre
    // counts for straight pieces too, which is why their expected values spell out {0, 0}.
    bool operator==(const Piece&) const = default;
};

// GoogleTest picks this operator up when a comparison fails and prints readable coordinates. It
// has to stay in the namespace of Piece to be found.
std::ostream& operator<<(std::ostream& out, const Piece& p)
{
    return out << "(" << p.start.x << "," << p.start.y << ")-(" << p.end.x << "," << p.end.y << ") dir "
               << p.direction << " about (" << p.centre.x << "," << p.centre.y << ")";
}

// Copies the pieces in path order, so a comparison also fixes the direction in which the curve
// runs and stays valid after the chain is changed, as the mirror test needs.
std::vector<Piece> PiecesOf(const olPolyArc& chain)
{
    std::vector<Piece> pieces;
    for (int i = 0; i < chain.GetPieceCount(); ++i) {
        const olArc& a = chain.GetPiece(i);
        pieces.push_back({a.start, a.end, a.direction, a.centre});
    }
    return pieces;
}

class OffsetArcTest : public MouseFigureTest
{
};

// ---- the worked example ------------------------------------------------------------------

TEST_F(OffsetArcTest, TheExampleShiftsThroughTwoArcsOfTheTransitionRadius)
{
    kSettings& settings = m_world.Store();
    const olOffsetArc arc = Example();
    // The transition radius is twice the offset times the radius factor, cut to a whole number: 2
    // * 30 * 1.33 = 79.8 gives 79.
    EXPECT_EQ(arc.transitionRadius, 79);
    EXPECT_EQ(arc.curveStart, SPoint(0, -30));
    EXPECT_EQ(arc.curveEnd, SPoint(1000, 30));
    // The line grips sit a quarter of the way from their end of the base to the transition centre:
    // 0.25 * 500 = 125 from the start and, by symmetry, 875 for the end.
    EXPECT_EQ(arc.startGrip, SPoint(125, -30));
    EXPECT_EQ(arc.endGrip, SPoint(875, 30));
    EXPECT_EQ(arc.centreGrip, SPoint(500, 0));
    // x1 = 500 - sqrt(79^2 - 49^2), rounded: the transition centres lie on y = 49 and y = -49.
    const int x1 = 500 - RoundToInt(std::sqrt(79.0 * 79.0 - 49.0 * 49.0));
    // With x1 = 500 - 62 = 438 the arc centres are (438, 49) and (562, -49). They mirror each
    // other through (500, 0), where the two arcs meet, and 49 is the radius less the offset, 79 -
    // 30.
    EXPECT_EQ(PiecesOf(arc.curve), (std::vector<Piece>{
                                       {{0, -30}, {x1, -30}, olArc::kStraight, {0, 0}},
                                       {{x1, -30}, {500, 0}, olArc::kCounterClockwise, {x1, 49}},
                                       {{500, 0}, {1000 - x1, 30}, olArc::kClockwise, {1000 - x1, -49}},
                                       {{1000 - x1, 30}, {1000, 30}, olArc::kStraight, {0, 0}},
                                   }));
    // The radius is not part of Piece, so it is checked here. Both arcs carry the nominal 79, not
    // the 79.03 that the rounded centres would give.
    EXPECT_EQ(arc.curve.GetPiece(1).radius, 79);
    EXPECT_EQ(arc.curve.GetPiece(2).radius, 79);
    // The path is the curve's; the bounds hold the base too.
    EXPECT_EQ(arc.GetStart(), SPoint(0, -30));
    // The end points are those of the shifted line, while the base itself runs from (0, 0) to
    // (1000, 0).
    EXPECT_EQ(arc.GetEnd(), SPoint(1000, 30));
    EXPECT_DOUBLE_EQ(arc.GetLength(), arc.curve.GetLength());
    EXPECT_EQ(arc.PointAtDistance(100), SPoint(100, -30));
    // The foot of the perpendicular is taken on the shifted line at y = -30, not on the base at y
    // = 0.
    EXPECT_EQ(arc.NearestPoint({200, -100}), SPoint(200, -30));
    EXPECT_TRUE(arc.HitTest({900, 31}, 2.0));
    EXPECT_FALSE(arc.HitTest({900, 0}, 2.0)) << "the base is not the line";
    // The figure's y axis points up, so the larger value, 30, is the top of the rectangle and -30
    // the bottom.
    EXPECT_EQ(arc.GetBounds(), SRect(0, 30, 1000, -30));
    EXPECT_FALSE(arc.IsStraight());
    EXPECT_TRUE(arc.HasOffset());
    // The caller owns the copy. It is a plain chain of arcs without a base, and a positive
    // distance moves it to the left of travel: the start goes from y = -30 to y = -20.
    std::unique_ptr<outlineFigure> copy(arc.ParallelCopy(10));
    ASSERT_TRUE(copy && copy->IsKindOf(RUNTIME_CLASS(olPolyArc)));
    EXPECT_EQ(copy->GetStart(), SPoint(0, -20));

    // The text starts out non-empty to prove that Describe appends to it and does not replace it.
    std::string text = "x";
    arc.Describe(text, kFigureScale, settings);
    // The offset is shown as the whole distance between the two straight parts, 2 * 30 = 60, and
    // the length is that of the curve, not of the base.
    EXPECT_EQ(text, "xLength: " + kFigureScale.FormatLengthForUser(RoundToInt(arc.GetLength()), settings) +
                        "  Offset: " + kFigureScale.FormatLengthForUser(60, settings));
    EXPECT_EQ(arc.GetNameId(), 34u);
    EXPECT_EQ(arc.GetHintId(), 0u);
    EXPECT_FALSE(Example().EditEndPoint(kEnvironment::Module(), {0, -30}));
}

TEST_F(OffsetArcTest, WithoutAShiftTheLineIsTheBaseAndDescribesItself)
{
    kSettings& settings = m_world.Store();
    // 9.5 lies just under the least offset of 10. The offset is then stored as exactly zero, so
    // that later reads see no shift at all and not a small remainder.
    const olOffsetArc arc(Straight({0, 0}, {1000, 0}), 9.5, 1.33, 0.5);
    EXPECT_EQ(arc.offset, 0.0) << "less than 10 is no shift";
    EXPECT_FALSE(arc.HasOffset());
    EXPECT_EQ(arc.transitionRadius, 0);
    EXPECT_EQ(PiecesOf(arc.curve), (std::vector<Piece>{{{0, 0}, {1000, 0}, olArc::kStraight, {0, 0}}}));
    EXPECT_EQ(arc.centreGrip, SPoint(500, 0));
    std::string text;
    arc.Describe(text, kFigureScale, settings);
    // Without a shift the description has no offset part, and the length is the base's 1000.
    EXPECT_EQ(text, "Length: " + kFigureScale.FormatLengthForUser(1000, settings));
    EXPECT_TRUE(arc.IsStraight());
}

// ---- the numbers brought into range --------------------------------------------------------

TEST_F(OffsetArcTest, TheNumbersAreBroughtIntoRange)
{
    // The arc spans only 0.000002 radians, about 2147 units, but its radius is 1073741800. Adding
    // the transition radius of 79 gives 1073741879, just above 2^30 = 1073741824.
    const olArc huge = Curved({0, -1073741800}, 1073741800, 1.5707953, 1.5707973, olArc::kCounterClockwise);
    // The limits depend on one another: the transition radius may be at most half the chord, a cut
    // radius pulls the offset down with it, an offset that falls below 10 becomes zero, and the
    // centre keeps at least one transition radius from both ends.
    const struct {
        const char* name;
        olArc base;
        double offset, factor, position;
        // When the radius is cut, the offset is computed back from it: 400 * 2 * 1.25 = 1000 is
        // cut to 500, and 500 / (2 * 1.25) = 200. On the chord of 50 the radius is cut to 25,
        // which gives 25 / 2.66 = 9.4, below 10 and therefore zero.
        double wantOffset;
        // Twice the offset's magnitude times the factor: 2 * 40 * 1.25 = 100. It has no sign, so
        // the offsets 400 and -400 both give 500.
        int wantT;
        // The position is a share of the base's length. A radius of 100 on a base of 1000 leaves
        // 0.1 to 0.9, so 0.05 is raised to 0.1 and 0.97 lowered to 0.9.
        double wantPosition;
        // Four pieces are straight, arc, arc, straight; one piece is the bare base. The thin case
        // keeps its offset of 30 but still gives one piece: for a radius of 12 the centres would
        // need the root of 12^2 - 18^2, which is negative.
        int wantPieces;
    } cases[] = {
        {"a small offset vanishes", Straight({0, 0}, {1000, 0}), -9.5, 1.33, 0.5, 0.0, 0, 0.5, 1},
        {"too wide a transition fits in half the chord", Straight({0, 0}, {1000, 0}), 400, 1.25, 0.5, 200, 500, 0.5, 4},
        {"the same to the other side", Straight({0, 0}, {1000, 0}), -400, 1.25, 0.5, -200, 500, 0.5, 4},
        {"the centre is raised to leave room", Straight({0, 0}, {1000, 0}), 40, 1.25, 0.05, 40, 100, 0.1, 4},
        {"the centre is lowered to leave room", Straight({0, 0}, {1000, 0}), 40, 1.25, 0.97, 40, 100, 0.9, 4},
        {"a thin transition cannot reach the centre lines", Straight({0, 0}, {1000, 0}), 30, 0.2, 0.5, 30, 12, 0.5, 1},
        {"a shift fitted to the chord below the least vanishes", Straight({0, 0}, {50, 0}), 30, 1.33, 0.5, 0.0, 0, 0.5,
         1},
        {"no radius factor, no transition", Straight({0, 0}, {1000, 0}), 30, 0.0, 0.5, 30, 0, 0.5, 1},
        // 16 bits would wrap 53200 to -12336.
        {"the transition radius keeps its full width", Straight({0, 0}, {200000, 0}), 20000, 1.33, 0.5, 20000, 53200,
         0.5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const olOffsetArc arc(c.base, c.offset, c.factor, c.position);
        EXPECT_DOUBLE_EQ(arc.offset, c.wantOffset);
        EXPECT_EQ(arc.transitionRadius, c.wantT);
        EXPECT_NEAR(arc.centrePosition, c.wantPosition, 1e-12);
        ASSERT_EQ(arc.curve.GetPieceCount(), c.wantPieces);
        // Only a line with a transition has arcs at indexes 1 and 2; with a single piece these
        // indexes would lie outside the chain.
        if (c.wantPieces == 4) {
            EXPECT_NEAR(arc.curve.GetPiece(1).radius, c.wantT, 1.0);
            EXPECT_NEAR(arc.curve.GetPiece(2).radius, c.wantT, 1.0);
        } else {
            EXPECT_EQ(arc.curve.GetPiece(0).start, c.base.start) << "the line is the base";
            EXPECT_EQ(arc.curve.GetPiece(0).end, c.base.end);
        }
    }
    // A base circle that the transition would grow past the coordinate range is straightened.
    ASSERT_FALSE(huge.IsStraight());
    // The base must really be curved beforehand, or the straight base found here would prove
    // nothing. Its end points are kept; only the curvature is given up.
    const olOffsetArc flat(huge, 30, 1.33, 0.5);
    EXPECT_TRUE(flat.base.IsStraight());
    EXPECT_EQ(flat.base.start, huge.start);
    EXPECT_EQ(flat.base.end, huge.end);
    EXPECT_EQ(flat.curve.GetPieceCount(), 4);
    EXPECT_EQ(ZeroDivisorReports(), 0);
}

// ---- the curve's geometry -------------------------------------------------------------------

struct BaseCase {
    const char* name;
    olArc base;
};

// The lengths run from 900 (600 * 1.5) to 60000 (300000 * 0.2), so that offsets given as a share
// of the length stay at or above the least offset of 10 in the tests below.
std::vector<BaseCase> Bases()
{
    // The bases far from the origin show up a loss of precision that small coordinates would hide.
    return {
        {"straight", Straight({0, 0}, {1000, 0})},
        {"straight, slanted and far out", Straight({-250000, 480000}, {-247600, 481800})},
        {"counter-clockwise", Curved({0, 0}, 2000, -0.4, 0.5, olArc::kCounterClockwise)},
        {"clockwise", Curved({10000, -5000}, 1500, 2.5, 1.6, olArc::kClockwise)},
        {"tight counter-clockwise", Curved({-3000, 700}, 600, 0.2, 1.7, olArc::kCounterClockwise)},
        {"tight clockwise", Curved({-3000, 700}, 600, 1.7, 0.2, olArc::kClockwise)},
        {"large counter-clockwise far out", Curved({-900000, 600000}, 300000, 2.9, 3.1, olArc::kCounterClockwise)},
    };
}

// Sideways distances are positive to the left of travel along the base, so a positive offset puts
// the first straight part at -offset and the last at +offset. A negative one swaps the sides.
TEST_F(OffsetArcTest, TheLineShiftsFromRightToLeftWithoutAKink)
{
    for (const BaseCase& b : Bases()) {
        const double length = b.base.GetLength();
        for (const double share : {0.045, -0.045, 0.02}) {
            for (const double position : {0.5, 0.3, 0.72}) {
                const double offset = share * length;
                SCOPED_TRACE(testing::Message() << b.name << ", offset " << offset << ", centre at " << position);
                const olOffsetArc arc(b.base, offset, 1.33, position);
                // Exact equality makes sure that nothing was cut to fit. The widest transition is
                // 2 * 0.045 * 1.33 = 0.12 of the length, and even the centre at 0.72 leaves 0.28
                // towards the end.
                ASSERT_EQ(arc.offset, offset);
                ASSERT_EQ(arc.curve.GetPieceCount(), 4);
                const double t = arc.transitionRadius;
                const double slack = Slack(length, 1.5);
                // Both straight parts lie on their sides of the base, at the offset.
                const olArc& first = arc.curve.GetPiece(0);
                const olArc& last = arc.curve.GetPiece(3);
                EXPECT_NEAR(SidewaysOf(b.base, first.start), -offset, slack);
                EXPECT_NEAR(SidewaysOf(b.base, first.end), -offset, slack);
                EXPECT_NEAR(SidewaysOf(b.base, last.start), offset, slack);
                EXPECT_NEAR(SidewaysOf(b.base, last.end), offset, slack);
                EXPECT_EQ(arc.GetStart(), arc.curveStart);
                EXPECT_EQ(arc.GetEnd(), arc.curveEnd);
                // Two reverse arcs of the transition radius meeting at the transition centre,
                // the first turning towards the side the line moves to.
                const olArc& in = arc.curve.GetPiece(1);
                const olArc& out = arc.curve.GetPiece(2);
                EXPECT_NEAR(in.radius, t, 2.0);
                EXPECT_NEAR(out.radius, t, 2.0);
                // This point is shared exactly, not just within a tolerance: the first arc ends on
                // the very point that the centre grip shows.
                EXPECT_EQ(in.end, arc.centreGrip);
                // A positive offset moves the line to the left, so it first bends left,
                // counter-clockwise, and then bends back.
                EXPECT_EQ(in.direction, offset > 0 ? olArc::kCounterClockwise : olArc::kClockwise);
                EXPECT_EQ(out.direction, offset > 0 ? olArc::kClockwise : olArc::kCounterClockwise);
                // Both centres turn by the same angle about the base's centre from unequal
                // radii: the point halfway between them lies a little along.
                EXPECT_NEAR(b.base.DistanceAlong(arc.centreGrip), position * length, Slack(length, 0.1 * t + 2.0));
                // A straight base has no radius that could limit the curve, so only the transition
                // radius counts there; on a curved base the tighter of the two is passed on.
                ExpectSmooth(arc.curve, std::min(t, b.base.IsStraight() ? t : double(b.base.radius)), b.name);
                // Each grip a quarter of the way from its end of the base to the centre.
                EXPECT_NEAR(SidewaysOf(b.base, arc.startGrip), -offset, slack);
                EXPECT_NEAR(b.base.DistanceAlong(b.base.NearestPoint(arc.startGrip)), 0.25 * position * length,
                            Slack(length, 2.0));
                EXPECT_NEAR(SidewaysOf(b.base, arc.endGrip), offset, slack);
                EXPECT_NEAR(b.base.DistanceAlong(b.base.NearestPoint(arc.endGrip)),
                            length - 0.25 * (1.0 - position) * length, Slack(length, 2.0));
            }
        }
    }
    EXPECT_EQ(ZeroDivisorReports(), 0);
}

TEST_F(OffsetArcTest, CentreLinesOutOfReachOnACurvedBaseGiveTheBaseAndAFiniteCentre)
{
    // A thin transition: the centre lines lie further apart than the arcs reach, and the
    // arc cosine of the transition centre would be asked about a value beyond 1.
    for (const BaseCase& b : Bases()) {
        SCOPED_TRACE(b.name);
        const double length = b.base.GetLength();
        // A factor of 0.2 gives a radius of 0.016 of the length. The two straight parts can be
        // joined only if the offset is at most twice the radius, here 0.032, and 0.04 is more.
        const olOffsetArc arc(b.base, 0.04 * length, 0.2, 0.5);
        ASSERT_EQ(arc.curve.GetPieceCount(), 1);
        EXPECT_EQ(arc.curve.GetPiece(0).start, b.base.start);
        EXPECT_EQ(arc.curve.GetPiece(0).end, b.base.end);
        EXPECT_TRUE(IsFinitePoint(arc.centreGrip));
        // The centre grip stays usable although no transition is drawn: it has to lie on the base.
        EXPECT_LE(b.base.Distance(arc.centreGrip), Slack(length, 2.0));
    }
}

// ---- grips ----------------------------------------------------------------------------------

TEST_F(OffsetArcTest, GripsAreTheCentreTheBasesAndBothLines)
{
    const olOffsetArc arc = Example();
    kHandleList handles;
    arc.CreateHandles(sdc(), handles);
    // The order matters: the transition centre comes first and shares its point with the base's
    // middle grip, which follows the base's two ends. The line grips come last.
    const struct {
        SPoint at;
        int cursor;
        int priority;
    } expected[] = {{{500, 0}, 5104, 3},   {{0, 0}, IDC_CROSS, 3},  {{1000, 0}, IDC_CROSS, 3},
                    {{500, 0}, IDC_CROSS, 2}, {{125, -30}, 5102, 2}, {{875, 30}, 5102, 2}};
    ASSERT_EQ(handles.size(), std::size(expected));
    for (size_t i = 0; i < handles.size(); ++i) {
        EXPECT_EQ(handles[i]->m_gripPoint, expected[i].at) << i;
        EXPECT_EQ(handles[i]->m_nCursorId, expected[i].cursor) << i;
        EXPECT_EQ(handles[i]->m_nCursorPriority, expected[i].priority) << i;
    }
    // The secondary set leaves out the base's three grips and keeps the three that belong to the
    // shift, in the same order.
    kHandleList secondary;
    arc.CreateSecondaryHandles(sdc(), secondary);
    ASSERT_EQ(secondary.size(), 3u);
    EXPECT_EQ(secondary[0]->m_gripPoint, SPoint(500, 0));
    EXPECT_EQ(secondary[1]->m_gripPoint, SPoint(125, -30));
    EXPECT_EQ(secondary[2]->m_gripPoint, SPoint(875, 30));

    // Without a shift there is no centre grip: the base's middle is its own again.
    const olOffsetArc flat = Example(0.0);
    kHandleList flatHandles;
    flat.CreateHandles(sdc(), flatHandles);
    EXPECT_EQ(flatHandles.size(), 5u);
    kHandleList flatSecondary;
    flat.CreateSecondaryHandles(sdc(), flatSecondary);
    EXPECT_EQ(flatSecondary.size(), 2u);

    // At (500, 0) two grips coincide; with a shift the transition centre, kind 9, wins over the
    // base's middle, kind 4. The line grips 7 and 8 answer even without a shift.
    const struct {
        const char* name;
        const olOffsetArc* figure;
        SPoint at;
        int primary;   // 0: no grip
        int secondary; // 0: no grip
    } hits[] = {
        {"transition centre (on the base's middle)", &arc, {500, 0}, 9, 9},
        {"base start", &arc, {0, 0}, 2, 0},
        {"base end", &arc, {1000, 0}, 3, 0},
        {"start line", &arc, {125, -30}, 7, 7},
        {"end line", &arc, {875, 30}, 8, 8},
        {"the line's start is no grip", &arc, {0, -30}, 0, 0},
        {"without a shift the middle is the base's", &flat, {500, 0}, 4, 0},
        {"without a shift the start line is on the base", &flat, {125, 0}, 7, 7},
    };
    for (const auto& h : hits) {
        SCOPED_TRACE(h.name);
        // The out values start at -1 so that a grip which is reported without being filled in is
        // noticed.
        int kind = -1;
        int index = -1;
        double angle = 0.0;
        EXPECT_EQ(h.figure->HitGrip(h.at, kind, index, angle), h.primary != 0);
        if (h.primary) {
            EXPECT_EQ(kind, h.primary);
            EXPECT_EQ(index, 0);
        }
        // Reset, because the first call may have left the very kind that the second is expected to
        // report.
        kind = -1;
        EXPECT_EQ(h.figure->HitSecondaryGrip(h.at, kind, index, angle), h.secondary != 0);
        if (h.secondary) {
            EXPECT_EQ(kind, h.secondary);
        }
    }
}

// Keeping the far end in place while one end moves means that the base moves as well. With the
// start at y = -80 and the end at y = 30 the offset is (30 + 80) / 2 = 55 and the base lies
// halfway, at y = -25.
TEST_F(OffsetArcTest, LineGripsSetTheShiftOfTheirEndAndKeepTheOtherEnd)
{
    const struct {
        const char* name;
        int grip;
        SPoint to;
        // Only the pointer's sideways distance counts; its position along the base is ignored. A
        // pointer at x = -40 still leaves the start at x = 0.
        SPoint start; // of the line afterwards
        SPoint end;
        // Half the difference between the end's and the start's sideways positions: (30 - 50) / 2
        // = -10 when the start line crosses to the left. That is just large enough to remain a
        // shift.
        double offset;
    } cases[] = {
        // The pointer 80 right of the base: the line starts there, its end stays.
        {"start line further right", kFigure::kGripStartLine, {125, -80}, {0, -80}, {1000, 30}, 55},
        {"start line across to the left", kFigure::kGripStartLine, {300, 50}, {0, 50}, {1000, 30}, -10},
        {"start line before the start", kFigure::kGripStartLine, {-40, -60}, {0, -60}, {1000, 30}, 45},
        {"end line further left", kFigure::kGripEndLine, {875, 100}, {0, -30}, {1000, 100}, 65},
        {"end line beyond the end", kFigure::kGripEndLine, {1040, 70}, {0, -30}, {1000, 70}, 50},
        // A transition wider than half the base is refused.
        {"start line too far", kFigure::kGripStartLine, {125, -1000}, {0, -30}, {1000, 30}, 30},
        {"end line too far", kFigure::kGripEndLine, {875, 1000}, {0, -30}, {1000, 30}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        olOffsetArc arc = Example();
        // The refused drags would need an offset of (1000 + 30) / 2 = 515 and so a radius of 1369,
        // against the 500 allowed. The constructor would cut such values to fit, but a drag leaves
        // the line as it was.
        arc.MoveGrip(c.to, c.grip, 0, 0.0);
        EXPECT_EQ(arc.GetStart(), c.start);
        EXPECT_EQ(arc.GetEnd(), c.end);
        EXPECT_DOUBLE_EQ(arc.offset, c.offset);
        EXPECT_EQ(arc.curve.GetPieceCount(), 4);
    }
    // The transition centre follows its grip along the base.
    olOffsetArc arc = Example();
    // The position is the distance along the base over its length, 300 / 1000 = 0.3. The drags
    // that follow build on this state.
    arc.MoveGrip({300, 0}, kFigure::kGripTransitionCentre, 0, 0.0);
    EXPECT_DOUBLE_EQ(arc.centrePosition, 0.3);
    EXPECT_EQ(arc.centreGrip, SPoint(300, 0));
    // The base's grips edit the base; the shift follows.
    arc.MoveGrip({2000, 0}, kFigure::kGripEnd, 0, 0.0);
    EXPECT_EQ(arc.base.end, SPoint(2000, 0));
    EXPECT_EQ(arc.GetEnd(), SPoint(2000, 30));
    arc.MoveGrip({1000, 300}, kFigure::kGripMiddle, 0, 0.0);
    EXPECT_FALSE(arc.base.IsStraight());
    EXPECT_NEAR(SidewaysOf(arc.base, arc.GetEnd()), 30, 1.5);
}

// The line is measured against the original base b.base, because the drag may move the figure's
// own base.
TEST_F(OffsetArcTest, LineGripsOnCurvedBasesPutTheLineWhereThePointerIs)
{
    for (const BaseCase& b : Bases()) {
        const double length = b.base.GetLength();
        for (const double side : {-0.06, 0.07}) {
            SCOPED_TRACE(testing::Message() << b.name << ", pointer at " << side * length);
            const double want = side * length;
            const struct {
                int grip;
                double along;
            } drags[] = {{kFigure::kGripStartLine, 0.1}, {kFigure::kGripEndLine, 0.9}};
            for (const auto& d : drags) {
                // Starting from 0.03 of the length, the drags lead to offsets between 0.015 and
                // 0.05 in magnitude. On the shortest base, 900, the least is 13.5, still above the
                // limit of 10, so a transition remains.
                olOffsetArc arc(b.base, 0.03 * length, 1.33, 0.5);
                // Taken before the drag, so that the end which was not dragged can be compared
                // exactly.
                const SPoint kept = d.grip == kFigure::kGripStartLine ? arc.GetEnd() : arc.GetStart();
                arc.MoveGrip(b.base.PointAndAngleAt(d.along * length, want, nullptr), d.grip, 0, 0.0);
                const SPoint moved = d.grip == kFigure::kGripStartLine ? arc.GetStart() : arc.GetEnd();
                const SPoint stayed = d.grip == kFigure::kGripStartLine ? arc.GetEnd() : arc.GetStart();
                EXPECT_NEAR(SidewaysOf(b.base, moved), want, Slack(length, 3.0));
                EXPECT_EQ(stayed, kept);
                ASSERT_EQ(arc.curve.GetPieceCount(), 4);
                // The huge value stands in for the radius of a straight base, so that the minimum
                // picks the transition radius.
                ExpectSmooth(arc.curve, std::min<double>(arc.transitionRadius, b.base.IsStraight() ? 1e300 : b.base.radius),
                             b.name);
            }
        }
    }
}

TEST_F(OffsetArcTest, TheShiftsGripsDoNotSnapAndTheBasesDo)
{
    olOffsetArc arc = Example();
    for (const int grip : {7, 8, 9}) {
        ksDragTracker tracker(nullptr, SRect(), SRect(), grip, SPoint());
        // The point lies only 4 beside the vertical through the base's start, so a snap to the
        // axes would show. The grips of the shift have to leave it alone.
        kMouseEvent event = Event(kMouseEvent::kMove, {4, 997}, true);
        arc.SnapGripDrag(tracker, event);
        EXPECT_EQ(event.m_point, SPoint(4, 997)) << grip;
    }
    ksDragTracker endTracker(nullptr, SRect(), SRect(), kFigure::kGripEnd, SPoint());
    // The same kind of near miss for the base's end grip: 3 above the horizontal through (0, 0),
    // and here the event's point itself is changed to y = 0.
    kMouseEvent event = Event(kMouseEvent::kMove, {1600, 3}, true);
    arc.SnapGripDrag(endTracker, event);
    EXPECT_EQ(event.m_point, SPoint(1600, 0)) << "onto the axis through the base's start";
}

// ---- transforms -------------------------------------------------------------------------------

TEST_F(OffsetArcTest, TransformsCarryTheShiftAlong)
{
    // Scaling doubles the offset.
    olOffsetArc scaled = Example();
    scaled.Scale(2.0);
    // The offset is a length and has to grow with the base; left at 30 it would put the start at y
    // = -30 and not at -60.
    EXPECT_DOUBLE_EQ(scaled.offset, 60.0);
    EXPECT_EQ(scaled.GetStart(), SPoint(0, -60));
    EXPECT_EQ(scaled.GetEnd(), SPoint(2000, 60));

    // A move moves everything without computing anew.
    olOffsetArc moved = Example();
    // The derived points move along with the base: the start grip goes from (125, -30) to (-175,
    // 670). A derived point left behind would no longer lie on the line.
    moved.Offset(SSize(-300, 700));
    EXPECT_EQ(moved.base.start, SPoint(-300, 700));
    EXPECT_EQ(moved.GetStart(), SPoint(-300, 670));
    EXPECT_EQ(moved.centreGrip, SPoint(200, 700));
    EXPECT_EQ(moved.startGrip, SPoint(-175, 670));
    EXPECT_EQ(moved.endGrip, SPoint(575, 730));

    // A quarter turn: the line stays on its sides of travel.
    olOffsetArc turned = Example();
    // A positive angle turns counter-clockwise, taking (x, y) to (-y, x): the start (0, -30)
    // becomes (30, 0), still to the right of the base, which now runs upwards.
    turned.Rotate(kPiOver2, SPoint(0, 0));
    EXPECT_EQ(turned.base.end, SPoint(0, 1000));
    EXPECT_EQ(turned.GetStart(), SPoint(30, 0));
    EXPECT_EQ(turned.GetEnd(), SPoint(-30, 1000));

    // A mirror mirrors the line; the offset turns sign with it, so that the figure read
    // back (or computed anew) draws the same mirrored line.
    for (const bool inX : {true, false}) {
        SCOPED_TRACE(inX ? "mirror in x" : "mirror in y");
        olOffsetArc mirrored(Curved({0, 0}, 2000, -0.4, 0.5, olArc::kCounterClockwise), 60, 1.33, 0.4);
        // Taken before the mirror, which changes the figure in place. The pieces keep their order,
        // so each start can be compared with the mirrored start of the same index.
        const std::vector<Piece> before = PiecesOf(mirrored.curve);
        if (inX)
            mirrored.MirrorX(100);
        else
            mirrored.MirrorY(-50);
        // A mirror swaps left and right of travel. The start, which was 60 to the right of the
        // base, is now 60 to its left, and that calls for an offset of -60.
        EXPECT_DOUBLE_EQ(mirrored.offset, -60.0);
        const std::vector<Piece> after = PiecesOf(mirrored.curve);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            SPoint start = before[i].start;
            if (inX)
                start.MirrorX(100);
            else
                start.MirrorY(-50);
            EXPECT_EQ(after[i].start, start) << i;
        }
        // Computed anew from what is stored, the line stays where the mirror put it (within
        // the arcs' re-fitting).
        const olOffsetArc again(mirrored.base, mirrored.offset, mirrored.radiusFactor, mirrored.centrePosition);
        EXPECT_LE(again.GetStart().Distance(mirrored.GetStart()), 2.0);
        EXPECT_LE(again.GetEnd().Distance(mirrored.GetEnd()), 2.0);
        EXPECT_NEAR(SidewaysOf(mirrored.base, again.GetStart()), 60.0, 2.0);
        EXPECT_NEAR(SidewaysOf(mirrored.base, mirrored.GetStart()), 60.0, 2.0);
    }
}

TEST_F(OffsetArcTest, CopiesAndEndEditsComputeTheLineAgain)
{
    const olOffsetArc arc = Example(30, 1.33, 0.4);
    std::unique_ptr<kFigure> clone(arc.Clone());
    auto* copy = dynamic_cast<olOffsetArc*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(PiecesOf(copy->curve), PiecesOf(arc.curve));
    EXPECT_EQ(copy->centrePosition, 0.4);

    olOffsetArc target;
    // From another offset arc the target takes the shift along with the base. From a plain arc, as
    // below, it takes only the base and keeps its own shift.
    target.SetEndsFrom(arc);
    EXPECT_EQ(PiecesOf(target.curve), PiecesOf(arc.curve));
    target.SetEndsFrom(Straight({0, 0}, {0, 2000}));
    EXPECT_EQ(target.GetStart(), SPoint(30, 0)) << "a new base, the same shift";
    EXPECT_EQ(target.GetEnd(), SPoint(-30, 2000));
    // Any other outline gives the arc through its start, midpoint and end.
    target.SetEndsFrom(olLn({0, 0}, {3000, 0}));
    EXPECT_TRUE(target.base.IsStraight());
    EXPECT_EQ(target.base.end, SPoint(3000, 0));
    // SetStart and SetEnd place the ends of the base, not those of the drawn line. The line's
    // start is again 30 to the right of the point given.
    target.SetStart({-1000, 0});
    EXPECT_EQ(target.GetStart(), SPoint(-1000, -30));
    target.SetEnd({-1000, 4000});
    // The base now runs straight up from (-1000, 0), so left of travel is the smaller x: -1000 -
    // 30 = -1030.
    EXPECT_EQ(target.GetEnd(), SPoint(-1030, 4000));
}

TEST_F(OffsetArcTest, TheLineIsDrawnAndTheConstructionAddsTheBase)
{
    olOffsetArc arc = Example();
    arc.Draw(sdc());
    const std::vector<std::string> line = Lines();
    ASSERT_FALSE(line.empty());
    // The recorder collects everything drawn, so it is emptied between the drawings to keep each
    // list to a single one.
    Recorder().Clear();
    olPolyArc(arc.curve).Draw(sdc());
    EXPECT_EQ(Lines(), line) << "the line is the curve";
    Recorder().Clear();
    arc.base.Draw(sdc());
    const std::vector<std::string> base = Lines();
    ASSERT_FALSE(base.empty());
    Recorder().Clear();
    arc.DrawConstruction(sdc());
    // The order is fixed as well: the shifted line first, then the base.
    std::vector<std::string> both = line;
    both.insert(both.end(), base.begin(), base.end());
    EXPECT_EQ(Lines(), both);
}

// ---- zero divisors ---------------------------------------------------------------------------

// A base of no length leaves no room for a transition: the shift is dropped and nothing
// is divided for it (such a piece comes with any chain through a repeated point); a
// circle of no size, which no record holds, is still reported when its own line is
// flattened, and a grip dragged along either base still is.
TEST_F(OffsetArcTest, ABaseWithoutLengthIsReportedOnceAndLeavesNoNumberBehind)
{
    const struct {
        const char* name;
        olArc base;
        int reports;
    } cases[] = {
        {"ends on each other", Straight({5, 5}, {5, 5}), 0},
        {"a circle of no size", olArc({50, 50}, {90, 20}, olArc::kCounterClockwise, {50, 50}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing makes the next count cover this case's constructor alone; the second clearing
        // further down does the same for the drag.
        m_messages.messages.clear();
        olOffsetArc arc(c.base, 30, 1.33, 0.5);
        EXPECT_EQ(ZeroDivisorReports(), c.reports);
        EXPECT_EQ(arc.offset, 0.0);
        EXPECT_TRUE(std::isfinite(arc.offset) && std::isfinite(arc.centrePosition));
        // Finite is not enough: a bad division turned into an integer coordinate may be finite but
        // huge, hence the bound of 1000 around these small bases.
        for (const SPoint& p : {arc.curveStart, arc.curveEnd, arc.startGrip, arc.endGrip, arc.centreGrip})
            EXPECT_TRUE(IsFinitePoint(p) && std::abs(p.x) < 1000 && std::abs(p.y) < 1000);
        EXPECT_EQ(arc.curve.GetPieceCount(), 1);
        m_messages.messages.clear();
        // The grip's share along the base is a distance divided by the base's length, which is
        // zero here. One report is expected, and the position must still come out finite.
        arc.MoveGrip({9, 9}, kFigure::kGripTransitionCentre, 0, 0.0);
        EXPECT_EQ(ZeroDivisorReports(), 1);
        EXPECT_TRUE(std::isfinite(arc.centrePosition));
    }
}

// ---- intersections ---------------------------------------------------------------------------

TEST_F(OffsetArcTest, IntersectionsAgreeInBothOrders)
{
    const olOffsetArc arc = Example();
    // The base runs up x = 500 with its transition centre at y = -200, so the line has reached x =
    // 460 before it meets the first figure's reverse curve near (460, -27). Its start part on x =
    // 540 ends well below.
    const olOffsetArc other(olArc({500, -500}, {500, 500}, olArc::kStraight, {0, 0}), 40, 1.33, 0.3);
    olArcArray pieces;
    pieces.push_back(std::make_unique<olArc>(Straight({-100, 20}, {300, -100})));
    pieces.push_back(std::make_unique<olArc>(Straight({300, -100}, {900, 100})));
    const olPolyArc chain(pieces);
    // The segment on y = 0 stops at x = 400, while the curve touches y = 0 only at (500, 0). It
    // runs inside the bounds and along the base but must give no hit. The chain crosses y = -30
    // near x = 67 and y = 30 at x = 690.
    const struct {
        const char* name;
        const outlineFigure* with;
        size_t hits;
    } cases[] = {
        {"segment across the start line", new olLn({100, -200}, {100, 200}), 1},
        {"segment along the base between the lines", new olLn({-100, 0}, {400, 0}), 0},
        {"arc across the reverse curve", new olArc({400, -200}, {400, 200}, olArc::kCounterClockwise, {100, 0}), 1},
        // Down across the start line, then up below the reverse curve across the end line.
        {"chain of arcs", &chain, 2},
        {"another offset arc", &other, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<HitList::Hit> hits = ExpectBothOrdersAgree(arc, *c.with);
        EXPECT_EQ(hits.size(), c.hits);
        for (const HitList::Hit& hit : hits) {
            EXPECT_LE(arc.Distance(hit.point), 1.5);
            EXPECT_LE(c.with->Distance(hit.point), 1.5);
            // pos1 belongs to the first figure of the pair and is the distance along the shifted
            // line, not along the base.
            EXPECT_NEAR(hit.pos1, arc.DistanceAlong(hit.point), 1.0);
        }
        // The first three figures were made with new in the table and are released here; chain and
        // other are locals of the test and must not be deleted.
        if (c.with != &chain && c.with != &other)
            delete c.with;
    }
}

} // namespace
