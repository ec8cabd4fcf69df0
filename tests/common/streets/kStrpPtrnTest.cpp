/*
 * Checks how stripe segments, arrays of them and zones are stored, by writing objects to an
 * archive and comparing the bytes with records assembled by hand, then reading such records back.
 * Other tests build segments from a type, a scale and the settings store, so the profile text
 * loaded into the store decides their gaps and lengths. The array tests build on the segment
 * record: an array stores a count, then each object behind a class tag. Damaged input has to end
 * in an archive exception, not in a half-read object.
 */
#include "StripeTestSupport.h"

#include "ServicesWorld.h"

#include <gtest/gtest.h>

namespace {

class kStrpPtrnTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so a profile reloaded in one test is not carried
    // over by this member into the next.
    ServicesWorld m_world;
};

TEST_F(kStrpPtrnTest, GoldenBytesOfTheTwoForms)
{
    // A single solid segment stores no lengths.
    const kStrpPtrn solid(0.0, kStrpPtrn::kSingleSolid, 0, 100.0, 50.0, 100.0, 0.0);
    // Version 2 in one byte, the start in eight, then type 1 and inner gap 0 in two each, low byte
    // first: 13 bytes. The 100, 50 and 100 given above are dropped.
    EXPECT_EQ(SegmentRecord(solid), (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));

    const kStrpPtrn dashed(0.5, kStrpPtrn::kDash, 6, 100.0, 50.0, 100.0, 0.0);
    const Bytes expected = Concat({Bytes{2}, Double(0.5), Short(2), Short(6), Double(100.0), Double(50.0),
                                   Double(100.0), Double(0.0)});
    // The 13 bytes of the short form plus four doubles of 8 bytes each.
    EXPECT_EQ(expected.size(), 45u);
    EXPECT_EQ(SegmentRecord(dashed), expected);
    EXPECT_TRUE(SameSegment(ReadSegment(expected), dashed));
}

TEST_F(kStrpPtrnTest, TypesWithoutLengthsReadBackWithoutThem)
{
    for (std::int16_t type : {kStrpPtrn::kInvisible, kStrpPtrn::kSingleSolid, kStrpPtrn::kDoubleSolid}) {
        const kStrpPtrn segment(0.25, type, 9, 70.0, 30.0, 20.0, 10.0);
        const kStrpPtrn read = ReadSegment(SegmentRecord(segment));
        // The inner gap of 9 survives for these types too; only the four lengths come back as
        // zero.
        EXPECT_TRUE(SameSegment(read, kStrpPtrn(0.25, type, 9, 0.0, 0.0, 0.0, 0.0))) << type;
    }
    // Every other type, an unknown one from a file included, keeps its four lengths.
    for (std::int16_t type : {2, 4, 5, 6, 7, 8, 9}) {
        // Four different lengths, so that two fields swapped in writing or reading would show.
        const kStrpPtrn segment(0.25, type, 9, 70.0, 30.0, 20.0, 10.0);
        EXPECT_TRUE(SameSegment(ReadSegment(SegmentRecord(segment)), segment)) << type;
    }
}

TEST_F(kStrpPtrnTest, VersionOneRecordsHaveTheOldInnerGap)
{
    // A version 1 record goes from the type straight to the lengths; the reader supplies an inner
    // gap of 20.
    const kStrpPtrn dashed =
        ReadSegment(Concat({Bytes{1}, Double(0.0), Short(2), Double(80.0), Double(40.0), Double(0.0), Double(25.0)}));
    EXPECT_TRUE(SameSegment(dashed, kStrpPtrn(0.0, 2, 20, 80.0, 40.0, 0.0, 25.0)));
    // Here the record ends after the type, at 11 bytes, since a solid line has no lengths in
    // version 1 either.
    const kStrpPtrn solid = ReadSegment(Concat({Bytes{1}, Double(0.5), Short(3)}));
    EXPECT_TRUE(SameSegment(solid, kStrpPtrn(0.5, 3, 20, 0.0, 0.0, 0.0, 0.0)));
}

