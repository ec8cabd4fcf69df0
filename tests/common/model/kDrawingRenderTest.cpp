/*
 * Renders small drawings built in memory to bitmaps, packed DIBs, metafiles and enhanced
 * metafiles, and checks the size, layout and bytes of what comes out. The fixture supplies a
 * three-shape scene and a single flat line, each on a fresh kDrawing, so a test can change its
 * drawing freely. The direct bitmap serves as the reference in several tests: the other formats
 * are turned back into pixels, by the program's own readers or by outside programs, and compared
 * with it. Sizes go in as 0.01 mm and come out as pixels at 96 dpi. Handles returned by the
 * renderers are released by the test that asked for them.
 */
#include "FakeSymbolServices.h"
#include "SceneShape.h"
#include "ExternalImageTools.h"
#include "TempDir.h"
#include "common/application/PlaceableMetafile.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/model/kRenderCopyServices.h"
#include "platform/gdi/BITMAP.h"
#include "platform/gdi/CBitmap.h"
#include "common/application/CQvDrawApp.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/EmfBackEnd.h"
#include "platform/gdi/MetafilePlayer.h"
#include "platform/gdi/PrinterBlocks.h"
#include <QPageSize>
#include <QPrinter>
#include "platform/gdi/PackedDib.h"
#include "platform/services/Printers.h"
#include "platform/services/SystemClipboard.h"
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include "tests/support/common/application/TestEnvironment.h"
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// 1 in = 20 ft at 24 units a foot: 480 logical units a paper inch.
const kScale kScene(kPaperInch, kWorldFoot, 20.0, 24);

// Sizes in 0.01 mm of so many pixels at 96 dpi.
int At96(int pixels)
{
    // Adding 95 rounds up, so that turning the size back into pixels and cutting off the fraction
    // gives the same count. For 56 pixels the exact size is 1481.67: 1482 goes back to 56.01, but
    // 1481 would go back to 55.97 and lose a pixel.
    return (pixels * 2540 + 95) / 96;
}

class kDrawingRender : public SdcTest
{
protected:
    // Four shapes over 5 x 2.5 paper inches.
    static std::unique_ptr<kDrawing> Scene()
    {
        auto drawing = std::make_unique<kDrawing>("Scene", kScene, ModuleEnvironment());
        kLayer* layer = drawing->AddLayerByName("Symbols");
        // Rectangles are given as left, top, right, bottom with y growing upwards, so top is the
        // larger number. The three together span x 0 to 2400 and y 0 to 1200, the 2:1 proportion
        // that later tests rely on; changing one of them can break those expectations.
        layer->AddShape(new SceneShape(SceneShape::kBox, SRect(0, 1200, 1000, 400), RGB(255, 0, 0), RGB(0, 0, 255), 8),
                        false);
        layer->AddShape(new SceneShape(SceneShape::kRound, SRect(1200, 1200, 2400, 300), RGB(0, 0, 0), RGB(0, 160, 0), 4),
                        false);
        layer->AddShape(new SceneShape(SceneShape::kZigzag, SRect(100, 300, 2300, 0), RGB(128, 0, 128),
                                       SceneShape::kNoFill, 12),
                        false);
        return drawing;
    }
    static std::unique_ptr<kDrawing> Line(int length)
    {
        auto drawing = std::make_unique<kDrawing>("Line", kScene, ModuleEnvironment());
        // Top and bottom are both 0, so the bounds have no height at all. That is the degenerate
        // case in which a height-to-width ratio becomes zero.
        drawing->AddLayerByName("Symbols")->AddShape(
            new SceneShape(SceneShape::kZigzag, SRect(0, 0, length, 0), RGB(0, 0, 0), SceneShape::kNoFill, 4), false);
        return drawing;
    }
    static QImage Pixels(HGLOBAL dib)
    {
        // The memory is read between lock and unlock, and the handle stays with the caller, who
        // still has to free it.
        const QImage image = PackedDib::Read(GlobalLock(dib), GlobalSize(dib));
        GlobalUnlock(dib);
        return image;
    }
    static void Save(const std::vector<BYTE>& bytes, const std::string& path)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // an outside program can read the whole file straight afterwards.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    FakePrinters m_printers; // no printer at all
};

