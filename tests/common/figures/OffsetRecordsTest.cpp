// Records of the offset arc and the chain with offset ends: golden bytes built by hand, the
// polymorphic form, write-read-write round trips over other figures, references of the
// wrong class refused, damaged records that fail whole and leave the figure as it was,
// and numbers at the ends of their ranges that must load into valid figures.
#include "FigureTestSupport.h"

#include "common/figures/olOffsetArc.h"
#include "common/figures/olPolyOffsetArc.h"

#include <limits>
#include <memory>

namespace {

// Checks how offset arcs and offset chains are written to and read from a CArchive, byte for byte.
// Small builders assemble each expected record by hand, and OffsetRecordCases pairs it with a
// function that makes the same figure in memory. The tests store that figure, load the bytes over
// a different figure from Other, and compare both the bytes and the line that LineOf extracts. The
// line needs its own check because it is worked out from the record and not stored in it. The last
// test loads extreme but finite numbers and expects valid results.
Bytes OffsetArcRecord(const Bytes& arc, double offset, double factor, double position)
{
    return Concat({Bytes{1}, arc, Double(offset), Double(factor), Double(position)});
}

// The worked example: a base of 1000 shifted 30 each way.
const Bytes kExampleRecord = OffsetArcRecord(StraightRecord(Point16(0, 0), Point16(1000, 0)), 30.0, 1.33, 0.5);

// A corner chain whose first piece is shifted 30 to the right, and (when asked) whose last
// piece, running up, is shifted 35 to the left.
olPolyOffsetArc Shifted(bool withEnd)
{
    olArcArray arcs;
    arcs.push_back(std::make_unique<olArc>(Straight({0, 0}, {1000, 0})));
    arcs.push_back(std::make_unique<olArc>(Straight({1000, 0}, {1000, 1000})));
    olPolyOffsetArc chain{olPolyArc(arcs)};
    // Travel along +x puts the right side at negative y, so the piece's own base lies at y = -30
    // and startShift repeats that distance with a minus sign. The end piece runs up, where left is
    // negative x: 1000 - 35 = 965, with a positive shift.
    chain.startPiece = std::make_unique<olOffsetArc>(Straight({0, -30}, {1000, -30}), 30.0, 1.33, 0.66);
    chain.startShift = -30.0;
    if (withEnd) {
        chain.endPiece = std::make_unique<olOffsetArc>(Straight({965, 0}, {965, 1000}), 35.0, 1.33, 0.5);
        chain.endShift = 35.0;
    }
    // The pieces and shifts were assigned directly to the fields, so the curve has to be rebuilt
    // here before LineOf reads it.
    chain.Recompute();
    return chain;
}

// The chain's base: two straight pieces, the arc class met for the first time.
Bytes CornerBase(WORD arcClassTag)
{
    // A CArchive writes a class name once and afterwards refers to it by a word with the high bit
    // set plus an index. That index counts the classes and objects stored so far, so the right tag
    // depends on what precedes the base, and the caller passes it in.
    return Concat({Bytes{1}, Word(2), NewClass("olArc"), StraightRecord(Point16(0, 0), Point16(1000, 0)), Word(arcClassTag),
                   StraightRecord(Point16(1000, 0), Point16(1000, 1000))});
}

// These numbers have to match the pieces Shifted builds, since records are compared byte for byte.
// Both constants must stay ahead of the chain records made from them, because constants in one
// file are initialised in order of definition.
const Bytes kStartPiece = OffsetArcRecord(StraightRecord(Point16(0, -30), Point16(1000, -30)), 30.0, 1.33, 0.66);
const Bytes kEndPiece = OffsetArcRecord(StraightRecord(Point16(965, 0), Point16(965, 1000)), 35.0, 1.33, 0.5);
// Class 1 is the offset arc, 2 the start piece; then the arc class is 3.
const Bytes kStartOnlyRecord =
    Concat({Bytes{1}, NewClass("olOffsetArc"), kStartPiece, Word(0), Double(-30.0), CornerBase(0x8003)});
// Class 1, start piece 2, end piece 3: the arc class is 4.
const Bytes kBothRecord = Concat({Bytes{1}, NewClass("olOffsetArc"), kStartPiece, Word(0x8001), kEndPiece,
                                  Double(-30.0), Double(35.0), CornerBase(0x8004)});

// Lists the start and end of each piece of the computed curve; radii and centres are not compared.
// A figure that is not an offset arc is cast to a chain without a check, so pass only these two
// classes.
std::vector<std::pair<SPoint, SPoint>> LineOf(const outlineFigure& figure)
{
    const olPolyArc* curve = nullptr;
    if (const auto* arc = dynamic_cast<const olOffsetArc*>(&figure))
        curve = &arc->curve;
    else
        curve = &static_cast<const olPolyOffsetArc&>(figure).curve;
    std::vector<std::pair<SPoint, SPoint>> ends;
    for (int i = 0; i < curve->GetPieceCount(); ++i)
        ends.emplace_back(curve->GetPiece(i).start, curve->GetPiece(i).end);
    return ends;
}

struct OffsetRecordCase {
    const char* name;
    std::function<std::unique_ptr<outlineFigure>()> make;
    Bytes record;
    Bytes reference; // behind a polymorphic reference
    const CRuntimeClass* kind;
};

// The order matters: ReferencesOfTheWrongClassAreRefused takes the offset arc as entry 0 and a
// chain as entry 1.
std::vector<OffsetRecordCase> OffsetRecordCases()
{
    // Behind a reference the figure's own class and object take indexes 1 and 2, so a chain's
    // offset arc class becomes 3 and its start piece 4. The base's arc class is then 5, or 6 when
    // an end piece takes 5. Word(0) is the null reference of a missing end piece, and no end shift
    // follows it.
    return {
        {"offset arc", [] { return std::make_unique<olOffsetArc>(Straight({0, 0}, {1000, 0}), 30.0, 1.33, 0.5); },
         kExampleRecord, Concat({NewClass("olOffsetArc"), kExampleRecord}), RUNTIME_CLASS(olOffsetArc)},
        {"chain shifted at its start", [] { return std::make_unique<olPolyOffsetArc>(Shifted(false)); },
         kStartOnlyRecord,
         Concat({NewClass("olPolyOffsetArc"), Bytes{1}, NewClass("olOffsetArc"), kStartPiece, Word(0), Double(-30.0),
                 CornerBase(0x8005)}),
         RUNTIME_CLASS(olPolyOffsetArc)},
        {"chain shifted at both ends", [] { return std::make_unique<olPolyOffsetArc>(Shifted(true)); }, kBothRecord,
         Concat({NewClass("olPolyOffsetArc"), Bytes{1}, NewClass("olOffsetArc"), kStartPiece, Word(0x8003), kEndPiece,
                 Double(-30.0), Double(35.0), CornerBase(0x8006)}),
         RUNTIME_CLASS(olPolyOffsetArc)},
    };
}

// Something else to read over: another base, another shift.
std::unique_ptr<outlineFigure> Other(const CRuntimeClass* kind)
{
    if (kind == RUNTIME_CLASS(olOffsetArc))
        return std::make_unique<olOffsetArc>(Straight({-500, 70}, {300, 900}), -45.0, 1.1, 0.4);
    olPolyArc chain{Straight({7, 7}, {3000, 50})};
    auto figure = std::make_unique<olPolyOffsetArc>(chain);
    figure->MoveGrip({3000, 150}, kFigure::kGripEndLine, 0, 0.0);
    return figure;
}

TEST(OffsetRecordsTest, RecordsAreBuiltByHandAndRoundTrip)
{
    for (const OffsetRecordCase& c : OffsetRecordCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<outlineFigure> figure = c.make();
        EXPECT_EQ(Store(*figure), c.record);
        EXPECT_EQ(StoreObject(*figure), c.reference);

        // Read over another figure: the same line, and the same bytes written again.
        const std::unique_ptr<outlineFigure> loaded = Other(c.kind);
        // The target already holds a base and a shift, so a load that added to them or kept any
        // part would show up in the line or the bytes.
        EXPECT_EQ(LoadBytes(c.record, [&](CArchive& ar) { loaded->Serialize(ar); }), 0u);
        EXPECT_EQ(LineOf(*loaded), LineOf(*figure));
        EXPECT_EQ(Store(*loaded), c.record);

        const auto object = LoadObject<outlineFigure>(c.reference, c.kind);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(LineOf(*object), LineOf(*figure));
        EXPECT_EQ(StoreObject(*object), c.reference);

        // Any version reads the same.
        Bytes later = c.record;
        later[0] = 9;
        const std::unique_ptr<outlineFigure> again = Other(c.kind);
        LoadBytes(later, [&](CArchive& ar) { again->Serialize(ar); });
        EXPECT_EQ(Store(*again), c.record);
    }
    // The example read back is the example.
    olOffsetArc arc;
    LoadBytes(kExampleRecord, [&](CArchive& ar) { arc.Serialize(ar); });
    // None of the three values checked here is in the record, which holds only the base, offset,
    // factor and position, so loading must compute them. The start is the base's (0, 0) moved 30
    // to the right of travel.
    EXPECT_EQ(arc.transitionRadius, 79);
    EXPECT_EQ(arc.curve.GetPieceCount(), 4);
    EXPECT_EQ(arc.GetStart(), SPoint(0, -30));
}

TEST(OffsetRecordsTest, ReferencesOfTheWrongClassAreRefused)
{
    // Neither figure is the other, and a chain's shift must be an offset arc.
    EXPECT_EQ(ArchiveCauseOf([] { LoadObject<kFigure>(OffsetRecordCases()[1].reference, RUNTIME_CLASS(olOffsetArc)); }),
              CArchiveException::badClass);
    EXPECT_EQ(ArchiveCauseOf([] { LoadObject<kFigure>(OffsetRecordCases()[0].reference, RUNTIME_CLASS(olPolyOffsetArc)); }),
              CArchiveException::badClass);
    // Both are outline figures.
    EXPECT_NE(LoadObject<kFigure>(OffsetRecordCases()[0].reference, RUNTIME_CLASS(outlineFigure)), nullptr);
    const Bytes arcAsShift =
        Concat({Bytes{1}, NewClass("olArc"), StraightRecord(Point16(0, 0), Point16(9, 9)), Word(0), Double(1.0), CornerBase(0x8003)});
    olPolyOffsetArc chain = Shifted(true);
    EXPECT_EQ(ArchiveCauseOf([&] { LoadBytes(arcAsShift, [&](CArchive& ar) { chain.Serialize(ar); }); }),
              CArchiveException::badClass);
}

TEST(OffsetRecordsTest, DamagedRecordsFailWholeAndLeaveTheFigureAsItWas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Damaged {
        std::string what;
        const CRuntimeClass* kind;
        Bytes bytes;
    };
    // In the last entry Word(2) names the object with index 2, the start piece itself, as the
    // offset arc class took 1. Accepting it would leave startPiece and endPiece, two unique_ptrs,
    // owning one object and deleting it twice.
    std::vector<Damaged> damaged = {
        {"an offset of no number", RUNTIME_CLASS(olOffsetArc), OffsetArcRecord(StraightRecord(Point16(0, 0), Point16(9, 0)), nan, 1.33, 0.5)},
        {"an endless radius factor", RUNTIME_CLASS(olOffsetArc),
         OffsetArcRecord(StraightRecord(Point16(0, 0), Point16(9, 0)), 30, inf, 0.5)},
        {"a centre of no number", RUNTIME_CLASS(olOffsetArc), OffsetArcRecord(StraightRecord(Point16(0, 0), Point16(9, 0)), 30, 1.33, -nan)},
        {"a shift of no number", RUNTIME_CLASS(olPolyOffsetArc),
         Concat({Bytes{1}, NewClass("olOffsetArc"), kStartPiece, Word(0), Double(nan), CornerBase(0x8003)})},
        {"the start piece named again for the end", RUNTIME_CLASS(olPolyOffsetArc),
         Concat({Bytes{1}, NewClass("olOffsetArc"), kStartPiece, Word(2), Double(-30.0), CornerBase(0x8003)})},
    };
    // Takes each proper prefix of each good record, from no bytes up to one byte short, so the
    // data ends at every possible place.
    for (const OffsetRecordCase& c : OffsetRecordCases())
        for (size_t cut = 0; cut < c.record.size(); ++cut)
            damaged.push_back({std::string(c.name) + " cut after " + std::to_string(cut) + " bytes", c.kind,
                               Bytes(c.record.begin(), c.record.begin() + cut)});
    for (const Damaged& d : damaged) {
        SCOPED_TRACE(d.what);
        const std::unique_ptr<outlineFigure> figure = Other(d.kind);
        const Bytes before = Store(*figure);
        const auto line = LineOf(*figure);
        EXPECT_NE(ArchiveCauseOf([&] { LoadBytes(d.bytes, [&](CArchive& ar) { figure->Serialize(ar); }); }), -1);
        EXPECT_EQ(Store(*figure), before);
        // The curve is not part of the stored bytes, so equal bytes alone would miss a line that
        // the failed load had already changed.
        EXPECT_EQ(LineOf(*figure), line);
    }
}

TEST(OffsetRecordsTest, AChainReadWithoutPiecesKeepsNoLineOfBefore)
{
    olPolyOffsetArc chain = Shifted(true);
    // Two null references with no shifts after them, then a base made of a version byte and a
    // count of zero.
    const Bytes empty = Concat({Bytes{1}, Word(0), Word(0), Bytes{1}, Word(0)});
    EXPECT_EQ(LoadBytes(empty, [&](CArchive& ar) { chain.Serialize(ar); }), 0u);
    EXPECT_EQ(chain.curve.GetPieceCount(), 0);
    EXPECT_EQ(chain.base.GetPieceCount(), 0);
    EXPECT_FALSE(chain.HasOffset());
    EXPECT_EQ(chain.GetBounds(), SRect(0, 0, 0, 0));
    EXPECT_EQ(Store(chain), empty);
}

class OffsetRangeTest : public FigureTest
{
};

TEST_F(OffsetRangeTest, NumbersAtTheEndsOfTheirRangesLoadIntoValidFigures)
{
    // The ends are 4294966000 apart in x, more than a signed 32-bit number holds, so a difference
    // taken in int would overflow.
    const Bytes far = ArcRecord(Point32(-2147483000, 7), Point32(2147483000, -9), Point16(0, 0), 0, 0);
    const Bytes wideArc = ArcRecord(Point32(-1000000000, 0), Point32(1000000000, 0), Point32(0, -1000), 1000000000, 2);
    const Bytes noRadius = ArcRecord(Point16(50, 50), Point16(90, 20), Point16(50, 50), 0, 1);
    const Bytes undrawn = ArcRecord(Point16(0, 0), Point16(2000, 0), Point16(1000, 0), 1000, 3);
    const Bytes wrongRadius = ArcRecord(Point16(0, 0), Point16(2000, 0), Point16(1000, 0), -7, 2);
    // Every number here is finite, unlike the NaN and infinity that the damaged records carry:
    // these must load without an exception and come out usable.
    const struct {
        const char* name;
        Bytes record;
    } cases[] = {
        {"an offset beyond any drawing", OffsetArcRecord(StraightRecord(Point16(0, 0), Point16(1000, 0)), 1e300, 1.33, 0.5)},
        {"a vanishing radius factor", OffsetArcRecord(StraightRecord(Point16(0, 0), Point16(1000, 0)), 1e6, 1e-300, 0.5)},
        {"a huge radius factor", OffsetArcRecord(StraightRecord(Point16(0, 0), Point16(1000, 0)), 30, 1e300, 0.5)},
        {"a negative radius factor", OffsetArcRecord(StraightRecord(Point16(0, 0), Point16(1000, 0)), 50, -1.33, 0.5)},
        {"a centre far beyond the end", OffsetArcRecord(StraightRecord(Point16(0, 0), Point16(1000, 0)), 50, 1.33, -1e300)},
        {"a base across the whole range", OffsetArcRecord(far, -1e9, 1.33, 0.5)},
        {"a base circle at the edge of the range", OffsetArcRecord(wideArc, 5e8, 1.33, 0.5)},
        {"a base that is not drawn", OffsetArcRecord(undrawn, 100, 1.33, 0.5)},
        {"a base of negative radius", OffsetArcRecord(wrongRadius, 100, 1.33, 0.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.messages.clear();
        olOffsetArc arc;
        ASSERT_EQ(LoadBytes(c.record, [&](CArchive& ar) { arc.Serialize(ar); }), 0u);
        EXPECT_EQ(ZeroDivisorReports(), 0);
        EXPECT_TRUE(std::isfinite(arc.offset));
        EXPECT_GE(arc.transitionRadius, 0);
        // Unless the offset is zero, the transition radius may not exceed half the straight
        // distance between the base's ends, plus 1. For a base of 1000 that is 501, even with a
        // factor of 1e300.
        EXPECT_TRUE(arc.offset == 0.0 || arc.transitionRadius <= arc.base.start.Distance(arc.base.end) * 0.5 + 1.0);
        EXPECT_GE(arc.curve.GetPieceCount(), 1);
        // What a shape asks after loading.
        arc.GetBounds();
        arc.Distance({0, 0});
        SPointArray points;
        // The second argument grows with the curve's length, and its + 1 keeps it above zero for a
        // curve of no length.
        arc.AppendPoints(points, arc.GetLength() / 100 + 1, 0.0, arc.GetLength());
        std::unique_ptr<outlineFigure>(arc.ParallelCopy(10));
        Bytes again = Store(arc);
        olOffsetArc copy;
        EXPECT_EQ(LoadBytes(again, [&](CArchive& ar) { copy.Serialize(ar); }), 0u);
        EXPECT_EQ(Store(copy), again) << "what was made valid stays so";

        // The same as a chain's shift, moved as far sideways as a double goes.
        const Bytes chainRecord = Concat({Bytes{1}, NewClass("olOffsetArc"), c.record, Word(0), Double(-1e300),
                                          Bytes{1}, Word(1), NewClass("olArc"), StraightRecord(Point16(0, 0), Point16(1000, 0))});
        olPolyOffsetArc chain;
        ASSERT_EQ(LoadBytes(chainRecord, [&](CArchive& ar) { chain.Serialize(ar); }), 0u);
        EXPECT_GE(chain.curve.GetPieceCount(), 1);
        chain.GetBounds();
        double a, b, e, d;
        chain.GetOffsetExtents(a, b, e, d);
        // A shift of -1e300 overflows a double to infinity if it is ever squared, which would show
        // up in these extents.
        EXPECT_TRUE(std::isfinite(a) && std::isfinite(b) && std::isfinite(e) && std::isfinite(d));
        EXPECT_EQ(ZeroDivisorReports(), 0);
    }
    // A base circle of no size would be divided by: damaged, and what was there stays.
    olOffsetArc arc;
    const Bytes before = Store(arc);
    EXPECT_THROW(LoadBytes(OffsetArcRecord(noRadius, 30, 1.33, 0.5), [&](CArchive& ar) { arc.Serialize(ar); }),
                 CArchiveException);
    EXPECT_EQ(Store(arc), before);
    EXPECT_EQ(ZeroDivisorReports(), 0);
}

} // namespace
