/*
 * Generates the shipped symbol sets into a test folder and checks the files, the profile entries
 * and the symbols built from them. The fixture writes the sets before each test; Load reads one
 * back as a document, and Symbols turns the drawings of all loadable sets into shapes at a chosen
 * scale. The tests then compare bytes between runs and after a reload, measure the shapes in feet
 * and metres, read their attributes, and draw them into pictures. Documents, icon drawings and
 * shapes are owned by the caller throughout.
 */
#include "content/symbols/SymbolSets.h"
#include "content/symbols/SymbolSketch.h"

#include "common/application/CheckDrawingFileHeader.h"
#include "common/application/UnitRatios.h"
#include "common/context/Sdc.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kDrawing.h"
#include "common/model/kIconLayerEx.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kBM.h"
#include "common/shapes/kRSymb.h"
#include "common/styles/ksText.h"
#include "platform/base/CFile.h"
#include "platform/gdi/BITMAPINFO.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "Screenshot.h"
#include "ServicesWorld.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// The sets written into the test's system folder.
class SymbolSetsTest : public ::testing::Test
{
protected:
    // A failed write is a fatal failure here, so googletest skips the test body instead of running
    // it on incomplete sets.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(WriteSymbolSets(ModuleEnvironment(), m_world.sys.Path(), m_entries, error)) << error;
    }
    std::string PathOf(const ShippedSymbolSet& set) const { return m_world.sys.File(set.fileName); }
    // The caller owns the document. The tests check the result for null before they use it.
    std::unique_ptr<CCorvaneDoc> Load(const ShippedSymbolSet& set) const
    {
        return std::unique_ptr<CCorvaneDoc>(LoadDocumentFile(ModuleEnvironment(), PathOf(set)));
    }
    // The symbol each drawing of the set builds, by drawing name, at the scale.
    std::map<std::string, std::unique_ptr<kShape>> Symbols(const kScale& scale)
    {
        // Keyed by drawing name across all sets, so names must be unique: a second drawing of the
        // same name would replace the first and make the map smaller.
        std::map<std::string, std::unique_ptr<kShape>> symbols;
        for (const ShippedSymbolSet& set : SymbolSetFiles()) {
            std::unique_ptr<CCorvaneDoc> document = Load(set);
            // A set that fails to load is left out rather than reported; its symbols are then
            // missing from the map, which the callers notice by their null checks.
            if (!document)
                continue;
            kWrkBk* workbook = document->GetWrkBk();
            // The drawings are rescaled before MakeSymbol, so that drawing and symbol use the same
            // scale.
            workbook->SetScaleAll(scale);
            for (size_t i = 0; i < workbook->GetCount(); ++i) {
                kDrawing* drawing = workbook->GetDrawingAt(int(i));
                // MakeSymbol hands over a new shape. It outlives the document, which is destroyed
                // at the end of this pass of the loop.
                symbols[drawing->GetName()].reset(drawing->MakeSymbol(scale));
            }
        }
        return symbols;
    }

    ServicesWorld m_world;
    std::vector<SymbolProfileEntry> m_entries;
};

} // namespace