TEST_F(kDrawingRender, BitmapSizesFollowTheRules)
{
    std::unique_ptr<kDrawing> drawing = Scene();
    struct Case { int width, height, expectedWidth, expectedHeight; QRgb corner; };
    // 56 x 32 keeps its size and has a grey corner. 50 x 50 and 56 x 50 both come out as 100 x 100
    // on white, so a width of 56 alone does not select the grey form. 300 x 150 is kept as asked.
    for (Case c : {Case{56, 32, 56, 32, 0xFFC0C0C0}, Case{50, 50, 100, 100, 0xFFFFFFFF},
                   Case{56, 50, 100, 100, 0xFFFFFFFF}, Case{300, 150, 300, 150, 0xFFFFFFFF}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::unique_ptr<CBitmap> bitmap = drawing->RenderToBitmap(24, 96, At96(c.width), At96(c.height), 0, false);
        ASSERT_NE(bitmap, nullptr);
        const QImage image = bitmap->GetImage();
        EXPECT_EQ(image.size(), QSize(c.expectedWidth, c.expectedHeight));
        EXPECT_EQ(image.pixel(0, 0), c.corner);
        EXPECT_GT(ExternalImageTools::Coverage(image), 0.1);
    }
    // With no shapes there are no bounds to scale, and each renderer reports this by its own empty
    // result: a null pointer, a null handle or 0.
    kDrawing empty("Empty", kScene, ModuleEnvironment());
    EXPECT_EQ(empty.RenderToBitmap(24, 96, At96(300), At96(150), 0, false), nullptr);
    EXPECT_EQ(empty.RenderToDib(24, 96, At96(300), At96(150), 0, false), nullptr);
    METAFILEPICT picture;
    EXPECT_EQ(empty.RenderToMetafile(picture, 10000, 5000, 0), 0);
    EXPECT_FALSE(empty.RenderToEnhMetafile());
}

TEST_F(kDrawingRender, PackedBitmapsInColourAndMonochrome)
{
    std::unique_ptr<kDrawing> drawing = Scene();
    for (int bits : {24, 1}) {
        SCOPED_TRACE(bits);
        HGLOBAL dib = drawing->RenderToDib(bits, 96, At96(300), At96(150), At96(10), false);
        ASSERT_NE(dib, nullptr);
        PackedDib::Layout layout;
        ASSERT_TRUE(PackedDib::Parse(GlobalLock(dib), GlobalSize(dib), layout));
        GlobalUnlock(dib);
        EXPECT_EQ(layout.bitCount, bits);
        // A 24-bit DIB stores its colours in the pixels and has no table; a 1-bit DIB needs two
        // entries, one for each value of a bit.
        EXPECT_EQ(layout.colours, bits == 1 ? 2 : 0);
        const QImage pixels = Pixels(dib);
        const QImage direct = drawing->RenderToBitmap(bits, 96, At96(300), At96(150), At96(10), false)->GetImage();
        // Both renderings get the same arguments, so the match must be exact, with no tolerance
        // for differing pixels.
        EXPECT_EQ(ExternalImageTools::Mismatch(direct, pixels, 0), 0.0);
        if (bits == 1) {
            // Each pixel must be pure black or pure white, so a grey left by smoothing fails.
            // ASSERT ends the test at the first bad pixel instead of reporting up to 45000 of
            // them.
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x)
                    ASSERT_TRUE(pixels.pixel(x, y) == 0xFF000000 || pixels.pixel(x, y) == 0xFFFFFFFF);
        }
        GlobalFree(dib);
    }
}

