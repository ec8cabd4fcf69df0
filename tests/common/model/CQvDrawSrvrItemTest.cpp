// The drawing document's server item: its extent by the "Server" print rectangle, its
// picture played into a container's context, its native data (the whole drawing file),
// and the verbs that all open the drawing in the program's own window.
#include "SceneShape.h"
#include "common/application/CheckDrawingFileHeader.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/CQvDrawSrvrItem.h"
#include "common/model/kWrkBk.h"
#include "platform/base/CMemFile.h"
#include "platform/gdi/MetafilePlayer.h"
#include "TempDir.h"
#include "tests/common/context/SdcTestSupport.h"
#include <QImage>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/UnusableScales.h"

namespace {

// 1 in = 20 ft at 24 units a foot.
const kScale kServerScene(kPaperInch, kWorldFoot, 20.0, 24);

const char* const kRectangleKeys = "[Server]\nPrintRectangleLeft=1 in\nPrintRectangleTop=1 in\n"
                                   "PrintRectangleRight=7 in\nPrintRectangleBottom=10 in\n";

class CQvDrawSrvrItemTest : public SdcTest
{
protected:
    // A document whose first drawing holds one black box of that many units.
    static std::unique_ptr<CCorvaneDoc> Document(int width, int height)
    {
        auto doc = std::make_unique<CCorvaneDoc>(ModuleEnvironment());
        auto* drawing = new kDrawing("Scene", kServerScene, ModuleEnvironment());
        drawing->AddLayerByName("Symbols")->AddShape(
            new SceneShape(SceneShape::kBox, SRect(0, height, width, 0), RGB(0, 0, 0), RGB(0, 0, 0)), false);
        doc->GetWrkBk()->AddDrawing(drawing);
        return doc;
    }
    static CQvDrawSrvrItem& Item(CCorvaneDoc& doc) { return *static_cast<CQvDrawSrvrItem*>(doc.GetEmbeddedItem()); }
    static SIZE Extent(CCorvaneDoc& doc)
    {
        SIZE size{0, 0};
        EXPECT_TRUE(Item(doc).OnGetExtent(DVASPECT_CONTENT, size));
        return size;
    }
};

TEST_F(CQvDrawSrvrItemTest, TheDocumentMakesItsEmbeddedItemOnce)
{
    CCorvaneDoc doc{ModuleEnvironment()};
    COleServerItem* item = doc.GetEmbeddedItem();
    ASSERT_NE(dynamic_cast<CQvDrawSrvrItem*>(item), nullptr);
    EXPECT_EQ(doc.GetEmbeddedItem(), item);
    EXPECT_EQ(static_cast<CQvDrawSrvrItem*>(item)->GetDocument(), &doc);
    EXPECT_FALSE(item->IsLinkedItem());
    CQvDrawSrvrItem linked(&doc);
    EXPECT_TRUE(linked.IsLinkedItem());
}

TEST_F(CQvDrawSrvrItemTest, TheExtentIsThePictureOfTheServerPrintRectangle)
{
    struct Case
    {
        const char* name;
        const char* profile;
        int boxWidth, boxHeight;
        LONG cx, cy; // -1: only near the expected proportion
        LONG nearCx, nearCy;
    };
    const Case cases[] = {
        // No keys (and the shipped ones without units): 6 in x 6 in.
        {"wide, no keys", "", 2400, 1200, 15240, -1, 15240, 7620},
        {"tall, no keys", "", 1200, 2400, -1, 15240, 7620, 15240},
        {"unitless keys", "[Server]\nPrintRectangleRight=7.0\nPrintRectangleBottom=10.0\n", 1200, 2400, -1, 15240,
         7620, 15240},
        // 1 in, 1 in, 7 in, 10 in: 6 in x 9 in.
        {"tall, keys", kRectangleKeys, 1200, 2400, -1, 22860, 11430, 22860},
        {"two by three, keys", kRectangleKeys, 1600, 2400, -1, -1, 15240, 22860},
        {"wide, keys", kRectangleKeys, 2400, 1200, 15240, -1, 15240, 7620},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_world.ReloadProfile(c.profile);
        std::unique_ptr<CCorvaneDoc> doc = Document(c.boxWidth, c.boxHeight);
        const SIZE size = Extent(*doc);
        if (c.cx >= 0) {
            EXPECT_EQ(size.cx, c.cx);
        }
        if (c.cy >= 0) {
            EXPECT_EQ(size.cy, c.cy);
        }
        EXPECT_NEAR(size.cx, c.nearCx, 80);
        EXPECT_NEAR(size.cy, c.nearCy, 80);
    }
}

TEST_F(CQvDrawSrvrItemTest, WithoutADrawingTheExtentIsThreeInchesAndNothingIsDrawn)
{
    CCorvaneDoc doc{ModuleEnvironment()}; // an empty workbook
    EXPECT_EQ(Extent(doc).cx, 7620);
    EXPECT_EQ(Extent(doc).cy, 7620);
    METAFILEPICT picture;
    EXPECT_FALSE(Item(doc).RenderMetafile(picture));
    EXPECT_FALSE(picture.hMF);

    Recorder().Clear();
    SIZE drawn{1, 1};
    EXPECT_TRUE(Item(doc).OnDraw(&m_dc, drawn));
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(drawn.cx, 1);

    // A drawing with nothing in it renders no picture either.
    doc.GetWrkBk()->AddDrawing(new kDrawing("Empty", kServerScene, ModuleEnvironment()));
    EXPECT_EQ(Extent(doc).cx, 7620);
    // Other aspects are the library's: none here.
    SIZE icon{0, 0};
    EXPECT_FALSE(Item(doc).OnGetExtent(DVASPECT_ICON, icon));
}

TEST_F(CQvDrawSrvrItemTest, ThePictureFillsItsExtentInsideTheMargin)
{
    m_world.ReloadProfile("");
    std::unique_ptr<CCorvaneDoc> doc = Document(2400, 1200);
    std::vector<BYTE> emf;
    ASSERT_TRUE(Item(*doc).GetEnhMetafileData(DVASPECT_CONTENT, emf));
    // The frame (0.01 mm) is the extent.
    ASSERT_GT(emf.size(), 40u);
    auto s32 = [&](size_t at) {
        std::int32_t value = 0;
        std::memcpy(&value, emf.data() + at, 4);
        return value;
    };
    const SIZE extent = Extent(*doc);
    EXPECT_NEAR(s32(32) - s32(24), extent.cx, 10);
    EXPECT_NEAR(s32(36) - s32(28), extent.cy, 10);

    // Played as a container plays it: the black box fills the picture but for the 0.2-in
    // margin (508 of 15240) on every side.
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateImageDC(&image, 96));
        ASSERT_TRUE(MetafilePlayer::PlayInto(dc, emf.data(), emf.size(), RECT{0, 0, 600, 300}));
    }
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const double margin = 600.0 * 508 / 15240; // 20 pixels
    EXPECT_NEAR(left, margin, 3);
    EXPECT_NEAR(599 - right, margin, 3);
    EXPECT_NEAR(top, margin, 3);
    EXPECT_NEAR(299 - bottom, margin, 3);
}

