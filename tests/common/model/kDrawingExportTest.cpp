#include "SceneShape.h"
#include "ExternalImageTools.h"
#include "SavingChild.h"
#include "TempDir.h"
#include "common/application/UnitRatios.h"
#include "platform/gdi/CBitmap.h"
#include "platform/imaging/ISDest.h"
#include "platform/services/Printers.h"
#include "platform/services/StringTable.h"
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// 1 in = 20 ft at 24 units a foot.
const kScale kExportScale(kPaperInch, kWorldFoot, 20.0, 24);
// 480 x 240 pixels at 96 dpi with an 8-pixel margin, in 0.01 mm.
constexpr int kExportWidth = 12700, kExportHeight = 6350, kExportMargin = 212;

class kDrawingExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_drawing = std::make_unique<kDrawing>("Scene", kExportScale, ModuleEnvironment());
        kLayer* layer = m_drawing->AddLayerByName("Symbols");
        layer->AddShape(new SceneShape(SceneShape::kBox, SRect(0, 1200, 1000, 400), RGB(255, 0, 0), RGB(0, 0, 255), 8),
                        false);
        layer->AddShape(new SceneShape(SceneShape::kRound, SRect(1200, 1200, 2400, 300), RGB(0, 0, 0), RGB(0, 160, 0), 4),
                        false);
        layer->AddShape(new SceneShape(SceneShape::kZigzag, SRect(100, 300, 2300, 0), RGB(128, 0, 128),
                                       SceneShape::kNoFill, 12),
                        false);
    }
    int Export(const std::string& path, int bits, int ppi, const std::string& options, std::string& error,
               int width = kExportWidth, int height = kExportHeight)
    {
        return m_drawing->ExportToFile(path, static_cast<std::int16_t>(bits), static_cast<std::int16_t>(ppi), options,
                                       width, height, kExportMargin, error);
    }

    FakePrinters m_printers; // no printer at all
    std::unique_ptr<kDrawing> m_drawing;
    TempDir m_dir;
};

// Every raster format at every depth, read back by ImageMagick: its format, size, class
// and compression, and its pixels against the rendering.
TEST_F(kDrawingExport, RasterFilesAsImageMagickReadsThem)
{
    const struct
    {
        const char* name;
        int bits;
        const char* options;
        const char* identified; // format, class, compression
        int tolerance;          // a channel, on all but a few pixels
    } cases[] = {
        {"a.jpg", 24, "Quality=95", "JPEG DirectClass JPEG", 64},
        {"b.jpg", 8, "Quality=95", "JPEG DirectClass JPEG", 64}, // never through the 8-bit reduction
        {"c.jpg", 1, "", "JPEG DirectClass JPEG", 64},
        {"a.png", 24, "", "PNG DirectClass Zip", 0},
        {"b.png", 8, "", "PNG PseudoClass Zip", 0},
        {"a.bmp", 24, "Compress=1", "BMP3 DirectClass None", 0}, // no compression at 24 bits
        {"B.BMP", 8, "Compress=1", "BMP3 PseudoClass RLE", 0},
        {"c.bmp", 8, "", "BMP3 PseudoClass None", 0},
        {"a.tif", 24, "", "TIFF DirectClass None", 0},
        {"b.tif", 8, "", "TIFF PseudoClass None", 0},
        {"c.tif", 8, "Compress=1", "TIFF PseudoClass RLE", 0},
        {"d.tif", 24, "Compress=1", "TIFF DirectClass RLE", 0},
        {"a.pcx", 24, "", "PCX DirectClass Undefined", 0},
        {"b.pcx", 8, "", "PCX PseudoClass Undefined", 0},
        {"a.tga", 24, "", "TGA DirectClass None", 0},
        {"b.tga", 8, "", "TGA PseudoClass None", 0},
    };
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paths.push_back(m_dir.File(c.name));
        std::string error = "stale";
        ASSERT_EQ(Export(paths.back(), c.bits, 96, c.options, error), 1) << error;
        EXPECT_EQ(error, "");
    }
    // Each start of ImageMagick costs about a second: identify reads every file in one
    // start, and convert writes each file it reads to a PNG of its own, numbered in order.
    const std::vector<std::string> identified = ExternalImageTools::IdentifyEach(paths, "%m %C %r"); // format, compression, class
    ASSERT_EQ(identified.size(), paths.size());
    std::string files;
    for (const std::string& path : paths)
        files += "'" + path + "' ";
    EXPECT_TRUE(ExternalImageTools::Run("convert", files + "+adjoin '" + m_dir.File("back-%d.png") + "'"));
    for (size_t i = 0; i < paths.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        std::string format, klass, space, compression;
        std::istringstream(identified[i]) >> format >> compression >> klass;
        EXPECT_EQ(format + " " + klass + " " + compression, c.identified);

        const QImage rendered = m_drawing->RenderToBitmap(c.bits, 96, kExportWidth, kExportHeight, kExportMargin, false)->GetImage();
        const std::string png = m_dir.File("back-" + std::to_string(i) + ".png");
        const QImage back(QString::fromStdString(png));
        ASSERT_FALSE(back.isNull()) << "convert wrote no picture at " << png;
        EXPECT_EQ(back.size(), rendered.size());
        EXPECT_LE(ExternalImageTools::Mismatch(rendered, back, c.tolerance), c.tolerance ? 0.03 : 0.0);
    }
}

