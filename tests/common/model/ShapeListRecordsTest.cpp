// The records of the shape lists, built by hand: the plain list, the map list with its
// older form, the selection list, the layer list inline and compressed; damaged records.
#include "DrawingRecordBytes.h"
#include "ShapeTestSupport.h"

#include "common/model/CorruptFileException.h"
#include "common/model/kLayerList.h"
#include "common/model/kShapeMapList.h"
#include "common/model/kShapeSelList.h"
#include "platform/base/CException.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const SRect kFirstRect(1, 2, 3, 4);
const SRect kSecondRect(-5, 6, -7, 8);

// Two boxes, ids 1 and 2, with the next id 2.
template <class List>
void FillTwo(List& list)
{
    list.AddTail(new ShapeTestBox(kFirstRect, 10));
    list.AddTail(new ShapeTestBox(kSecondRect, 20));
}

// The plain list body of those two boxes: the object list, then the next id.
Bytes TwoBoxBody(std::int32_t nextId = 2)
{
    return Bytes()
        .u16(2)
        .newClass("ShapeTestBox")
        .add(BoxData(1, kFirstRect, 10))
        .u16(0x8001) // the class met before, index 1
        .add(BoxData(2, kSecondRect, 20))
        .i32(nextId);
}

// One box of varied bytes, ids 1 and next id 1: a body that does not shrink under
// compression, so a layer list writes it inline.
const SRect kVariedRect(0x1A2B3C4D, -0x5E6F7081, 0x0F1E2D3C, -0x4B5A6978);
constexpr std::int32_t kVariedValue = 0x69788796;

Bytes OneBoxBody()
{
    return Bytes().u16(1).newClass("ShapeTestBox").add(BoxData(1, kVariedRect, kVariedValue)).i32(1);
}

Bytes InlineLayerList()
{
    const Bytes body = OneBoxBody();
    const auto size = static_cast<std::int32_t>(body.data.size());
    return Bytes().u8(2).i32(size).i32(size).add(body);
}

Bytes ListRecord() { return Bytes().u8(1).add(TwoBoxBody()); }
Bytes MapListRecord() { return Bytes().u8(2).add(ListRecord()); }
Bytes SelListRecord() { return Bytes().u8(1).add(MapListRecord()); }

TEST(ShapeListRecords, GoldenBytes)
{
    kShapeList list;
    FillTwo(list);
    EXPECT_EQ(Store(list), ListRecord().data);
    kShapeMapList mapList;
    FillTwo(mapList);
    EXPECT_EQ(Store(mapList), MapListRecord().data);
    kShapeSelList selList;
    FillTwo(selList);
    selList.SelectById(2); // never stored
    EXPECT_EQ(Store(selList), SelListRecord().data);
    // A layer list body that does not shrink under compression goes inline, E = S.
    kLayerList layers;
    layers.AddTail(new ShapeTestBox(kVariedRect, kVariedValue));
    EXPECT_EQ(Store(layers), InlineLayerList().data);
}

// Each record read back gives its members under their ids and writes the same bytes.
TEST(ShapeListRecords, ReadBack)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<kShapeList>()> make;
        Bytes read;
        Bytes written;
    };
    const Case cases[] = {
        {"list", [] { return std::make_unique<kShapeList>(); }, ListRecord(), ListRecord()},
        {"a list of any version", [] { return std::make_unique<kShapeList>(); }, Bytes().u8(9).add(TwoBoxBody()),
         ListRecord()},
        {"map list", [] { return std::make_unique<kShapeMapList>(); }, MapListRecord(), MapListRecord()},
        {"map list, older form",
         [] { return std::make_unique<kShapeMapList>(); },
         Bytes().u8(1).u8(0xEE).add(ListRecord()).i32(123).i32(-456), MapListRecord()},
        {"selection list", [] { return std::make_unique<kShapeSelList>(); }, SelListRecord(), SelListRecord()},
    };
    for (const Case& c : cases) {
        auto list = c.make();
        list->AddTail(Box()); // replaced by what is read
        ASSERT_NO_THROW(Load(*list, c.read.data)) << c.name;
        EXPECT_EQ(Ids(*list), (std::vector<int>{1, 2})) << c.name;
        kShape* second = nullptr;
        ASSERT_TRUE(list->FindById(2, second)) << c.name;
        EXPECT_EQ(static_cast<ShapeTestBox*>(second)->m_rect, kSecondRect) << c.name;
        EXPECT_EQ(Store(*list), c.written.data) << c.name;
        EXPECT_EQ(list->AddTail(Box()), 3) << c.name;
    }
}

