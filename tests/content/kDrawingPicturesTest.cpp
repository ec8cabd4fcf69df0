// Every way a drawing leaves the program draws the same drawing: the shipped templates and
// a scene with streets, vehicles, texts, callouts, dimension lines and a tape, rendered to a
// bitmap, exported in every format (the metafiles played back by the engine's own player,
// the enhanced metafile also read by Inkscape), printed to a PDF file and rasterised by
// pdftoppm, the embedded object's picture, the clipboard's image and the edit window's
// paint, each against the bitmap of the same size; the streets are cut at their crossing in
// every one. And rendering is deterministic: a drawing rendered and exported again and again
// in one process, with the text layouts and fonts the contexts keep, gives the pixels and
// bytes of the plain path that keeps nothing.
#include "ContentTestSupport.h"
#include "ExternalImageTools.h"
#include "MemoryClipboard.h"
#include "common/application/kEnvironment.h"
#include "common/application/CQvDrawApp.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/model/CQvDrawSrvrItem.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCallout.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kLnDimLine.h"
#include "common/shapes/kLnTp.h"
#include "common/streets/kStrt.h"
#include "common/styles/TextLayout.h"
#include "common/styles/ksText.h"
#include "desktop/CMainFrame.h"
#include "desktop/CQvDrawView.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/MetafileHandles.h"
#include "platform/gdi/MetafilePlayer.h"
#include "platform/gdi/PackedDib.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/services/Printers.h"
#include "platform/ui/CCommandRouter.h"
#include "common/context/Sdc.h"
#include "common/model/CCorvaneDoc.h"
#include "common/application/CommandIds.h"
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPageSize>
#include <QPrinter>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// The export of every test: 6 in x 4 in at 100 pixels an inch, a margin of 0.2 in.
constexpr int kPpi = 100;
constexpr int kWidth = 15240;
constexpr int kHeight = 10160;
constexpr int kMargin = 508;

class kDrawingPictures : public ShippedContentWorld
{
protected:
    // What the pictures give with nothing kept (text layouts, fonts, the drawing's caches),
    // every text measured whole at each try of a fit and every raster file written from
    // the packed bitmap: the plain path.
    template <typename Take>
    static auto OnThePlainPath(kDrawing& drawing, Take take)
    {
        kEnvironment& environment = drawing.Environment();
        const kEnvironment::Shortcuts kept = environment.GetShortcuts();
        kEnvironment::Shortcuts plain = kept;
        plain.fittingInParts = false;
        plain.encodingFromPage = false;
        plain.keepingTextLayouts = false;
        plain.wrappingLowBoxesWhole = false;
        plain.cachingFonts = false;
        environment.SetShortcuts(plain);
        drawing.DiscardCaches();
        auto pictures = take();
        environment.SetShortcuts(kept);
        return pictures;
    }

