/*
 * Pins down the archive format of points and of the three arrays that hold points, pairs and
 * doubles, and how those arrays grow, insert and remove. The format tests store a value through
 * StoreBytes, compare it with bytes written out by hand, then load those bytes with LoadBytes,
 * which returns how many bytes were left unread. Damaged input goes through ArchiveCauseOf, which
 * yields the cause of the archive exception. The Make functions supply sample arrays shared by the
 * round-trip, class-name and removal tests; the growth tests use no archive.
 */
#include "GeometryTestSupport.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/CDoubleArray.h"
#include "common/geometry/CPointArray.h"
#include "common/geometry/SPointArray.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// The parameter type fixes the width: LeBytes writes as many bytes as its argument has, so a bare
// literal such as 7 passes through here for four bytes and through Le16 for two.
Bytes Le32(std::int32_t v)
{
    return LeBytes(v);
}

Bytes Le16(std::int16_t v)
{
    return LeBytes(v);
}

TEST(CompactPointTest, GoldenBytes)
{
    struct Case {
        const char* name;
        SPoint point;
        Bytes bytes;
    };
    // Tag 1 is followed by two 16-bit coordinates, tag 0 by two 32-bit ones. Both coordinates must
    // fit in 16 bits for the short form: (32768, 0) is one past the range in x alone, yet takes
    // the long form, 9 bytes instead of 5.
    const Case cases[] = {
        {"short extremes", SPoint(-32768, 32767), Concat({{1}, Le16(-32768), Le16(32767)})},
        {"x beyond short", SPoint(32768, 0), Concat({{0}, Le32(32768), Le32(0)})},
        {"y below short", SPoint(0, -32769), Concat({{0}, Le32(0), Le32(-32769)})},
        {"origin", SPoint(0, 0), Bytes{1, 0, 0, 0, 0}},
        {"int extremes", SPoint(INT_MIN, INT_MAX), Concat({{0}, Le32(INT_MIN), Le32(INT_MAX)})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, StoreBytes([&](CArchive& ar) { ar << c.point; })) << c.name;
        // Starts away from every case's value, so that a load that does nothing cannot pass, not
        // even for the origin.
        SPoint back(5, 5);
        EXPECT_EQ(0u, LoadBytes(c.bytes, [&](CArchive& ar) { ar >> back; })) << c.name;
        EXPECT_EQ(c.point, back) << c.name;
        SPoint viaSerialize;
        // Serialize works in both directions and so may change its object; it runs on a temporary
        // copy because the case is const.
        EXPECT_EQ(c.bytes, StoreBytes([&](CArchive& ar) { SPoint(c.point).Serialize(ar); })) << c.name;
        LoadBytes(c.bytes, [&](CArchive& ar) { viaSerialize.Serialize(ar); });
        EXPECT_EQ(c.point, viaSerialize) << c.name;
    }
}

TEST(CompactPointTest, UnknownTagReadsOnlyItsByte)
{
    SPoint p(11, -12);
    // Five bytes go in and four stay unread: tag 2 is consumed, nothing after it is, and the point
    // keeps its old value without an exception.
    EXPECT_EQ(4u, LoadBytes({2, 1, 2, 3, 4}, [&](CArchive& ar) { p.Load(ar); }));
    EXPECT_EQ(SPoint(11, -12), p);

    // A point cut short fails and keeps its value.
    SPoint q(1, 2);
    // The tag and x = 7 are complete, but y has two of its four bytes. The point must stay (1, 2)
    // and not become (7, 2), so neither coordinate may be assigned before both are read.
    EXPECT_EQ(CArchiveException::endOfFile,
              ArchiveCauseOf([&] { LoadBytes(Concat({{0}, Le32(7), {1, 2}}), [&](CArchive& ar) { q.Load(ar); }); }));
    EXPECT_EQ(SPoint(1, 2), q);
}

TEST(ArchiveVersionTest, WritesCurrentReadsStored)
{
    EXPECT_EQ((Bytes{4}), StoreBytes([](CArchive& ar) { EXPECT_EQ(4, ArchiveVersion(ar, 4)); }));
    BYTE read = 0;
    // The stored 9 comes back although the caller passed 4: a version newer than the current one
    // is handed over, not refused, and judging it is left to the caller.
    LoadBytes({9}, [&](CArchive& ar) { read = ArchiveVersion(ar, 4); });
    EXPECT_EQ(9, read);
}

SPointArray MakePoints()
{
    // Mixes the two forms, short, long, short, so a reader that takes a wrong length for one point
    // goes astray in the next.
    SPointArray a;
    a.Add(SPoint(1, -1));
    a.Add(SPoint(70000, 3));
    a.Add(SPoint(-32768, 32767));
    return a;
}

CPointArray MakePairs()
{
    CPointArray a;
    a.Add(POINT{1, 2});
    a.Add(POINT{-70000, INT_MAX});
    return a;
}