TEST_F(CQvDrawSrvrItemTest, TheEmbeddedItemStoresTheDrawingFileAndALinkedOneNothing)
{
    std::unique_ptr<CCorvaneDoc> doc = Document(2400, 1200);
    doc->GetWrkBk()->GetDrawingAt(0)->RemoveAllLayers(); // test shapes are not stored
    doc->GetWrkBk()->GetDrawingAt(0)->AddLayerByName("Layer1");
    TempDir dir;
    const std::string path = dir.File("drawing.qvd");
    ASSERT_EQ(doc->SaveToPath(path), 1);
    std::ifstream in(path, std::ios::binary);
    const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::vector<BYTE> stream;
    ASSERT_TRUE(Item(*doc).SaveEmbedding(stream));
    EXPECT_EQ(stream, file);

    CQvDrawSrvrItem linked(doc.get());
    std::vector<BYTE> nothing{1, 2, 3};
    EXPECT_TRUE(linked.SaveEmbedding(nothing));
    EXPECT_TRUE(nothing.empty());

    // Read back from the stream, the document stores the same bytes again.
    CCorvaneDoc copy{ModuleEnvironment()};
    CMemFile memory(stream.data(), static_cast<UINT>(stream.size()));
    std::string error;
    ASSERT_TRUE(copy.OnOpenEmbedding(memory, error)) << error;
    std::vector<BYTE> again;
    ASSERT_TRUE(Item(copy).SaveEmbedding(again));
    EXPECT_EQ(again, stream);
    ASSERT_NE(copy.GetWrkBk()->GetDrawingAt(0), nullptr);
    EXPECT_TRUE(copy.GetWrkBk()->GetDrawingAt(0)->HasLayer("Layer1"));

    // A damaged stream is refused and leaves the document as it was.
    std::vector<BYTE> damaged(stream.begin(), stream.begin() + stream.size() / 2);
    CMemFile half(damaged.data(), static_cast<UINT>(damaged.size()));
    EXPECT_FALSE(copy.OnOpenEmbedding(half, error));
    EXPECT_FALSE(error.empty());
    std::vector<BYTE> after;
    ASSERT_TRUE(Item(copy).SaveEmbedding(after));
    EXPECT_EQ(after, stream);

    // So is a stream whose drawing has a scale its conversions would divide by, with the
    // message of any damaged drawing.
    const kScale scale = doc->GetWrkBk()->GetDrawingAt(0)->GetScale();
    for (const UnusableScale& unusable : kUnusableScales) {
        std::vector<BYTE> bytes = stream;
        ASSERT_TRUE(ReplaceScaleRecord(bytes, scale, unusable.Scale())) << unusable.what;
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        EXPECT_FALSE(copy.OnOpenEmbedding(file, error)) << unusable.what;
        EXPECT_EQ(error, DrawingFileHeaderMessage(kDrawingFileNotADrawing)) << unusable.what;
        ASSERT_TRUE(Item(copy).SaveEmbedding(after));
        EXPECT_EQ(after, stream) << unusable.what;
    }
}