    // The four-way template with a vehicle, texts upright, turned and coloured, callouts,
    // two dimension lines and a tape; its streets named.
    std::unique_ptr<kDrawing> Scene()
    {
        std::unique_ptr<kDrawing> drawing = LoadFirstDrawing(ModuleEnvironment(), SystemFile("Template\\US\\fourway.qvd"));
        EXPECT_NE(drawing, nullptr);
        if (!drawing)
            return nullptr;
        const int foot = drawing->GetScale().WorldToLogical(1.0);
        kLayer* symbols = drawing->FindLayer(kLayer::kSymbolsName);
        kLayer* streets = drawing->FindLayer(kLayer::kStreetsName);
        EXPECT_TRUE(symbols && streets);
        if (!symbols || !streets)
            return nullptr;
        int named = 0;
        std::vector<kShape*> members;
        for (const auto& member : streets->Members().GetMembers())
            members.push_back(member.get());
        for (kShape* street : members) {
            if (!dynamic_cast<kStrt*>(street))
                continue;
            kCmdRecord record(nullptr, "SETNAME");
            record.m_strArg2 = named++ ? "Main Street" : "First Avenue";
            drawing->ExecuteOnPath(record, {DWORD(streets->GetId()), DWORD(street->GetId())});
        }
        std::unique_ptr<CCorvaneDoc> vehicles(LoadDocumentFile(ModuleEnvironment(), SystemFile("vehicles.qvds")));
        if (vehicles && vehicles->GetWrkBk()->GetCount() > 0) {
            kShape* car = vehicles->GetWrkBk()->GetDrawingAt(0)->MakeSymbol(drawing->GetScale());
            if (car) {
                SRect bounds;
                car->GetBounds(bounds);
                car->MoveBy(SSize(-40 * foot - bounds.Center().x, -6 * foot - bounds.Center().y));
                symbols->AddShape(car, false);
            }
        }
        kFontRec font;
        font.lfHeight = 3 * foot;
        font.SetFaceName("Arial");
        const struct
        {
            const char* text;
            SRect box;
            double angle;
            COLORREF color;
        } notes[] = {
            {"Point of impact", SRect(20 * foot, 40 * foot, 60 * foot, 30 * foot), 0.0, RGB(0, 0, 0)},
            {"Skid 42 ft, unit 1 westbound", SRect(-70 * foot, 45 * foot, -30 * foot, 33 * foot), 0.3, RGB(0, 0, 0)},
            {"Debris field", SRect(25 * foot, -30 * foot, 55 * foot, -40 * foot), 0.0, RGB(200, 0, 0)},
        };
        for (const auto& note : notes) {
            const ksText style(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, note.color, kNoColor, 3);
            auto* box = new kCfTxt(style, note.box, note.angle);
            box->GetStyle().FindText()->SetText(note.text);
            symbols->AddShape(box, false);
        }
        symbols->AddShape(new kCallout(SPoint(-40 * foot, -6 * foot), SPoint(-25 * foot, -25 * foot), "Unit 1"), false);
        symbols->AddShape(new kCallout(SPoint(6 * foot, 30 * foot), SPoint(30 * foot, 55 * foot), "Witness"), false);
        symbols->AddShape(new kLnDimLine(new olLn(SPoint(-60 * foot, 20 * foot), SPoint(-20 * foot, 20 * foot))), false);
        symbols->AddShape(new kLnDimLine(new olLn(SPoint(20 * foot, -20 * foot), SPoint(20 * foot, -60 * foot))), false);
        symbols->AddShape(new kLnTp(olArc(SPoint(-80 * foot, -20 * foot), SPoint(-20 * foot, -20 * foot),
                                          olArc::kStraight, SPoint(0, 0)),
                                    drawing->Environment().Settings()),
                          false);
        return drawing;
    }
    // The drawings every way out is tried with: the shipped templates that draw anything
    // and the scene.
    std::vector<std::pair<std::string, std::unique_ptr<kDrawing>>> Drawings()
    {
        std::vector<std::pair<std::string, std::unique_ptr<kDrawing>>> drawings;
        for (const char* name : {"US\\fourway", "US\\tee", "Metric\\fourway", "Metric\\tee"})
            drawings.emplace_back(name, LoadFirstDrawing(ModuleEnvironment(), SystemFile(std::string("Template\\") + name + ".qvd")));
        drawings.emplace_back("scene", Scene());
        return drawings;
    }

