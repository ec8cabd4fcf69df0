// The figures' records in the drawing file: golden bytes built by hand, write-read-write
// round trips, typed reading of figure references, damaged records and figure mementos.
#include "FigureTestSupport.h"

#include "common/figures/SaveFigureToGlobal.h"
#include "common/figures/cfWrap.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olWrap.h"
#include "platform/base/CSharedFile.h"
#include "TestClasses.h"

#include <memory>

// A closed figure with a record of its own, to be held by the closed wrapper.
class RecordsTestBox : public closedFigure
{
    // Pairs with IMPLEMENT_SERIAL below. Together they register the class by name, so the archive
    // can create a box when it meets "RecordsTestBox" in a record.
    DECLARE_SERIAL(RecordsTestBox)
public:
    // The archive creates an object first and fills it through Serialize afterwards, which needs a
    // constructor without arguments.
    RecordsTestBox() = default;
    explicit RecordsTestBox(const SRect& bounds) : box(bounds) {}
    // The record is four 32-bit integers with no version byte, in the order BoxBytes lays them
    // out. Storing and loading must take the edges in the same order, or the round trip breaks.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << std::int32_t(box.left) << std::int32_t(box.top) << std::int32_t(box.right) << std::int32_t(box.bottom);
        else
            ar >> box.left >> box.top >> box.right >> box.bottom;
    }
    SRect GetBounds() const override { return box; }
    kFigure* Clone() const override { return new RecordsTestBox(box); }
    // The opposite of what a wrapper around the box is expected to answer, so WhatTheRecordsCarry
    // can tell the wrapper's own answer from a forwarded one.
    bool CanRotate() const override { return false; }
    UINT GetNameId() const override { return 999; }

    SRect box;
};

// Schema number 1 goes into the class reference, where NewClass expects it as the second word.
IMPLEMENT_SERIAL(RecordsTestBox, closedFigure, 1)
REGISTER_TEST_CLASS(RecordsTestBox);

