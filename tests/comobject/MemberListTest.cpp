// corvane-script --members as an integrator runs it on the three registered classes: one
// line per member from the class's type information (name, dispatch identifier, kind,
// types), then one per event it fires, checked against this test's own lines; and the
// automation reference names every member the classes list, and every event with its
// identifier and arguments.
#include "HostProcess.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace member_list_test {

// Keeps the registry, system folder and configuration folder of one test inside its own temporary
// folder, so a registration made here reaches neither the user's real registry nor the next test.
class MemberListTest : public ::testing::Test
{
protected:
    // The two folders must exist before the host programs start, because the environment already
    // points at them. A fatal assertion here makes GoogleTest skip the test body, so a module that
    // fails to register is reported by name rather than as a missing member line.
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("system"));
        std::filesystem::create_directories(dir.File("config"));
        for (const char* module :
             {CORVANE_COM_LIBRARY, CORVANE_QVDRAWX_MODULE, CORVANE_QVDRAWIX_MODULE, CORVANE_QVD2CO_MODULE}) {
            const HostRun run = RunHost(CORVANE_REGSVR, {QString::fromUtf8(module)}, Registry());
            ASSERT_EQ(run.exitCode, 0) << module << ": " << run.err;
        }
    }

    // Registration and listing both pass this path, which is how the script host finds the classes
    // that SetUp registered.
    std::string Registry() const { return dir.File("registry.ini"); }
    HostRun Members(const char* progId)
    {
        return RunHost(CORVANE_SCRIPT, {QStringLiteral("--members"), QString::fromUtf8(progId)}, Registry());
    }
    // A final line break adds no empty entry and empty text gives an empty vector, so the size is
    // the number of members listed: "a\nb\n" gives 2.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Must stay above the two ScopedEnv members. Their initialisers call dir.File(), members are
    // built in the order of declaration, and the reverse order at the end destroys both of them
    // before the folder object.
    TempDir dir;
    ScopedEnv system{"CORVANE_SYSTEM_DIR", dir.File("system")};
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config")};
};

// What one class must list. The lines in someLines are a sample compared as whole lines, so a
// changed identifier, kind or type fails, while the count catches a member added or lost outside
// the sample.
struct ClassCase
{
    const char* progId;
    // Counts event lines too. The first class has 31; the second lacks the seven names in its
    // absent list, giving 24, and the third lacks four, giving 27.
    std::size_t members;
    std::vector<std::string> someLines;
    std::vector<std::string> absent;
};

// Written once because the three classes share this signature although PrintEx has identifier 27,
// 21 and 27 in them.
const std::string kPrintExArguments = "(BSTR PrinterName, BSTR ScaleOptions, float PrintRectangleLeft, float "
                                      "PrintRectangleTop, float PrintRectangleRight, float PrintRectangleBottom, BSTR "
                                      "Options)";

const std::string kDblClick = "DblClick -601 event void ()";
const std::string kMouseDown = "MouseDown -605 event void (short Button, short Shift, long x, long y)";

const std::vector<ClassCase>& Classes()
{
    // Built on the first call, from inside a test, when the string constants above that it copies
    // are already initialised.
    static const std::vector<ClassCase> classes = {
        {"QVDRAWX.QvdrawXCtrl.1",
         31,
         {"PrintRectangleLeft 1 property float", "EditorWindowBottom 9 property short",
          "MaximizeEditorWindow 11 property VARIANT_BOOL", "IsDrawingEmpty 13 read-only-property VARIANT_BOOL",
          "QvdrawVersion 14 read-only-property BSTR", "BackColor -501 property long",
          "OpenDrawingEditor 15 method void ()", "LoadFromByteArray 17 method void (VARIANT DrawingData)",
          "StoreToString 21 method VARIANT ()", "Execute 23 method VARIANT (BSTR Command, VARIANT Parm)",
          "GetSceneDimension 24 method float (short Dimension, BSTR Units)",
          "ExportToFile 26 method void (BSTR FileName, short ColorBitsPerPixel, short PixelsPerInch, float Width, "
          "float Height, float Margin, BSTR Options)",
          "PrintEx 27 method short " + kPrintExArguments,
          "PrintDirect 28 method void (long PrinterDCHandle, short PrintMonochrome)", "AboutBox -552 method void ()",
          kDblClick, kMouseDown},
         {}},
        {"QVDRAWIX.QvdrawIXCtrl.1",
         24,
         {"PrintRectangleMargin 5 property float", "QvdrawVersion 14 read-only-property BSTR",
          "LoadFromString 17 method void (VARIANT DrawingData)", "StoreToString 18 method VARIANT ()",
          "Execute 19 method VARIANT (BSTR Command, VARIANT Parm)",
          "GetSceneDimension 20 method float (short Dimension, BSTR Units)",
          "PrintEx 21 method short " + kPrintExArguments, "AboutBox -552 method void ()", kDblClick, kMouseDown},
         {"LoadFromByteArray", "LoadFromFile", "StoreToByteArray", "StoreToFile", "ImportFromFile", "ExportToFile",
          "PrintDirect"}},
        {"QVD2CO.QVD",
         27,
         {"PrintRectangleLeft 1 property float", "IsDrawingEmpty 12 read-only-property VARIANT_BOOL",
          "QvdrawVersion 13 read-only-property BSTR", "OpenDrawingEditor 15 method void ()",
          "LoadFromFile 19 method void (BSTR FileName)", "PrintEx 27 method short " + kPrintExArguments,
          "PrintDirect 28 method void (long PrinterDCHandle, short PrintMonochrome)"},
         {"BackColor", "AboutBox", "DblClick", "MouseDown"}},
    };
    return classes;
}

