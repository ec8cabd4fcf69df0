#include "NotAFile.h"
#include "ShapeWorld.h"
#include "TempDir.h"

#include "common/application/UnitRatios.h"
#include "common/figures/cfCirc.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kDxfImport.h"
#include "common/shapes/kLnWrap.h"
#include "common/styles/ksText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// One world unit (a foot) is 100 logical units.
const kScale kDxfScale(kPaperInch, kWorldFoot, 20.0, 100);

// Groups as the file holds them, one code line and one value line each.
std::string Dxf(const std::vector<std::pair<int, std::string>>& groups)
{
    std::string text;
    for (const auto& [code, value] : groups)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

std::string Entities(const std::vector<std::pair<int, std::string>>& entities,
                     const std::vector<std::pair<int, std::string>>& before = {})
{
    std::vector<std::pair<int, std::string>> groups = before;
    if (groups.empty())
        groups = {{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}};
    groups.push_back({0, "SECTION"});
    groups.push_back({2, "ENTITIES"});
    groups.insert(groups.end(), entities.begin(), entities.end());
    groups.push_back({0, "ENDSEC"});
    groups.push_back({0, "EOF"});
    return Dxf(groups);
}

struct Imported {
    std::unique_ptr<kRSymb> symbol;
    std::string error;
    std::vector<const kShape*> Parts() const
    {
        std::vector<const kShape*> parts;
        if (symbol)
            for (const auto& part : symbol->Parts().GetMembers())
                parts.push_back(part.get());
        return parts;
    }
};

Imported Import(const std::string& text)
{
    kDxfImport importer;
    Imported result;
    result.error = "old";
    result.symbol.reset(importer.ImportText(text, kDxfScale, false, result.error));
    return result;
}

const kFigure* FigureOf(const kShape* shape)
{
    if (const auto* line = dynamic_cast<const kLnWrap*>(shape))
        return &line->GetFigure();
    if (const auto* closed = dynamic_cast<const kCfWrap*>(shape))
        return closed->GetFigure();
    return nullptr;
}

TEST(kDxfImport, RefusalsSayWhy)
{
    const std::string format = "Import: Format error reading DXF file";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"a comment first", Dxf({{999, "made by hand"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}}), format},
        {"a blank after SECTION", Dxf({{0, "SECTION "}, {2, "ENTITIES"}, {0, "ENDSEC"}}), format},
        {"not text", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), format},
        {"nothing", "", format},
        {"no entities section", Dxf({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "EOF"}}),
         "No shapes found in import file"},
        {"only other kinds", Entities({{0, "SOLID"}, {10, "1"}, {0, "3DFACE"}}), "No shapes found in import file"},
    };
    for (const Case& c : cases) {
        const Imported result = Import(c.text);
        EXPECT_EQ(result.symbol, nullptr) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
    }
    TempDir dir;
    kDxfImport importer;
    std::string error;
    EXPECT_EQ(importer.Import(dir.File("missing.dxf"), kDxfScale, false, error), nullptr);
    EXPECT_EQ(error, "Error opening " + dir.File("missing.dxf"));
    // A pipe or a folder is no file to open, and fails at once.
    {
        const ReaderDeadline deadline;
        for (const std::string& path : NotAFile(dir, "scene.dxf")) {
            EXPECT_EQ(kDxfImport().Import(path, kDxfScale, false, error), nullptr);
            EXPECT_EQ(error, "Error opening " + path);
        }
    }
    // A file over the limit is refused for its size, before anything of it is read.
    const std::string large = dir.File("large.dxf");
    std::ofstream(large) << Entities({{0, "LINE"}, {10, "10"}, {20, "20"}, {11, "14"}, {21, "22"}});
    std::filesystem::resize_file(large, kDxfImport::kMaxFileBytes + 1);
    EXPECT_EQ(kDxfImport().Import(large, kDxfScale, false, error), nullptr);
    EXPECT_EQ(error, kDxfImport::TooLargeText());
    EXPECT_NE(error.find("too large"), std::string::npos);
}