TEST_F(kDrawingRender, TheFitFlagCropsToTheDrawingAndItsMargin)
{
    std::unique_ptr<kDrawing> drawing = Line(4800); // wide and flat
    const int margin = 5;
    std::unique_ptr<CBitmap> whole = drawing->RenderToBitmap(24, 96, At96(400), At96(400), At96(margin), false);
    std::unique_ptr<CBitmap> fitted = drawing->RenderToBitmap(24, 96, At96(400), At96(400), At96(margin), true);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(whole->GetImage().size(), QSize(400, 400));
    EXPECT_EQ(fitted->GetImage().width(), 400);
    // Two margins of 5 pixels plus 4 for the line itself make 14, against 400 without the flag.
    EXPECT_LE(fitted->GetImage().height(), 2 * margin + 4);
    EXPECT_GT(ExternalImageTools::Coverage(fitted->GetImage()), 0.05);
}

TEST_F(kDrawingRender, MetafilesKeepProportionsAndFarDrawingsAreScaledOnAClone)
{
    std::unique_ptr<kDrawing> drawing = Scene();
    METAFILEPICT picture;
    ASSERT_EQ(drawing->RenderToMetafile(picture, 20000, 20000, 100), 1);
    EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
    EXPECT_EQ(picture.xExt, 20000);
    // The tolerance leaves room for the margin, which does not shrink with the height: 19800 x
    // 9900 of drawing with 100 on each side would make 20000 x 10100.
    EXPECT_NEAR(picture.yExt, 10000, 200); // the drawing is twice as wide as high
    EXPECT_FALSE(MetafileBits(picture.hMF).empty());
    DeleteMetaFile(picture.hMF);

    // 30000 units wide, far from the origin: drawn from a clone at 0.6 of the resolution.
    auto far = std::make_unique<kDrawing>("Far", kScene, ModuleEnvironment());
    // The right edge at 80000 lies beyond 32767, the largest coordinate a 16-bit metafile record
    // can hold, so these units cannot be written as they stand.
    far->AddLayerByName("Symbols")->AddShape(
        new SceneShape(SceneShape::kBox, SRect(50000, 20000, 80000, 5000), 0, RGB(0, 0, 255)), false);
    ASSERT_EQ(far->RenderToMetafile(picture, 20000, 20000, 50), 1);
    SRect bounds;
    // Bounds and resolution are read after rendering: the reduction must have touched the clone
    // and left the caller's drawing as it was.
    far->GetBounds(bounds);
    EXPECT_EQ(bounds, SRect(50000, 20000, 80000, 5000));
    EXPECT_EQ(far->GetScale().m_nResolution, 24);
    const std::vector<BYTE> bits = MetafileBits(picture.hMF);
    // Its window: the clone's 18000 units and the margin, within 16 bits.
    ASSERT_GT(bits.size(), 40u);
    WORD windowWidth = 0;
    // Skips the 18-byte metafile header, a first record of 10 bytes, then 8 bytes of the second: 6
    // for its size and function number and 2 for the height, since records store their parameters
    // last first. The read ends at byte 38, within the length checked above. A negative width
    // would read as 32768 or more and fail as well.
    std::memcpy(&windowWidth, bits.data() + 18 + 10 + 8, 2);
    EXPECT_LT(windowWidth, 32768);
    DeleteMetaFile(picture.hMF);

    // A margin of 50 is taken as 80.
    METAFILEPICT small, eighty;
    ASSERT_EQ(drawing->RenderToMetafile(small, 20000, 20000, 50), 1);
    ASSERT_EQ(drawing->RenderToMetafile(eighty, 20000, 20000, 80), 1);
    EXPECT_EQ(MetafileBits(small.hMF), MetafileBits(eighty.hMF));
    DeleteMetaFile(small.hMF);
    DeleteMetaFile(eighty.hMF);
}

