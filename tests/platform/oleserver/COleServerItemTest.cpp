// The server side of embedding: the document's embedded item made once, the verbs each
// reaching the library's handler, the native data written through an archive (nothing on
// failure), and the picture recorded as an enhanced metafile whose frame is the extent.
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/MetafilePlayer.h"
#include "platform/oleserver/COleServerDoc.h"
#include "platform/oleserver/COleServerItem.h"
#include <QImage>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// An item whose two fields steer the tests: fail makes Serialize throw, and extent sets the
// picture's size or, when zero, takes it away.
class SampleItem : public COleServerItem
{
public:
    using COleServerItem::COleServerItem;
    void Serialize(CArchive& ar) override
    {
        if (fail)
            throw CArchiveException(CArchiveException::genericException);
        // Four bytes, lowest first, so the stream must read 78 56 34 12.
        if (ar.IsStoring())
            ar << static_cast<DWORD>(0x12345678);
    }
    bool OnGetExtent(DVASPECT aspect, SIZE& size) override
    {
        // Other aspects and a zero width go to the base class, which the picture test expects to
        // yield no picture.
        if (aspect != DVASPECT_CONTENT || !extent.cx)
            return COleServerItem::OnGetExtent(aspect, size);
        size = extent;
        return true;
    }
    // A black box over the whole picture but for 30 pixels of the picture's own units.
    bool OnDraw(CDC* dc, SIZE& size) override
    {
        // Hundredths of a millimetre become picture pixels: 5080 * 300 / 2540 is 600 wide, and
        // 2540 gives 300 high.
        const int width = extent.cx * kPictureDpi / kHimetricPerInch;
        const int height = extent.cy * kPictureDpi / kHimetricPerInch;
        dc->SelectStockObject(BLACK_BRUSH);
        dc->Rectangle(30, 30, width - 30, height - 30);
        size = extent;
        return true;
    }
    bool fail = false;
    SIZE extent{5080, 2540}; // 2 in x 1 in
};

class SampleDoc : public COleServerDoc
{
public:
    bool OnNewEmbedding() override { return true; }
    bool OnOpenEmbedding(CFile&, std::string&) override { return true; }
    int made = 0;

protected:
    COleServerItem* OnGetEmbeddedItem() override
    {
        // Makes a new item on every call, so the count shows whether GetEmbeddedItem keeps the
        // first one.
        ++made;
        return new SampleItem(this);
    }
};

TEST(COleServerItem, TheEmbeddedItemIsMadeOnceAndOthersAreLinked)
{
    SampleDoc doc;
    COleServerItem* item = doc.GetEmbeddedItem();
    EXPECT_EQ(doc.GetEmbeddedItem(), item);
    EXPECT_EQ(doc.made, 1);
    EXPECT_FALSE(item->IsLinkedItem());
    // Built directly instead of through GetEmbeddedItem, so the document does not know it as its
    // embedded item and it counts as linked.
    SampleItem other(&doc);
    EXPECT_TRUE(other.IsLinkedItem());
    EXPECT_EQ(other.GetDocument(), &doc);
}

