#include "resources/ProgramResourceData.h"
#include "resources/ProgramResources.h"
#include "resources/StringTableFile.h"
#include "platform/services/Cursors.h"
#include "platform/services/StringTable.h"
#include "TempDir.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

StringTableFile ReadSourceTable(const std::string& name)
{
    StringTableFile table;
    const std::string text = ReadFile(std::string(CORVANE_SOURCE_DIR) + "/resources/" + name);
    EXPECT_FALSE(text.empty()) << name;
    EXPECT_TRUE(table.Parse(text)) << name << ':' << table.Errors().front().line << ": "
                                   << table.Errors().front().message;
    return table;
}

// The test main loads the resources; the compiled tables are the data files, entry for entry.
TEST(ProgramResources, CompiledTablesAreTheDataFiles)
{
    const StringTableFile strings = ReadSourceTable("strings.txt");
    EXPECT_EQ(strings.Entries().size(), kProgramStringCount);
    for (const auto& entry : strings.Entries())
        EXPECT_EQ(LoadString(entry.id), entry.text) << "strings.txt:" << entry.line;

    const StringTableFile cursors = ReadSourceTable("cursors.txt");
    EXPECT_EQ(cursors.Entries().size(), kProgramCursorCount);
    for (const auto& entry : cursors.Entries())
        EXPECT_EQ(CursorId(LoadResourceCursor(entry.id)), entry.id) << "cursors.txt:" << entry.line;
}

TEST(ProgramResources, TextsAsTheProgramShowsThem)
{
    const struct
    {
        UINT id;
        const char* text;
    } cases[] = {
        {88, "Error: Unable to read this drawing.\nThis drawing was created by a later release of %1.\n"
             "Please contact your software vendor or Halvorn for upgrade information."},
        {95, "Error: Unable to read this drawing.\nThis file was not created by %1 or the drawing has "
             "been corrupted. "},
        {31, "Line"},
        {32, "Arc"},
        {68, "To draw a line: click and drag to stretch the line, then release the mouse button."},
        {69, "To draw an arc: click and drag to stretch the arc, then release the mouse button."},
        {84, "Enter the font size in inches, centimeters or points. \n\nExamples:\n\n\t14 in\n\t33 cm\n\t8 Pts"},
        {86, "Please enter the width using this form:\n4 in\nor\n7 cm"},
        {144, "Median Tool"},
        {149, "Crosswalk Tool"},
        {37007, "To draw a crosswalk: click and drag to stretch the crosswalk, then release the mouse button."},
        {59, "Aign Text"},
        {160, "Examples:\r\n\t17  6\tis 17 feet 6 inches\r\n\t12  5.5\tis 12 feet 5 1/2 inches."},
        {32828, "Flip Front to Back\nFlip"},
        {40026, "Stripe Eraser\nStripe Eraser"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadString(c.id), c.text) << "string " << c.id;

    // The messages fill in the product name where %1 stands.
    EXPECT_EQ(AfxFormatString1(95, "Corvane Draw"),
              "Error: Unable to read this drawing.\nThis file was not created by Corvane Draw or the "
              "drawing has been corrupted. ");
}

// Every cursor id the figures, shapes, grips and windows ask for.
TEST(ProgramResources, EveryProgramCursorLoadsWithItsHotSpotOnThePicture)
{
    const UINT ids[] = {95, 97, 98, 133, 145, 146, 148, 149, 150, 151, 152, 5001, 5100, 5102, 5104};
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        const HCURSOR cursor = LoadResourceCursor(id);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(CursorId(cursor), id);
        EXPECT_FALSE(IsStandardCursor(cursor));

        const QCursor shown = ToQCursor(cursor);
        ASSERT_EQ(shown.shape(), Qt::BitmapCursor);
        const QImage picture = shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull());
        const QPoint hot = shown.hotSpot();
        ASSERT_TRUE(picture.rect().contains(hot)) << hot.x() << ", " << hot.y();
        // The spot that acts is drawn, and the picture is see-through around its shape.
        EXPECT_EQ(qAlpha(picture.pixel(hot)), 255);
        EXPECT_EQ(qAlpha(picture.pixel(picture.width() - 1, 0)) | qAlpha(picture.pixel(0, picture.height() - 1)),
                  0);
    }
}

TEST(ProgramResources, LoadingAgainPutsBackWhatWasReplaced)
{
    SetString(31, "Something else");
    SetCursorResource(97, QImage(), 0, 0);
    ASSERT_EQ(LoadResourceCursor(97), nullptr);
    LoadProgramResources();
    EXPECT_EQ(LoadString(31), "Line");
    EXPECT_EQ(CursorId(LoadResourceCursor(97)), 97u);
}

// The build step refuses a damaged table and leaves no table behind for the compiler.
TEST(ProgramResources, CompilerFailsOnDamagedDataAndWritesNothing)
{
    TempDir dir;
    const std::string cursors = dir.File("cursors.txt");
    const std::string output = dir.File("tables.cpp");
    const std::string errors = dir.File("errors.txt");
    WriteFile(dir.File("dot.xpm"), "\"1 1 1 1 0 0\",\n\". c #000000\",\n\".\"\n");
    WriteFile(cursors, "5\tdot.xpm\n");
    const auto run = [&](const std::string& strings) {
        WriteFile(dir.File("strings.txt"), strings);
        const std::string command = std::string("\"") + CORVANE_RC + "\" \"" + dir.File("strings.txt") + "\" \"" +
                                    cursors + "\" \"" + output + "\" 2>\"" + errors + "\"";
        return std::system(command.c_str());
    };

    ASSERT_EQ(run("31\tLine\n32\tA\\nrc\n"), 0) << ReadFile(errors);
    const std::string tables = ReadFile(output);
    EXPECT_NE(tables.find("{32, \"A\\012\"\n        \"rc\", 4}"), std::string::npos) << tables;
    EXPECT_NE(tables.find("{5, 1, 1, 0, 0, kCursor5}"), std::string::npos) << tables;

    EXPECT_NE(run("31\tLine\n32 Arc\n"), 0);
    EXPECT_NE(ReadFile(errors).find("strings.txt:2: error: no tab"), std::string::npos) << ReadFile(errors);
    EXPECT_FALSE(std::ifstream(output).good()); // the earlier table is gone too

    WriteFile(dir.File("dot.xpm"), "\"1 1 1 1 1 0\",\n\". c #000000\",\n\".\"\n");
    EXPECT_NE(run("31\tLine\n"), 0);
    EXPECT_NE(ReadFile(errors).find("cursors.txt:1: error: cursor 5 has no usable picture"), std::string::npos)
        << ReadFile(errors);
    EXPECT_FALSE(std::ifstream(output).good());
}

} // namespace