// A list is written looking a few members ahead; lists shorter and longer than that
// look-ahead, with and without style links, write every member once and in order.
TEST(ShapeListRecords, ListsOfEveryLengthReadBack)
{
    for (int count = 0; count <= 14; ++count) {
        SCOPED_TRACE(count);
        kShapeList list;
        std::vector<int> expected;
        for (int i = 0; i < count; ++i) {
            ShapeTestBox* box = Box(10 * i, i);
            if (i % 2 == 1)
                box->GetStyle().SetLineColor(RGB(i, 0, 0));
            expected.push_back(list.AddTail(box));
        }
        const std::vector<BYTE> bytes = Store(list);
        kShapeList back;
        Load(back, bytes);
        EXPECT_EQ(Ids(back), expected);
        int i = 0;
        for (const auto& member : back.GetMembers()) {
            EXPECT_EQ(static_cast<ShapeTestBox&>(*member).m_value, i);
            COLORREF color = 0;
            EXPECT_EQ(member->GetStyle().GetLineColor(color), i % 2 == 1);
            ++i;
        }
        EXPECT_EQ(Store(back), bytes);
    }
}

TEST(ShapeListRecords, LayerListReadBack)
{
    const std::vector<Bytes> records = {Bytes().u8(1).add(OneBoxBody()), InlineLayerList()};
    for (const Bytes& record : records) {
        kLayerList layers;
        layers.AddTail(Box());
        Load(layers, record.data);
        EXPECT_FALSE(layers.HoldsImage());
        ASSERT_EQ(Ids(layers), std::vector<int>{1});
        EXPECT_EQ(static_cast<ShapeTestBox&>(*layers.GetFirst()).m_rect, kVariedRect);
        EXPECT_EQ(Store(layers), InlineLayerList().data);
    }
}

TEST(ShapeListRecords, LoadingEmptiesTheSelection)
{
    kShapeSelList list;
    FillTwo(list);
    list.SelectById(1);
    Load(list, SelListRecord().data);
    EXPECT_TRUE(list.Selected().empty());
}

TEST(ShapeListRecords, EmptyLayerListRecords)
{
    kLayerList layers;
    layers.AddTail(Box());
    Load(layers, Bytes().u8(2).i32(0).i32(0).data);
    EXPECT_TRUE(layers.IsEmpty());
    Load(layers, Bytes().u8(2).i32(40).i32(0).data); // no stored bytes: nothing more
    EXPECT_TRUE(layers.IsEmpty());
}

// The counter read back never lies below an id a member carries.
TEST(ShapeListRecords, CounterCoversTheMembers)
{
    kShapeMapList list;
    Load(list, Bytes().u8(2).u8(1).add(TwoBoxBody(0)).data);
    EXPECT_EQ(list.GetNextId(), 2);
    EXPECT_EQ(list.AddTail(Box()), 3);
}

// A list big enough that compression pays.
void FillMany(kShapeList& list)
{
    for (int i = 0; i < 200; ++i)
        list.AddTail(Box(i, i % 3));
}

TEST(ShapeListRecords, CompressedLayerListStaysPackedUntilUsed)
{
    kLayerList written;
    FillMany(written);
    const std::vector<BYTE> bytes = Store(written);
    const auto [version, expanded, stored] = ReadSizedHead(bytes);
    EXPECT_EQ(version, 2);
    EXPECT_LT(stored, expanded);
    EXPECT_EQ(static_cast<size_t>(stored), bytes.size() - 9);

    kLayerList read;
    Load(read, bytes);
    EXPECT_TRUE(read.HoldsImage());
    EXPECT_EQ(read.GetExpandedSize(), expanded);
    EXPECT_EQ(read.GetCompressedSize(), stored);
    // Untouched, it writes the held bytes; so does a copy of it.
    EXPECT_EQ(Store(read), bytes);
    kLayerList copy;
    copy.Assign(read);
    EXPECT_TRUE(copy.HoldsImage());
    EXPECT_EQ(Store(copy), bytes);

    // First use drops the image; the layers were read with it.
    kShape* member = nullptr;
    ASSERT_TRUE(read.FindById(200, member));
    EXPECT_FALSE(read.HoldsImage());
    EXPECT_EQ(read.GetCompressedSize(), 0);
    EXPECT_EQ(Ids(read), Ids(written));
    EXPECT_EQ(read.AddTail(Box()), 201);
    EXPECT_EQ(copy.GetCount(), 200u);
    EXPECT_EQ(Store(copy), bytes); // compressed again, the same body

    // A list assigned from an expanded one clones its layers.
    kLayerList clones;
    clones.Assign(written);
    EXPECT_EQ(Ids(clones), Ids(written));
    clones.Clear();
    EXPECT_TRUE(clones.IsEmpty());
}

// A stream that does not inflate to exactly its stated size is a damaged file: the read
// fails and nothing is held.
TEST(ShapeListRecords, CompressedImageThatDoesNotInflateExactlyIsDamage)
{
    kLayerList written;
    FillMany(written);
    std::vector<BYTE> bytes = Store(written);
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> damage;
    };
    const Case cases[] = {
        {"corrupt stream", [](std::vector<BYTE>& b) { b[b.size() / 2] ^= 0x55; b[b.size() / 2 + 1] ^= 0xAA; }},
        {"expanded size one too large",
         [](std::vector<BYTE>& b) { b[1] = static_cast<BYTE>(b[1] + 1); }},
        {"expanded size one too small",
         [](std::vector<BYTE>& b) { b[1] = static_cast<BYTE>(b[1] - 1); }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> damaged = bytes;
        c.damage(damaged);
        kLayerList read;
        read.AddTail(Box());
        EXPECT_THROW(Load(read, damaged), CorruptFileException) << c.name;
        EXPECT_FALSE(read.HoldsImage()) << c.name;
    }
}