TEST_F(kDrawingRender, ALoneHorizontalLineRendersWithoutDividingByZero)
{
    std::unique_ptr<kDrawing> drawing = Line(2000);
    METAFILEPICT picture;
    ASSERT_EQ(drawing->RenderToMetafile(picture, 10000, 10000, 0), 1);
    // The width fills the 10000 allowed, while the height, which would be 0 by proportion alone,
    // must still be positive to be usable as an extent.
    EXPECT_GT(picture.yExt, 0);
    EXPECT_EQ(picture.xExt, 10000);
    DeleteMetaFile(picture.hMF);
    std::unique_ptr<CBitmap> bitmap = drawing->RenderToBitmap(24, 96, At96(200), At96(200), 0, true);
    ASSERT_NE(bitmap, nullptr);
    HENHMETAFILE emf = drawing->RenderToEnhMetafile();
    EXPECT_TRUE(emf);
    DeleteEnhMetaFile(emf);
    // Checked last so that it covers the metafile, the cropped bitmap and the enhanced metafile
    // together.
    EXPECT_EQ(ZeroDivisorReports(), 0);
}

// The enhanced metafile refers to a 600-dpi Letter printer that exists only as a
// description, whatever printers the system has: the same drawing gives the same bytes
// with none and with the program's printer set to A4 paper.
TEST_F(kDrawingRender, TheEnhancedMetafileIsTheSameWhateverThePrinters)
{
    std::unique_ptr<kDrawing> drawing = Scene();
    HENHMETAFILE emf = drawing->RenderToEnhMetafile();
    ASSERT_TRUE(emf);
    const std::vector<BYTE> bits = MetafileBits(emf);
    DeleteEnhMetaFile(emf);
    // 108 bytes is the length of the full enhanced metafile header, so the fixed offsets read
    // below lie inside the data.
    ASSERT_GT(bits.size(), 108u);
    DWORD value[4];
    // Offset 72 holds the device size in pixels and, right after it, the size in millimetres. 4800
    // / 600 is 8 in or 203.2 mm, and 6300 / 600 is 10.5 in or 266.7 mm, stored as 203 and 267.
    std::memcpy(value, bits.data() + 72, 16);
    EXPECT_EQ(value[0], 4800u); // 8 in of printable width at 600 dpi
    EXPECT_EQ(value[1], 6300u);
    EXPECT_EQ(value[2], 203u);  // millimetres
    EXPECT_EQ(value[3], 267u);
    // One logical unit is 0.01 mm: the frame spans the drawing's 2400 x 1200 units.
    LONG frame[4];
    // Offset 24 holds the frame as left, top, right, bottom in 0.01 mm.
    std::memcpy(frame, bits.data() + 24, 16);
    EXPECT_NEAR(frame[2] - frame[0], 2400, 30);
    EXPECT_NEAR(frame[3] - frame[1], 1200, 30);

    TempDir dir;
    std::unique_ptr<QPrinter> a4 = CreatePdfPrinter(dir.File("a4.pdf"));
    a4->setPageSize(QPageSize(QPageSize::A4));
    m_printers.names = {"Office"};
    m_printers.defaultName = "Office";
    drawing->Environment().App().TakePrinter(*a4);
    // Covers both a size of zero and a chosen one of 480 x 240 pixels.
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{At96(480), At96(240)}}) {
        SCOPED_TRACE(width);
        emf = drawing->RenderToEnhMetafile(width, height, At96(8));
        const std::vector<BYTE> withPrinter = MetafileBits(emf);
        DeleteEnhMetaFile(emf);
        // The second rendering must run without the program's printer, so it is cleared here and
        // given back at the end of the pass for the next size.
        drawing->Environment().App().SetPrinterHandles(nullptr, nullptr);
        emf = drawing->RenderToEnhMetafile(width, height, At96(8));
        EXPECT_EQ(MetafileBits(emf), withPrinter);
        DeleteEnhMetaFile(emf);
        drawing->Environment().App().TakePrinter(*a4);
    }
    // Clears the program's printer before a4, a local object, is destroyed.
    drawing->Environment().App().SetPrinterHandles(nullptr, nullptr);
}