TEST_F(SymbolSetsTest, EverySetPassesTheFileChecksAndLoadsThroughTheCheckedLoader)
{
    const std::vector<ShippedSymbolSet> sets = SymbolSetFiles();
    ASSERT_EQ(sets.size(), 5u);
    for (const ShippedSymbolSet& set : sets) {
        SCOPED_TRACE(set.fileName);
        CFile file;
        ASSERT_TRUE(file.Open(PathOf(set), CFile::modeRead));
        EXPECT_EQ(CheckDrawingFileHeader(file), kDrawingFileReadable);
        // Closed before the loader opens the same path.
        file.Close();

        std::unique_ptr<CCorvaneDoc> document = Load(set);
        ASSERT_NE(document, nullptr);
        kWrkBk* workbook = document->GetWrkBk();
        EXPECT_EQ(workbook->GetName(), set.setName);
        // A floor of three drawings, so that the loop below cannot pass by having next to nothing
        // to check.
        ASSERT_GT(workbook->GetCount(), 2u);
        for (size_t i = 0; i < workbook->GetCount(); ++i) {
            kDrawing* drawing = workbook->GetDrawingAt(int(i));
            SCOPED_TRACE(drawing->GetName());
            EXPECT_EQ(drawing->GetScale().m_nResolution, 120);
            kLayer* layer = drawing->FindLayer(kLayer::kSymbolName);
            ASSERT_NE(layer, nullptr);
            EXPECT_FALSE(layer->GetAttribute("ToolMsg").empty());
            // The icon's picture: a checked bitmap of a palette button, carrying the
            // symbol's global properties.
            auto* picture = dynamic_cast<kBM*>(drawing->GetSymbolInfo());
            // The cast gives null both when the drawing has no symbol info and when the info is
            // some other kind of shape.
            ASSERT_NE(picture, nullptr);
            const BYTE* dib = nullptr;
            size_t size = 0, bits = 0;
            EXPECT_TRUE(picture->CheckedDib(dib, size, bits));
            BITMAPINFOHEADER header;
            // Fatal on purpose: the copy below reads a whole header and would run past the end of
            // a shorter block.
            ASSERT_GE(size, sizeof header);
            std::memcpy(&header, dib, sizeof header); // the bitmap lies unaligned in its file
            EXPECT_EQ(header.biWidth, SymbolSketch::kPictureWidth);
            // A DIB may store its height as a negative number when its rows run from the top down,
            // so the sign is dropped.
            EXPECT_EQ(std::abs(header.biHeight), SymbolSketch::kPictureHeight);
            std::string properties;
            layer->GetSymbolText(properties);
            // The properties are held twice, on the symbol layer and on the picture, and the two
            // texts have to agree.
            EXPECT_EQ(picture->GetAttributeText(), properties);
        }
        // Written again, the loaded set gives the same bytes.
        const std::string again = m_world.sys.File("again.qvds");
        // The same file name is used for each set, so every pass overwrites the copy of the one
        // before. Nothing in the document was changed since loading, so any difference comes from
        // reading or writing.
        ASSERT_TRUE(document->SaveToPath(again));
        EXPECT_EQ(ServicesWorld::ReadFile(again), ServicesWorld::ReadFile(PathOf(set)));
    }
}

TEST_F(SymbolSetsTest, TwoRunsWriteTheSameBytesAndTheSameProfileEntries)
{
    // A second folder with another path also shows that the folder's own path does not get into
    // the files or the entries.
    TempDir other;
    std::vector<SymbolProfileEntry> entries;
    std::string error;
    ASSERT_TRUE(WriteSymbolSets(ModuleEnvironment(), other.Path(), entries, error)) << error;
    for (const ShippedSymbolSet& set : SymbolSetFiles()) {
        SCOPED_TRACE(set.fileName);
        const std::string bytes = ServicesWorld::ReadFile(PathOf(set));
        // Guards the comparison below, which would also succeed on two empty results.
        EXPECT_GT(bytes.size(), 1000u);
        EXPECT_EQ(ServicesWorld::ReadFile(other.File(set.fileName)), bytes);
    }
    // Must be fatal, since the loop indexes both lists with the same counter.
    ASSERT_EQ(entries.size(), m_entries.size());
    std::vector<std::string> lines;
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].value, m_entries[i].value);
        lines.push_back(entries[i].section + "/" + entries[i].key + "=" + entries[i].value);
    }
    // Groups are numbered per section: the people set is Group2 of Symbols but Group1 of
    // DVSymbols, and the Symbols numbering goes on with Group3 after it. The entries come in set
    // order, with both people entries together.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Symbols/Group1=&SysFldr\\vehicles.qvds", "Symbols/Group2=&SysFldr\\people.qvds",
                         "DVSymbols/Group1=&SysFldr\\people.qvds", "Symbols/Group3=&SysFldr\\traffic.qvds",
                         "Symbols/Group4=&SysFldr\\markers.qvds", "Symbols/Group5=&SysFldr\\landscape.qvds"}));
}

