/*
 * Checks the program's resources on their whole way from text tables to loaded objects. The table
 * parsers are fed sound and damaged texts; the project's own data files are parsed afresh and
 * compared with what the loading functions return; and the resource compiler is run as a separate
 * process on small tables in a temporary directory. The loaded resources are shared by the whole
 * process, so a test that replaces some has to load them again.
 */
#include "resources/ProgramResourceData.h"
#include "resources/ProgramResources.h"
#include "resources/AcceleratorTableFile.h"
#include "resources/BitmapTableFile.h"
#include "resources/CursorTableFile.h"
#include "resources/DialogTemplateFile.h"
#include "resources/MenuTableFile.h"
#include "resources/StringTableFile.h"
#include "platform/services/AcceleratorResource.h"
#include "platform/services/CMenu.h"
#include "platform/services/Cursors.h"
#include "platform/services/ResourceBitmap.h"
#include "platform/services/StringTable.h"
#include "platform/services/ToolBarResource.h"
#include "MenuOutline.h"
#include "TempDir.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so a caller that needs the file has to check for that.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // compiler is started. An earlier file of that name is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// Uses EXPECT, not ASSERT, because a fatal assertion can only return from a void function. After a
// failure the caller still gets a table, possibly an empty one.
StringTableFile ReadSourceTable(const std::string& name)
{
    StringTableFile table;
    const std::string text = ReadFile(std::string(CORVANE_SOURCE_DIR) + "/resources/" + name);
    EXPECT_FALSE(text.empty()) << name;
    // The error texts after << are evaluated only when Parse fails, so front() is not called on
    // the empty list of a sound table.
    EXPECT_TRUE(table.Parse(text)) << name << ':' << table.Errors().front().line << ": "
                                   << table.Errors().front().message;
    return table;
}

// The test main loads the resources; the compiled tables are the data files, entry for entry.
TEST(ProgramResources, CompiledTablesAreTheDataFiles)
{
    const StringTableFile strings = ReadSourceTable("strings.txt");
    // The loop below finds entries missing from the program or different there; only this count
    // finds one that the program has and the file has not.
    EXPECT_EQ(strings.Entries().size(), kProgramStringCount);
    for (const auto& entry : strings.Entries())
        EXPECT_EQ(LoadString(entry.id), entry.text) << "strings.txt:" << entry.line;

    CursorTableFile cursors;
    ASSERT_TRUE(cursors.Parse(ReadFile(std::string(CORVANE_SOURCE_DIR) + "/resources/cursors.txt")));
    EXPECT_EQ(cursors.Entries().size(), kProgramCursorCount);
    for (const auto& entry : cursors.Entries()) {
        // The handle is turned back into its number or name, which shows that the lookup gave this
        // very cursor and not just some cursor.
        if (entry.name.empty())
            EXPECT_EQ(CursorId(LoadResourceCursor(entry.id)), entry.id) << "cursors.txt:" << entry.line;
        else
            EXPECT_EQ(CursorName(LoadResourceCursor(entry.name)), entry.name) << "cursors.txt:" << entry.line;
    }
}

// The bitmaps, toolbars and accelerators the program registers are those of their files.
TEST(ProgramResources, BitmapsToolbarsAndAcceleratorsAreTheDataFiles)
{
    BitmapTableFile bitmaps;
    ASSERT_TRUE(bitmaps.Parse(ReadFile(std::string(CORVANE_SOURCE_DIR) + "/resources/bitmaps.txt")));
    for (const auto& bitmap : bitmaps.Bitmaps()) {
        ResourceBitmap loaded;
        EXPECT_TRUE(bitmap.name.empty() ? loaded.LoadBitmap(bitmap.id) : loaded.LoadBitmap(bitmap.name))
            << "bitmaps.txt:" << bitmap.line;
    }
    // Without this an empty list would let the loop pass with nothing compared.
    ASSERT_FALSE(bitmaps.ToolBars().empty());
    for (const auto& toolBar : bitmaps.ToolBars()) {
        // A toolbar has the number of the bitmap that holds its button pictures.
        const ToolBarResource* loaded = FindToolBarResource(toolBar.resource.id);
        ASSERT_NE(loaded, nullptr) << toolBar.resource.id;
        // Compares the separators too: they stand in the list as 0 between the command ids.
        EXPECT_EQ(loaded->buttons, toolBar.resource.buttons);
        EXPECT_EQ(loaded->cx, toolBar.resource.cx);
    }
    // Button pictures load by any spelling of their names.
    ResourceBitmap up;
    EXPECT_TRUE(up.LoadBitmap("RingNextU"));

    AcceleratorTableFile accelerators;
    ASSERT_TRUE(accelerators.Parse(ReadFile(std::string(CORVANE_SOURCE_DIR) + "/resources/accelerators.txt")));
    for (const auto& table : accelerators.Tables()) {
        const AcceleratorResource* loaded = FindAcceleratorResource(table.id);
        ASSERT_NE(loaded, nullptr) << table.id;
        // Has to be fatal, since the loop uses one index for both lists.
        ASSERT_EQ(loaded->entries.size(), table.entries.size());
        for (size_t i = 0; i < table.entries.size(); ++i) {
            EXPECT_EQ(loaded->entries[i].keys, table.entries[i].keys);
            EXPECT_EQ(loaded->entries[i].command, table.entries[i].command);
        }
    }
    // The main frame's table: Ctrl+Z and Alt+Backspace undo, Ctrl+A redoes (the menus
    // say so).
    const AcceleratorResource* main = FindAcceleratorResource(800);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->entries.size(), 19u);
    EXPECT_EQ(FindAcceleratorResource(5)->entries.size(), 17u);
}

