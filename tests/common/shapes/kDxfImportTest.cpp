#include "NotAFile.h"
#include "ShapeWorld.h"
#include "TempDir.h"

#include "common/application/UnitRatios.h"
#include "common/context/Sdc.h"
#include "common/figures/cfCirc.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/figures/olPolyArc.h"
#include "common/figures/cfRect.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kDxfImport.h"
#include "common/shapes/kDxfText.h"
#include "common/shapes/kLnWrap.h"
#include "common/styles/ksText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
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
    result.symbol.reset(importer.ImportText(text, kDxfScale, nullptr, result.error));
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

// A file of the hand-made corpus (the seeds of the DXF fuzz target).
Imported ImportCorpusFile(const std::string& name)
{
    std::ifstream in(std::string(CORVANE_DXF_CORPUS) + "/" + name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << name;
    return Import(text);
}

// The shapes of a symbol as drawn, in the symbol's own coordinates (before it was centred):
// its parts, and of every placed block the placed parts, nested blocks through theirs.
void DrawnShapes(const kShape* shape, bool top, std::vector<const kShape*>& out)
{
    if (const auto* symbol = dynamic_cast<const kRSymb*>(shape)) {
        for (const auto& part : (top ? symbol->Parts() : symbol->PlacedParts()).GetMembers())
            DrawnShapes(part.get(), false, out);
        return;
    }
    out.push_back(shape);
}

std::vector<const kShape*> DrawnShapes(const Imported& imported)
{
    std::vector<const kShape*> shapes;
    if (imported.symbol)
        DrawnShapes(imported.symbol.get(), true, shapes);
    return shapes;
}

struct Segment {
    double x1, y1, x2, y2; // feet
};

// Whether a straight line shape runs from the one point to the other (either way), to a
// logical unit or two of rounding.
bool Joins(const kShape* shape, const Segment& s)
{
    const auto* line = dynamic_cast<const olLn*>(FigureOf(shape));
    if (!line)
        return false;
    const auto near = [](const SPoint& p, double x, double y) {
        return std::hypot(p.x - x * 100, p.y - y * 100) <= 2.0;
    };
    return (near(line->GetStart(), s.x1, s.y1) && near(line->GetEnd(), s.x2, s.y2)) ||
           (near(line->GetStart(), s.x2, s.y2) && near(line->GetEnd(), s.x1, s.y1));
}

// The drawn line shape from the one point to the other, or null.
const kShape* FindSegment(const std::vector<const kShape*>& shapes, const Segment& s)
{
    for (const kShape* shape : shapes)
        if (Joins(shape, s))
            return shape;
    return nullptr;
}

COLORREF LineColour(const kShape* shape)
{
    COLORREF colour = 0x123456;
    shape->GetStyle().GetLineColor(colour);
    return colour;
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
        {"only comments", Dxf({{999, "made by hand"}}), format},
        {"a blank after SECTION", Dxf({{0, "SECTION "}, {2, "ENTITIES"}, {0, "ENDSEC"}}), format},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0", 30), kDxfImport::BinaryText()},
        {"not text", std::string("\x1a\0\nSECTION\n", 11), format + " at line 1"},
        {"nothing", "", format},
        {"no entities section", Dxf({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "EOF"}}),
         "No shapes found in import file"},
        {"only other kinds", Entities({{0, "SOLID"}, {10, "1"}, {0, "3DFACE"}}), "No shapes found in import file"},
        // Groups 1 to 4 are the header's two sections; the first entity's groups follow.
        {"a garbled coordinate", Entities({{0, "LINE"}, {10, "1.5abc"}, {20, "0"}}), format + " at line 14"},
        {"a decimal comma", Entities({{0, "LINE"}, {10, "0"}, {20, "1,5"}}), format + " at line 16"},
        {"an empty coordinate", Entities({{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, ""}}), format + " at line 18"},
        {"no number at all", Entities({{0, "LINE"}, {62, "red"}}), format + " at line 14"},
        {"a garbled code", Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + "1O\n0\n", format + " at line 5"},
        {"a number too large", Entities({{0, "LINE"}, {10, "1e999"}}), format + " at line 14"},
    };
    for (const Case& c : cases) {
        const Imported result = Import(c.text);
        EXPECT_EQ(result.symbol, nullptr) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
    }
    TempDir dir;
    kDxfImport importer;
    std::string error;
    EXPECT_EQ(importer.Import(dir.File("missing.dxf"), kDxfScale, nullptr, error), nullptr);
    // The file and the system's reason follow the reader's own text.
    EXPECT_EQ(error, "Error opening " + dir.File("missing.dxf") + "\n" + dir.File("missing.dxf") + ": " +
                         std::strerror(ENOENT));
    // A pipe or a folder is no file to open, and fails at once.
    {
        const ReaderDeadline deadline;
        const std::vector<std::string> paths = NotAFile(dir, "scene.dxf");
        ASSERT_EQ(paths.size(), 2u);
        for (const auto& [path, reason] : {std::pair{paths[0], EINVAL}, std::pair{paths[1], EISDIR}}) {
            EXPECT_EQ(kDxfImport().Import(path, kDxfScale, nullptr, error), nullptr);
            EXPECT_EQ(error, "Error opening " + path + "\n" + path + ": " + std::strerror(reason));
        }
    }
    // A binary file read from the disk is told apart as well.
    const std::string binary = dir.File("binary.dxf");
    std::ofstream(binary, std::ios::binary) << std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0", 30);
    EXPECT_EQ(kDxfImport().Import(binary, kDxfScale, nullptr, error), nullptr);
    EXPECT_EQ(error, kDxfImport::BinaryText());
    // A file over the limit is refused for its size, before anything of it is read.
    const std::string large = dir.File("large.dxf");
    std::ofstream(large) << Entities({{0, "LINE"}, {10, "10"}, {20, "20"}, {11, "14"}, {21, "22"}});
    std::filesystem::resize_file(large, kDxfImport::kMaxFileBytes + 1);
    EXPECT_EQ(kDxfImport().Import(large, kDxfScale, nullptr, error), nullptr);
    EXPECT_EQ(error, kDxfImport::TooLargeText());
    EXPECT_NE(error.find("too large"), std::string::npos);
}