// Records which of the library's verb handlers a verb reached.
class VerbItem : public CQvDrawSrvrItem
{
public:
    using CQvDrawSrvrItem::CQvDrawSrvrItem;
    bool OnOpen() override { return Reached("open"); }
    bool OnShow() override { return Reached("show"); }
    bool OnHide() override { return Reached("hide"); }
    std::string reached;

private:
    bool Reached(const char* what)
    {
        reached = what;
        return true;
    }
};

TEST_F(CQvDrawSrvrItemTest, EveryActivationOpensTheDrawing)
{
    CCorvaneDoc doc{ModuleEnvironment()};
    struct Case
    {
        LONG verb;
        bool done;
        const char* reached;
    };
    const Case cases[] = {
        {OLEIVERB_PRIMARY, true, "open"},    {OLEIVERB_SHOW, true, "open"},
        {OLEIVERB_OPEN, true, "open"},       {OLEIVERB_HIDE, true, "hide"},
        {OLEIVERB_UIACTIVATE, true, "show"}, {OLEIVERB_INPLACEACTIVATE, true, "show"},
        {1, false, ""},                      {OLEIVERB_DISCARDUNDOSTATE, false, ""},
        {-7, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        VerbItem item(&doc);
        EXPECT_EQ(item.OnDoVerb(c.verb), c.done);
        EXPECT_EQ(item.reached, c.reached);
    }

    // Through the library's own handlers the document is shown by what the embedding
    // installed: open and the primary verb ask to show, hide to hide.
    std::vector<bool> shown;
    doc.SetShowHandler([&](bool show) {
        shown.push_back(show);
        return true;
    });
    EXPECT_TRUE(Item(doc).OnDoVerb(OLEIVERB_PRIMARY));
    EXPECT_TRUE(Item(doc).OnDoVerb(OLEIVERB_HIDE));
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    doc.SetShowHandler(nullptr);
    EXPECT_FALSE(Item(doc).OnDoVerb(OLEIVERB_OPEN)) << "nothing can show it";
}

} // namespace