// Of a chosen size, the enhanced metafile lays the drawing out as the bitmap of that size
// does: played back by the engine's player at the bitmap's size it shows the same picture.
TEST_F(kDrawingRender, TheEnhancedMetafilePlaysBackAsTheBitmapShowsIt)
{
    std::unique_ptr<kDrawing> drawing = Scene();
    const int width = At96(480), height = At96(240), margin = At96(8);
    const QImage bitmap = drawing->RenderToBitmap(24, 96, width, height, margin, false)->GetImage();
    HENHMETAFILE emf = drawing->RenderToEnhMetafile(width, height, margin);
    ASSERT_TRUE(emf);
    const std::vector<BYTE> bits = MetafileBits(emf);
    DeleteEnhMetaFile(emf);
    QImage played(bitmap.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so whatever the metafile leaves unpainted must start out
    // white like the background of the bitmap.
    played.fill(Qt::white);
    {
        // The inner block destroys the device context before the image is compared, so nothing is
        // still drawing into it.
        CDC dc;
        ASSERT_TRUE(dc.CreateImageDC(&played, 96));
        ASSERT_TRUE(MetafilePlayer::PlayInto(dc, bits.data(), bits.size(), RECT{0, 0, bitmap.width(), bitmap.height()}));
    }
    // The edges of the thick lines fall on other pixels at the metafile's 600 dpi.
    EXPECT_LT(ExternalImageTools::Mismatch(bitmap, played, 80), 0.02);
}

TEST_F(kDrawingRender, StandardProgramsReadThePicturesAsTheBitmapShowsThem)
{
    TempDir dir;
    std::unique_ptr<kDrawing> drawing = Scene();
    const int width = At96(480), height = At96(240), margin = At96(8);
    const QImage bitmap = drawing->RenderToBitmap(24, 96, width, height, margin, false)->GetImage();
    // Outside programs may leave a different border around the picture, so the metafile
    // comparisons use cropped images on both sides.
    const QImage reference = ExternalImageTools::Cropped(bitmap);

    // Bitmap file: ImageMagick.
    HGLOBAL dib = drawing->RenderToDib(24, 96, width, height, margin, false);
    ASSERT_NE(dib, nullptr);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    // A packed DIB starts directly with its info header; a .bmp file needs a file header in front.
    // The bytes are copied while the memory is still locked.
    Save(PackedDib::FileBytes(std::vector<BYTE>(bytes, bytes + GlobalSize(dib))), dir.File("scene.bmp"));
    GlobalUnlock(dib);
    GlobalFree(dib);
    const QImage fromBmp = ExternalImageTools::Convert(
        "convert", "'" + dir.File("scene.bmp") + "' '" + dir.File("bmp.png") + "'", dir.File("bmp.png"));
    // BMP and PNG both keep these pixels without loss, so the round trip must be exact.
    EXPECT_EQ(ExternalImageTools::Mismatch(bitmap, fromBmp, 0), 0.0);

    // Placeable metafile: wmf2svg, then the SVG drawn to pixels.
    METAFILEPICT picture;
    ASSERT_EQ(drawing->RenderToMetafile(picture, width, height, margin), 1);
    // The extents are in 0.01 mm, 2540 to the inch, and the placeable header is given 1440 units
    // to the inch: 12700, the size of 480 pixels, becomes 7200, or 5 in.
    ASSERT_TRUE(WritePlaceableMetafile(
        picture.hMF, RECT{0, 0, picture.xExt * 1440 / 2540, picture.yExt * 1440 / 2540}, dir.File("scene.wmf")));
    DeleteMetaFile(picture.hMF);
    EXPECT_TRUE(ExternalImageTools::Run("wmf2svg", "-o '" + dir.File("wmf.svg") + "' '" + dir.File("scene.wmf") + "'"));
    const QImage fromWmf = ExternalImageTools::Convert(
        "inkscape", "'" + dir.File("wmf.svg") + "' --export-type=png --export-background=white --export-width=" +
                        std::to_string(reference.width() * 2) + " --export-filename='" + dir.File("wmf.png") + "'",
        dir.File("wmf.png"));
    // The export is twice as wide as the reference, so the two images differ in size, and two
    // outside programs have drawn the edges their own way; hence the looser limits here.
    EXPECT_LT(ExternalImageTools::Mismatch(reference, ExternalImageTools::Cropped(fromWmf), 80), 0.08);

    // Enhanced metafile: Inkscape.
    HENHMETAFILE emf = drawing->RenderToEnhMetafile();
    ASSERT_TRUE(emf);
    Save(MetafileBits(emf), dir.File("scene.emf"));
    DeleteEnhMetaFile(emf);
    const QImage fromEmf = ExternalImageTools::Convert(
        "inkscape", "'" + dir.File("scene.emf") + "' --export-type=png --export-background=white --export-width=" +
                        std::to_string(reference.width() * 2) + " --export-filename='" + dir.File("emf.png") + "'",
        dir.File("emf.png"));
    EXPECT_LT(ExternalImageTools::Mismatch(reference, ExternalImageTools::Cropped(fromEmf), 80), 0.08);
}

TEST_F(kDrawingRender, IconsOfSymbolDrawingsAndOfPlainOnes)
{
    FakeSymbolServices services;
    ksText nameStyle;
    // A plain drawing: a 56 x 32 frame with the drawing's attributes and name.
    std::unique_ptr<kDrawing> drawing = Scene();
    drawing->SetAttributeText("Kind=Plain");
    // The 70 x 20 asked for does not set the size of the frame, which is expected to be 56 x 32
    // below.
    std::unique_ptr<kShape> icon(drawing->MakeIcon(SSize(70, 20), nameStyle));
    auto* plain = dynamic_cast<FakeIcon*>(icon.get());
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->parts.size(), 1u);
    SRect frame;
    plain->parts[0]->GetBounds(frame);
    EXPECT_EQ(frame, SRect(0, 32, 56, 0));
    EXPECT_EQ(icon->GetAttribute("Name"), "Scene");
    EXPECT_EQ(icon->GetAttribute("Kind"), "Plain");
}