namespace {

Bytes BoxBytes(int l, int t, int r, int b)
{
    return Concat({Long(l), Long(t), Long(r), Long(b)});
}

// Both point forms in one record: 3 and -4 fit in 16 bits, so the start has form byte 1 and two
// 16-bit values; 100000 is beyond 32767, so the end has form byte 0 and two 32-bit values. That
// makes 1 + 5 + 9 = 15 bytes.
const Bytes kSegmentRecord = Concat({Bytes{1}, Point16(3, -4), Point32(100000, 5)});
// Version, start, end, centre, radius and direction: 1 + 5 + 5 + 5 + 4 + 1 = 21 bytes.
const Bytes kQuarterArcRecord = Concat({Bytes{1}, Point16(100, 0), Point16(0, 100), Point16(0, 0), Long(100), Bytes{2}});

struct FigureRecordCase {
    const char* name;
    // A factory keeps the case copyable, which the initializer list in FigureRecordCases requires;
    // a unique_ptr member would not compile there.
    std::function<std::unique_ptr<CObject>()> make;
    Bytes golden;
};

std::vector<FigureRecordCase> FigureRecordCases()
{
    return {
        {"figure root", [] { return std::make_unique<kFigure>(); }, NewClass("kFigure")},
        {"outline figure", [] { return std::make_unique<outlineFigure>(); }, NewClass("outlineFigure")},
        {"closed figure", [] { return std::make_unique<closedFigure>(); }, NewClass("closedFigure")},
        {"segment", [] { return std::make_unique<olLn>(SPoint(3, -4), SPoint(100000, 5)); },
         Concat({NewClass("olLn"), kSegmentRecord})},
        {"arc", [] { return std::make_unique<olArc>(SPoint(100, 0), SPoint(0, 100), 2, SPoint(0, 0)); },
         Concat({NewClass("olArc"), kQuarterArcRecord})},
        {"undrawn arc from a file, large and negative",
         [] {
             auto arc = std::make_unique<olArc>(SPoint(-70000, 0), SPoint(0, 70000), 3, SPoint(0, 0));
             // Replaces the radius the constructor set. The record must carry -5 both ways, so a
             // reader that worked the radius out again from the points would fail the round trip.
             arc->radius = -5;
             return arc;
         },
         Concat({NewClass("olArc"), Bytes{1}, Point32(-70000, 0), Point32(0, 70000), Point16(0, 0), Long(-5), Bytes{3}})},
        {"outline wrapper",
         [] {
             auto wrap = std::make_unique<olWrap>();
             wrap->SetFigure(new olArc(SPoint(100, 0), SPoint(0, 100), 2, SPoint(0, 0)));
             return wrap;
         },
         Concat({NewClass("olWrap"), NewClass("olArc"), kQuarterArcRecord})},
        {"fresh outline wrapper", [] { return std::make_unique<olWrap>(); },
         Concat({NewClass("olWrap"), NewClass("olLn"), Bytes{1}, Point16(0, 0), Point16(100, 100)})},
        {"wrapper in a wrapper",
         [] {
             auto inner = new olWrap;
             inner->SetFigure(new olLn(SPoint(3, -4), SPoint(100000, 5)));
             auto outer = std::make_unique<olWrap>();
             // The outer wrapper's class is entry 1 in the archive's table and the outer object is
             // entry 2. The inner wrapper's class is therefore already known and is written as
             // 0x8000 | 1 = 0x8001, without its name.
             outer->SetFigure(inner);
             return outer;
         },
         Concat({NewClass("olWrap"), Word(0x8001), NewClass("olLn"), kSegmentRecord})},
        {"closed wrapper",
         [] {
             auto wrap = std::make_unique<cfWrap>();
             wrap->SetFigure(new RecordsTestBox(SRect(-1, 2, 3, -4)));
             return wrap;
         },
         Concat({NewClass("cfWrap"), NewClass("RecordsTestBox"), BoxBytes(-1, 2, 3, -4)})},
    };
}

TEST(FigureRecords, GoldenBytesAndRoundTrips)
{
    for (const FigureRecordCase& c : FigureRecordCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CObject> object = c.make();
        const Bytes written = StoreObject(*object);
        EXPECT_EQ(written, c.golden);
        // Reads the golden bytes, not the written ones, so a mistake in writing cannot be
        // cancelled out by a matching one in reading.
        const auto read = LoadObject<CObject>(c.golden, RUNTIME_CLASS(kFigure));
        ASSERT_TRUE(read);
        EXPECT_STREQ(read->GetRuntimeClass()->m_lpszClassName, object->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(read->GetRuntimeClass()->m_wSchema, 1u);
        EXPECT_EQ(StoreObject(*read), written);
    }
}

TEST(FigureRecords, WhatTheRecordsCarry)
{
    // The kind argument promises no more than an outlineFigure; the cast to olArc inside
    // LoadObject holds because the bytes name that class.
    const auto arc = LoadObject<olArc>(Concat({NewClass("olArc"), kQuarterArcRecord}), RUNTIME_CLASS(outlineFigure));
    EXPECT_EQ(arc->start, SPoint(100, 0));
    EXPECT_EQ(arc->end, SPoint(0, 100));
    EXPECT_EQ(arc->centre, SPoint(0, 0));
    EXPECT_EQ(arc->radius, 100);
    EXPECT_EQ(arc->direction, 2);
    // Any version byte reads the same.
    Bytes later = Concat({NewClass("olLn"), kSegmentRecord});
    // Skips the class reference: 4 bytes of tag and schema, 2 of name length and 4 for "olLn".
    // Index 10 is the record's version byte.
    later[4 + 2 + 4] = 9;
    const auto segment = LoadObject<olLn>(later, RUNTIME_CLASS(kFigure));
    EXPECT_EQ(segment->start, SPoint(3, -4));
    EXPECT_EQ(segment->end, SPoint(100000, 5));

    const auto wrap = LoadObject<cfWrap>(Concat({NewClass("cfWrap"), NewClass("RecordsTestBox"), BoxBytes(0, 9, 9, 0)}),
                                         RUNTIME_CLASS(closedFigure));
    ASSERT_TRUE(wrap->GetFigure());
    EXPECT_EQ(wrap->GetBounds(), SRect(0, 9, 9, 0));
    EXPECT_EQ(wrap->GetNameId(), 999u);
    EXPECT_TRUE(wrap->CanRotate());
}

TEST(FigureRecords, AReferenceOfTheWrongKindIsRefused)
{
    const struct {
        const char* name;
        Bytes bytes;
        // The kind asked for at the outer reference. Where it is kFigure and the object is a
        // wrapper, the wrapper itself is acceptable, so the refusal has to come from reading its
        // held figure.
        const CRuntimeClass* kind;
    } cases[] = {
        {"segment as a closed figure", Concat({NewClass("olLn"), kSegmentRecord}), RUNTIME_CLASS(closedFigure)},
        {"closed wrapper as an outline", Concat({NewClass("cfWrap"), NewClass("RecordsTestBox"), BoxBytes(0, 1, 1, 0)}),
         RUNTIME_CLASS(outlineFigure)},
        {"outline wrapper holding a closed figure",
         Concat({NewClass("olWrap"), NewClass("RecordsTestBox"), BoxBytes(0, 1, 1, 0)}), RUNTIME_CLASS(kFigure)},
        {"closed wrapper holding a segment", Concat({NewClass("cfWrap"), NewClass("olLn"), kSegmentRecord}),
         RUNTIME_CLASS(kFigure)},
        {"figure root as a segment", NewClass("kFigure"), RUNTIME_CLASS(olLn)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArchiveCauseOf([&] { LoadObject<CObject>(c.bytes, c.kind); }), CArchiveException::badClass) << c.name;
    }
}

TEST(FigureRecords, AWrapperWithoutAFigureIsDamaged)
{
    // A null reference, or one to an object read before, cannot be the held figure.
    const struct {
        const char* name;
        // Word(0) is the null reference. In the last case the class olWrap is entry 1 and the
        // wrapper being read is entry 2, so 0x0002 points back at the wrapper itself.
        Bytes bytes;
    } cases[] = {
        {"outline wrapper, null", Concat({NewClass("olWrap"), Word(0)})},
        {"closed wrapper, null", Concat({NewClass("cfWrap"), Word(0)})},
        {"outline wrapper holding itself", Concat({NewClass("olWrap"), Word(0x0002)})},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(LoadObject<CObject>(c.bytes, RUNTIME_CLASS(kFigure)), CArchiveException) << c.name;
    }
    // A wrapper read in place keeps what it held when the record is damaged.
    olWrap wrap;
    // Serialize is called directly, so the bytes have no class reference for the wrapper and begin
    // with that of the held figure, here null.
    EXPECT_THROW(LoadBytes(Word(0), [&](CArchive& ar) { wrap.Serialize(ar); }), CArchiveException);
    // A fresh wrapper holds a line from (0, 0) to (100, 100), and 100 * sqrt(2) = 141.42.
    EXPECT_NEAR(wrap.GetLength(), 141.42, 0.01);
    // An empty closed wrapper has no record to write.
    cfWrap empty;
    EXPECT_THROW(StoreObject(empty), CArchiveException);
}

TEST(FigureRecords, EveryTruncationFailsCleanly)
{
    for (const FigureRecordCase& c : FigureRecordCases()) {
        // Stops one byte short of the whole record, which would load. For the quarter arc, 11
        // bytes of class reference and 21 of record give cuts of 0 to 31 bytes.
        for (size_t n = 0; n < c.golden.size(); ++n) {
            const Bytes cut(c.golden.begin(), c.golden.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_THROW(LoadObject<CObject>(cut, RUNTIME_CLASS(kFigure)), CArchiveException) << c.name << " at " << n;
        }
    }
}

TEST(FigureRecords, AMementoHoldsTheFigureAndReadsBackAgain)
{
    const olArc arc({-500, 20}, {700, -40}, olArc::kClockwise, {100, -2000});
    HGLOBAL block = SaveFigureToGlobal(arc);
    ASSERT_TRUE(block);
    for (int round = 0; round < 2; ++round) {
        CSharedFile file;
        // The test frees the block itself after both rounds, so a file going out of scope must not
        // free it.
        file.SetHandle(block, false);
        // Declared after the file and so destroyed before it, while the file it refers to still
        // exists.
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CObject> read(ar.ReadOwnedObject(RUNTIME_CLASS(outlineFigure)));
        auto* copy = dynamic_cast<olArc*>(read.get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->start, arc.start);
        EXPECT_EQ(copy->centre, arc.centre);
        EXPECT_EQ(copy->radius, arc.radius);
        EXPECT_EQ(copy->direction, arc.direction);
    }
    // The block must have no spare bytes. These coordinates fit in 16 bits, so the size is 11 + 21
    // = 32.
    EXPECT_EQ(GlobalSize(block), StoreObject(arc).size());
    GlobalFree(block);
    // What cannot be written gives no block.
    EXPECT_EQ(SaveFigureToGlobal(cfWrap()), nullptr);
}

} // namespace
