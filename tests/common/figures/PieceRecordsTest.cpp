// Records of the chain of arcs and the closed polygon: golden bytes built by hand, the
// polymorphic form, write-read-write round trips, loading over pieces already held, and
// damaged records that must fail with the archive's exception and leave a usable figure.
#include "FigureTestSupport.h"

#include "common/figures/cfPolyg.h"
#include "common/figures/olArc.h"
#include "common/figures/olPolyArc.h"
#include "common/geometry/SPointArray.h"

#include <functional>
#include <memory>

namespace {

// A straight piece from (0, 0) to (100, 0), then a counter-clockwise arc about
// (20100, 0) to (40100, 0), whose end needs the 32-bit point form.
olArcArray TwoPieces()
{
    olArcArray arcs;
    arcs.push_back(std::make_unique<olArc>(SPoint(0, 0), SPoint(100, 0), olArc::kStraight, SPoint(0, 0)));
    arcs.push_back(std::make_unique<olArc>(SPoint(100, 0), SPoint(40100, 0), olArc::kCounterClockwise,
                                           SPoint(20100, 0)));
    return arcs;
}

const Bytes kStraightRecord = ArcRecord(Point16(0, 0), Point16(100, 0), Point16(0, 0), 0, 0);
const Bytes kArcRecord = ArcRecord(Point16(100, 0), Point32(40100, 0), Point16(20100, 0), 20000, 2);

// What each figure's record is tested with: a figure of the two pieces, its record, the
// same figure behind a polymorphic reference, and a way to read its pieces back.
struct PieceRecordCase {
    const char* name;
    std::function<std::unique_ptr<kFigure>()> make;
    std::function<std::unique_ptr<kFigure>()> makeOther; // holds other pieces before loading
    Bytes record;
    Bytes reference;
    const CRuntimeClass* kind;
    std::function<const olArcArray&(const kFigure&)> pieces;
    std::function<const kPointCache&(const kFigure&)> cache;
};

std::vector<PieceRecordCase> PieceRecordCases()
{
    // The second piece names the arc class by its index: 1 in a bare record (the class,
    // then the first piece), 3 behind the figure's own class and object.
    const auto body = [](WORD arcClassTag) {
        return Concat({Bytes{1}, Word(2), NewClass("olArc"), kStraightRecord, Word(arcClassTag), kArcRecord});
    };
    return {
        {"chain",
         [] {
             olArcArray arcs = TwoPieces();
             return std::make_unique<olPolyArc>(arcs);
         },
         [] {
             SPointArray points;
             points.AddPoint({5, 5});
             points.AddPoint({9, 9});
             points.AddPoint({1, 9});
             return std::make_unique<olPolyArc>(points);
         },
         body(0x8001), Concat({NewClass("olPolyArc"), body(0x8003)}), RUNTIME_CLASS(olPolyArc),
         [](const kFigure& f) -> const olArcArray& { return static_cast<const olPolyArc&>(f).Pieces(); },
         [](const kFigure& f) -> const kPointCache& { return static_cast<const olPolyArc&>(f).cache; }},
        {"polygon",
         [] {
             auto polygon = std::make_unique<cfPolyg>();
             olArcArray arcs = TwoPieces();
             polygon->TakePieces(arcs);
             return polygon;
         },
         [] {
             SPointArray points;
             points.AddPoint({5, 5});
             points.AddPoint({9, 9});
             points.AddPoint({1, 9});
             return std::make_unique<cfPolyg>(points);
         },
         body(0x8001), Concat({NewClass("cfPolyg"), body(0x8003)}), RUNTIME_CLASS(cfPolyg),
         [](const kFigure& f) -> const olArcArray& { return static_cast<const cfPolyg&>(f).Pieces(); },
         [](const kFigure& f) -> const kPointCache& { return static_cast<const cfPolyg&>(f).cache; }},
    };
}

std::vector<std::pair<SPoint, SPoint>> Ends(const olArcArray& pieces)
{
    std::vector<std::pair<SPoint, SPoint>> ends;
    for (const auto& piece : pieces)
        ends.emplace_back(piece->start, piece->end);
    return ends;
}

TEST(PieceRecordsTest, RecordsAreTheVersionAndThePiecesAsAnObjectArray)
{
    for (const PieceRecordCase& c : PieceRecordCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<kFigure> figure = c.make();
        EXPECT_EQ(Store(*figure), c.record);
        EXPECT_EQ(StoreObject(*figure), c.reference);

        // Read back over other pieces, then written again: the same bytes.
        const std::unique_ptr<kFigure> loaded = c.makeOther();
        EXPECT_EQ(LoadBytes(c.record, [&](CArchive& ar) { loaded->Serialize(ar); }), 0u);
        EXPECT_EQ(Ends(c.pieces(*loaded)), Ends(c.pieces(*figure)));
        ASSERT_EQ(c.pieces(*loaded).size(), 2u);
        EXPECT_EQ(c.pieces(*loaded)[1]->radius, 20000);
        EXPECT_EQ(c.pieces(*loaded)[1]->direction, olArc::kCounterClockwise);
        EXPECT_EQ(Store(*loaded), c.record);

        const auto object = LoadObject<kFigure>(c.reference, c.kind);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(StoreObject(*object), c.reference);

        // Any version reads the same.
        Bytes later = c.record;
        later[0] = 7;
        const std::unique_ptr<kFigure> again = c.makeOther();
        LoadBytes(later, [&](CArchive& ar) { again->Serialize(ar); });
        EXPECT_EQ(Store(*again), c.record);
    }
}

TEST(PieceRecordsTest, ALoadedChainHasAnEmptyDirtyCache)
{
    olPolyArc chain;
    LoadBytes(PieceRecordCases()[0].record, [&](CArchive& ar) { chain.Serialize(ar); });
    EXPECT_EQ(chain.cache.GetSize(), 0);
    EXPECT_EQ(chain.cache.dirty, 1);
    EXPECT_EQ(chain.cache.tolerance, kPointCache::kNoTolerance);
}

TEST(PieceRecordsTest, DamagedRecordsFailAsArchiveErrorsAndLeaveAUsableFigure)
{
    for (const PieceRecordCase& c : PieceRecordCases()) {
        const Bytes& good = c.record;
        std::vector<std::pair<std::string, Bytes>> damaged = {
            {"no piece behind a reference",
             Concat({Bytes{1}, Word(2), NewClass("olArc"), kStraightRecord, Word(0)})},
            {"a segment where an arc belongs",
             Concat({Bytes{1}, Word(1), NewClass("olLn"), Bytes{1}, Point16(0, 0), Point16(9, 9)})},
            {"an unknown class", Concat({Bytes{1}, Word(1), NewClass("olNothing")})},
            {"more pieces than the data holds", Concat({Bytes{1}, Word(0xFFFF), Long(0x7FFFFFFF), Word(0)})},
            {"a reference back to the first piece",
             Concat({Bytes{1}, Word(2), NewClass("olArc"), kStraightRecord, Word(2)})},
            // Measured and flattened by dividing by the radius.
            {"a curved piece without a radius",
             Concat({Bytes{1}, Word(1), NewClass("olArc"), ArcRecord(Point16(100, 0), Point16(300, 0), Point16(200, 0), 0, 2)})},
            {"a piece not drawn without a radius",
             Concat({Bytes{1}, Word(1), NewClass("olArc"), ArcRecord(Point16(100, 0), Point16(300, 0), Point16(200, 0), 0, 3)})},
            // Moved sideways along the line from the centre through the end.
            {"a curved piece ending on its centre",
             Concat({Bytes{1}, Word(1), NewClass("olArc"), ArcRecord(Point16(100, 0), Point16(200, 0), Point16(200, 0), 100, 2)})},
        };
        for (size_t cut = 0; cut < good.size(); ++cut)
            damaged.emplace_back("cut after " + std::to_string(cut) + " bytes", Bytes(good.begin(), good.begin() + cut));
        for (const auto& entry : damaged) {
            const std::string& what = entry.first;
            const Bytes& bytes = entry.second;
            SCOPED_TRACE(std::string(c.name) + ": " + what);
            const std::unique_ptr<kFigure> figure = c.makeOther();
            EXPECT_NE(ArchiveCauseOf([&] { LoadBytes(bytes, [&](CArchive& ar) { figure->Serialize(ar); }); }), -1);
            // Whatever was read is gone with the failure; what is left answers.
            for (const auto& piece : c.pieces(*figure))
                ASSERT_NE(piece, nullptr);
            figure->GetBounds();
            figure->IsInside(SPoint(3, 3));
            // Nothing cached may be drawn that the figure no longer holds.
            const kPointCache& cache = c.cache(*figure);
            for (int i = 0; i < cache.GetSize(); ++i)
                EXPECT_LE(figure->Distance(cache.GetAt(i)), 1.0);
            const Bytes left = Store(*figure);
            const std::unique_ptr<kFigure> copy = c.makeOther();
            EXPECT_EQ(LoadBytes(left, [&](CArchive& ar) { copy->Serialize(ar); }), 0u);
        }
    }
}

} // namespace