// Each key a menu names after its item's tab runs that item's command: the menus of the
// main window, the document windows (table 800; table 5 while editing an embedded drawing)
// and the layers' right-click menus.
TEST(ProgramResources, EveryKeyAMenuNamesRunsItsCommand)
{
    // A std::function and not a plain lambda, because it calls itself for submenus. It captures
    // its own variable by reference, which holds as long as it is called only inside this test.
    const std::function<void(const CMenu&, const AcceleratorResource&, std::vector<std::string>&)> check =
        [&check](const CMenu& menu, const AcceleratorResource& table, std::vector<std::string>& named) {
            for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
                // A submenu is searched in its turn and then skipped: the keys belong to the items
                // inside it, and the item that opens it runs no command.
                if (const CMenu* sub = menu.GetSubMenu(i)) {
                    check(*sub, table, named);
                    continue;
                }
                const std::string text = menu.GetMenuString(i);
                const size_t tab = text.find('\t');
                if (tab == std::string::npos)
                    continue;
                // "&Undo\tCtrl+Z" has its tab at position 5, which leaves "Ctrl+Z", the spelling
                // the accelerator table uses.
                const std::string keys = text.substr(tab + 1);
                named.push_back(keys);
                // Keys and command must match in the same entry. One command may have several
                // keys, as undo has Ctrl+Z and Alt+Backspace, so entries with the same command and
                // other keys are passed over.
                bool found = false;
                for (const AcceleratorEntry& entry : table.entries)
                    found = found || (entry.keys == keys && entry.command == menu.GetMenuItemID(i));
                EXPECT_TRUE(found) << keys << " of " << text << " in table " << table.id;
            }
        };
    // Pairs of a menu and the accelerator table in force while it is shown. A new menu that names
    // keys needs a pair here to be checked.
    for (const auto& [menuId, tableId] :
         {std::pair{800u, 800u}, {801u, 800u}, {5u, 5u}, {135u, 800u}, {136u, 800u}, {5143u, 9110u}}) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(menuId)) << menuId;
        const AcceleratorResource* table = FindAcceleratorResource(tableId);
        ASSERT_NE(table, nullptr);
        std::vector<std::string> named;
        check(menu, *table, named);
        // A menu in which no tab was found would pass without one comparison; this makes it fail.
        EXPECT_FALSE(named.empty()) << menuId;
    }
}

TEST(ProgramResources, TextsAsTheProgramShowsThem)
{
    // Texts are compared character by character, so the blank at the end of 95, the tabs of 84 and
    // the CR LF line ends of 160 are part of what is expected. A %1 stays as it is in a loaded
    // string.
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

// The spot that acts is drawn, and the picture is see-through around its shape.
void ExpectUsableCursor(HCURSOR cursor)
{
    // A fatal failure leaves only this helper; the test that called it goes on with its next line.
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(IsStandardCursor(cursor));
    const QCursor shown = ToQCursor(cursor);
    ASSERT_EQ(shown.shape(), Qt::BitmapCursor);
    // Converted to a format with an alpha channel, so that qAlpha reads the same kind of pixel
    // whatever format the pixmap gives.
    const QImage picture = shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    const QPoint hot = shown.hotSpot();
    // Checked before the pixel is read, as QImage has no valid pixel outside its rectangle.
    ASSERT_TRUE(picture.rect().contains(hot)) << hot.x() << ", " << hot.y();
    EXPECT_EQ(qAlpha(picture.pixel(hot)), 255);
    // The two alpha values are joined with |, so the result is 0 only if both corners are fully
    // transparent; one opaque corner gives 255. The top left corner is not asked, because a cursor
    // may have its hot spot there, and that pixel must be opaque.
    EXPECT_EQ(qAlpha(picture.pixel(picture.width() - 1, 0)) | qAlpha(picture.pixel(0, picture.height() - 1)), 0);
}

// Every cursor id the figures, shapes, grips and windows ask for, and every name the
// stripe painter asks for (in any spelling).
TEST(ProgramResources, EveryProgramCursorLoadsWithItsHotSpotOnThePicture)
{
    const UINT ids[] = {95, 97, 98, 133, 145, 146, 148, 149, 150, 151, 152, 5001, 5100, 5102, 5104};
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        const HCURSOR cursor = LoadResourceCursor(id);
        ExpectUsableCursor(cursor);
        // A cursor loaded by number has an empty name, and one loaded by name has the number 0, so
        // a handle tells which way it is known.
        EXPECT_EQ(CursorId(cursor), id);
        EXPECT_EQ(CursorName(cursor), "");
    }
    const char* names[] = {"PTRNINVISIBLE", "PTRNSINGLESOLID", "PTRNDASH",   "PTRNDOUBLESOLID",
                           "PTRNDASHSOLID", "PTRNSOLIDDASH",   "PTRNCIRCLE", "PTRNDOUBLEDASH"};
    std::vector<QImage> pictures;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const HCURSOR cursor = LoadResourceCursor(name);
        ExpectUsableCursor(cursor);
        EXPECT_EQ(CursorName(cursor), name);
        EXPECT_EQ(CursorId(cursor), 0u);
        std::string lower = name;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can have.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The very same handle is expected, not just an equal picture: "ptrndash" and "PTRNDASH"
        // are one resource.
        EXPECT_EQ(LoadResourceCursor(lower), cursor);
        // Each pattern shows a picture of its own.
        const QImage picture = ToQCursor(cursor).pixmap().toImage();
        // Each picture is compared with those before it and added afterwards, so it never meets
        // itself; eight names make 28 pairs.
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other);
        pictures.push_back(picture);
    }
    EXPECT_EQ(LoadResourceCursor("PTRNNOSUCH"), nullptr);
}