    static QImage Bitmap(kDrawing& drawing, int bits = 24, int ppi = kPpi, int width = kWidth, int height = kHeight,
                         int margin = kMargin, bool fit = false)
    {
        std::unique_ptr<CBitmap> bitmap = drawing.RenderToBitmap(bits, ppi, width, height, margin, fit);
        EXPECT_NE(bitmap, nullptr);
        return bitmap ? bitmap->GetImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    std::string Export(kDrawing& drawing, const std::string& name, int bits = 24, const std::string& options = "")
    {
        const std::string path = m_world.user.File(name);
        std::string error;
        EXPECT_EQ(drawing.ExportToFile(path, static_cast<std::int16_t>(bits), kPpi, options, kWidth, kHeight,
                                       kMargin, error),
                  1)
            << error;
        return path;
    }
    // A metafile's bytes played by the engine's player into a white picture of the size.
    static QImage Played(const std::string& bytes, const QSize& size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        EXPECT_TRUE(dc.CreateImageDC(&image, 96));
        EXPECT_TRUE(MetafilePlayer::PlayInto(dc, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(),
                                             RECT{0, 0, size.width(), size.height()}));
        return image;
    }
    // A picture file read as pixels: by Qt where it reads the format, else by ImageMagick.
    QImage Read(const std::string& path)
    {
        QImage image(QString::fromStdString(path));
        if (image.isNull())
            image = ExternalImageTools::Convert("convert", "'" + path + "' '" + path + ".png'", path + ".png");
        return image.convertToFormat(QImage::Format_RGB32);
    }
    static void Save(const QImage& image, const std::string& name)
    {
        QDir().mkpath(CORVANE_SCREENSHOT_DIR);
        image.save(QString(CORVANE_SCREENSHOT_DIR) + "/kDrawingPictures_" + QString::fromStdString(name) + ".png");
    }

    // The drawing with its streets laid out but not cut against each other: what a way
    // out that lost the intersections would draw.
    static std::unique_ptr<kDrawing> Uncut(kDrawing& drawing)
    {
        std::unique_ptr<kDrawing> copy(dynamic_cast<kDrawing*>(drawing.Clone()));
        if (!copy)
            return nullptr;
        kLayer* streets = copy->FindLayer(kLayer::kStreetsName);
        std::vector<int> ids;
        for (const auto& member : streets->Members().GetMembers())
            if (dynamic_cast<kStrt*>(member.get()))
                ids.push_back(member->GetId());
        for (int id : ids) {
            std::unique_ptr<kShape> street(streets->DetachShape(id));
            streets->AddShape(new kStrt(*dynamic_cast<kStrt*>(street.get())), false);
        }
        return copy;
    }
    // Where the uncut drawing has lines the cut one has not (the street edges through the
    // crossing): the share of those pixels the picture darkens. Near 0 for a picture of
    // cut streets, near 1 for one of uncut streets.
    static double UncutShare(const QImage& picture, const QImage& cut, const QImage& uncut)
    {
        const QImage p = picture.scaled(cut.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        long long through = 0, drawn = 0;
        for (int y = 1; y < cut.height() - 1; ++y)
            for (int x = 1; x < cut.width() - 1; ++x) {
                if (qGray(uncut.pixel(x, y)) > 96)
                    continue;
                bool nearCut = false;
                for (int dy = -1; dy <= 1 && !nearCut; ++dy)
                    for (int dx = -1; dx <= 1 && !nearCut; ++dx)
                        nearCut = qGray(cut.pixel(x + dx, y + dy)) < 200;
                if (nearCut)
                    continue;
                ++through;
                drawn += qGray(p.pixel(x, y)) < 160;
            }
        return through ? double(drawn) / through : 0.0;
    }
};

// Rendered, exported and painted again and again, the scene gives the same pixels and the
// same bytes every time, and the plain path (no kept text layouts, no kept fonts) gives
// those too.
TEST_F(kDrawingPictures, RenderingIsTheSameEveryTimeAndOnThePlainPath)
{
    std::unique_ptr<kDrawing> scene = Scene();
    ASSERT_NE(scene, nullptr);
    {
        // The edit window paints the scene first, at its own zoom, keeping its layouts.
        CCorvaneDoc document(ModuleEnvironment(), new kWrkBk);
        document.GetWrkBk()->AddDrawing(scene.release());
        ASSERT_EQ(document.SaveToPath(m_world.user.File("scene.qvd")), 1);
    }
    ASSERT_TRUE(Start({m_world.user.File("scene.qvd")}));
    CQvDrawView* view = m_program->GetActiveView();
    ASSERT_NE(view, nullptr);
    kDrawing& drawing = *view->GetCurrentDrawing();
    view->GetEditorWnd()->resize(700, 500);
    auto paint = [&] { view->GetEditorWnd()->grab(); };

    struct Pictures
    {
        QImage bitmap, small;
        std::string png, jpg, bmp, emf, wmf;
    };
    auto take = [&](const std::string& tag) {
        Pictures p;
        paint();
        p.bitmap = Bitmap(drawing);
        p.small = Bitmap(drawing, 24, 96, 7620, 5080, 254);
        p.png = ExternalImageTools::FileBytes(Export(drawing, tag + ".png"));
        p.jpg = ExternalImageTools::FileBytes(Export(drawing, tag + ".jpg"));
        p.bmp = ExternalImageTools::FileBytes(Export(drawing, tag + ".bmp", 8, "Compress=1"));
        p.emf = ExternalImageTools::FileBytes(Export(drawing, tag + ".emf"));
        p.wmf = ExternalImageTools::FileBytes(Export(drawing, tag + ".wmf"));
        paint();
        return p;
    };
    std::vector<Pictures> kept;
    for (int i = 0; i < 3; ++i)
        kept.push_back(take("kept" + std::to_string(i)));

    const Pictures plain = OnThePlainPath(drawing, [&] { return take("plain"); });

    Save(plain.bitmap, "plain");
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        Save(kept[i].bitmap, "kept" + std::to_string(i));
        QRect differ;
        for (int y = 0; y < plain.bitmap.height(); ++y)
            for (int x = 0; x < plain.bitmap.width(); ++x)
                if (kept[i].bitmap.pixel(x, y) != plain.bitmap.pixel(x, y))
                    differ |= QRect(x, y, 1, 1);
        EXPECT_TRUE(kept[i].bitmap == plain.bitmap)
            << ExternalImageTools::Mismatch(kept[i].bitmap, plain.bitmap, 0) << " within " << differ.x() << ","
            << differ.y() << " " << differ.width() << "x" << differ.height();
        EXPECT_TRUE(kept[i].small == plain.small) << ExternalImageTools::Mismatch(kept[i].small, plain.small, 0);
        EXPECT_TRUE(kept[i].png == plain.png) << kept[i].png.size() << " and " << plain.png.size() << " bytes";
        EXPECT_TRUE(kept[i].jpg == plain.jpg) << kept[i].jpg.size() << " and " << plain.jpg.size() << " bytes";
        EXPECT_TRUE(kept[i].bmp == plain.bmp) << kept[i].bmp.size() << " and " << plain.bmp.size() << " bytes";
        EXPECT_TRUE(kept[i].emf == plain.emf) << kept[i].emf.size() << " and " << plain.emf.size() << " bytes";
        EXPECT_TRUE(kept[i].wmf == plain.wmf) << kept[i].wmf.size() << " and " << plain.wmf.size() << " bytes";
    }
    EXPECT_GT(ExternalImageTools::Coverage(plain.bitmap), 0.01);
}

// Texts standing out beyond the rest of the drawing decide how a picture fits it. Their
// bounds do not depend on whether they were drawn before, so the scene with such texts
// (world and paper sizes, upright and turned, in boxes one line high too) gives the same
// pixels and bytes every time and on the plain path.
TEST_F(kDrawingPictures, TextsAtTheEdgesFitThePictureTheSameEveryTime)
{
    std::unique_ptr<kDrawing> scene = Scene();
    ASSERT_NE(scene, nullptr);
    kLayer* symbols = scene->FindLayer(kLayer::kSymbolsName);
    ASSERT_NE(symbols, nullptr);
    SRect bounds;
    scene->GetBounds(bounds);
    const int foot = scene->GetScale().WorldToLogical(1.0);
    const struct
    {
        const char* text;
        SRect box;
        double angle;
        int height; // logical units, or negative twips
    } edges[] = {
        {"Unit 2 final rest, facing north", SRect(bounds.left - 30 * foot, 10 * foot, bounds.left - 18 * foot, 0), 0.0,
         3 * foot},
        {"Witness stood here", SRect(-20 * foot, bounds.top + 12 * foot, 20 * foot, bounds.top + 4 * foot), 0.0, -240},
        {"Gouge mark 14 ft", SRect(bounds.left, bounds.bottom - 4 * foot, bounds.left + 30 * foot, bounds.bottom - 14 * foot),
         0.6, 2 * foot},
        // Boxes one line high whose notes run past them, at an edge and inside, upright
        // and turned, world and paper size: each note is one line.
        {"Tire mark begins, 31 ft to rest", SRect(bounds.right + 2 * foot, 3 * foot, bounds.right + 8 * foot, 0), 0.0,
         3 * foot},
        {"Scrape on pavement", SRect(-4 * foot, -10 * foot, 4 * foot, -12 * foot), 1.1, -160},
        {"Glass fragments near the island", SRect(-30 * foot, 12 * foot, -22 * foot, 9 * foot), 0.0, 2 * foot},
    };
    for (const auto& edge : edges) {
        kFontRec font;
        font.lfHeight = edge.height;
        font.SetFaceName("Arial");
        const ksText style(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, RGB(0, 0, 160), kNoColor, 3);
        auto* box = new kCfTxt(style, edge.box, edge.angle);
        box->GetStyle().FindText()->SetText(edge.text);
        symbols->AddShape(box, false);
    }

    struct Pictures
    {
        QImage bitmap, small;
        std::string png;
    };
    auto take = [&](const std::string& tag) {
        Pictures p;
        p.bitmap = Bitmap(*scene);
        p.small = Bitmap(*scene, 24, 96, 7620, 5080, 254);
        p.png = ExternalImageTools::FileBytes(Export(*scene, "edges-" + tag + ".png"));
        return p;
    };
    std::vector<Pictures> kept;
    for (int i = 0; i < 3; ++i)
        kept.push_back(take("kept" + std::to_string(i)));
    const Pictures plain = OnThePlainPath(*scene, [&] { return take("plain"); });

    Save(plain.bitmap, "edges");
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(kept[i].bitmap == plain.bitmap) << ExternalImageTools::Mismatch(kept[i].bitmap, plain.bitmap, 0);
        EXPECT_TRUE(kept[i].small == plain.small) << ExternalImageTools::Mismatch(kept[i].small, plain.small, 0);
        EXPECT_TRUE(kept[i].png == plain.png) << kept[i].png.size() << " and " << plain.png.size() << " bytes";
    }
    EXPECT_GT(ExternalImageTools::Coverage(plain.bitmap), 0.01);
}

