// Records of the median and the crosswalk: golden bytes built by hand, write-read-write
// round trips, the median's arcs rebuilt after reading, the wrong class refused,
// truncations, damaged records read in place, and odd values from a file.
#include "FigureTestSupport.h"

#include "common/figures/cfCrossWalk.h"
#include "common/figures/cfMedian.h"
#include "common/geometry/SPointArray.h"

#include <functional>
#include <limits>
#include <memory>

namespace {

// The two points arrive already encoded, so the caller picks Point16 or Point32 for them. Cases
// whose coordinates leave the 16-bit range, such as 100000 or -70000, pass Point32 for both ends.
Bytes LineRecord(const Bytes& start, const Bytes& end)
{
    return Concat({Bytes{1}, start, end});
}

// The values follow one another in the order given, so a list must keep the order of the record's
// integer fields. An empty list gives no bytes.
Bytes Longs(std::initializer_list<std::int32_t> values)
{
    Bytes out;
    for (const std::int32_t v : values)
        out = Concat({out, Long(v)});
    return out;
}

// make is a factory rather than a stored figure, so each test gets a fresh object it may change,
// while golden is both what StoreObject must produce and what LoadObject is fed.
struct MedianRecordCase {
    const char* name;
    std::function<std::unique_ptr<closedFigure>()> make;
    Bytes golden;
};

// The order matters: other tests pick cases by position, with 0 as the median the tool makes and 2
// as the crosswalk the tool makes. Add new cases at the end.
std::vector<MedianRecordCase> MedianRecordCases()
{
    return {
        // Side A V -> J, side B M -> Q, start cap J -> M, end cap Q -> V.
        {"median the tool makes",
         [] { return std::make_unique<cfMedian>(olLn(SPoint(0, 0), SPoint(10, 0)), 960, 960, 0, 0, 0, 0); },
         Concat({NewClass("cfMedian"), Bytes{1}, LineRecord(Point16(0, 0), Point16(10, 0)),
                 StraightRecord(Point16(110, 480), Point16(-100, 480)),
                 StraightRecord(Point16(-100, -480), Point16(110, -480)),
                 StraightRecord(Point16(-100, 480), Point16(-100, -480)),
                 StraightRecord(Point16(110, -480), Point16(110, 480)), Longs({960, 960, 100, 0, 0, 0, 0})})},
        {"median far out, running up, tapering",
         [] {
             // The line runs up, so its left side is towards smaller x. The extension of 100 takes
             // the ends to y = -100 and 50100, and half widths of 100 and 200 give J = 100000 -
             // 100 = 99900 and V = 100000 - 200 = 99800. Coordinates this large need the 32-bit
             // points.
             return std::make_unique<cfMedian>(olLn(SPoint(100000, 0), SPoint(100000, 50000)), 200, 400, 0, 0, 0, 0);
         },
         Concat({NewClass("cfMedian"), Bytes{1}, LineRecord(Point32(100000, 0), Point32(100000, 50000)),
                 StraightRecord(Point32(99800, 50100), Point32(99900, -100)),
                 StraightRecord(Point32(100100, -100), Point32(100200, 50100)),
                 StraightRecord(Point32(99900, -100), Point32(100100, -100)),
                 StraightRecord(Point32(100200, 50100), Point32(99800, 50100)), Longs({200, 400, 100, 0, 0, 0, 0})})},
        {"crosswalk the tool makes",
         [] { return std::make_unique<cfCrossWalk>(olLn(SPoint(0, 0), SPoint(10, 0)), 600, 5, 5, 5, 5); },
         Concat({NewClass("cfCrossWalk"), Bytes{1}, LineRecord(Point16(0, 0), Point16(10, 0)),
                 Longs({600, 5, 5, 5, 5, 0})})},
        {"crosswalk with bars, far out",
         [] {
             // The style is not a constructor argument, so the figure is built first and then
             // switched. It ends up as the last integer of the record: 1 here, 0 for the crosswalk
             // above.
             auto w = std::make_unique<cfCrossWalk>(olLn(SPoint(-70000, 5), SPoint(-70000, 905)), 480, 450, 300, -20,
                                                    600);
             w->SetStyle(cfCrossWalk::kBars);
             return w;
         },
         Concat({NewClass("cfCrossWalk"), Bytes{1}, LineRecord(Point32(-70000, 5), Point32(-70000, 905)),
                 Longs({480, 450, 300, -20, 600, 1})})},
    };
}

TEST(MedianCrossWalkRecords, GoldenBytesAndRoundTrips)
{
    for (const MedianRecordCase& c : MedianRecordCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<closedFigure> figure = c.make();
        const Bytes written = StoreObject(*figure);
        EXPECT_EQ(written, c.golden);
        // The load asks for the base class, so the class named in the record decides what is
        // created. The class name is therefore compared with that of the original below.
        const auto read = LoadObject<closedFigure>(c.golden, RUNTIME_CLASS(closedFigure));
        ASSERT_TRUE(read);
        EXPECT_STREQ(read->GetRuntimeClass()->m_lpszClassName, figure->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(read->GetRuntimeClass()->m_wSchema, 1u);
        EXPECT_EQ(StoreObject(*read), written);
        // Equal bytes show that the stored fields match. The bounds also compare the geometry
        // worked out from them.
        EXPECT_EQ(read->GetBounds(), figure->GetBounds());
    }
    // Bowed arcs come back the same.
    const cfMedian bowed(olLn(SPoint(-300, 200), SPoint(4000, 2900)), 600, 1400, 150, -90, 60, -200);
    // There is no golden record for this shape. Its own bytes must survive a second write, and the
    // centre of one side and the radius of one cap are compared directly, since straight arcs
    // would not exercise them.
    const Bytes written = StoreObject(bowed);
    const auto read = LoadObject<cfMedian>(written, RUNTIME_CLASS(cfMedian));
    EXPECT_EQ(StoreObject(*read), written);
    EXPECT_EQ(read->GetSideA().centre, bowed.GetSideA().centre);
    EXPECT_EQ(read->GetEndCap().radius, bowed.GetEndCap().radius);
}

TEST(MedianCrossWalkRecords, WhatReadingRebuilds)
{
    // Arcs that do not fit the integers are replaced; any version byte reads the same.
    const Bytes stale = StraightRecord(Point16(7, 7), Point16(8, 8));
    // The version byte is 9 and none of the four stored arcs touches the real corners, but the
    // line and the seven integers are those of the first golden case.
    const Bytes median = Concat({NewClass("cfMedian"), Bytes{9}, LineRecord(Point16(0, 0), Point16(10, 0)), stale,
                                 stale, stale, ArcRecord(Point16(1, 2), Point16(3, 4), Point16(5, 6), 70, 2),
                                 Longs({960, 960, 100, 0, 0, 0, 0})});
    const auto m = LoadObject<cfMedian>(median, RUNTIME_CLASS(closedFigure));
    // Writing the figure again gives the first golden record in full, so the arcs have been
    // rebuilt and the version byte is back to 1.
    EXPECT_EQ(StoreObject(*m), MedianRecordCases()[0].golden);
    EXPECT_EQ(m->GetOutline().GetPieceCount(), 4);
    // Q lies at the end 10 plus the extension 100, and half of 960 below the line.
    EXPECT_EQ(m->GetGripPoint(cfMedian::kGripQ), SPoint(110, -480));

    // The crosswalk's ratios, borders and grips come from what was read.
    const Bytes walk = Concat({NewClass("cfCrossWalk"), Bytes{0}, LineRecord(Point16(0, 0), Point16(0, 400)),
                               Longs({300, 100, 200, 300, 400, 7})});
    const auto w = LoadObject<cfCrossWalk>(walk, RUNTIME_CLASS(closedFigure));
    // A style number other than the one written for a plain or a barred walk is kept as it was
    // read.
    EXPECT_EQ(w->GetStyle(), 7);
    // The line is 400 long, and 100, 200, 300 and 400 divided by half of that give the four
    // ratios.
    EXPECT_EQ(w->GetRatios(), (std::array<double, 4>{0.5, 1.0, 1.5, 2.0}));
    // The line runs up from y = 0 to 400, so left is x = -150, half the width of 300. Measured
    // from the middle at y = 200, the distances 200 and 400 give the heights 400 and 600 checked
    // here.
    EXPECT_EQ(w->GetLeftBorder().start, SPoint(-150, 400));
    EXPECT_EQ(w->GetRightBorder().end, SPoint(150, 600));
}

TEST(MedianCrossWalkRecords, TheWrongClassIsRefused)
{
    const std::vector<MedianRecordCase> cases = MedianRecordCases();
    // A median holds an outline but is not a kind of outlineFigure, so asking for that class must
    // fail just as asking for a sibling does.
    EXPECT_THROW(LoadObject<CObject>(cases[0].golden, RUNTIME_CLASS(outlineFigure)), CArchiveException);
    EXPECT_THROW(LoadObject<CObject>(cases[0].golden, RUNTIME_CLASS(cfCrossWalk)), CArchiveException);
    EXPECT_THROW(LoadObject<CObject>(cases[2].golden, RUNTIME_CLASS(cfMedian)), CArchiveException);
    EXPECT_THROW(LoadObject<CObject>(cases[2].golden, RUNTIME_CLASS(cfRect)), CArchiveException);
}

TEST(MedianCrossWalkRecords, DamagedRecordsFailCleanlyAndChangeNothing)
{
    for (const MedianRecordCase& c : MedianRecordCases()) {
        // Each proper prefix is tried, from no bytes at all up to one byte short. The full length
        // is left out because that record is valid.
        for (size_t n = 0; n < c.golden.size(); ++n) {
            const Bytes cut(c.golden.begin(), c.golden.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_THROW(LoadObject<CObject>(cut, RUNTIME_CLASS(kFigure)), CArchiveException) << c.name << " at " << n;
        }
    }
    // Read in place, a record cut short leaves the figure as it was.
    const std::vector<MedianRecordCase> cases = MedianRecordCases();
    for (const MedianRecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<closedFigure> figure = c.make();
        const Bytes good = StoreObject(*figure);
        // The record without its class reference and without its last field.
        const size_t header = NewClass(figure->GetRuntimeClass()->m_lpszClassName).size();
        // Serialize is called on an existing object, so the body must begin after the class
        // reference. Dropping the last four bytes removes the final integer: the end cap's bulge
        // for a median, the style for a crosswalk.
        const Bytes body(c.golden.begin() + static_cast<std::ptrdiff_t>(header), c.golden.end() - 4);
        EXPECT_THROW(LoadBytes(body, [&](CArchive& ar) { figure->Serialize(ar); }), CArchiveException);
        EXPECT_EQ(StoreObject(*figure), good);
    }
}

TEST(MedianCrossWalkRecords, OddValuesFromAFileGiveFiniteAnswers)
{
    // The extremes make sums, differences and negations of the fields leave the 32-bit range if
    // they are done in plain integers. Negating kMin is one such case.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        const char* name;
        Bytes line;
        std::array<std::int32_t, 7> values;
    } medians[] = {
        {"no centre line, nothing", LineRecord(Point16(0, 0), Point16(0, 0)), {0, 0, 0, 0, 0, 0, 0}},
        {"the largest widths", LineRecord(Point16(0, 0), Point16(100, 0)), {kMax, kMin, kMax, kMin, kMax, kMin, kMax}},
        {"a negative extension folding the ends over", LineRecord(Point16(0, 0), Point16(100, 0)),
         {400, 400, -50, 10, 10, 10, 10}},
        {"at the edge of the range", LineRecord(Point32(kMax, kMin), Point32(kMin, kMax)),
         {2000000, 5, 1000, 30000, -30000, 7, 0}},
    };
    for (const auto& c : medians) {
        SCOPED_TRACE(c.name);
        // These arcs have no length. They only fill the record's layout, because reading rebuilds
        // the arcs from the line and the integers.
        const Bytes stale = StraightRecord(Point16(0, 0), Point16(0, 0));
        Bytes ints;
        for (const std::int32_t v : c.values)
            ints = Concat({ints, Long(v)});
        const auto m = LoadObject<cfMedian>(
            Concat({NewClass("cfMedian"), Bytes{1}, c.line, stale, stale, stale, stale, ints}),
            RUNTIME_CLASS(closedFigure));
        const SRect b = m->GetBounds();
        for (const SPoint& p : {SPoint(0, 0), b.Center(), SPoint(b.left, b.top)}) {
            // Only the distance is checked for its value. For IsInside and HitTest either answer
            // will do, as long as the call returns.
            EXPECT_TRUE(std::isfinite(m->Distance(p)));
            m->IsInside(p);
            m->HitTest(p, 5.0);
        }
        EXPECT_TRUE(std::isfinite(m->GetAngle()));
        m->GetWidth();
        // Each conversion returns a new figure owned by the caller. The unique_ptr frees it and
        // tests that it is not null.
        for (closedFigure* (closedFigure::*convert)() const :
             {&closedFigure::ToRect, &closedFigure::ToSquare, &closedFigure::ToCircle, &closedFigure::ToEllipse})
            EXPECT_TRUE(std::unique_ptr<closedFigure>((m.get()->*convert)()));
        SPointArray points;
        m->GetOutline().FlattenAll(points, 0.0);
        // Four arcs with at most kMaxPieces pieces each, plus two points of allowance per arc,
        // bound the list however large the radii become.
        EXPECT_LE(points.GetSize(), 4 * (olArc::kMaxPieces + 2));
        // The three changes run one after another on the same figure, so each starts from what the
        // one before left behind.
        m->Scale(3.0);
        m->RotateAboutCentre(1.0);
        m->MirrorX(0);
        // Still a record that reads back.
        const Bytes again = StoreObject(*m);
        EXPECT_EQ(StoreObject(*LoadObject<cfMedian>(again, RUNTIME_CLASS(cfMedian))), again);
    }

    const struct {
        const char* name;
        Bytes line;
        std::array<std::int32_t, 6> values;
    } walks[] = {
        {"no centre line", LineRecord(Point16(5, 5), Point16(5, 5)), {0, 0, 0, 0, 0, 1}},
        {"the largest values", LineRecord(Point32(kMin, kMin), Point32(kMax, kMax)), {kMin, kMax, kMin, kMax, kMin, 1}},
        {"a narrow band", LineRecord(Point16(0, 0), Point16(30, 40)), {1, -100, 200, kMax, 5, 0}},
    };
    for (const auto& c : walks) {
        SCOPED_TRACE(c.name);
        Bytes ints;
        for (const std::int32_t v : c.values)
            ints = Concat({ints, Long(v)});
        const auto w = LoadObject<cfCrossWalk>(Concat({NewClass("cfCrossWalk"), Bytes{1}, c.line, ints}),
                                               RUNTIME_CLASS(closedFigure));
        // A line without length is the hard case here, because dividing by its length would give
        // an infinity or a NaN.
        for (const double r : w->GetRatios())
            EXPECT_TRUE(std::isfinite(r));
        const SRect b = w->GetBounds();
        EXPECT_TRUE(std::isfinite(w->Distance(b.Center())));
        w->IsInside(b.Center());
        w->GetWidth();
        for (closedFigure* (closedFigure::*convert)() const :
             {&closedFigure::ToRect, &closedFigure::ToSquare, &closedFigure::ToCircle, &closedFigure::ToEllipse})
            EXPECT_TRUE(std::unique_ptr<closedFigure>((w.get()->*convert)()));
        // No result is expected of these edits. They must return even when the line has no length
        // or its ends sit at the limits of the range.
        w->MoveGrip(SPoint(1000, 1000), 3, 1, 0.0);
        w->FitToStreet();
        w->Scale(0.5);
        w->MirrorY(0);
    }
}

// Googletest does not let TEST and TEST_F share a suite name, so the one drawing test here gets a
// fixture of its own.
class LongCrossWalkTest : public FigureTest
{
};

TEST_F(LongCrossWalkTest, ABarredWalkAcrossTheWholeRangeDrawsABoundedRowOfBars)
{
    // The ends are 4000000000 apart, more than a signed 32-bit integer holds, so the length cannot
    // be taken as an int difference. At this length the number of bars has to come from the cap
    // and not from the spacing.
    cfCrossWalk w(olLn(SPoint(-2000000000, 0), SPoint(2000000000, 0)), 120, 5, 5, 5, 5);
    w.SetStyle(cfCrossWalk::kBars);
    w.Draw(sdc());
    // The count is exact: the row reaches the cap, and one more polygon is drawn besides the bars.
    EXPECT_EQ(LinesStartingWith("Polygon(").size(), 1u + cfCrossWalk::kMaxBars);
}

} // namespace