// A colour JPEG is encoded from the rendered page's own rows: the file is byte for byte
// what Qt's writer makes of the rendered pixels at that quality, the way it was written
// through the packed bitmap and its RGB copy, with the resolution chosen as its density.
TEST_F(kDrawingExport, ColourJpegIsQtsEncodingOfTheRendering)
{
    for (const int quality : {25, 75, 100}) {
        SCOPED_TRACE(quality);
        const std::string path = m_dir.File("q" + std::to_string(quality) + ".jpg");
        std::string error;
        ASSERT_EQ(Export(path, 24, 150, "Quality=" + std::to_string(quality), error), 1) << error;
        std::ifstream file(path, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

        const QImage rendered =
            m_drawing->RenderToBitmap(24, 150, kExportWidth, kExportHeight, kExportMargin, false)->GetImage();
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        // At the export's resolution of 150 pixels an inch (5906 a metre).
        QImage pixels = rendered.convertToFormat(QImage::Format_RGB888);
        pixels.setDotsPerMeterX(5906);
        pixels.setDotsPerMeterY(5906);
        ASSERT_TRUE(writer.write(pixels));
        EXPECT_EQ(written, expected.toStdString());
    }
}

TEST_F(kDrawingExport, MetafilesThroughTheMetafileWriters)
{
    std::string error;
    const std::string wmf = m_dir.File("scene.WMF");
    ASSERT_EQ(Export(wmf, 0, 0, "", error), 1) << error; // no depth or resolution asked
    const std::string bytes = ExternalImageTools::FileBytes(wmf);
    ASSERT_GT(bytes.size(), 22u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4)) << "placeable";
    EXPECT_TRUE(ExternalImageTools::Run("wmf2svg", "-o '" + m_dir.File("wmf.svg") + "' '" + wmf + "'"));

    const std::string emf = m_dir.File("scene.emf");
    ASSERT_EQ(Export(emf, 0, 0, "", error), 1) << error;
    const std::string record = ExternalImageTools::FileBytes(emf);
    ASSERT_GT(record.size(), 44u);
    EXPECT_EQ(record.substr(40, 4), " EMF");
    const HENHMETAFILE rendered = m_drawing->RenderToEnhMetafile(kExportWidth, kExportHeight, kExportMargin);
    EXPECT_EQ(record, std::string(MetafileBits(rendered).begin(), MetafileBits(rendered).end()));
    DeleteEnhMetaFile(rendered);

    // The header's frame (0.01 mm) is the size asked; the drawn bounds (device pixels)
    // lie inside it, centred, and reach the margin on one side.
    const auto field = [&record](size_t at) {
        std::int32_t value = 0;
        std::memcpy(&value, record.data() + at, 4);
        return value;
    };
    EXPECT_EQ(field(24), 0);
    EXPECT_EQ(field(28), 0);
    EXPECT_NEAR(field(32), kExportWidth, 3);
    EXPECT_NEAR(field(36), kExportHeight, 3);
    const double pixelsPerUnit = field(72) / (field(100) / 10.0); // device pixels over its width
    const double W = kExportWidth * pixelsPerUnit, H = kExportHeight * pixelsPerUnit;
    const double T = kExportMargin * pixelsPerUnit;
    const int left = field(8), top = field(12), right = field(16), bottom = field(20);
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(right, W + 1);
    EXPECT_LE(bottom, H + 1);
    EXPECT_NEAR(left, W - right, W * 0.03);
    EXPECT_NEAR(top, H - bottom, H * 0.03);
    EXPECT_GT(std::max((right - left) / (W - 2 * T), (bottom - top) / (H - 2 * T)), 0.9);

    // Without a size the frame is the drawing's own.
    const HENHMETAFILE own = m_drawing->RenderToEnhMetafile();
    const std::vector<BYTE> ownBits = MetafileBits(own);
    DeleteEnhMetaFile(own);
    ASSERT_GT(ownBits.size(), 40u);
    std::int32_t ownRight = 0;
    std::memcpy(&ownRight, ownBits.data() + 32, 4);
    EXPECT_NE(ownRight, field(32));
}