CDoubleArray MakeDoubles()
{
    CDoubleArray a;
    a.Add(1.5);
    // Negative zero equals 0.0 when compared as a number; the byte comparison is what notices a
    // lost sign.
    a.Add(-0.0);
    a.Add(1e300);
    return a;
}

// Stores the object, reads the bytes into a fresh one and stores that again.
template <class T>
void ExpectRoundTrip(T& original, const Bytes& golden)
{
    const Bytes first = StoreBytes([&](CArchive& ar) { original.Serialize(ar); });
    EXPECT_EQ(golden, first);
    T copy;
    EXPECT_EQ(0u, LoadBytes(first, [&](CArchive& ar) { copy.Serialize(ar); }));
    // Comparing the second storing with the first checks the loaded contents without needing an
    // equality operator on the array type.
    EXPECT_EQ(first, StoreBytes([&](CArchive& ar) { copy.Serialize(ar); }));
}

TEST(SerialArrayTest, GoldenBytesAndRoundTrips)
{
    SPointArray points = MakePoints();
    // The count comes first as two little-endian bytes. Then 5 + 9 + 5 bytes of points follow, 21
    // in all.
    ExpectRoundTrip(points, Concat({{3, 0},
                                    {1},
                                    Le16(1),
                                    Le16(-1),
                                    {0},
                                    Le32(70000),
                                    Le32(3),
                                    {1},
                                    Le16(-32768),
                                    Le16(32767)}));
    CPointArray pairs = MakePairs();
    // Pairs carry no tag: 8 bytes each, even for values as small as 1 and 2.
    ExpectRoundTrip(pairs, Concat({{2, 0}, Le32(1), Le32(2), Le32(-70000), Le32(INT_MAX)}));
    CDoubleArray doubles = MakeDoubles();
    ExpectRoundTrip(doubles, Concat({{3, 0}, LeBytes(1.5), LeBytes(-0.0), LeBytes(1e300)}));

    SPointArray noPoints;
    ExpectRoundTrip(noPoints, Bytes{0, 0});
    CPointArray noPairs;
    ExpectRoundTrip(noPairs, Bytes{0, 0});
    CDoubleArray noDoubles;
    ExpectRoundTrip(noDoubles, Bytes{0, 0});
}

TEST(SerialArrayTest, ReadBackByClassName)
{
    SPointArray points = MakePoints();
    CDoubleArray doubles = MakeDoubles();
    CPointArray pairs = MakePairs();
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &points << &doubles << &pairs; });
    std::unique_ptr<CObject> a, b, c;
    // ReadObject gets no expected class, so the class recorded in the stream decides what is
    // created. The objects must be read in the order they were stored, and the caller owns them.
    LoadBytes(bytes, [&](CArchive& ar) {
        a.reset(ar.ReadObject(nullptr));
        b.reset(ar.ReadObject(nullptr));
        c.reset(ar.ReadObject(nullptr));
    });
    auto* p = dynamic_cast<SPointArray*>(a.get());
    auto* d = dynamic_cast<CDoubleArray*>(b.get());
    auto* q = dynamic_cast<CPointArray*>(c.get());
    ASSERT_TRUE(p && d && q);
    EXPECT_EQ(SPoint(70000, 3), p->GetAt(1));
    EXPECT_EQ(1e300, (*d)[2]);
    EXPECT_EQ(INT_MAX, (*q)[1].y);
}

TEST(SerialArrayTest, MoreThanTheCountCanSayIsRefused)
{
    CDoubleArray big;
    // One element more than a 16-bit count can hold; a count cut to 16 bits would be 0 and lose
    // the data silently.
    big.SetSize(65536);
    EXPECT_EQ(CArchiveException::genericException,
              ArchiveCauseOf([&] { StoreBytes([&](CArchive& ar) { big.Serialize(ar); }); }));
    big.SetSize(65535);
    // 65535 still fits and is written as a plain two-byte count with no escape to a wider one: 2 +
    // 524280 bytes.
    EXPECT_EQ(2u + 65535u * 8u, StoreBytes([&](CArchive& ar) { big.Serialize(ar); }).size());
}

TEST(SerialArrayTest, CountBeyondTheDataFailsBeforeReading)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(CArchive&)> read;
    };
    CPointArray pairs;
    SPointArray points;
    CDoubleArray doubles;
    // The pairs claim 16 bytes and have 12, the doubles claim 16 and have 8. A point can take as
    // little as its tag byte, so 65535 points need at least 65535 bytes, and 3 are there. The last
    // case breaks off inside the count itself.
    const Case cases[] = {
        {"pairs", Concat({{2, 0}, Le32(1), Le32(2), Le32(3)}), [&](CArchive& ar) { pairs.Serialize(ar); }},
        {"points", Bytes{0xFF, 0xFF, 2, 2, 2}, [&](CArchive& ar) { points.Serialize(ar); }},
        {"doubles", Concat({{2, 0}, LeBytes(1.0)}), [&](CArchive& ar) { doubles.Serialize(ar); }},
        {"no count", Bytes{1}, [&](CArchive& ar) { doubles.Serialize(ar); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CArchiveException::endOfFile, ArchiveCauseOf([&] { LoadBytes(c.bytes, c.read); })) << c.name;
    }
    // The arrays stay empty, even though the first pair was complete: the count must be held
    // against the remaining data before the array is resized.
    EXPECT_EQ(0, pairs.GetSize());
    EXPECT_EQ(0, points.GetSize());
    EXPECT_EQ(0, doubles.GetSize());
}

