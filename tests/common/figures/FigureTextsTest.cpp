// Each figure kind's name and drawing hint from the program's string table and its own
// cursor, as a shape asks for them. The table holds every figure kind; a figure class of
// the figures library without a row here fails, so a new figure brings its texts along.
#include "common/figures/cfWrap.h"
#include "common/figures/kFigure.h"
#include "common/figures/olWrap.h"
#include "platform/base/CRuntimeClass.h"
#include "platform/services/Cursors.h"
#include "platform/services/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// One row of expected answers. An id of 0 goes with an empty text, because the test loads the
// string for that id as well and compares it.
struct FigureTexts
{
    // The key for finding and creating the class at run time, so it must be spelled as the class
    // is registered.
    const char* className;
    UINT nameId;
    const char* name;
    UINT hintId;
    const char* hint;
    UINT cursorId; // 0: no cursor of its own
    const char* heldClass = nullptr; // wrappers answer for the figure they hold
};

// The wrapper rows repeat the row of their held class and must change with it: olWrap holding an
// olArc answers 32, 69 and 97. A fresh olWrap holds an olLn, whose name id is 31, so that row also
// shows that SetFigure took effect.
const FigureTexts kFigureTexts[] = {
    {"kFigure", 0, "", 0, "", 0},
    {"outlineFigure", 0, "", 0, "", 0},
    {"closedFigure", 0, "", 0, "", 0},
    {"olLn", 31, "Line", 68, "To draw a line: click and drag to stretch the line, then release the mouse button.", 97},
    {"olArc", 32, "Arc", 69, "To draw an arc: click and drag to stretch the arc, then release the mouse button.", 97},
    {"olPolyArc", 33, "Multiple Arc", 74,
     "To draw connected lines: click at each corner point, then right-click to stop drawing.", 145},
    {"olOffsetArc", 34, "Offset Arc", 0, "", 145},
    {"olPolyOffsetArc", 36, "Multiple Offset Arc", 0, "", 145},
    {"cfRect", 53, "Rectangle", 71,
     "To draw a rectangle: click and drag to stretch the rectangle, then release the mouse button.", 146},
    {"cfRndRect", 53, "Rectangle", 71,
     "To draw a rectangle: click and drag to stretch the rectangle, then release the mouse button.", 146},
    {"cfSq", 55, "Square", 70,
     "To draw a square: click and drag to stretch the square, then release the mouse button.", 148},
    {"cfCirc", 54, "Circle", 72,
     "To draw a circle: click and drag to stretch the circle, then release the mouse button.", 149},
    {"cfEllip", 56, "Ellipse", 73,
     "To draw an ellipse: click and drag to stretch the shape, then release the mouse button.", 95},
    {"cfPolyg", 57, "Polygon", 75,
     "To draw a closed figure: click at each corner point, then right-click to stop drawing.", 150},
    {"cfMedian", 144, "Median Tool", 101,
     "To draw a median: click and drag the median rectangle to the desired size, then release the mouse "
     "button.",
     146},
    {"cfCrossWalk", 149, "Crosswalk Tool", 37007,
     "To draw a crosswalk: click and drag to stretch the crosswalk, then release the mouse button.", 97},
    {"olWrap", 32, "Arc", 69, "To draw an arc: click and drag to stretch the arc, then release the mouse button.", 97,
     "olArc"},
    {"cfWrap", 56, "Ellipse", 73,
     "To draw an ellipse: click and drag to stretch the shape, then release the mouse button.", 95, "cfEllip"},
};

// Gives the caller ownership of the new figure. An object that is not a kFigure is deleted and
// null returned; a null from CreateObject passes through the same way, since dynamic_cast and
// delete both accept null.
std::unique_ptr<kFigure> MakeFigure(const std::string& className)
{
    CObject* object = CRuntimeClass::CreateObject(className);
    auto* figure = dynamic_cast<kFigure*>(object);
    if (!figure)
        delete object;
    return std::unique_ptr<kFigure>(figure);
}