TEST(ProgramResources, LoadingAgainPutsBackWhatWasReplaced)
{
    SetString(31, "Something else");
    // Setting an empty image takes the cursor away, so the next load gives null. The ASSERT proves
    // that it is really gone; otherwise the check after the reload would show nothing.
    SetCursorResource(97, QImage(), 0, 0);
    ASSERT_EQ(LoadResourceCursor(97), nullptr);
    SetCursorResource("ptrnDash", QImage(), 0, 0);
    ASSERT_EQ(LoadResourceCursor("PTRNDASH"), nullptr);
    // Restores the string and both cursors for this test's checks and also for the tests that run
    // after it in the same process.
    LoadProgramResources();
    EXPECT_EQ(LoadString(31), "Line");
    EXPECT_EQ(CursorId(LoadResourceCursor(97)), 97u);
    EXPECT_EQ(CursorName(LoadResourceCursor("PTRNDASH")), "PTRNDASH");
}

// The build step refuses a damaged table and leaves no table behind for the compiler.
TEST(ProgramResources, CompilerFailsOnDamagedDataAndWritesNothing)
{
    TempDir dir;
    const std::string cursors = dir.File("cursors.txt");
    const std::string output = dir.File("tables.cpp");
    const std::string errors = dir.File("errors.txt");
    // The numbers in the first line of an XPM are width, height, colours, characters per pixel
    // and, for a cursor, the hot spot's x and y: here a single black pixel with its hot spot at 0,
    // 0.
    WriteFile(dir.File("dot.xpm"), "\"1 1 1 1 0 0\",\n\". c #000000\",\n\".\"\n");
    // One cursor by number and one by name over the same picture file; each gets a picture array
    // of its own in the output, kCursor0 and kCursor1.
    WriteFile(cursors, "5\tdot.xpm\nPtrnDot\tdot.xpm\n");
    const std::string menus = dir.File("menus.txt");
    WriteFile(menus, "MENU\t7\nPOPUP\nITEM\t9\tGo\nEND\nEND\n");
    const std::string dialogs = dir.File("dialogs.txt");
    WriteFile(dialogs, "DIALOG\t104\t0 0 180 60\t8\tMS Sans Serif\tLeg Length\n"
                       "  EDITTEXT\t1001\t7 7 60 14\t0x80\n  DEFPUSHBUTTON\t1\t120 7 50 14\t0x1\tOK\nEND\n");
    const std::string accelerators = dir.File("accelerators.txt");
    WriteFile(accelerators, "ACCELERATORS\t128\nKEY\tCtrl+Z\t57643\nKEY\tF5\t32782\nEND\n");
    // A toolbar of two buttons and a separator over a strip of two 2 x 1 pictures.
    const std::string bitmaps = dir.File("bitmaps.txt");
    const std::string strip = dir.File("strip.xpm");
    // Two black pixels and two red ones in a row, which the toolbar below cuts into one picture of
    // 2 x 1 for each of its two buttons.
    WriteFile(strip, "\"4 1 2 1\",\n\". c #000000\",\n\"o c #FF0000\",\n\"..oo\"\n");
    // Has no hot spot numbers, as a bitmap needs none.
    WriteFile(dir.File("one.xpm"), "\"1 1 1 1\",\n\". c #000000\",\n\".\"\n");
    WriteFile(bitmaps, "BITMAP\t30\tstrip.xpm\nBITMAP\tArrowU\tone.xpm\nTOOLBAR\t30\t2 1\n"
                       "BUTTON\t9\nSEPARATOR\nBUTTON\t10\nEND\n");
    // Only strings.txt is written anew on each run; the other tables stay as the last step left
    // them. So each step below first mends or empties what the step before it damaged, or the
    // expected message could come from the wrong file. The result is the raw value of std::system,
    // good only for comparing with 0.
    const auto run = [&](const std::string& strings) {
        WriteFile(dir.File("strings.txt"), strings);
        // Each path is quoted because it may contain blanks. Standard error goes to a file that
        // the checks read back; the shell empties it on each run, so it holds the messages of the
        // latest run only.
        const std::string command = std::string("\"") + CORVANE_RC + "\" \"" + dir.Path() + "\" \"" + output +
                                    "\" 2>\"" + errors + "\"";
        return std::system(command.c_str());
    };

    // In the data file the line break is written as a backslash and an n. The compiler turns it
    // into a real newline and writes that as \012, breaking the C++ literal after it; A, newline,
    // r and c make the length 4.
    ASSERT_EQ(run("31\tLine\n32\tA\\nrc\n"), 0) << ReadFile(errors);
    const std::string tables = ReadFile(output);
    EXPECT_NE(tables.find("{32, \"A\\012\"\n        \"rc\", 4}"), std::string::npos) << tables;
    // Id, name, width, height, hot spot and picture array. The cursor known by number has an empty
    // name, and the named one below has id 0 and its name in capitals.
    EXPECT_NE(tables.find("{5, \"\", 1, 1, 0, 0, kCursor0}"), std::string::npos) << tables;
    EXPECT_NE(tables.find("{0, \"PTRNDOT\", 1, 1, 0, 0, kCursor1}"), std::string::npos) << tables;
    EXPECT_NE(tables.find("{7, 0, 9, \"Go\", 2}"), std::string::npos) << tables;
    // The style 0x80 comes out in decimal as 128u, and a control without a text gets "" and the
    // length 0.
    EXPECT_NE(tables.find("{104, 1001, \"EDITTEXT\", 7, 7, 60, 14, 128u, \"\", 0}"), std::string::npos) << tables;
    // The last number is the length of the caption: "Leg Length" has 10 characters.
    EXPECT_NE(tables.find("{104, 0, 0, 180, 60, 8, \"MS Sans Serif\", \"Leg Length\", 10}"), std::string::npos)
        << tables;
    EXPECT_NE(tables.find("{128, \"Ctrl+Z\", 57643}"), std::string::npos) << tables;
    EXPECT_NE(tables.find("{30, \"\", 4, 1, kBitmap0}"), std::string::npos) << tables;
    EXPECT_NE(tables.find("{0, \"ARROWU\", 1, 1, kBitmap1}"), std::string::npos) << tables;
    // The strip "..oo" as ARGB values: twice opaque black, then twice opaque red.
    EXPECT_NE(tables.find("0xFF000000, 0xFF000000, 0xFFFF0000, 0xFFFF0000,"), std::string::npos) << tables;
    EXPECT_NE(tables.find("{30, 2, 1, 0},"), std::string::npos) << tables;

    EXPECT_NE(run("31\tLine\n32 Arc\n"), 0);
    EXPECT_NE(ReadFile(errors).find("strings.txt:2: error: no tab"), std::string::npos) << ReadFile(errors);
    EXPECT_FALSE(std::ifstream(output).good()); // the earlier table is gone too

    // A picture one pixel wide has only the column 0, so a hot spot at x = 1 lies outside it. The
    // picture is read while cursors.txt is worked through, hence the message names that table's
    // line and not the XPM.
    WriteFile(dir.File("dot.xpm"), "\"1 1 1 1 1 0\",\n\". c #000000\",\n\".\"\n");
    EXPECT_NE(run("31\tLine\n"), 0);
    EXPECT_NE(ReadFile(errors).find("cursors.txt:1: error: cursor 5 has no usable picture"), std::string::npos)
        << ReadFile(errors);
    EXPECT_FALSE(std::ifstream(output).good());

    // The cursor picture is mended first; then the menu loses one END. The END that is left closes
    // the popup, so the menu is still open at the last line, 4.
    WriteFile(dir.File("dot.xpm"), "\"1 1 1 1 0 0\",\n\". c #000000\",\n\".\"\n");
    WriteFile(menus, "MENU\t7\nPOPUP\nITEM\t9\tGo\nEND\n");
    EXPECT_NE(run("31\tLine\n"), 0);
    EXPECT_NE(ReadFile(errors).find("menus.txt:4: error: menu 7 is not closed"), std::string::npos)
        << ReadFile(errors);
    EXPECT_FALSE(std::ifstream(output).good());

    // The menu is whole again; now the edit control's rectangle has three numbers instead of four.
    WriteFile(menus, "MENU\t7\nPOPUP\nITEM\t9\tGo\nEND\nEND\n");
    WriteFile(dialogs, "DIALOG\t104\t0 0 180 60\t8\tMS Sans Serif\tLeg Length\n  EDITTEXT\t1001\t7 7 60\t0x80\nEND\n");
    EXPECT_NE(run("31\tLine\n"), 0);
    EXPECT_NE(ReadFile(errors).find("dialogs.txt:2: error: the rectangle \"7 7 60\""), std::string::npos)
        << ReadFile(errors);
    EXPECT_FALSE(std::ifstream(output).good());

    // Emptying the dialog table removes the previous damage; the repeated Ctrl in the accelerator
    // table is then the only fault.
    WriteFile(dialogs, "");
    WriteFile(accelerators, "ACCELERATORS\t128\nKEY\tCtrl+Ctrl+Z\t57643\nEND\n");
    EXPECT_NE(run("31\tLine\n"), 0);
    EXPECT_NE(ReadFile(errors).find("accelerators.txt:2: error: \"Ctrl+Ctrl+Z\" names no keys"), std::string::npos)
        << ReadFile(errors);
    EXPECT_FALSE(std::ifstream(output).good());

    // A strip that does not hold one picture per button, and a picture that cannot be read.
    WriteFile(accelerators, "");
    // Two buttons of 3 x 1 need a strip of 6 x 1, but the strip is 4 x 1. The message gives the
    // line of the TOOLBAR, not that of the bitmap.
    WriteFile(bitmaps, "BITMAP\t30\tstrip.xpm\nTOOLBAR\t30\t3 1\nBUTTON\t9\nBUTTON\t10\nEND\n");
    EXPECT_NE(run("31\tLine\n"), 0);
    EXPECT_NE(ReadFile(errors).find("bitmaps.txt:2: error: toolbar 30 needs a strip of 2 pictures 3 x 1 (6 x 1), "
                                    "bitmap 30 is 4 x 1"),
              std::string::npos)
        << ReadFile(errors);
    EXPECT_FALSE(std::ifstream(output).good());
    // No step writes missing.xpm, so the picture cannot be opened. The message shows the name in
    // capitals, as the table keeps it.
    WriteFile(bitmaps, "BITMAP\tArrowU\tmissing.xpm\n");
    EXPECT_NE(run("31\tLine\n"), 0);
    EXPECT_NE(ReadFile(errors).find("bitmaps.txt:1: error: bitmap ARROWU has no usable picture"), std::string::npos)
        << ReadFile(errors);
    EXPECT_FALSE(std::ifstream(output).good());
}