// Every way out of every drawing against its bitmap of the same size. Raster exports
// without loss are the bitmap exactly; JPEG and the 256-colour formats within their
// loss; the metafiles played back, the printed page and the edit window within the
// smoothing of lines and text (a share of pixels differing by more than a tolerance).
TEST_F(kDrawingPictures, EveryWayOutDrawsTheBitmapWithTheStreetsCut)
{
    MemoryClipboard clipboard;
    // Inkscape reads every drawing's enhanced metafile in one start (each start costs
    // seconds), from a folder of their own: it writes each picture beside its metafile.
    struct ForInkscape
    {
        std::string name, tag, emf;
        QImage bitmap, uncutBitmap;
    };
    std::vector<ForInkscape> forInkscape;
    const std::string inkscapeDir = m_world.user.File("inkscape");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(inkscapeDir)));
    for (auto& [name, owned] : Drawings()) {
        SCOPED_TRACE(name);
        ASSERT_NE(owned, nullptr);
        kDrawing& drawing = *owned;
        const std::string tag = name.substr(name.find('\\') + 1) + (name.find("Metric") == 0 ? "_m" : "");
        const QImage bitmap = Bitmap(drawing);
        ASSERT_FALSE(bitmap.isNull());
        Save(bitmap, tag + "_bitmap");
        std::unique_ptr<kDrawing> uncut = Uncut(drawing);
        ASSERT_NE(uncut, nullptr);
        const QImage uncutBitmap = Bitmap(*uncut);
        Save(uncutBitmap, tag + "_uncut");
        // The check itself tells cut from uncut streets.
        EXPECT_LT(UncutShare(bitmap, bitmap, uncutBitmap), 0.05);
        EXPECT_GT(UncutShare(uncutBitmap, bitmap, uncutBitmap), 0.8);

        auto check = [&](const std::string& way, const QImage& picture, int tolerance, double share) {
            SCOPED_TRACE(way);
            ASSERT_FALSE(picture.isNull());
            Save(picture, tag + "_" + way);
            EXPECT_EQ(picture.size(), bitmap.size());
            EXPECT_LE(ExternalImageTools::Mismatch(bitmap, picture, tolerance), share);
            EXPECT_LT(UncutShare(picture, bitmap, uncutBitmap), 0.1) << "the streets cut";
        };
        for (const char* format : {"png", "bmp", "tif", "pcx", "tga"})
            check(format, Read(Export(drawing, tag + "." + format)), 0, 0.0);
        check("jpg", Read(Export(drawing, tag + ".jpg", 24, "Quality=90")), 48, 0.01);
        check("8bit.png", Read(Export(drawing, tag + "_8.png", 8)), 40, 0.01);
        check("8bit.bmp", Read(Export(drawing, tag + "_8.bmp", 8, "Compress=1")), 40, 0.01);
        check("wmf", Played(ExternalImageTools::FileBytes(Export(drawing, tag + ".wmf")), bitmap.size()), 96, 0.03);
        const std::string emf = Export(drawing, tag + ".emf");
        check("emf", Played(ExternalImageTools::FileBytes(emf), bitmap.size()), 96, 0.03);
        const std::string emfForInkscape = inkscapeDir + "/" + tag + ".emf";
        ASSERT_TRUE(QFile::copy(QString::fromStdString(emf), QString::fromStdString(emfForInkscape)));
        forInkscape.push_back({name, tag, emfForInkscape, bitmap, uncutBitmap});

        // The embedded object's picture: the metafile of the "Server" rectangle (6 in x
        // 6 in, a margin of 0.2 in) against the bitmap of that size.
        {
            CCorvaneDoc document(ModuleEnvironment(), new kWrkBk);
            document.GetWrkBk()->AddDrawing(dynamic_cast<kDrawing*>(drawing.Clone()));
            CQvDrawSrvrItem item(&document);
            METAFILEPICT picture{};
            ASSERT_TRUE(item.RenderMetafile(picture));
            const QImage square = Bitmap(drawing, 24, kPpi, picture.xExt, picture.yExt, 508);
            const std::vector<BYTE> bits = MetafileBits(picture.hMF);
            DeleteMetaFile(picture.hMF);
            QImage played(square.size(), QImage::Format_RGB32);
            played.fill(Qt::white);
            {
                CDC dc;
                ASSERT_TRUE(dc.CreateImageDC(&played, 96));
                // As a container plays it: the picture's window into the rectangle.
                dc.SetMapMode(MM_ANISOTROPIC);
                ASSERT_TRUE(MetafilePlayer::PlayInto(dc, bits.data(), bits.size(),
                                                     RECT{0, 0, square.width(), square.height()}));
            }
            Save(played, tag + "_embedded");
            EXPECT_LE(ExternalImageTools::Mismatch(ExternalImageTools::Cropped(square),
                                                   ExternalImageTools::Cropped(played), 96),
                      0.05);
            EXPECT_LT(UncutShare(played, square, Bitmap(*uncut, 24, kPpi, picture.xExt, picture.yExt, 508)), 0.1);
        }
    }

    // An outside reader of the enhanced metafiles: Inkscape. The bitmaps are all of one size.
    ASSERT_FALSE(forInkscape.empty());
    std::string emfs;
    for (const ForInkscape& one : forInkscape)
        emfs += "'" + one.emf + "' ";
    EXPECT_TRUE(ExternalImageTools::Run("inkscape", emfs + "--export-type=png --export-background=white --export-width=" +
                                                        std::to_string(forInkscape.front().bitmap.width())));
    for (const ForInkscape& one : forInkscape) {
        SCOPED_TRACE(one.name);
        const std::string png = one.emf.substr(0, one.emf.rfind('.')) + ".png";
        const QImage inkscape(QString::fromStdString(png));
        ASSERT_FALSE(inkscape.isNull()) << "Inkscape wrote no picture at " << png;
        Save(inkscape, one.tag + "_emf_inkscape");
        // Inkscape smooths the lines wider than the engine does, over pixels beside them.
        EXPECT_LT(UncutShare(inkscape, one.bitmap, one.uncutBitmap), 0.4) << "Inkscape's reading of the metafile";
        EXPECT_LT(ExternalImageTools::Mismatch(ExternalImageTools::Cropped(one.bitmap),
                                               ExternalImageTools::Cropped(inkscape), 96),
                  0.08);
    }
}