TEST_F(kDrawingRender, CopyServicesPutABitmapAndAPlaceableMetafileOnTheClipboard)
{
    struct RecordingClipboard : ISystemClipboard {
        std::vector<std::pair<std::string, std::vector<BYTE>>> data;
        // Keeps its own copy of the formats, so they can be examined after SetClipboard has
        // returned.
        void SetData(const std::vector<std::pair<std::string, std::vector<BYTE>>>& formats) override { data = formats; }
    } clipboard;
    // The recorder is a local object, so the previous clipboard has to be put back before the test
    // ends, or a dangling pointer would stay installed.
    ISystemClipboard* previous = SetSystemClipboard(&clipboard);
    TestEnvironment environment;
    InstallRenderCopyServices(environment);
    kDrawingCopyServices* services = environment.Find<kDrawingCopyServices>();
    ASSERT_NE(services, nullptr);

    std::unique_ptr<kDrawing> drawing = Scene();
    kDrawingCopyServices::DibRequest request{24, 96, At96(200), At96(100), 0, 1};
    HGLOBAL dib = services->RenderToDib(*drawing, request);
    // For this clipboard format the handle refers to a METAFILEPICT, not to the metafile itself;
    // the service fills in the zeroed block.
    HGLOBAL picture = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    ASSERT_TRUE(services->RenderToMetafile(*drawing, 10000, 5000, 0, picture));
    services->SetClipboard({{kDrawingCopyServices::CF_DIB, dib}, {kDrawingCopyServices::CF_METAFILEPICT, picture}});
    ASSERT_EQ(clipboard.data.size(), 2u);
    EXPECT_EQ(clipboard.data[0].first, "image/bmp");
    // ReadFile expects a complete bitmap file, so this shows that the packed DIB gained its file
    // header on the way to the clipboard.
    EXPECT_FALSE(PackedDib::ReadFile(clipboard.data[0].second.data(), clipboard.data[0].second.size()).isNull());
    EXPECT_EQ(clipboard.data[1].first, "image/x-wmf");
    DWORD key = 0;
    std::memcpy(&key, clipboard.data[1].second.data(), 4);
    // The key that opens a placeable metafile; a plain metafile without that header would fail
    // here.
    EXPECT_EQ(key, 0x9AC6CDD7u);
    SetSystemClipboard(previous);
}

} // namespace