TEST(SerialArrayTest, PointsWithUnknownTagsStayZero)
{
    SPointArray points;
    // Tags 7 and 200 take one byte each, so the short point between them is still found at its
    // right place.
    EXPECT_EQ(0u, LoadBytes(Concat({{3, 0}, {7}, {1}, Le16(4), Le16(5), {200}}),
                            [&](CArchive& ar) { points.Serialize(ar); }));
    ASSERT_EQ(3, points.GetSize());
    EXPECT_EQ(SPoint(0, 0), points.GetAt(0));
    EXPECT_EQ(SPoint(4, 5), points.GetAt(1));
    EXPECT_EQ(SPoint(0, 0), points.GetAt(2));
}

TEST(ArrayGrowthTest, SetAtGrowZeroFillsTheGap)
{
    SPointArray points;
    points.SetAtGrow(5, SPoint(9, 9));
    ASSERT_EQ(6, points.GetSize());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SPoint(0, 0), points.GetAt(i)) << i;
    EXPECT_EQ(SPoint(9, 9), points.GetAt(5));
    // An index inside the array overwrites its element and leaves the size alone.
    points.SetAtGrow(2, SPoint(1, 1));
    EXPECT_EQ(6, points.GetSize());
    EXPECT_EQ(SPoint(1, 1), points.GetAt(2));
}

TEST(ArrayGrowthTest, GrowthAndKeptCapacity)
{
    CDoubleArray a;
    a.SetSize(3);
    for (int i = 0; i < 3; ++i)
        a[i] = i + 1.0;
    a.SetSize(10);
    EXPECT_EQ(10, a.GetCapacity()) << "a request past twice the capacity is met exactly";
    a.SetSize(2);
    EXPECT_EQ(10, a.GetCapacity()) << "shrinking keeps the block";
    EXPECT_EQ(2, a.GetSize());
    // Slot 2 held 3.0 before the shrink. Growing again inside the kept block must clear it, or the
    // old value would reappear.
    a.SetSize(4);
    EXPECT_EQ(1.0, a[0]);
    EXPECT_EQ(2.0, a[1]);
    EXPECT_EQ(0.0, a[2]) << "uncovered slots are cleared";
    EXPECT_EQ(0.0, a[3]);

    // A grow-by step: growth allocates at least that much more.
    a.SetSize(11, 16);
    EXPECT_EQ(26, a.GetCapacity());
    EXPECT_EQ(16, a.GetGrowBy());
    // The step would give 26 + 16 = 42, too few for 50.
    a.SetSize(50);
    EXPECT_EQ(50, a.GetCapacity()) << "a larger request wins over the step";
    EXPECT_EQ(1.0, a[0]);
    // Size 0 releases the block, unlike the shrink to 2 above.
    a.SetSize(0);
    EXPECT_EQ(0, a.GetCapacity());

    // Appending one at a time without a step doubles the block: a long polyline is read
    // in linear time, not by copying the whole array for every point.
    SPointArray points;
    int blocks = 0;
    for (int i = 0; i < 100000; ++i) {
        const int capacity = points.GetCapacity();
        points.SetAtGrow(i, SPoint(i, -i));
        blocks += points.GetCapacity() != capacity;
    }
    // Doubling from 1 reaches 131072, the first power of two above 100000, with the 18th block.
    EXPECT_LE(blocks, 18);
    EXPECT_LE(points.GetCapacity(), 2 * points.GetSize());
    EXPECT_EQ(SPoint(0, 0), points.GetAt(0));
    EXPECT_EQ(SPoint(99999, -99999), points.GetAt(99999));
}

TEST(ArrayGrowthTest, InsertAtAndRemoveAt)
{
    CDoubleArray a;
    a.SetSize(3);
    // Inserting past the end first fills slots 3 to 6 with zeros, then puts the two copies at 7
    // and 8.
    a.InsertAt(7, 1.5, 2);
    const double beyond[] = {0, 0, 0, 0, 0, 0, 0, 1.5, 1.5};
    ASSERT_EQ(9, a.GetSize());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(beyond[i], a[i]) << i;

    CDoubleArray b;
    for (double v : {1.0, 2.0, 3.0})
        b.Add(v);
    // The old elements from index 1 on move up by two.
    b.InsertAt(1, 9.0, 2);
    const double inside[] = {1, 9, 9, 2, 3};
    ASSERT_EQ(5, b.GetSize());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(inside[i], b[i]) << i;

    SPointArray points = MakePoints();
    points.RemoveAt(0, 2);
    ASSERT_EQ(1, points.GetSize());
    EXPECT_EQ(SPoint(-32768, 32767), points.GetAt(0));
}

} // namespace