TEST(kDxfImport, AFileBecomesOneSymbolCentredOnTheOrigin)
{
    TempDir dir;
    const std::string path = dir.File("scene.dxf");
    std::ofstream(path) << Entities({{0, "LINE"}, {10, "10"}, {20, "20"}, {11, "14"}, {21, "22"}});
    kDxfImport importer;
    std::string error = "old";
    std::unique_ptr<kRSymb> symbol(importer.Import(path, kDxfScale, false, error));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(error, "");
    SRect bounds;
    symbol->GetBounds(bounds);
    EXPECT_LE(bounds.Center().Distance(SPoint(0, 0)), 1.0);
    WORD width = 0;
    ASSERT_TRUE(symbol->GetStyle().GetLineWidth(width));
    EXPECT_EQ(width, kDxfScale.WorldToLogical(WorldUnitRatio(kWorldInch, kWorldFoot)));
    const auto& line = dynamic_cast<const olLn&>(*FigureOf(symbol->Parts().GetFirst()));
    EXPECT_EQ(line.GetStart(), SPoint(1000, 2000));
    EXPECT_EQ(line.GetEnd(), SPoint(1400, 2200));
    const ksText* text = symbol->GetStyle().FindText();
    ASSERT_NE(text, nullptr);
    kFontRec font;
    text->GetFont(font);
    EXPECT_EQ(font.lfHeight, -140);
}

TEST(kDxfImport, ArcsNearlyWholeBecomeCircles)
{
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        bool circle;
        bool samePoints;
    };
    const Case cases[] = {
        {"0 to 359", "0", "359", true, false},
        {"0 to 1", "0", "1", false, false},
        {"one direction", "90", "90", false, true},
        {"359.7 reads as 0", "359.7", "1", false, false},
    };
    for (const Case& c : cases) {
        const Imported result = Import(
            Entities({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, c.from}, {51, c.to}, {0, "LINE"}, {11, "1"}}));
        ASSERT_FALSE(result.Parts().empty()) << c.what;
        const kFigure* figure = FigureOf(result.Parts()[0]);
        EXPECT_EQ(dynamic_cast<const cfCirc*>(figure) != nullptr, c.circle) << c.what;
        if (const auto* arc = dynamic_cast<const olArc*>(figure)) {
            EXPECT_EQ(arc->GetStart() == arc->GetEnd(), c.samePoints) << c.what;
            if (std::string(c.from) == "359.7") {
                EXPECT_EQ(arc->GetStart(), SPoint(1000, 0));
            }
        }
    }
}

TEST(kDxfImport, PolylinesByTheirPoints)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> entity;
        const char* kind; // null: no shape
    };
    const std::vector<Case> cases = {
        {"closed, two distinct points",
         {{0, "LWPOLYLINE"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}},
         "kLnWrap"},
        {"one point", {{0, "LWPOLYLINE"}, {10, "1"}, {20, "1"}}, nullptr},
        {"closed, three points",
         {{0, "LWPOLYLINE"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "0"}, {10, "5"}, {20, "5"}},
         "kCfWrap"},
        {"vertex 16 left out",
         {{0, "POLYLINE"}, {70, "0"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {70, "16"}, {10, "3"},
          {20, "9"}, {0, "VERTEX"}, {10, "5"}, {20, "5"}, {0, "SEQEND"}},
         "kLnWrap"},
    };
    for (const Case& c : cases) {
        const Imported result = Import(Entities(c.entity));
        if (!c.kind) {
            EXPECT_EQ(result.symbol, nullptr) << c.what;
            continue;
        }
        ASSERT_EQ(result.Parts().size(), 1u) << c.what;
        EXPECT_EQ(std::string(result.Parts()[0]->GetRuntimeClass()->m_lpszClassName), c.kind) << c.what;
    }
}