TEST(DialogTemplateFile, RefusesEveryDamagedLineWithItsNumber)
{
    // Some bounds of the format show here. The caption field may be empty but not left out; -1 is
    // the one negative id allowed; a style needs its 0x; and a control has either no text field or
    // one that is not empty, so a tab at the end of its line is refused.
    const struct
    {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"DIALOG\t5\t0 0 10 10\t8\tArial\n", 1, "DIALOG needs an id, a rectangle"},
        {"DIALOG\t0\t0 0 10 10\t8\tArial\tT\nEND\n", 1, "DIALOG needs an id from 1 to 65535"},
        {"DIALOG\t5\t0 0 0 10\t8\tArial\tT\nEND\n", 1, "is not \"x y cx cy\" with a size"},
        {"DIALOG\t5\t0 0 10 10\t99\tArial\tT\nEND\n", 1, "font size \"99\""},
        {"DIALOG\t5\t0 0 10 10\t8\tArial\tT\n", 1, "dialog 5 is not closed with END"},
        {"DIALOG\t5\t0 0 10 10\t8\tArial\tT\n# c\nSLIDER\t7\t0 0 5 5\t0x0\nEND\n", 3,
         "unknown control kind \"SLIDER\""},
        {"DIALOG\t5\t0 0 10 10\t8\tArial\tT\nLTEXT\t-2\t0 0 5 5\t0x0\nEND\n", 2, "the id \"-2\""},
        {"DIALOG\t5\t0 0 10 10\t8\tArial\tT\nLTEXT\t-1\t0 0 5 5\t12\nEND\n", 2, "the style \"12\""},
        {"DIALOG\t5\t0 0 10 10\t8\tArial\tT\nLTEXT\t-1\t0 0 5 -5\t0x0\nEND\n", 2, "the rectangle"},
        {"DIALOG\t5\t0 0 10 10\t8\tArial\tT\nLTEXT\t-1\t0 0 5 5\t0x0\t\nEND\n", 2, "needs a text"},
        {"DIALOG\t5\t0 0 10 10\t8\tArial\tT\nEND\nDIALOG\t5\t0 0 10 10\t8\tArial\tT\nEND\n", 3,
         "dialog 5 already given on line 1"},
        {"LTEXT\t-1\t0 0 5 5\t0x0\n", 1, "outside a dialog"},
    };
    for (const auto& c : cases) {
        DialogTemplateFile file;
        EXPECT_FALSE(file.Parse(c.text)) << c.text;
        ASSERT_FALSE(file.Errors().empty()) << c.text;
        // Only the first error is compared, so a damaged line may lead to further messages without
        // failing the test.
        EXPECT_EQ(file.Errors().front().line, c.line) << c.text;
        EXPECT_NE(file.Errors().front().message.find(c.message), std::string::npos)
            << c.text << " -> " << file.Errors().front().message;
    }
    // A window without a title has an empty caption.
    DialogTemplateFile untitled;
    // The tab after the font name is what counts: the same line without it is the first refused
    // case above.
    ASSERT_TRUE(untitled.Parse("DIALOG\t5\t0 0 10 10\t8\tArial\t\nEND\n"));
    EXPECT_EQ(untitled.Dialogs().at(0).caption, "");
    DialogTemplateFile sound;
    // Lines inside a dialog may be indented. The second control has no text field, which is
    // allowed.
    ASSERT_TRUE(sound.Parse("DIALOG\t5\t1 2 30 40\t8\tArial\tPick\n  LTEXT\t-1\t0 0 5 5\t0x0\t&Name:\n"
                            "  CONTROL\t1007\t3 4 5 6\t0x50010000\nEND\n"));
    ASSERT_EQ(sound.Dialogs().size(), 1u);
    const DialogResource& d = sound.Dialogs()[0];
    EXPECT_EQ(std::make_tuple(d.id, d.x, d.y, d.cx, d.cy, d.fontSize, d.fontFace, d.caption),
              std::make_tuple(5u, 1, 2, 30, 40, 8, std::string("Arial"), std::string("Pick")));
    ASSERT_EQ(d.items.size(), 2u);
    // The -1 of the file is stored as IDC_STATIC, the id shared by controls that no code has to
    // find.
    EXPECT_EQ(d.items[0].id, IDC_STATIC);
    EXPECT_EQ(d.items[0].text, "&Name:");
    EXPECT_EQ(d.items[1].style, 0x50010000u);
    EXPECT_EQ(d.items[1].kind, "CONTROL");
}