TEST_F(SymbolSetsTest, AFolderThatCannotBeWrittenIsReported)
{
    std::vector<SymbolProfileEntry> entries;
    std::string error;
    // Neither level of this path has been created, so the first file cannot be opened there.
    EXPECT_FALSE(WriteSymbolSets(ModuleEnvironment(), m_world.sys.File("missing/folder"), entries, error));
    // Vehicles is the first set in the list, so it is the one the error has to name.
    EXPECT_NE(error.find("vehicles.qvds"), std::string::npos);
    // A failed run must not leave entries for files that were not written.
    EXPECT_TRUE(entries.empty());
}

TEST_F(SymbolSetsTest, SymbolsHaveTheirRealWorldSizeInEitherUnitSystem)
{
    // Length along the symbol's x axis (its front) and width, in feet: what the object
    // measures, mirrors and lamps included, within a few inches.
    struct Case
    {
        const char* name;
        double length, width;
    } cases[] = {
        {"Car", 15.0, 6.5},           {"Pickup", 17.5, 7.0},        {"Van", 16.5, 7.0},
        {"Truck", 25.0, 8.0},         {"Tractor-Trailer", 70.0, 8.9}, {"Bus", 40.0, 9.4},
        {"Motorcycle", 7.0, 3.1},     {"Bicycle", 5.8, 2.0},        {"Pedestrian", 1.1, 1.7},
        {"Child", 0.7, 1.1},          {"Person Lying", 6.0, 3.4},   {"Stop Sign", 2.7, 2.7},
        {"Yield Sign", 3.0, 2.6},     {"Signal", 1.2, 3.5},         {"Signal Pole", 30.8, 1.3},
        {"Cone", 1.2, 1.2},           {"Arrow", 12.0, 5.0},         {"Turn Arrow", 14.5, 12.5},
        {"Impact", 4.0, 3.9},         {"Impact X", 3.0, 3.0},       {"Tree", 19.7, 19.7},
        {"Shrub", 6.0, 6.0},          {"House", 40.0, 30.0},        {"Building", 80.0, 50.0},
    };
    // This scale gives 24 logical units to the foot, so a car 15 ft long measures about 360 units.
    const kScale feet(kPaperInch, kWorldFoot, 20.0, 24);
    // Here it is 100 units to the metre: the same car is 15 * 0.3048 = 4.572 m, about 457 units.
    const kScale metres(kPaperCentimetre, kWorldMetre, 2.5, 100);
    std::map<std::string, std::unique_ptr<kShape>> inFeet = Symbols(feet);
    std::map<std::string, std::unique_ptr<kShape>> inMetres = Symbols(metres);
    // Compared before the loop, because operator[] below adds an empty entry for a name it does
    // not find and would change the size. A new symbol therefore needs a row in the table.
    EXPECT_EQ(inFeet.size(), std::size(cases)) << "every symbol is measured";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A misspelt or missing name arrives here as a null pointer, so the check has to stop the
        // test before GetBounds is called.
        ASSERT_NE(inFeet[c.name], nullptr);
        ASSERT_NE(inMetres[c.name], nullptr);
        SRect bounds;
        inFeet[c.name]->GetBounds(bounds);
        // The tolerance of 0.35 ft is a little over four inches, or 8.4 units at this scale.
        EXPECT_NEAR(bounds.Width() / 24.0, c.length, 0.35);
        EXPECT_NEAR(bounds.Height() / 24.0, c.width, 0.35);
        inMetres[c.name]->GetBounds(bounds);
        // The table stays in feet and is converted here; 0.11 m is about 0.36 ft, so both unit
        // systems are held to nearly the same tolerance.
        EXPECT_NEAR(bounds.Width() / 100.0, c.length * 0.3048, 0.11);
        EXPECT_NEAR(bounds.Height() / 100.0, c.width * 0.3048, 0.11);
    }
}