// The ways out that go through the program: the printed page (the PDF writer, read back by
// pdftoppm), the clipboard's image of Copy Drawing and the edit window's paint, each
// against the bitmap of the size it has on its way.
TEST_F(kDrawingPictures, ThePrintedPageTheClipboardAndTheEditWindowDrawTheBitmap)
{
    MemoryClipboard clipboard;
    FakePrinters printers;
    std::unique_ptr<kDrawing> scene = Scene();
    ASSERT_NE(scene, nullptr);
    std::unique_ptr<kDrawing> uncut = Uncut(*scene);
    {
        CCorvaneDoc document(ModuleEnvironment(), new kWrkBk);
        document.GetWrkBk()->AddDrawing(scene.release());
        ASSERT_EQ(document.SaveToPath(m_world.user.File("scene.qvd")), 1);
    }
    const std::string pdf = m_world.user.File("printed.pdf");
    {
        std::unique_ptr<QPrinter> printer = CreatePdfPrinter(pdf);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        TheApp().TakePrinter(*printer);
    }
    ASSERT_TRUE(Start({m_world.user.File("scene.qvd")}));
    CQvDrawView* view = m_program->GetActiveView();
    ASSERT_NE(view, nullptr);
    kDrawing& drawing = *view->GetCurrentDrawing();
    CCommandRouter& router = m_program->GetMainFrame()->GetRouter();

    // Printed: the drawing fitted a quarter inch inside the 1 in margins of a letter page
    // (6 in x 8.5 in at 600 dpi), a border along the margins; at 100 dpi.
    ASSERT_TRUE(router.Execute(kCmdIdPrintDirect));
    const QImage page = ExternalImageTools::RasterPdfPage(pdf, 1, kPpi, m_world.user.File("page"));
    ASSERT_FALSE(page.isNull());
    Save(page, "printed");
    // The fit rectangle of the page against the bitmap of its size.
    const RECT fit = view->GetPrintFitRect();
    const int fitWidth = (fit.right - fit.left) * 2540 / 600, fitHeight = (fit.bottom - fit.top) * 2540 / 600;
    const QImage fitted = Bitmap(drawing, 24, kPpi, fitWidth, fitHeight, 2 * 2540 / kPpi);
    const QRect inside((fit.left + 150) * kPpi / 600, (fit.top + 150) * kPpi / 600, fitted.width(), fitted.height());
    const QImage printedDrawing = page.copy(inside).convertToFormat(QImage::Format_RGB32);
    Save(fitted, "printed_bitmap");
    EXPECT_LE(ExternalImageTools::Mismatch(ExternalImageTools::Cropped(fitted),
                                           ExternalImageTools::Cropped(printedDrawing), 96),
              0.05);
    EXPECT_LT(UncutShare(printedDrawing, fitted, Bitmap(*uncut, 24, kPpi, fitWidth, fitHeight, 2 * 2540 / kPpi)),
              0.1);

    // Copy Drawing: the clipboard's image is the 8-bit bitmap at 150 pixels an inch,
    // cropped to the drawing.
    ASSERT_TRUE(router.Execute(kCmdIdCopyDrawing));
    ASSERT_TRUE(clipboard.HasData("image/bmp"));
    const std::vector<BYTE> bmp = clipboard.GetData("image/bmp", SIZE_MAX);
    const QImage copied = PackedDib::ReadFile(bmp.data(), bmp.size()).convertToFormat(QImage::Format_RGB32);
    const QImage copyBitmap = Bitmap(drawing, 8, 150, 16510, 22860, 0, true);
    Save(copied, "clipboard");
    EXPECT_TRUE(copied == copyBitmap) << ExternalImageTools::Mismatch(copied, copyBitmap, 0);
    EXPECT_LT(UncutShare(copied, copyBitmap, Bitmap(*uncut, 8, 150, 16510, 22860, 0, true)), 0.1);

    // The edit window's paint, the window as large as the bitmap of its fit.
    kDrawingEditWnd& editor = *view->GetEditorWnd();
    editor.resize(700, 500);
    QApplication::processEvents();
    const QImage painted = editor.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Save(painted, "edit_window");
    const QImage screen = Bitmap(drawing, 24, 96, painted.width() * 2540 / 96, painted.height() * 2540 / 96, 0);
    EXPECT_LE(ExternalImageTools::Mismatch(ExternalImageTools::Cropped(screen), ExternalImageTools::Cropped(painted), 96),
              0.08);
}

} // namespace