// The items of a menu, one a line: "id text" for a command, "-" for a separator and
// "> text" ... "<" around a submenu, indented by depth.
// The right-click menus of a layer as the window shows them: the first submenu.
TEST(ProgramResources, LayerMenusAsTheWindowShowsThem)
{
    CMenu none;
    ASSERT_TRUE(none.LoadMenu(135));
    // The loaded menu is only a holder with a single popup in it; the popup is what appears on a
    // right click. Fatal, as the lines below use the submenu's pointer.
    ASSERT_EQ(none.GetMenuItemCount(), 1);
    ASSERT_NE(none.GetSubMenu(0), nullptr);
    EXPECT_EQ(MenuOutline(*none.GetSubMenu(0)),
              "> &Draw\n"
              "  32816 Street\n  32817 Stripe\n  32844 &Dimension Line\n  32843 Measuring Tape\n"
              "  40021 Cross&walk\n  40022 &Parking Stalls\n  32776 &Line\n  32784 &Arc\n"
              "  32785 Connected Lines\n  32777 &Rectangle\n  32838 &Square\n  32839 &Circle\n"
              "  32840 &Ellipse\n  32841 Cl&osed Shape\n  37006 Median\n  32770 Command &Button\n  32842 &Text\n"
              "  40027 Callout\n  40037 Triangulation Ref. Points\n  40036 Triangulation Measurement Set\n"
              "<\n-\n57643 &Undo\tCtrl+Z\n57644 &Redo\tCtrl+A\n-\n57637 &Paste\tCtrl+V\n");

    CMenu several;
    ASSERT_TRUE(several.LoadMenu(136));
    ASSERT_NE(several.GetSubMenu(0), nullptr);
    // The command 35784 stands in both rotation submenus, since half a turn to the left and to the
    // right gives the same result.
    EXPECT_EQ(MenuOutline(*several.GetSubMenu(0)),
              "57643 &Undo\tCtrl+Z\n57644 &Redo\tCtrl+A\n-\n57635 Cu&t\tCtrl+X\n57634 &Copy\tCtrl+C\n"
              "57637 &Paste\tCtrl+V\n-\n32825 Group\n-\n"
              "> Rotate Left\n  35785 10\u00b0\n  35786 45\u00b0\n  35787 90\u00b0\n  35784 180\u00b0\n<\n"
              "> Rotate Right\n  35788 10\u00b0\n  35789 45\u00b0\n  35790 90\u00b0\n  35784 180\u00b0\n<\n"
              "> Align\n  32834 Left\n  32835 Right\n  32836 Top\n  32837 Bottom\n<\n");

    // A loaded menu is a copy: changing it leaves the resource as it was.
    several.GetSubMenu(0)->AppendMenu(MF_SEPARATOR);
    CMenu again;
    ASSERT_TRUE(again.LoadMenu(136));
    // Loaded after the separator was appended to the other copy, so it must have one item less.
    EXPECT_EQ(again.GetSubMenu(0)->GetMenuItemCount(), several.GetSubMenu(0)->GetMenuItemCount() - 1);
    // A failed load also empties the menu: this object still held the items of menu 136 before the
    // call.
    EXPECT_FALSE(again.LoadMenu(1));
    EXPECT_EQ(again.GetMenuItemCount(), 0);
}