TEST_F(SymbolSetsTest, VehiclesAreUnitsWithAFrontThatFollowTheStreet)
{
    std::map<std::string, std::unique_ptr<kShape>> symbols = Symbols(SymbolSketch::SetScale());
    for (const char* name : {"Car", "Pickup", "Van", "Truck", "Tractor-Trailer", "Bus", "Motorcycle", "Bicycle"}) {
        SCOPED_TRACE(name);
        // The map keeps ownership; the cast also proves that the vehicle is a symbol with parts
        // and not a plain shape.
        auto* vehicle = dynamic_cast<kRSymb*>(symbols[name].get());
        ASSERT_NE(vehicle, nullptr);
        EXPECT_EQ(vehicle->GetAttribute("Class"), "unit");
        EXPECT_EQ(vehicle->GetAttribute("HasFront"), "TRUE");
        EXPECT_EQ(vehicle->GetAttribute("AlignToStreet"), "TRUE");
        // The help text stays with the palette's icon, not with the placed vehicle.
        EXPECT_EQ(vehicle->GetAttribute("ToolMsg"), "");
        // Its label sits in the frame on its roof, where there is one.
        const bool roofFrame = std::string(name) != "Tractor-Trailer" && std::string(name) != "Bicycle";
        EXPECT_EQ(vehicle->GetTextPosition(), roofFrame ? 4 : 0);
    }
    // The tractor-trailer is articulated: tractor and trailer are units of their own.
    auto* rig = dynamic_cast<kRSymb*>(symbols["Tractor-Trailer"].get());
    ASSERT_NE(rig, nullptr);
    // The order matters as well as the number: the comparison below expects the tractor's part
    // before the trailer's.
    ASSERT_EQ(rig->Parts().GetCount(), 2u);
    std::vector<std::string> units;
    for (const auto& part : rig->Parts().GetMembers()) {
        EXPECT_TRUE(part->IsSymbol());
        units.push_back(part->GetAttribute("Name"));
    }
    EXPECT_EQ(units, (std::vector<std::string>{"ArticPrimary", "Trailer"}));
    // Signs keep their face upright: they do not follow the street.
    EXPECT_EQ(symbols["Stop Sign"]->GetAttribute("AlignToStreet"), "");
}

TEST_F(SymbolSetsTest, EachIconCarriesItsSymbolsNameAndHelpText)
{
    std::unique_ptr<CCorvaneDoc> document = Load(SymbolSetFiles()[0]);
    ASSERT_NE(document, nullptr);
    kWrkBk* workbook = document->GetWrkBk();
    kFontRec font;
    ksText nameStyle(font, Sdc::kAlignCentre, Sdc::kAlignTop);
    // The icon drawing is handed to the caller and does not become part of the workbook, so it is
    // released here.
    std::unique_ptr<kDrawing> icons(workbook->BuildIconDrawing(ModuleEnvironment(), SSize(58, 20), nameStyle));
    ASSERT_NE(icons, nullptr);
    // The icon view lays them out in a grid.
    icons->LayoutIconLayers(4, 62, 60);
    auto* layer = dynamic_cast<kIconLayerEx*>(icons->FindLayer("IconLayer1"));
    ASSERT_NE(layer, nullptr);
    // Equal counts here, unlike in a palette, where the set also contains its own icon drawing.
    ASSERT_EQ(layer->Members().GetCount(), workbook->GetCount());
    // Icons are added in front, so the last one shows the first drawing.
    kShape* car = layer->Members().GetMembers().back().get();
    EXPECT_EQ(car->GetAttribute("Name"), "Car");
    EXPECT_EQ(car->GetAttribute("Class"), "unit");
    EXPECT_EQ(car->GetAttribute("Cmd"), "") << "a vehicle is dragged as its drawing";
    SRect bounds;
    car->GetBounds(bounds);
    std::string help;
    // Asks at the middle of the car's icon, where no neighbouring icon can answer instead.
    ASSERT_TRUE(layer->GetToolMsgAt(bounds.Center(), help));
    // The compared text is exactly 18 characters long; what follows it in the help text is left
    // open.
    EXPECT_EQ(help.substr(0, 18), "Car, 15 ft by 6 ft");
    EXPECT_NE(help.find("\r\n"), std::string::npos) << "the help text comes in lines";
}