TEST(kDxfImport, NumbersReadWholeAndCommentsAnywhere)
{
    // Blanks around a number, an integer written as a decimal, a code right-aligned,
    // comments before the first section and between the groups of an entity.
    const std::string text = "999\nmade by hand\n" +
                             Entities({{0, "LINE"}, {999, "start"}, {10, " 1.5 "}, {20, "+2"}, {62, "1.0"},
                                       {11, "-1e1"}, {21, "0"}, {999, "12abc"}});
    const Imported result = Import(text);
    ASSERT_EQ(result.Parts().size(), 1u) << result.error;
    const auto& line = dynamic_cast<const olLn&>(*FigureOf(result.Parts()[0]));
    EXPECT_EQ(line.GetStart(), SPoint(150, 200));
    EXPECT_EQ(line.GetEnd(), SPoint(-1000, 0));
    EXPECT_EQ(LineColour(result.Parts()[0]), 0x0000FFu);
    // A byte order mark before the first line is passed over.
    EXPECT_NE(Import("\xEF\xBB\xBF" + Entities({{0, "LINE"}, {11, "1"}})).symbol, nullptr);
    // Nothing after the end of the file is read.
    EXPECT_NE(Import(Entities({{0, "LINE"}, {11, "1"}}) + "garbage\nafter the end\n").symbol, nullptr);
}