// The right-click menus of the free stripe, the station line and the callout: the first
// submenu.
TEST(ProgramResources, ShapeMenusAsTheWindowShowsThem)
{
    // The same two submenus stand in all three menus, so their text is written once.
    const std::string rotations =
        "> Rotate Left\n  35785 10\u00b0\n  35786 45\u00b0\n  35787 90\u00b0\n  35784 180\u00b0\n<\n"
        "> Rotate Right\n  35788 10\u00b0\n  35789 45\u00b0\n  35790 90\u00b0\n  35784 180\u00b0\n<\n";
    // No key is named after these items, unlike in the layers' menus, so they differ in text while
    // the command ids are the same.
    const std::string clipboard = "57635 Cut\n57634 Copy\n57637 &Paste\n";
    const struct
    {
        UINT id;
        std::string items;
    } menus[] = {
        {5109, "32774 Properties...\n-\n" + rotations + "> Flip\n  35791 Horizontal\n  35792 Vertical\n<\n-\n"
                   "> &Arrange\n  32772 Bring to &Front\n  32773 Send to &Back\n<\n"
                   "> Set &Profile\n  32786 &Line\n  32787 &Arc\n  32788 &Multiple Arc\n  32789 &Offset Arc\n<\n-\n" +
                   clipboard},
        {5136, "40042 Edit Measurements...\n-\n32774 Properties...\n-\n" + rotations + "-\n" + clipboard},
        {5130, "32774 Properties...\n-\n" + rotations + "> Flip\n  35791 Horizontal\n  35792 Vertical\n<\n-\n"
                   "> &Arrange\n  32772 Bring to &Front\n  32773 Send to &Back\n<\n-\n" + clipboard +
                   "-\n32793 Edit Text\n"},
    };
    for (const auto& m : menus) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(m.id)) << m.id;
        ASSERT_EQ(menu.GetMenuItemCount(), 1) << m.id;
        ASSERT_NE(menu.GetSubMenu(0), nullptr) << m.id;
        EXPECT_EQ(MenuOutline(*menu.GetSubMenu(0)), m.items) << m.id;
    }
}