TEST_F(kStrpPtrnTest, TruncatedRecordsFail)
{
    const Bytes whole = SegmentRecord(kStrpPtrn(0.5, kStrpPtrn::kDash, 6, 100.0, 50.0, 100.0, 0.0));
    // The cuts fall before the version, right after it, between the two bytes of the inner gap
    // (bytes 11 and 12), and one byte short of the last length.
    for (size_t size : {size_t(0), size_t(1), size_t(12), size_t(44)}) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
        kStrpPtrn segment;
        EXPECT_EQ(ArchiveCauseOf([&] { LoadBytes(cut, [&](CArchive& ar) { segment.Serialize(ar); }); }),
                  CArchiveException::endOfFile)
            << size;
    }
}

TEST_F(kStrpPtrnTest, SetTypeTakesTheLengthsOfTheSettings)
{
    struct Case {
        std::int16_t type;
        double dash;
        double gap;
    };
    // US scale: 24 units a foot, so 6 in, 8 ft and 4 ft are 12, 192 and 96.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 192, 96}, Case{3, 0, 0}, Case{4, 192, 96},
                          Case{5, 192, 96}, Case{6, 192, 96}, Case{7, 192, 96}, Case{8, 192, 96}, Case{12, 0, 0}}) {
        // The old gap and lengths differ from every expected value, so anything SetType leaves
        // behind fails the comparison.
        kStrpPtrn segment(0.0, 2, 1, 5.0, 6.0, 0.0, 7.0);
        segment.start = 0.75;
        segment.SetType(c.type, kFigureScale, m_world.Store());
        // The inner gap is set for every type, even those without lengths. The third length
        // repeats the dash and the fourth is cleared, while the start stays. Type 12 gets zero
        // lengths here, although a record with an unknown type keeps its own.
        EXPECT_TRUE(SameSegment(segment, kStrpPtrn(0.75, c.type, 12, c.dash, c.gap, c.dash, 0.0))) << c.type;
    }
}

TEST_F(kStrpPtrnTest, UnreadableSettingsGiveTheFallbacks)
{
    // Text that is no length and an empty value are treated alike: gap 6, dash 100 and space 50.
    m_world.ReloadProfile("[StreetDefaults]\nInnerStripeGap=wide\nDashLength=\nGapLength=wide\n");
    const kStrpPtrn segment(0.0, kStrpPtrn::kDashSolid, kFigureScale, m_world.Store());
    EXPECT_TRUE(SameSegment(segment, kStrpPtrn(0.0, 4, 6, 100.0, 50.0, 100.0, 0.0)))
        << segment.innerGap << " " << segment.dashLength << " " << segment.gapLength;

    m_world.ReloadProfile("[StreetDefaults]\nInnerStripeGap=1 ft\nDashLength=10 ft\nGapLength=30 ft\n");
    // At 24 units a foot, 1, 10 and 30 ft become 24, 240 and 720.
    EXPECT_TRUE(SameSegment(kStrpPtrn(0.0, 8, kFigureScale, m_world.Store()), kStrpPtrn(0.0, 8, 24, 240.0, 720.0, 240.0, 0.0)));
}

TEST_F(kStrpPtrnTest, ScaleRoundsTheInnerGapAndKeepsTheStart)
{
    kStrpPtrn segment(0.3, kStrpPtrn::kDash, 7, 100.0, 50.0, 40.0, 10.0);
    segment.Scale(0.5);
    // 3.5 rounds toward zero.
    EXPECT_TRUE(SameSegment(segment, kStrpPtrn(0.3, 2, 3, 50.0, 25.0, 20.0, 5.0)));
    // 3 times 1e9 does not fit the 16-bit gap, which stops at its maximum instead of wrapping
    // round.
    segment.Scale(1e9);
    EXPECT_EQ(segment.innerGap, 32767);
}