TEST(kDxfImport, AFileBecomesOneSymbolCentredOnTheOrigin)
{
    TempDir dir;
    const std::string path = dir.File("scene.dxf");
    std::ofstream(path) << Entities({{0, "LINE"}, {10, "10"}, {20, "20"}, {11, "14"}, {21, "22"}});
    kDxfImport importer;
    std::string error = "old";
    std::unique_ptr<kRSymb> symbol(importer.Import(path, kDxfScale, nullptr, error));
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
        const char* radius = "10";
    };
    const Case cases[] = {
        {"0 to 359", "0", "359", true, false},
        {"0 to 1", "0", "1", false, false},
        {"one direction", "90", "90", false, true},
        {"359.7 reads as 0", "359.7", "1", false, false},
        // An arc without a radius is a point, never a curved piece to divide by it.
        {"no radius", "0", "90", true, false, "0"},
        {"a radius below 0", "0", "90", true, false, "-3"},
    };
    for (const Case& c : cases) {
        const Imported result = Import(
            Entities({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, c.radius}, {50, c.from}, {51, c.to}, {0, "LINE"}, {11, "1"}}));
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
         {0, "LINE"}, {62, "11"}, {11, "1"},
         {0, "LINE"}, {8, "Off"}, {11, "1"},
         {0, "LINE"}, {8, "Frozen"}, {11, "1"}},
        {{0, "SECTION"}, {2, "TABLES"}, {0, "LAYER"}, {2, "Walls"}, {62, "20"},
         {0, "LAYER"}, {2, "Off"}, {70, "0"}, {62, "-3"}, {0, "LAYER"}, {2, "Frozen"}, {70, "1"}, {62, "3"},
         {0, "ENDSEC"}}));
    const std::vector<const kShape*> parts = result.Parts();
    // Layers switched off (a negative colour) and frozen are imported all the same.
    ASSERT_EQ(parts.size(), 6u);
    // From a quarter of the height below the baseline to the height above it; a frame of
    // odd height loses a unit at its top.
    EXPECT_EQ(FigureOf(parts[0])->GetBounds(), SRect(100, 299, 600, 175));
    EXPECT_EQ(parts[0]->GetText(), "Sedan1");
    EXPECT_EQ(parts[0]->GetAttributeText().rfind("FITTEXTTORECT", 0), 0u);
    EXPECT_EQ(parts[0]->GetAttribute("CSet"), "1");
    COLORREF colour = 1;
    ASSERT_TRUE(parts[0]->GetStyle().FindText()->GetTextColor(colour));
    EXPECT_EQ(colour, 0u) << "white shows black";
    const COLORREF lines[] = {0x003FFF, 0, 0xAAAAFF, 0, 0x00FF00};
    for (size_t i = 0; i < std::size(lines); ++i) {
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
    // The post from its base point (0, 0) to (200, 0), turned about the insertion point
    // (a symbol's bounds hold a unit more on every side).
    EXPECT_EQ(bounds, SRect(999, 201, 1001, -1));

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

// Blocks B1..B<levels>, each inserting the one before ten times (scaled when asked),
// B0 a single line.
std::vector<std::pair<int, std::string>> NestedBlocks(int levels, const char* scale)
{
    std::vector<std::pair<int, std::string>> groups = {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B0"},
                                                       {0, "LINE"}, {11, "1"}, {0, "ENDBLK"}};
    for (int level = 1; level <= levels; ++level) {
        groups.push_back({0, "BLOCK"});
        groups.push_back({2, "B" + std::to_string(level)});
        for (int i = 0; i < 10; ++i) {
            groups.push_back({0, "INSERT"});
            groups.push_back({2, "B" + std::to_string(level - 1)});
            if (scale)
                groups.push_back({41, scale});
        }
        groups.push_back({0, "ENDBLK"});
    }
    groups.push_back({0, "ENDSEC"});
    return groups;
}

TEST(kDxfImport, NestedBlocksWorkWithinTheBound)
{
    // Every copy an insertion makes on the way (the clone, and the placed parts each
    // rebuild makes after scaling and moving it) counts against the bound, so the symbol
    // that comes back, which holds its parts twice, holds no more than the bound: each
    // part of it cost at least two copies. Past the bound the rest is left out without
    // a word, and what fits still comes; a file of nothing but too much has no shapes.
    struct Case {
        int levels;
        const char* scale;
        std::vector<std::string> inserted;
        size_t parts;
    };
    const std::vector<std::string> eight(8, "B3");
    const Case cases[] = {
        {5, nullptr, {"B5", "B5"}, 0},
        {5, nullptr, eight, 1},
        {4, "2", eight, 1},
        {6, "0.5", {"B2", "B3", "B6", "B2"}, 3},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> entities;
        for (const std::string& name : c.inserted) {
            entities.push_back({0, "INSERT"});
            entities.push_back({2, name});
        }
        const Imported result = Import(Entities(entities, NestedBlocks(c.levels, c.scale)));
        EXPECT_EQ(result.Parts().size(), c.parts) << c.levels << " " << c.inserted.size();
        if (c.parts == 0) {
            EXPECT_EQ(result.error, "No shapes found in import file");
            continue;
        }
        ASSERT_NE(result.symbol, nullptr) << c.levels << " " << result.error;
        EXPECT_EQ(result.error, "");
        EXPECT_LE(result.symbol->HeldShapeCount(), kDxfImport::kMaxImportedShapes) << c.levels;
    }
    // An importer given a bound of its own keeps to it, and still brings what fits before
    // it; a bound below one is one.
    kDxfImport bounded(1000);
    std::string error;
    const std::unique_ptr<kRSymb> some(bounded.ImportText(
        Entities({{0, "INSERT"}, {2, "B1"}, {0, "INSERT"}, {2, "B4"}}, NestedBlocks(4, nullptr)), kDxfScale, nullptr,
        error));
    ASSERT_NE(some, nullptr) << error;
    EXPECT_EQ(some->Parts().GetMembers().size(), 1u);
    EXPECT_LE(some->HeldShapeCount(), 1000);
    const std::unique_ptr<kRSymb> one(
        kDxfImport(0).ImportText(Entities({{0, "LINE"}, {11, "1"}}), kDxfScale, nullptr, error));
    EXPECT_NE(one, nullptr) << error;
}

TEST(kDxfImport, TextsInTheFilesEncodingWithTheirCodes)
{
    struct Case {
        const char* file;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"librecad-header.dxf", {"\u2205" "50 \u00B1" "1 45\u00B0 100%"}},
        {"r2007-utf8.dxf", {"Stra\u00DFe \u00E9t\u00E9", "caf\u00E9"}},
        {"cp1252.dxf", {"Caf\u00E9 \u20AC 5", "\u2205 20"}},
    };
    for (const Case& c : cases) {
        const Imported result = ImportCorpusFile(c.file);
        std::vector<std::string> texts;
        for (const kShape* part : result.Parts())
            if (dynamic_cast<const kCfTxt*>(part))
                texts.push_back(part->GetText());
        EXPECT_EQ(texts, c.texts) << c.file;
    }
    // The codes one by one; a code not known stands as written.
    const std::pair<const char*, const char*> codes[] = {
        {"%%D%%P%%C", "\u00B0\u00B1\u2205"},   {"%%u12%%u %%o3", "12 3"}, {"%%065%%66", "AB"},
        {"100%%%", "100%"},                     {"%%x %", "%%x %"},        {"\\U+00e9\\U+00", "\u00E9\\U+00"},
        {"\\U+D800", "\uFFFD"},                 {"%%", "%%"},
    };
    for (const auto& [written, shown] : codes)
        EXPECT_EQ(kDxfText::ReplaceCodes(written), shown) << written;
    // Code pages: another Windows code page by its name; UTF-8 from the 2007 format on,
    // bytes that are no UTF-8 replaced; 1252 when the header names none or one not known.
    EXPECT_EQ(kDxfText("AC1015", "ANSI_1251").Decode("\xC4\xEE\xEC"), "\u0414\u043E\u043C");
    EXPECT_EQ(kDxfText("AC1024", "ANSI_1251").Decode("\xC3\xA9\xE9"), "\u00E9\uFFFD");
    EXPECT_EQ(kDxfText("", "").Decode("\xE9"), "\u00E9");
    EXPECT_EQ(kDxfText("AC1018", "ANSI_99999").Decode("\xE9"), "\u00E9");
}