TEST(MenuTableFile, RefusesEveryDamagedLineWithItsNumber)
{
    MenuTableFile menus;
    // Sound text first: a comment, a blank line, indentation and a popup whose text has an escaped
    // tab, which is read as a real one.
    EXPECT_TRUE(menus.Parse("# c\n\nMENU\t5\n  POPUP\tA\\tB\n    ITEM\t1\tX\n    SEPARATOR\n  END\nEND\n"));
    ASSERT_EQ(menus.Menus().size(), 1u);
    EXPECT_EQ(menus.Menus()[0].id, 5u);
    // The popup, its item, the separator and the popup's END. The menu's own MENU and END lines
    // are not kept as entries.
    ASSERT_EQ(menus.Menus()[0].lines.size(), 4u);
    EXPECT_EQ(menus.Menus()[0].lines[0].text, "A\tB");

    // A fault that only shows at the end is reported there: a menu without items on its END line,
    // an unclosed one on the last line. 70000 is refused as a command id because it is above
    // 65535.
    const struct
    {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"ITEM\t1\tX\n", 1, "outside a menu"},
        {"MENU\t0\nEND\n", 1, "MENU needs an id"},
        {"MENU\t5\nEND\n", 2, "has no items"},
        {"MENU\t5\nITEM\t70000\tX\nEND\n", 2, "not a number"},
        {"MENU\t5\nITEM\t1\nEND\n", 2, "needs an id and a text"},
        {"MENU\t5\nITEM\t1\tA\\q\nEND\n", 2, "unknown escape"},
        {"MENU\t5\nITEM\t1\tX\nMENU\t6\nEND\n", 3, "MENU inside menu 5"},
        {"MENU\t5\nPOPUP\nITEM\t1\tX\nEND\n", 4, "menu 5 is not closed"},
        {"MENU\t5\nITEM\t1\tX\nEND\nMENU\t5\nITEM\t1\tX\nEND\n", 4, "menu 5 already given on line 1"},
        {"MENU\t5\nBUTTON\t1\tX\nEND\n", 2, "unknown keyword"},
    };
    for (const auto& c : cases) {
        // The same object parses all the texts, so Parse has to drop the menus and errors of the
        // call before. Otherwise front() would still show the first case's error.
        EXPECT_FALSE(menus.Parse(c.text)) << c.text;
        ASSERT_FALSE(menus.Errors().empty()) << c.text;
        EXPECT_EQ(menus.Errors().front().line, c.line) << c.text;
        EXPECT_NE(menus.Errors().front().message.find(c.message), std::string::npos)
            << c.text << ": " << menus.Errors().front().message;
    }
}

} // namespace