// The body a compressed layer-list record holds, inflated.
Bytes InflatedBody(const std::vector<BYTE>& record)
{
    const SizedRecordHead head = ReadSizedHead(record);
    std::vector<BYTE> body(static_cast<size_t>(head.expanded));
    uLongf size = body.size();
    uncompress(body.data(), &size, record.data() + 9, static_cast<uLong>(head.stored));
    return Bytes{body};
}

// A stream that inflates exactly but whose body does not read is as damaged as one that
// does not inflate: the list is read whole or the read fails, and nothing is held.
TEST(ShapeListRecords, InflatedBodyThatDoesNotReadIsDamage)
{
    kLayerList written;
    FillMany(written);
    const Bytes whole = InflatedBody(Store(written));
    Bytes unknownClass = Bytes().u16(3).newClass("NoSuchClass");
    unknownClass.data.resize(400, 0); // room for compression to pay
    Bytes cutShort = whole;
    cutShort.data.resize(whole.data.size() - 3);
    struct Case {
        const char* name;
        Bytes body;
    };
    const Case cases[] = {{"unknown class", unknownClass}, {"cut short", cutShort}};
    for (const Case& c : cases) {
        kLayerList read;
        read.AddTail(Box());
        EXPECT_THROW(Load(read, Bytes().u8(2).add(SizedBody(c.body, true)).data), CorruptFileException) << c.name;
        EXPECT_FALSE(read.HoldsImage()) << c.name;
        EXPECT_TRUE(read.IsEmpty()) << c.name;
    }
    // The whole body reads.
    kLayerList read;
    ASSERT_NO_THROW(Load(read, Bytes().u8(2).add(SizedBody(whole, true)).data));
    EXPECT_EQ(Ids(read), Ids(written));
}

TEST(ShapeListRecords, ImpossibleLayerListSizesAreDamage)
{
    const Bytes tail = Bytes().u8(1).u8(2).u8(3).u8(4);
    const std::vector<Bytes> records = {
        Bytes().u8(2).i32(100).i32(-4).add(tail),          // negative stored size
        Bytes().u8(2).i32(-1).i32(4).add(tail),            // negative expanded size
        Bytes().u8(2).i32(0x7FFFFFFF).i32(4).add(tail),    // more than deflate can give
        Bytes().u8(2).i32(100).i32(50).add(tail),          // more stored than there is
    };
    for (const Bytes& record : records) {
        kLayerList read;
        EXPECT_THROW(Load(read, record.data), CArchiveException);
        EXPECT_FALSE(read.HoldsImage());
    }
}

// Every cut of every record fails with an archive error; ASan reports what leaks.
TEST(ShapeListRecords, DamagedRecordsFailCleanly)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<kShapeList>()> make;
        Bytes bytes;
    };
    const Case cases[] = {
        {"list", [] { return std::make_unique<kShapeList>(); }, ListRecord()},
        {"map list", [] { return std::make_unique<kShapeMapList>(); }, MapListRecord()},
        {"map list, older form", [] { return std::make_unique<kShapeMapList>(); },
         Bytes().u8(1).u8(0).add(ListRecord()).i32(0).i32(0)},
        {"selection list", [] { return std::make_unique<kShapeSelList>(); }, SelListRecord()},
        {"layer list", [] { return std::make_unique<kLayerList>(); }, InlineLayerList()},
    };
    for (const Case& c : cases) {
        for (size_t n = 0; n < c.bytes.data.size(); ++n) {
            auto list = c.make();
            const std::vector<BYTE> cut(c.bytes.data.begin(), c.bytes.data.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_THROW(Load(*list, cut), CArchiveException) << c.name << ", " << n << " bytes";
        }
    }
}

TEST(ShapeListRecords, MembersMustBeDistinctShapes)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"a null member", Bytes().u8(1).u16(1).u16(0).i32(1)},
        {"two members with one id",
         Bytes().u8(1).u16(2).newClass("ShapeTestBox").add(BoxData(1, kFirstRect, 0)).u16(0x8001).add(
             BoxData(1, kSecondRect, 0)).i32(2)},
        {"the same member twice",
         Bytes().u8(1).u16(2).newClass("ShapeTestBox").add(BoxData(1, kFirstRect, 0)).u16(2).i32(2)},
        {"a member that is no shape", Bytes().u8(1).u16(1).newClass("ksLn").u8(1).u8(0).u8(0).u16(0).i32(1)},
        {"more members than bytes", Bytes().u8(1).u16(0xFFFE).i32(1)},
    };
    for (const Case& c : cases) {
        kShapeSelList list;
        EXPECT_THROW(Load(list, Bytes().u8(1).u8(2).add(c.bytes).data), CArchiveException) << c.name;
        EXPECT_TRUE(list.IsEmpty()) << c.name;
        EXPECT_EQ(list.GetBounds(), SRect()) << c.name;
    }
}

} // namespace