TEST(kDxfImport, TextsKeepTheirOwnRotation)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> groups;
        double degrees; // the box's angle, counter-clockwise
    };
    const std::vector<Case> cases = {
        {"second point on the first", {{50, "30"}, {11, "1"}, {21, "2"}}, 30},
        {"second point on the first, no rotation", {{11, "1"}, {21, "2"}}, 0},
        {"centred, second point elsewhere", {{72, "1"}, {11, "3"}, {21, "5"}}, 0},
        {"aligned, sloping down", {{72, "3"}, {11, "5"}, {21, "-2"}}, -45},
        {"fitted, sloping up", {{72, "5"}, {11, "5"}, {21, "6"}}, 45},
        {"aligned on one point", {{72, "3"}, {50, "10"}, {11, "1"}, {21, "2"}}, 10},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> text = {{0, "TEXT"}, {10, "1"}, {20, "2"}, {40, "1"}, {1, "Stop"}};
        text.insert(text.end(), c.groups.begin(), c.groups.end());
        const Imported result = Import(Entities(text));
        ASSERT_EQ(result.Parts().size(), 1u) << c.what;
        const auto* box = dynamic_cast<const cfRect*>(FigureOf(result.Parts()[0]));
        ASSERT_NE(box, nullptr) << c.what;
        const double turned = std::remainder(box->GetAngle() - DegToRad(c.degrees), 2 * M_PI);
        EXPECT_NEAR(turned, 0.0, 1e-3) << c.what << ": " << box->GetAngle();
    }
    // Heights of 0 and below, and one past the coordinates, give no text.
    for (const char* height : {"0", "-1", "-1e30", "1e30"})
        EXPECT_EQ(Import(Entities({{0, "TEXT"}, {10, "1"}, {20, "2"}, {40, height}, {1, "Stop"}})).symbol, nullptr)
            << height;
}

// A point of a text box, in feet.
struct Corner {
    double x, y;
};
using Corners = std::array<Corner, 4>;