// The figure the row describes: the class itself, or a wrapper holding a figure of the
// held class.
std::unique_ptr<kFigure> MakeRowFigure(const FigureTexts& row)
{
    std::unique_ptr<kFigure> figure = MakeFigure(row.className);
    if (!figure || !row.heldClass)
        return figure;
    std::unique_ptr<kFigure> held = MakeFigure(row.heldClass);
    // The wrapper's and the held figure's types are both checked before release(). On a mismatch
    // the held figure therefore still belongs to its unique_ptr and is freed on return; on a match
    // it passes to the wrapper.
    if (auto* outline = dynamic_cast<olWrap*>(figure.get()); outline && dynamic_cast<outlineFigure*>(held.get()))
        outline->SetFigure(static_cast<outlineFigure*>(held.release()));
    else if (auto* closed = dynamic_cast<cfWrap*>(figure.get()); closed && dynamic_cast<closedFigure*>(held.get()))
        closed->SetFigure(static_cast<closedFigure*>(held.release()));
    else
        return nullptr;
    return figure;
}

TEST(FigureTexts, EveryFigureKindAnswersItsNameHintAndCursor)
{
    // Counts the rows really tested. Rows whose class is not registered are skipped, so without
    // the check after the loop a program with no figures linked in would pass.
    int present = 0;
    for (const FigureTexts& row : kFigureTexts) {
        SCOPED_TRACE(row.className);
        if (!CRuntimeClass::FromName(row.className))
            continue; // not built yet
        ++present;
        const std::unique_ptr<kFigure> figure = MakeRowFigure(row);
        // A failure here ends the whole test, not just this row, because the lines below
        // dereference the figure.
        ASSERT_NE(figure, nullptr);

        EXPECT_EQ(figure->GetNameId(), row.nameId);
        // The text is loaded through the id the figure returned, so a changed string under an
        // unchanged id fails here although the id check passes.
        EXPECT_EQ(LoadString(figure->GetNameId()), row.name);
        EXPECT_EQ(figure->GetHintId(), row.hintId);
        EXPECT_EQ(LoadString(figure->GetHintId()), row.hint);

        const HCURSOR cursor = figure->GetCursor();
        if (row.cursorId == 0) {
            EXPECT_EQ(cursor, nullptr);
        } else {
            // Must stop the test on null, since the next checks look into the cursor handle.
            ASSERT_NE(cursor, nullptr) << "cursor " << row.cursorId << " does not load";
            EXPECT_EQ(CursorId(cursor), row.cursorId);
            EXPECT_FALSE(IsStandardCursor(cursor));
        }
    }
    // The table has 18 rows, so up to 8 classes may be absent before this fails.
    EXPECT_GE(present, 10); // the figures library is linked
}

TEST(FigureTexts, EveryFigureClassOfTheLibraryHasARow)
{
    // The serialisable classes the library's sources declare.
    const std::string declaration = "IMPLEMENT_SERIAL(";
    std::set<std::string> classes;
    // The source folder is read at run time, so it must exist where the test runs. Subfolders are
    // not entered.
    for (const auto& file : std::filesystem::directory_iterator(std::string(CORVANE_SOURCE_DIR) + "/common/figures")) {
        if (file.path().extension() != ".cpp")
            continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        // The search goes on just past the start of the last match, so a file with several
        // declarations yields each of them.
        for (size_t at = source.find(declaration); at != std::string::npos; at = source.find(declaration, at + 1)) {
            const size_t start = at + declaration.size();
            // Takes the text between the bracket and the first comma: "IMPLEMENT_SERIAL(olLn,
            // outlineFigure, 1)" gives "olLn".
            classes.insert(source.substr(start, source.find(',', start) - start));
        }
    }
    // With no names found, the last loop would check nothing and the test would pass.
    ASSERT_FALSE(classes.empty());

    std::set<std::string> rows;
    for (const FigureTexts& row : kFigureTexts)
        rows.insert(row.className);
    for (const std::string& name : classes) {
        const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(name);
        // Serialisable classes that are not figures need no row, and neither do names the running
        // program has not registered.
        if (runtimeClass && runtimeClass->IsDerivedFrom(RUNTIME_CLASS(kFigure))) {
            EXPECT_TRUE(rows.count(name)) << name << " has no row of texts";
        }
    }
}

} // namespace