TEST(COleServerItem, VerbsShowOrHideTheDocumentThroughItsHandler)
{
    SampleDoc doc;
    std::vector<int> calls; // 1 show, 0 hide
    bool answer = true;
    // The handler captures answer by reference, so clearing it after the loop makes the same
    // handler report failure.
    doc.SetShowHandler([&](bool show) {
        calls.push_back(show ? 1 : 0);
        return answer;
    });
    SampleItem item(&doc);
    struct Case
    {
        LONG verb;
        bool done;
        std::vector<int> calls;
    };
    // Verbs that are not served must leave the handler uncalled, not just return false. The lowest
    // LONG is written as a subtraction because 2147483648 alone does not fit in 32 bits.
    const Case cases[] = {
        {OLEIVERB_OPEN, true, {1}},         {OLEIVERB_PRIMARY, true, {1}},  {OLEIVERB_SHOW, true, {1}},
        {OLEIVERB_UIACTIVATE, true, {1}},   {OLEIVERB_INPLACEACTIVATE, true, {1}}, {3, false, {}},
        {OLEIVERB_HIDE, true, {0}},         {OLEIVERB_DISCARDUNDOSTATE, false, {}}, {-9, false, {}},
        {0x7FFFFFFF, false, {}},            {-0x7FFFFFFF - 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        calls.clear();
        EXPECT_EQ(item.OnDoVerb(c.verb), c.done);
        EXPECT_EQ(COleServerItem::IsServedVerb(c.verb), c.done) << "served exactly where carried out";
        EXPECT_EQ(calls, c.calls);
    }
    answer = false;
    EXPECT_FALSE(item.OnDoVerb(OLEIVERB_OPEN)) << "the window could not be opened";
}

TEST(COleServerItem, TheNativeDataIsWhatSerializeWritesOrNothing)
{
    SampleDoc doc;
    SampleItem item(&doc);
    std::vector<BYTE> stream;
    ASSERT_TRUE(item.SaveEmbedding(stream));
    EXPECT_EQ(stream, (std::vector<BYTE>{0x78, 0x56, 0x34, 0x12}));
    // The stream still holds the four bytes of the first save, so finding it empty proves that a
    // failed save clears it.
    item.fail = true;
    EXPECT_FALSE(item.SaveEmbedding(stream));
    EXPECT_TRUE(stream.empty());
}

TEST(COleServerItem, ThePictureIsAnEnhancedMetafileFramedByTheExtent)
{
    SampleDoc doc;
    SampleItem item(&doc);
    std::vector<BYTE> emf;
    ASSERT_TRUE(item.GetEnhMetafileData(DVASPECT_CONTENT, emf));
    // The basic header of an enhanced metafile is 88 bytes, so the fixed offsets read below lie
    // inside the data.
    ASSERT_GT(emf.size(), 88u);
    auto u32 = [&](size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, emf.data() + at, 4);
        return value;
    };
    EXPECT_EQ(u32(0), 1u);          // the header record
    EXPECT_EQ(u32(40), 0x464D4520u); // " EMF"
    // The frame in 0.01 mm: the extent, within a pixel of 300 dpi.
    EXPECT_NEAR(static_cast<std::int32_t>(u32(32)) - static_cast<std::int32_t>(u32(24)), 5080, 10);
    // The frame is stored as left, top, right, bottom from offset 24, so the height is the value
    // at 36 less the one at 28.
    EXPECT_NEAR(static_cast<std::int32_t>(u32(36)) - static_cast<std::int32_t>(u32(28)), 2540, 10);

    // Played into 200 x 100 pixels: the box inside 30 of 600 x 300 picture pixels.
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block destroys the context before the image's pixels are read.
        CDC dc;
        ASSERT_TRUE(dc.CreateImageDC(&image, 96));
        ASSERT_TRUE(MetafilePlayer::PlayInto(dc, emf.data(), emf.size(), RECT{0, 0, 200, 100}));
    }
    // The picture shrinks to a third, so its margin of 30 becomes 10 and the box spans about 10 to
    // 190 across. Pixels 14 and 100 are therefore black, while 8 and 194 fall in the white margin.
    EXPECT_EQ(qGray(image.pixel(100, 50)), 0);
    EXPECT_EQ(qGray(image.pixel(5, 5)), 255);
    EXPECT_EQ(qGray(image.pixel(14, 50)), 0);
    EXPECT_EQ(qGray(image.pixel(8, 50)), 255);
    EXPECT_EQ(qGray(image.pixel(194, 50)), 255);

    // No extent for the aspect: no picture.
    EXPECT_FALSE(item.GetEnhMetafileData(DVASPECT_ICON, emf));
    // The buffer held the earlier picture, so this shows that a refusal empties it.
    EXPECT_TRUE(emf.empty());
    item.extent = SIZE{0, 0};
    EXPECT_FALSE(item.GetEnhMetafileData(DVASPECT_CONTENT, emf));
}

TEST(COleServerDoc, WithoutAShowHandlerNothingIsShown)
{
    // No handler is set, so both the direct call and the verb that leads to it must report
    // failure.
    SampleDoc doc;
    EXPECT_FALSE(doc.OnShowDocument(true));
    EXPECT_FALSE(doc.GetEmbeddedItem()->OnDoVerb(OLEIVERB_OPEN));
}

} // namespace