// Draws every symbol of each set, fitted into a cell with its name under it, into a
// picture kept with the test output.
TEST_F(SymbolSetsTest, EverySetIsDrawnIntoAPicture)
{
    constexpr int kCellWidth = 260, kCellHeight = 190, kColumns = 4, kNameHeight = 24;
    for (const ShippedSymbolSet& set : SymbolSetFiles()) {
        SCOPED_TRACE(set.fileName);
        std::unique_ptr<CCorvaneDoc> document = Load(set);
        ASSERT_NE(document, nullptr);
        kWrkBk* workbook = document->GetWrkBk();
        const int count = int(workbook->GetCount());
        // Rounds up, so a partly filled last row gets its space: 8 symbols take (8 + 3) / 4 = 2
        // rows, 9 take 3.
        const int rows = (count + kColumns - 1) / kColumns;
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(kCellWidth * kColumns, kCellHeight * rows, 1, 32, nullptr));
        // The earlier bitmap is kept so that it can be put back: GDI objects should not be
        // destroyed while selected into a device context.
        CBitmap* previous = dc.SelectObject(&bitmap);
        // White is also the colour the pixel count below takes as empty.
        dc.FillSolidRect(0, 0, kCellWidth * kColumns, kCellHeight * rows, RGB(255, 255, 255));
        for (int i = 0; i < count; ++i) {
            kDrawing* drawing = workbook->GetDrawingAt(i);
            // Cells fill from left to right, then downwards: symbol 5 is in column 1 of row 1, at
            // left 260 and top 190.
            const int left = (i % kColumns) * kCellWidth, top = (i / kColumns) * kCellHeight;
            std::unique_ptr<kShape> symbol(drawing->MakeSymbol(drawing->GetScale()));
            ASSERT_NE(symbol, nullptr);
            // An eight pixel margin on three sides, with the name strip kept free below. For
            // symbol 5 this is 268, 198 to 512, 356.
            const RECT cell{left + 8, top + 8, left + kCellWidth - 8, top + kCellHeight - kNameHeight};
            {
                // Lives only in this inner block, so it is gone before DrawText uses the same
                // device context with a rectangle in bitmap pixels.
                Sdc sdc(&dc, drawing->GetScale(), drawing->Environment().Settings());
                SRect bounds;
                symbol->GetBounds(bounds);
                sdc.ZoomToFit(cell, bounds, 4);
                symbol->Draw(sdc);
            }
            // The strip under the cell, 24 pixels high and the full cell width, so longer names
            // may use the side margins.
            RECT name{left, top + kCellHeight - kNameHeight, left + kCellWidth, top + kCellHeight};
            dc.DrawText(drawing->GetName(), &name, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        }
        // Deselected before the image is read, so that the bitmap is no longer in use by the
        // device context.
        dc.SelectObject(previous);
        const QImage picture = bitmap.GetImage();
        // Something of every cell is drawn.
        for (int i = 0; i < count; ++i) {
            const int left = (i % kColumns) * kCellWidth, top = (i / kColumns) * kCellHeight;
            int inked = 0;
            // Looks at every second pixel in both directions and leaves out the name strip, since
            // the name alone would otherwise count as a drawn symbol. That is 122 by 79 samples,
            // of which about one in a hundred must differ from white.
            for (int y = top + 8; y < top + kCellHeight - kNameHeight; y += 2)
                for (int x = left + 8; x < left + kCellWidth - 8; x += 2)
                    inked += picture.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_GT(inked, 100) << workbook->GetDrawingAt(i)->GetName();
        }
        // QImage::save does not create folders, so the target has to exist first.
        QDir().mkpath(CORVANE_SCREENSHOT_DIR);
        // The set's file name gives the picture's name: vehicles.qvds becomes
        // SymbolSet_vehicles.png.
        EXPECT_TRUE(picture.save(QString(CORVANE_SCREENSHOT_DIR) + "/SymbolSet_" +
                                 QString::fromStdString(set.fileName).replace(".qvds", ".png")));
    }
}