TEST(kDxfImport, TextRectangleAndColours)
{
    const Imported result = Import(Entities(
        {{0, "TEXT"}, {10, "1"}, {20, "2"}, {40, "1"}, {1, "Sedan1"}, {62, "7"},
         {0, "LINE"}, {8, "Walls"}, {11, "1"},
         {0, "LINE"}, {62, "300"}, {11, "1"},
         {0, "LINE"}, {62, "11"}, {11, "1"}},
        {{0, "SECTION"}, {2, "TABLES"}, {0, "LAYER"}, {2, "Walls"}, {62, "20"}, {0, "ENDSEC"}}));
    const std::vector<const kShape*> parts = result.Parts();
    ASSERT_EQ(parts.size(), 4u);
    // A frame of odd height loses a unit at its top.
    EXPECT_EQ(FigureOf(parts[0])->GetBounds(), SRect(100, 324, 600, 200));
    EXPECT_EQ(parts[0]->GetText(), "Sedan1");
    EXPECT_EQ(parts[0]->GetAttributeText().rfind("FITTEXTTORECT", 0), 0u);
    EXPECT_EQ(parts[0]->GetAttribute("CSet"), "1");
    COLORREF colour = 1;
    ASSERT_TRUE(parts[0]->GetStyle().FindText()->GetTextColor(colour));
    EXPECT_EQ(colour, 0u) << "white shows black";
    const COLORREF lines[] = {0x003FFF, 0, 0xAAAAFF};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(parts[i + 1]->GetStyle().GetLineColor(colour)) << i;
        EXPECT_EQ(colour, lines[i]) << i;
    }
    EXPECT_EQ(parts[1]->GetAttribute("CSet"), "");
    EXPECT_EQ(parts[2]->GetAttribute("CSet"), "1");
}

TEST(kDxfImport, InsertionsPlaceBlocksWithinBounds)
{
    const std::vector<std::pair<int, std::string>> blocks = {
        {0, "SECTION"}, {2, "BLOCKS"},
        {0, "BLOCK"}, {2, "Post"}, {10, "1"}, {20, "1"},
        {0, "LINE"}, {10, "1"}, {20, "1"}, {11, "3"}, {21, "1"},
        {0, "ENDBLK"},
        {0, "ENDSEC"}};
    const Imported result = Import(Entities(
        {{0, "INSERT"}, {2, "Post"}, {10, "10"}, {20, "0"}, {50, "90"},
         {0, "INSERT"}, {2, "Nothing"}, {10, "10"}},
        blocks));
    const std::vector<const kShape*> parts = result.Parts();
    ASSERT_EQ(parts.size(), 1u) << "an undefined block adds nothing";
    SRect bounds;
    parts[0]->GetBounds(bounds);
    // The post from (0, 0) to (200, 0), turned about its centre, then moved.
    EXPECT_NEAR(bounds.Center().x, 1100, 2);
    EXPECT_LT(bounds.right - bounds.left, 10);
    EXPECT_GT(bounds.top - bounds.bottom, 190);

    // Blocks inserting blocks ten times each, six deep: millions of lines asked for in a
    // few hundred lines of text; what would pass the bound is left out, and what is left
    // of the drawing still comes.
    std::vector<std::pair<int, std::string>> nested = {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B0"},
                                                       {0, "LINE"}, {11, "1"}, {0, "ENDBLK"}};
    for (int level = 1; level <= 6; ++level) {
        nested.push_back({0, "BLOCK"});
        nested.push_back({2, "B" + std::to_string(level)});
        for (int i = 0; i < 10; ++i) {
            nested.push_back({0, "INSERT"});
            nested.push_back({2, "B" + std::to_string(level - 1)});
        }
        nested.push_back({0, "ENDBLK"});
    }
    nested.push_back({0, "ENDSEC"});
    const Imported huge = Import(Entities({{0, "INSERT"}, {2, "B6"}, {0, "INSERT"}, {2, "B1"}}, nested));
    ASSERT_NE(huge.symbol, nullptr);
    EXPECT_LE(huge.symbol->HeldShapeCount(), 2 * kDxfImport::kMaxImportedShapes);
}

class kDxfImportCommand : public ShapeWorld
{
};

TEST_F(kDxfImportCommand, TheLayersImportCommandAddsTheSymbolAsOneStep)
{
    UsePlainLayer();
    TempDir dir;
    const std::string path = dir.File("plan.dxf");
    std::ofstream(path) << Entities({{0, "LINE"}, {10, "10"}, {20, "20"}, {11, "14"}, {21, "22"}});
    m_dialogs.replies.push_back({IDOK, {}, {}});
    m_dialogs.openPaths.push_back(path);
    ExpectOneStep("import", [&] { Command(37002); }, true, "Import", 1);
    const auto& members = Layer()->Members().GetMembers();
    ASSERT_EQ(members.size(), 1u);
    auto* symbol = dynamic_cast<kRSymb*>(members.front().get());
    ASSERT_NE(symbol, nullptr);
    SRect bounds;
    symbol->GetBounds(bounds);
    EXPECT_LE(bounds.Center().Distance(SPoint(0, 0)), 1.0);
}

} // namespace