Corners Upright(double left, double bottom, double right, double top)
{
    return {{{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
}

// Whether the shape is a text box whose corners lie, in some order, within a hundredth of a
// text height of three feet of the given ones.
::testing::AssertionResult HasCorners(const kShape* shape, const Corners& want)
{
    const auto* box = dynamic_cast<const cfRect*>(FigureOf(shape));
    if (!dynamic_cast<const kCfTxt*>(shape) || !box)
        return ::testing::AssertionFailure() << "no text box";
    std::string got;
    for (int i = 0; i < 4; ++i)
        got += " (" + std::to_string(box->GetCorner(i).x / 100.0) + ", " + std::to_string(box->GetCorner(i).y / 100.0) + ")";
    for (const Corner& c : want) {
        bool found = false;
        for (int i = 0; i < 4; ++i)
            found = found || std::hypot(box->GetCorner(i).x - c.x * 100, box->GetCorner(i).y - c.y * 100) <= 3.0;
        if (!found)
            return ::testing::AssertionFailure() << "no corner at (" << c.x << ", " << c.y << "); corners" << got;
    }
    return ::testing::AssertionSuccess();
}

TEST(kDxfImport, TextBoxesWhereTheFilePutsThem)
{
    // "ABCD" 3 ft high: its box is 2 x 1.25 x 3 x 4 / 3 = 10 ft wide and reaches from
    // 0.75 ft below the baseline to 3 ft above it. Its first point is (1, 2), its
    // alignment point (20, 10), which places every text but one left on its baseline.
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> groups;
        Corners corners;
    };
    const std::vector<Case> cases = {
        {"left, baseline", {}, Upright(1, 1.25, 11, 5)},
        {"centre, baseline", {{72, "1"}}, Upright(15, 9.25, 25, 13)},
        {"right, baseline", {{72, "2"}}, Upright(10, 9.25, 20, 13)},
        {"left, bottom", {{73, "1"}}, Upright(20, 10, 30, 13.75)},
        {"centre, bottom", {{72, "1"}, {73, "1"}}, Upright(15, 10, 25, 13.75)},
        {"right, bottom", {{72, "2"}, {73, "1"}}, Upright(10, 10, 20, 13.75)},
        {"left, middle", {{73, "2"}}, Upright(20, 7.75, 30, 11.5)},
        {"centre, middle", {{72, "1"}, {73, "2"}}, Upright(15, 7.75, 25, 11.5)},
        {"right, middle", {{72, "2"}, {73, "2"}}, Upright(10, 7.75, 20, 11.5)},
        {"left, top", {{73, "3"}}, Upright(20, 6.25, 30, 10)},
        {"centre, top", {{72, "1"}, {73, "3"}}, Upright(15, 6.25, 25, 10)},
        {"right, top", {{72, "2"}, {73, "3"}}, Upright(10, 6.25, 20, 10)},
        {"middle: the box's centre", {{72, "4"}}, Upright(15, 8.125, 25, 11.875)},
        {"backward", {{71, "2"}}, Upright(-9, 1.25, 1, 5)},
        {"backward, right", {{71, "2"}, {72, "2"}}, Upright(20, 9.25, 30, 13)},
        {"upside down", {{71, "4"}}, Upright(1, -1, 11, 2.75)},
        // Top at 10 puts the baseline at 7; upside down the box hangs from it.
        {"both, right, top", {{71, "6"}, {72, "2"}, {73, "3"}}, Upright(20, 4, 30, 7.75)},
        {"a fifth as wide", {{41, "0.2"}}, Upright(1, 1.25, 3, 5)},
        {"half as wide again, centred", {{41, "1.5"}, {72, "1"}}, Upright(12.5, 9.25, 27.5, 13)},
        // About (20, 10), the box from (-5, -2.25) to (5, 1.5), turned by 30 degrees:
        // (x cos 30 - y sin 30, x sin 30 + y cos 30).
        {"centred on the middle, turned 30",
         {{72, "1"}, {73, "2"}, {50, "30"}},
         {{{16.7949, 5.5514}, {25.4551, 10.5514}, {23.5801, 13.7990}, {14.9199, 8.7990}}}},
        // From (1, 2) to (9, 8): 10 ft along (0.8, 0.6), up (-0.6, 0.8).
        {"aligned", {{72, "3"}, {11, "9"}, {21, "8"}}, {{{1.45, 1.4}, {9.45, 7.4}, {7.2, 10.4}, {-0.8, 4.4}}}},
        {"fitted, width factor ignored", {{72, "5"}, {11, "13"}, {21, "2"}, {41, "0.2"}}, Upright(1, 1.25, 13, 5)},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> text = {{0, "TEXT"}, {10, "1"}, {20, "2"}, {40, "3"}, {1, "ABCD"}};
        std::vector<std::pair<int, std::string>> groups = c.groups;
        if (std::none_of(groups.begin(), groups.end(), [](const auto& group) { return group.first == 11; }))
            groups.insert(groups.end(), {{11, "20"}, {21, "10"}});
        text.insert(text.end(), groups.begin(), groups.end());
        const Imported result = Import(Entities(text));
        ASSERT_EQ(result.Parts().size(), 1u) << c.what << ": " << result.error;
        EXPECT_TRUE(HasCorners(result.Parts()[0], c.corners)) << c.what;
    }

    // The letters, narrower than their box, keep to the anchor's side of it.
    const struct {
        const char* across;
        const char* flags;
        BYTE side;
    } sides[] = {{"0", "0", Sdc::kAlignLeft},  {"1", "0", Sdc::kAlignCentre}, {"2", "0", Sdc::kAlignRight},
                 {"4", "0", Sdc::kAlignCentre}, {"5", "0", Sdc::kAlignCentre}, {"0", "2", Sdc::kAlignRight},
                 {"2", "6", Sdc::kAlignLeft}};
    for (const auto& c : sides) {
        const Imported result = Import(Entities({{0, "TEXT"}, {10, "1"}, {20, "2"}, {40, "3"}, {1, "ABCD"},
                                                 {72, c.across}, {71, c.flags}, {11, "20"}, {21, "10"}}));
        ASSERT_EQ(result.Parts().size(), 1u) << result.error;
        BYTE side = 99;
        EXPECT_TRUE(result.Parts()[0]->GetStyle().FindText()->GetHAlign(side));
        EXPECT_EQ(side, c.side) << c.across << " " << c.flags;
    }

    // Right-aligned at (4, 0) in a block, from (-6, -0.75) to (4, 3): placed at (50, 0)
    // mirrored in x, and at (50, 20) mirrored in y.
    const std::vector<std::pair<int, std::string>> blocks = {
        {0, "SECTION"}, {2, "BLOCKS"},
        {0, "BLOCK"}, {2, "Tag"}, {10, "0"}, {20, "0"},
        {0, "TEXT"}, {10, "-6"}, {20, "0"}, {40, "3"}, {1, "ABCD"}, {72, "2"}, {11, "4"}, {21, "0"},
        {0, "ENDBLK"},
        {0, "ENDSEC"}};
    const Imported mirrored = Import(Entities(
        {{0, "INSERT"}, {2, "Tag"}, {10, "50"}, {20, "0"}, {41, "-1"},
         {0, "INSERT"}, {2, "Tag"}, {10, "50"}, {20, "20"}, {42, "-1"}},
        blocks));
    const std::vector<const kShape*> drawn = DrawnShapes(mirrored);
    ASSERT_EQ(drawn.size(), 2u) << mirrored.error;
    EXPECT_TRUE(HasCorners(drawn[0], Upright(46, -0.75, 56, 3)));
    EXPECT_TRUE(HasCorners(drawn[1], Upright(44, 17, 54, 20.75)));
}

TEST(kDxfImport, PaperSpaceIsLeftOut)
{
    // The title block, notes and sheet blocks of paper space around a model of a line from
    // (0, 0) to (10, 5) and a circle within it.
    const std::vector<std::pair<int, std::string>> blocks = {
        {0, "SECTION"}, {2, "BLOCKS"},
        {0, "BLOCK"}, {2, "Title"}, {0, "LINE"}, {10, "-30"}, {11, "72"}, {21, "54"}, {0, "ENDBLK"},
        {0, "BLOCK"}, {2, "*Paper_Space"}, {0, "LINE"}, {11, "200"}, {21, "200"}, {0, "ENDBLK"},
        {0, "BLOCK"}, {2, "*PAPER_SPACE0"}, {0, "LINE"}, {11, "-200"}, {21, "200"}, {0, "ENDBLK"},
        {0, "ENDSEC"}};
    const std::vector<std::pair<int, std::string>> paper = {
        {0, "INSERT"}, {67, "1"}, {2, "Title"},
        {0, "TEXT"}, {67, "1"}, {10, "60"}, {20, "-10"}, {40, "2"}, {1, "Scale 1:200"},
        {0, "LINE"}, {67, "1"}, {10, "-40"}, {20, "-40"}, {11, "80"}, {21, "60"},
        {0, "INSERT"}, {2, "*Paper_Space"},
        {0, "INSERT"}, {2, "*PAPER_SPACE0"}};
    std::vector<std::pair<int, std::string>> both = {
        {0, "LINE"}, {11, "10"}, {21, "5"},
        {0, "CIRCLE"}, {67, "0"}, {10, "5"}, {20, "2"}, {40, "1"}};
    both.insert(both.end(), paper.begin(), paper.end());
    const Imported model = Import(Entities(both, blocks));
    ASSERT_EQ(model.Parts().size(), 2u) << model.error;
    SRect extent = FigureOf(model.Parts()[0])->GetBounds();
    extent.Union(FigureOf(model.Parts()[1])->GetBounds());
    EXPECT_EQ(extent, SRect(0, 500, 1000, 0));

    const Imported sheetsOnly = Import(Entities(paper, blocks));
    EXPECT_EQ(sheetsOnly.symbol, nullptr);
    EXPECT_EQ(sheetsOnly.error, "No shapes found in import file");
}

TEST(kDxfImport, ColoursByLayerAndByBlock)
{
    const Imported header = ImportCorpusFile("librecad-header.dxf");
    const std::vector<const kShape*> parts = header.Parts();
    ASSERT_EQ(parts.size(), 5u) << header.error;
    EXPECT_EQ(LineColour(parts[0]), 0x0000FFu) << "BYLAYER on the red layer";
    EXPECT_EQ(LineColour(parts[1]), 0x0000FFu) << "no colour: as the layer";
    EXPECT_EQ(LineColour(parts[2]), 0x00FFFFu) << "yellow layer";
    COLORREF text = 0;
    ASSERT_TRUE(parts[4]->GetStyle().FindText()->GetTextColor(text));
    EXPECT_EQ(text, 0x00FFFFu);

    // Outer placed at (10, 10) twice its size, blue, on the yellow layer; it places Inner,
    // defined after it, at (3, 1) from its base point (1, 1), turned 90 degrees, green.
    const Imported nested = ImportCorpusFile("nested-insert.dxf");
    const std::vector<const kShape*> drawn = DrawnShapes(nested);
    struct Expected {
        const char* what;
        Segment segment;
        COLORREF colour;
    };
    const Expected expected[] = {
        {"the line of the drawing, on the white layer 0", {0, 0, 1, 0}, 0},
        {"Inner's by-block line in green Inner", {14, 10, 14, 12}, 0x00FF00},
        {"Outer's by-block line in blue Outer", {10, 10, 10, 14}, 0xFF0000},
        {"Outer's line on layer 0 on the yellow layer", {10, 10, 18, 10}, 0x00FFFF},
    };
    for (const Expected& e : expected) {
        const kShape* shape = FindSegment(drawn, e.segment);
        ASSERT_NE(shape, nullptr) << e.what;
        EXPECT_EQ(LineColour(shape), e.colour) << e.what;
    }
    // Inner's text, on layer 0 in a block, draws as a text in the colour of the layer Outer
    // is placed on (Inner on layer 0 in Outer takes it too): yellow letters, no frame.
    const kShape* letter = nullptr;
    for (const kShape* shape : drawn)
        if (dynamic_cast<const kCfTxt*>(shape))
            letter = shape;
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->GetText(), "A");
    EXPECT_EQ(LineColour(letter), kNoColor);
    ASSERT_TRUE(letter->GetStyle().FindText()->GetTextColor(text));
    EXPECT_EQ(text, 0x00FFFFu);
    SRect bounds;
    letter->GetBounds(bounds);
    // Inner's text starts at (0, 1), turned 90 degrees to (-1, 0), moved to (1, 0), doubled
    // and moved to (12, 10): its box rises from there, lying to the left of its baseline
    // but for the quarter of its doubled height (0.25 ft) the lowest letters reach below it.
    EXPECT_NEAR(bounds.right, 1225, 2);
    EXPECT_NEAR(bounds.bottom, 1000, 2);
    EXPECT_GT(bounds.top, bounds.bottom);
}

TEST(kDxfImport, InsertionsByBasePointScaleAndRotation)
{
    const Imported result = ImportCorpusFile("inserts.dxf");
    ASSERT_EQ(result.Parts().size(), 5u) << result.error;
    const std::vector<const kShape*> drawn = DrawnShapes(result);
    ASSERT_EQ(drawn.size(), 10u);
    // The L's legs from its base point: up (0, 8) and across (3, 0), each insertion's
    // pair worked out by hand: s = sin 30 = 0.5, c = cos 30, r = 1 / sqrt 2.
    const double c = std::sqrt(3.0) / 2;
    const double r = std::sqrt(0.5);
    const struct {
        const char* what;
        Segment up, across;
    } cases[] = {
        {"turned 90 at (10, 0)", {10, 0, 10 - 8, 0}, {10, 0, 10, 3}},
        {"X mirrored at (20, 0)", {20, 0, 20, 8}, {20, 0, 20 - 3, 0}},
        {"X 2, Y 0.5, turned 30 at (30, 0)", {30, 0, 30 - 4 * 0.5, 4 * c}, {30, 0, 30 + 6 * c, 6 * 0.5}},
        {"Y mirrored, turned 45 at (40, 0)", {40, 0, 40 + 8 * r, -8 * r}, {40, 0, 40 + 3 * r, 3 * r}},
        {"seen from below at (50, 0)", {-50, 0, -50, 8}, {-50, 0, -53, 0}},
    };
    for (const auto& e : cases) {
        EXPECT_NE(FindSegment(drawn, e.up), nullptr) << e.what;
        EXPECT_NE(FindSegment(drawn, e.across), nullptr) << e.what;
    }
}

TEST(kDxfImport, ExtrusionDownwardMirrors)
{
    const Imported result = ImportCorpusFile("ocs-mirrored.dxf");
    const std::vector<const kShape*> parts = result.Parts();
    ASSERT_EQ(parts.size(), 3u) << result.error;
    // The quarter arc about (5, 0) from 0 to 90 degrees, mirrored: about (-5, 0), from
    // (-7, 0) round to (-5, 2), within their box.
    const auto* arc = dynamic_cast<const olArc*>(FigureOf(parts[0]));
    ASSERT_NE(arc, nullptr);
    EXPECT_LE(arc->ArcCentre().Distance(SPoint(-500, 0)), 2.0);
    const SRect box = arc->GetBounds();
    EXPECT_NEAR(box.left, -700, 2);
    EXPECT_NEAR(box.right, -500, 2);
    EXPECT_NEAR(box.bottom, 0, 2);
    EXPECT_NEAR(box.top, 200, 2);
    EXPECT_EQ(FigureOf(parts[1])->GetBounds(), SRect(-400, 400, -200, 200));
    const auto* polyline = dynamic_cast<const olPolyArc*>(FigureOf(parts[2]));
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->GetStart(), SPoint(-100, 100));
    EXPECT_EQ(polyline->GetEnd(), SPoint(-200, 200));
}