TEST_F(MemberListTest, EachClassListsItsMembersFromItsTypeInformation)
{
    // The loop uses EXPECT for the contents, so one wrong line does not hide the others. A failed
    // run stops the test, since there would be no lines to compare.
    for (const ClassCase& c : Classes()) {
        SCOPED_TRACE(c.progId);
        const HostRun run = Members(c.progId);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        EXPECT_EQ(lines.size(), c.members) << run.out;
        for (const std::string& line : c.someLines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << run.out;
        for (const std::string& name : c.absent) {
            // rfind with position 0 can match only at the start of the line, and the added space
            // makes the whole name match: "LoadFromFile " is not found in a line that merely
            // mentions it later or begins with a longer name.
            for (const std::string& line : lines)
                EXPECT_NE(line.rfind(name + " ", 0), 0u) << line;
        }
    }
    // An unregistered ProgID must fail with the name on the error stream and leave standard output
    // empty, so a caller that reads the list cannot take the message for a member.
    const HostRun unknown = Members("Nobody.Here");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("Nobody.Here"), std::string::npos) << unknown.err;
    EXPECT_TRUE(unknown.out.empty());
}

TEST_F(MemberListTest, TheAutomationReferenceDescribesEveryListedMember)
{
    std::ifstream file(CORVANE_SOURCE_DIR "/docs/automation.md");
    ASSERT_TRUE(file) << "docs/automation.md";
    std::stringstream text;
    text << file.rdbuf();
    // The search texts below begin with a line break to match only at the start of a line. The one
    // put in front lets the document's first line match as well.
    const std::string reference = "\n" + text.str();
    for (const ClassCase& c : Classes()) {
        SCOPED_TRACE(c.progId);
        EXPECT_NE(reference.find(std::string("`") + c.progId + "`"), std::string::npos);
        const HostRun run = Members(c.progId);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Goes through what the host really lists, not the sample table, so a member added to a
        // class without a section in the reference fails here.
        for (const std::string& line : Lines(run.out)) {
            const std::string name = line.substr(0, line.find(' '));
            std::istringstream words(line);
            // For "BackColor -501 property long" the words are BackColor, -501 and property. The
            // first is read just to get past the name.
            std::string word, dispid, kind;
            words >> word >> dispid >> kind;
            if (kind == "event") {
                // The events' table: the identifier, then the arguments as listed ("none").
                std::string arguments = line.substr(line.find('(') + 1);
                // Drops the closing parenthesis. For DblClick the text after "(" is ")", which
                // becomes empty and is looked up as "none", giving the row "| DblClick | -601 |
                // none".
                arguments.pop_back();
                const std::string row =
                    "\n| " + name + " | " + dispid + " | " + (arguments.empty() ? "none" : arguments);
                EXPECT_NE(reference.find(row), std::string::npos) << "no event row " << row;
                continue;
            }
            // The line break after the name makes the heading match in full, so the section of a
            // longer name does not count for a shorter one.
            EXPECT_NE(reference.find("\n### " + name + "\n"), std::string::npos) << "no section for " << name;
            EXPECT_NE(reference.find("\n| " + name + " |"), std::string::npos) << "no identifiers for " << name;
        }
    }
}

} // namespace member_list_test