// The failures: the message of the last failing check, with the request after it, no
// file of their own, and an existing file of that name left as it was.
TEST_F(kDrawingExport, FailuresSayWhyAndLeaveNoFile)
{
    const struct
    {
        const char* name;
        int bits;
        int ppi;
        const char* options;
        UINT message;
        int width;
    } cases[] = {
        {"a.bmp", 16, 96, "", 35888, kExportWidth},
        {"a.bmp", 16, 2000, "", 35890, kExportWidth}, // only the later failing check
        {"a.bmp", 8, 24, "", 35890, kExportWidth},
        {"a.png", 24, 0, "", 35890, kExportWidth},  // nothing is rendered at no resolution
        {"a.tif", 8, -5, "", 35890, kExportWidth},
        {"a.bmp", 8, 96, "Quality=101", 35891, kExportWidth},
        {"a.jpg", 24, 96, "Quality=20", 35891, kExportWidth},
        {"a.jpeg", 24, 96, "", 35909, kExportWidth},
        {"bmp", 24, 96, "", 35909, kExportWidth},
        {"a.png", 1, 96, "", 35915, kExportWidth},
        {"a.xyz", 24, 96, "", 35916, kExportWidth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bits) + " " + std::to_string(c.ppi));
        const std::string path = m_dir.File(c.name);
        std::string error;
        EXPECT_EQ(Export(path, c.bits, c.ppi, c.options, error, c.width), 0);
        EXPECT_EQ(error.substr(0, error.find('\n')), LoadString(c.message));
        EXPECT_FALSE(ExternalImageTools::FileExists(path));
        std::ofstream(path) << "old";
        EXPECT_EQ(Export(path, c.bits, c.ppi, c.options, error, c.width), 0);
        EXPECT_EQ(ExternalImageTools::FileBytes(path), "old");
        std::remove(path.c_str());
    }

    std::string error;
    EXPECT_EQ(Export(m_dir.File("a.bmp"), 16, 2000, "Quality=80", error), 0);
    EXPECT_EQ(error, "Export: PixelsPerInch must be in the range 25 - 1200\nFile Name: " + m_dir.File("a.bmp") +
                         "\nSettings: 16, 2000\nOptions: Quality=80");
    EXPECT_EQ(Export(m_dir.File("no/folder/a.bmp"), 24, 96, "", error), 0);
    EXPECT_EQ(error.substr(0, error.find('\n')), "ExportToFile: Unable to create output file");
    EXPECT_EQ(Export(m_dir.File("no/folder/a.wmf"), 24, 96, "", error), 0);
    EXPECT_EQ(error.substr(0, error.find('\n')), "ExportToFile: Error creating metafile picture");
    const std::string emfMessage = LoadString(35898) + " (";
    EXPECT_EQ(Export(m_dir.File("no/folder/a.emf"), 24, 96, "", error), 0);
    EXPECT_EQ(error.rfind(emfMessage, 0), 0u) << error;

    // An empty drawing says so in every format.
    kDrawing empty("Empty", kExportScale, ModuleEnvironment());
    for (const char* name : {"e.png", "e.wmf", "e.emf"}) {
        EXPECT_EQ(empty.ExportToFile(m_dir.File(name), 24, 96, "", kExportWidth, kExportHeight, kExportMargin, error), 0);
        EXPECT_EQ(error.substr(0, error.find('\n')), "ExportToFile: The drawing is empty: there is nothing to export");
    }
    // A picture beyond what a bitmap may hold: 1200 pixels per inch over 20 in square.
    EXPECT_EQ(Export(m_dir.File("huge.png"), 24, 1200, "", error, 20 * 2540, 20 * 2540), 0);
    EXPECT_EQ(error.substr(0, error.find('\n')), "ExportToFile: The picture is too large: lower the resolution or the size");
    EXPECT_FALSE(ExternalImageTools::FileExists(m_dir.File("huge.png")));
    EXPECT_FALSE(ExternalImageTools::FileExists(m_dir.File("e.png")) || ExternalImageTools::FileExists(m_dir.File("e.wmf")) || ExternalImageTools::FileExists(m_dir.File("e.emf")));
}

// An export killed halfway leaves the picture file as it was, and the next export leaves
// nothing of it beside the file.
TEST_F(kDrawingExport, AKilledExportKeepsTheFileAndTheNextClearsItsDebris)
{
    const std::string path = m_dir.File("scene.png");
    std::ofstream(path) << "old";
    SavingChild child([&path](const std::function<void()>& halfway) {
        ISDest dest;
        const BYTE part[] = {0x89, 'P', 'N', 'G'};
        if (dest.Open(path) && dest.WritePart(part, sizeof part))
            halfway();
    });
    ASSERT_TRUE(child.IsHalfway());
    child.Kill();
    EXPECT_EQ(ExternalImageTools::FileBytes(path), "old");
    std::string error;
    ASSERT_EQ(Export(path, 24, 96, "", error), 1) << error;
    EXPECT_NE(ExternalImageTools::FileBytes(path), "old");
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(m_dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

} // namespace