TEST(kDxfImport, MeshesByTheirEdgesOnly)
{
    const Imported result = ImportCorpusFile("meshes.dxf");
    const std::vector<const kShape*> drawn = DrawnShapes(result);
    // The polyface: its first face a closed triangle, of its second the two edges that are
    // not hidden. The 2 x 3 mesh: two rows and three columns.
    ASSERT_EQ(drawn.size(), 2u + 5u) << result.error;
    for (const kShape* shape : drawn) {
        const SRect bounds = FigureOf(shape)->GetBounds();
        EXPECT_GE(bounds.left, 1000) << "no line to the origin";
        EXPECT_GE(bounds.bottom, 1000);
    }
    const SRect face = FigureOf(drawn[0])->GetBounds();
    EXPECT_EQ(face, SRect(1000, 1400, 1400, 1000));
    EXPECT_NE(FindSegment(drawn, {20, 10, 20, 11}), nullptr);
    EXPECT_NE(FindSegment(drawn, {22, 10, 22, 11}), nullptr);
}

TEST(kDxfImport, PointsSizedByTheScreenGetASmallMark)
{
    // The header asks for crosses 5% of the screen: a fixed mark two inches across.
    const Imported result = ImportCorpusFile("librecad-header.dxf");
    ASSERT_EQ(result.Parts().size(), 5u) << result.error;
    std::vector<const kShape*> mark;
    DrawnShapes(result.Parts()[3], false, mark);
    ASSERT_EQ(mark.size(), 2u);
    const double h = (kDxfScale.WorldToLogical(2.0 / 12) / 2) / 100.0;
    EXPECT_TRUE(Joins(mark[0], {3 - h, 4 - h, 3 + h, 4 + h}));
    EXPECT_TRUE(Joins(mark[1], {3 - h, 4 + h, 3 + h, 4 - h}));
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
    ExpectOneStep("import", [&] { Command(37002); }, true, "Import");
    const auto& members = Layer()->Members().GetMembers();
    ASSERT_EQ(members.size(), 1u);
    auto* symbol = dynamic_cast<kRSymb*>(members.front().get());
    ASSERT_NE(symbol, nullptr);
    SRect bounds;
    symbol->GetBounds(bounds);
    EXPECT_LE(bounds.Center().Distance(SPoint(0, 0)), 1.0);
}

} // namespace