TEST(AcceleratorTableFile, ReadsKeysAndRefusesEveryDamagedLineWithItsNumber)
{
    // Modifiers come first, each followed by a plus sign, and then exactly one key: a capital
    // letter, a digit, a function key or a key known by name.
    for (const char* keys : {"A", "Ctrl+Z", "Ctrl+Shift+F12", "Alt+Backspace", "Shift+Del", "F1", "Ctrl+9"})
        EXPECT_TRUE(AcceleratorTableFile::IsKeys(keys)) << keys;
    // Also refused are a modifier without a key, given twice or placed after the key, function
    // keys outside the range or with a leading zero, and small letters. Spelling matters because
    // keys are compared as plain text with those in the menus.
    for (const char* keys : {"", "a", "Ctrl+", "Ctrl+Ctrl+A", "Meta+A", "F0", "F25", "F05", "AB", "Z+Ctrl", "Plus"})
        EXPECT_FALSE(AcceleratorTableFile::IsKeys(keys)) << keys;
    // A missing END is reported on the last line read, and a table without keys on its END line,
    // where it is known that none will follow.
    const struct
    {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"ACCELERATORS\t0\n", 1, "needs an id"},
        {"ACCELERATORS\t5\nKEY\tCtrl+Z\t57643\n", 2, "table 5 is not closed"},
        {"ACCELERATORS\t5\nEND\n", 2, "table 5 has no keys"},
        {"ACCELERATORS\t5\nKEY\tCtrl+Z\n", 2, "KEY needs keys and a command id"},
        {"ACCELERATORS\t5\nKEY\tCtrl+Z\t0\nEND\n", 2, "the command id \"0\""},
        {"ACCELERATORS\t5\nPRESS\tF5\t1\nEND\n", 2, "unknown keyword"},
        {"KEY\tF5\t1\n", 1, "outside a table"},
        {"ACCELERATORS\t5\nKEY\tF5\t1\nEND\nACCELERATORS\t5\nKEY\tF6\t1\nEND\n", 4, "already given on line 1"},
    };
    for (const auto& c : cases) {
        AcceleratorTableFile file;
        EXPECT_FALSE(file.Parse(c.text)) << c.text;
        ASSERT_FALSE(file.Errors().empty()) << c.text;
        EXPECT_EQ(file.Errors().front().line, c.line) << c.text;
        EXPECT_NE(file.Errors().front().message.find(c.message), std::string::npos)
            << c.text << " -> " << file.Errors().front().message;
    }
    AcceleratorTableFile sound;
    // Two keys for one command are no repetition: both entries are kept, in the order of the file.
    ASSERT_TRUE(sound.Parse("# undo\nACCELERATORS\t128\n  KEY\tCtrl+Z\t57643\n  KEY\tAlt+Backspace\t57643\nEND\n"));
    ASSERT_EQ(sound.Tables().size(), 1u);
    ASSERT_EQ(sound.Tables()[0].entries.size(), 2u);
    EXPECT_EQ(sound.Tables()[0].entries[1].keys, "Alt+Backspace");
    EXPECT_EQ(sound.Tables()[0].entries[1].command, 57643u);
}

TEST(BitmapTableFile, ReadsBitmapsAndToolbarsAndRefusesEveryDamagedLineWithItsNumber)
{
    // A toolbar needs a bitmap of the same number, a picture size of two numbers and at least one
    // button; a separator alone does not count. ArrowU and ARROWU are one name, so the second is a
    // repetition.
    const struct
    {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"BITMAP\t5\n", 1, "needs an id or a name and a picture"},
        {"BITMAP\t0\ta.xpm\n", 1, "neither an id from 1 to 65535 nor a name"},
        {"BITMAP\t9Lives\ta.xpm\n", 1, "neither an id"},
        {"BITMAP\tArrowU\ta.xpm\nBITMAP\tARROWU\tb.xpm\n", 2, "bitmap ARROWU already given on line 1"},
        {"BITMAP\t7\ta.xpm\nTOOLBAR\t7\t16\nBUTTON\t1\nEND\n", 2, "the picture size \"16\""},
        {"BITMAP\t7\ta.xpm\nTOOLBAR\t7\t16 300\nBUTTON\t1\nEND\n", 2, "the picture size"},
        {"TOOLBAR\t7\t16 15\nBUTTON\t1\nEND\n", 1, "toolbar 7 has no bitmap 7"},
        {"BITMAP\t7\ta.xpm\nTOOLBAR\t7\t16 15\nSEPARATOR\nEND\n", 4, "toolbar 7 has no buttons"},
        {"BITMAP\t7\ta.xpm\nTOOLBAR\t7\t16 15\nBUTTON\tx\nEND\n", 3, "BUTTON needs a command id"},
        {"BITMAP\t7\ta.xpm\nTOOLBAR\t7\t16 15\nBUTTON\t1\n", 3, "toolbar 7 is not closed"},
        {"BITMAP\t7\ta.xpm\nTOOLBAR\t7\t16 15\nBITMAP\t8\tb.xpm\nEND\n", 3, "BITMAP inside toolbar 7"},
        {"BUTTON\t1\n", 1, "outside a toolbar"},
    };
    for (const auto& c : cases) {
        BitmapTableFile file;
        EXPECT_FALSE(file.Parse(c.text)) << c.text;
        ASSERT_FALSE(file.Errors().empty()) << c.text;
        EXPECT_EQ(file.Errors().front().line, c.line) << c.text;
        EXPECT_NE(file.Errors().front().message.find(c.message), std::string::npos)
            << c.text << " -> " << file.Errors().front().message;
    }
    BitmapTableFile sound;
    ASSERT_TRUE(sound.Parse("BITMAP\tringNext_U\tr.xpm\nBITMAP\t7\ta.xpm\n"
                            "TOOLBAR\t7\t16 15\n  BUTTON\t1\n  SEPARATOR\n  BUTTON\t2\nEND\n"));
    EXPECT_EQ(sound.Bitmaps()[0].name, "RINGNEXT_U");
    ASSERT_EQ(sound.ToolBars().size(), 1u);
    // The separator is kept as 0 between the two command ids, in its place in the row.
    EXPECT_EQ(sound.ToolBars()[0].resource.buttons, (std::vector<UINT>{1, 0, 2}));
    // Separators take no picture: three entries but two buttons, so a strip for this toolbar would
    // be 2 x 16 = 32 wide and 15 high.
    EXPECT_EQ(BitmapTableFile::PictureCount(sound.ToolBars()[0].resource), 2);
}