TEST_F(kStrpPtrnTest, VerbsNameTheirTypes)
{
    EXPECT_EQ(kStrpPtrn::TypeFromVerb("DASH"), 2);
    EXPECT_EQ(kStrpPtrn::TypeFromVerb("SINGLESOLID"), 1);
    EXPECT_EQ(kStrpPtrn::TypeFromVerb("DOUBLESOLID"), 3);
    EXPECT_EQ(kStrpPtrn::TypeFromVerb("DOUBLEDASH"), 8);
    EXPECT_EQ(kStrpPtrn::TypeFromVerb("INVISIBLE"), 0);
    EXPECT_EQ(kStrpPtrn::TypeFromVerb("DASHSOLID"), 4);
    // Verbs are matched by exact case, and -1 means no match, since 0 is already the invisible
    // type.
    EXPECT_EQ(kStrpPtrn::TypeFromVerb("dash"), -1);
    EXPECT_EQ(kStrpPtrn::TypeFromVerb("DOTTED"), -1);
}

TEST(kSPArrayTest, RecordRoundTripAndCopies)
{
    kSPArray segments;
    segments.Add(new kStrpPtrn(0.0, 1, 0, 0.0, 0.0, 0.0, 0.0));
    segments.Add(new kStrpPtrn(0.5, 2, 6, 100.0, 50.0, 100.0, 0.0));
    const Bytes bytes = StoreBytes([&](CArchive& ar) { segments.Serialize(ar); });
    // The count, the first segment with its class, the second by the class's index.
    const Bytes expected = Concat({Word(2), NewClass("kStrpPtrn"), SegmentRecord(segments[0]), Word(0x8001),
                                   SegmentRecord(segments[1])});
    // In the tag 0x8001 the high bit marks a class already written and the 1 is its index.
    EXPECT_EQ(bytes, expected);

    kSPArray read;
    // An element already present must be replaced by the load, not kept in front of the two that
    // are read.
    read.Add(new kStrpPtrn(kStrpPtrn::Default()));
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar); }), bytes);

    kSPArray copy;
    copy.CopyFrom(segments);
    copy.ScaleAll(2.0);
    EXPECT_TRUE(SameSegment(copy[1], kStrpPtrn(0.5, 2, 12, 200.0, 100.0, 200.0, 0.0)));
    // Scaling the copy leaves the source at 100, so CopyFrom must duplicate the segments rather
    // than share pointers.
    EXPECT_EQ(segments[1].dashLength, 100.0);
}

TEST(kSPArrayTest, DamagedRecordsFailAndLeaveNothing)
{
    // A count of one followed by the null object tag.
    const Bytes nullSegment = Concat({Word(1), Word(0)});
    const Bytes zoneInside = Concat({Word(1), NewClass("kZone"), Double(0), Double(1), Double(2)});
    // The word 0xFFFF announces a 32-bit count; it promises over two billion elements and none
    // follow.
    const Bytes overcount = Concat({Word(0xFFFF), LeBytes(std::uint32_t(0x7FFFFFFF))});
    for (const Bytes& bytes : {nullSegment, zoneInside, overcount}) {
        kSPArray read;
        read.Add(new kStrpPtrn(kStrpPtrn::Default()));
        // Any archive exception will do here; the exact cause is left open.
        EXPECT_NE(ArchiveCauseOf([&] { LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); }); }), -1);
        // The element added before the load is gone as well, so a failed read leaves an empty
        // array.
        EXPECT_EQ(read.GetSize(), 0);
    }
}

TEST(kZoneTest, ThreeDoublesWithoutVersion)
{
    // Three different values, so that a changed field order would show in the 24 bytes.
    kZone zone(1000.0, 1100.0, 4000.0);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { zone.Serialize(ar); });
    EXPECT_EQ(bytes, Concat({Double(1000.0), Double(1100.0), Double(4000.0)}));
    kZone read;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(read.start, 1000.0);
    EXPECT_EQ(read.end, 1100.0);
    EXPECT_EQ(read.length, 4000.0);
    const kZone made;
    EXPECT_EQ(made.start + made.end + made.length, 0.0);
}

} // namespace
