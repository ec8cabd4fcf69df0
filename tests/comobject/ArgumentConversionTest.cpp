// How a script's values become the members' arguments, line by line of the reference's
// table of conversions (whole number, number, yes/no, colour, text, file name, data), the
// same for the control, its internet edition and the automation object: each class gets
// every line whose member it has, from a real script through corvane-script, and answers
// alike. A refused property keeps its value, and a refused file name writes no file.
#include "HostProcess.h"
#include "HostUserFolders.h"
#include "common/automation/ControlInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace argument_conversion_test {

// Builds one script that tries a table of expressions on an object of each of three COM classes,
// runs it in the script host and compares the whole output with text assembled in the same loops.
// Each table row holds an expression and the answer expected from it, and the JavaScript helpers
// turn the outcome into that form. The modules have to be registered first, in the registry file
// that the script run is given too. Properties are put back after each row, so rows do not depend
// on each other.
struct Line
{
    const char* kind; // the line's kind in the reference's table
    const char* member;
    const char* call; // a script expression on the object o; d is the test's folder
    const char* answer;
};

// An answer is "ok" or the status code in hex with a line of the error text; property rows add
// "kept" or "now" and the new value. A successful write of the value already there therefore reads
// "ok kept", which is why one row first writes false and throws if the text does not turn it to
// true. 32767.5 is refused because it rounds to 32768, one past a signed 16-bit number. 0.1 comes
// back as 0.10000000149011612 because it passes through single precision, and 0x80000008 as the
// signed 32-bit -2147483640.
const Line kLines[] = {
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = 12.0", "ok now 12"},
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = \" 14 \"", "ok now 14"},
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = true", "ok now -1"},
    // A fraction is rounded half to even, for a screen coordinate as for an export's pixels.
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = 150.6", "ok now 151"},
    {"whole", "ExportToFile", "settings(function () { o.ExportToFile(d + \"/p.png\", 24, 150.6, 4, 3, 0.2, \"\"); })",
     "800a05e6 Settings: 24, 151"},
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = 12.5", "ok now 12"},
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = 13.5", "ok now 14"},
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = \"-2.5\"", "ok now -2"},
    {"whole", "ExportToFile", "settings(function () { o.ExportToFile(d + \"/p.png\", 8.5, 150.5, 4, 3, 0.2, \"\"); })",
     "800a05e6 Settings: 8, 150"},
    {"whole", "GetSceneDimension", "o.GetSceneDimension(0.5, \"Feet\")", "ok"},
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = undefined", "80020005 Type mismatch kept"},
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = NaN", "8002000a Out of present range kept"},
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = 32767.5", "8002000a Out of present range kept"},
    // A number beyond every range has one answer in each kind, given as a number or a text.
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = -Infinity", "8002000a Out of present range kept"},
    {"whole", "EditorWindowLeft", "o.EditorWindowLeft = \"1e400\"", "8002000a Out of present range kept"},
    {"number", "PrintRectangleLeft", "o.PrintRectangleLeft = 0.1", "ok now 0.10000000149011612"},
    {"number", "PrintRectangleLeft", "o.PrintRectangleLeft = \"2.5\"", "ok now 2.5"},
    {"number", "PrintRectangleLeft", "o.PrintRectangleLeft = undefined", "80020005 Type mismatch kept"},
    {"number", "PrintRectangleLeft", "o.PrintRectangleLeft = Infinity",
     "80070057 PrintRectangleLeft: inf is not a length on paper kept"},
    {"number", "PrintRectangleLeft", "o.PrintRectangleLeft = \" -1e400\"",
     "80070057 PrintRectangleLeft: -inf is not a length on paper kept"},
    {"number", "PrintRectangleLeft", "o.PrintRectangleLeft = \"1e-400\"", "ok now 0"},
    {"yes/no", "MaximizeEditorWindow", "o.MaximizeEditorWindow = 0", "ok now false"},
    {"yes/no", "MaximizeEditorWindow", "o.MaximizeEditorWindow = undefined", "ok now false"},
    {"yes/no", "ShowDrawingTemplates", "o.ShowDrawingTemplates = NaN", "80020005 Type mismatch kept"},
    {"yes/no", "ShowDrawingTemplates", "o.ShowDrawingTemplates = \"yes\"", "80020005 Type mismatch kept"},
    {"yes/no", "ShowDrawingTemplates",
     "o.ShowDrawingTemplates = false; o.ShowDrawingTemplates = \"1e400\"; if (!o.ShowDrawingTemplates) throw 0",
     "ok kept"},
    {"colour", "BackColor", "o.BackColor = 0x80000008", "ok now -2147483640"},
    {"colour", "BackColor", "o.BackColor = 3.7", "ok now 4"},
    {"colour", "BackColor", "o.BackColor = 2.5", "ok now 2"},
    {"colour", "BackColor", "o.BackColor = 0x01000000", "80070057 BackColor: 16777216 is not a colour kept"},
    {"colour", "BackColor", "o.BackColor = Infinity", "8002000a Out of present range kept"},
    {"colour", "BackColor", "o.BackColor = \"1e400\"", "8002000a Out of present range kept"},
    {"text", "Execute", "o.Execute(150, \"\")", "800a0744 Unrecognized Execute command: 150"},
    {"text", "Execute", "o.Execute(-0, \"\")", "800a0744 Unrecognized Execute command: 0"},
    {"text", "Execute", "o.Execute(NaN, \"\")", "80020005 Type mismatch"},
    {"text", "GetSceneDimension", "o.GetSceneDimension(0, Infinity)", "80020005 Type mismatch"},
    {"file name", "StoreToFile", "o.StoreToFile(NaN)", "80020005 Type mismatch"},
    {"file name", "StoreToFile", "o.StoreToFile(7)", "80020005 Type mismatch"},
    {"file name", "StoreToFile", "o.StoreToFile(undefined)", "800a0578 StoreToFile: No file name given"},
    {"file name", "StoreToFile", "o.StoreToFile(d + \"/a\\u0000b.qvd\")",
     "80070057 FileName: a null character is not part of a file name"},
    {"file name", "LoadFromFile", "o.LoadFromFile(true)", "80020005 Type mismatch"},
    {"data", "LoadFromString", "o.LoadFromString(NaN)",
     "800a04b0 Variant format err - should be VT_BSTR or VT_BSTRT, is 5"},
};

// In line, ">>> 0" makes the signed error number unsigned, so that toString(16) gives 800a05e6 and
// not a negative number. The old value is restored before the answer is printed, whether or not
// the write succeeded. The helper settings throws a new object carrying the same number but only
// the third line of the description, because line reports just the first line of what it catches.
// The text relies on a variable d that the test puts in front of it.
const char kScript[] = R"JS(
// The answer of one line: for a property, whether the value was kept or what it is now.
function line(tag, o, property, f) {
    var before = property ? o[property] : undefined;
    var answer;
    try { f(); answer = "ok"; }
    catch (e) { answer = (e.number >>> 0).toString(16) + " " + String(e.description).split("\n")[0]; }
    if (property) {
        var after = o[property];
        answer += after === before ? " kept" : " now " + after;
        o[property] = before;
    }
    console.log(tag + " " + answer);
}
// An export's error as its settings line: the bits and pixels per inch as the member took them.
function settings(f) {
    try { f(); }
    catch (e) { throw { number: e.number, description: String(e.description).split("\n")[2] }; }
}
)JS";

// This array and kBindings run in parallel: the same index must name a class and its binding,
// since the test creates the object from one and looks up its members with the other.
const char* const kClasses[] = {"QVDRAWX.QvdrawXCtrl.1", "QVDRAWIX.QvdrawIXCtrl.1", "QVD2CO.QVD"};
const ControlBinding kBindings[] = {ControlBinding::Standard, ControlBinding::Internet, ControlBinding::Object};

class ArgumentConversionTest : public ::testing::Test, protected HostUserFolders
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("system"));
        // This folder has to start empty and receive nothing from the test itself, because the
        // last check takes any entry in it as a file made by a refused name. The script and the
        // registry file are therefore kept one level up.
        std::filesystem::create_directories(dir.File("files"));
    }
};

TEST_F(ArgumentConversionTest, EveryKindTakesAScriptsValuesAlikeInTheThreeClasses)
{
    const std::string registry = dir.File("registry.ini");
    // Each run registers one module in the shared registry file, where the later script run finds
    // the classes. A failure ends the test at once, as the script could not create its objects.
    for (const char* module : {CORVANE_COM_LIBRARY, CORVANE_QVDRAWX_MODULE, CORVANE_QVDRAWIX_MODULE, CORVANE_QVD2CO_MODULE}) {
        const HostRun run = RunHost(CORVANE_REGSVR, {module}, registry);
        ASSERT_EQ(run.exitCode, 0) << module << ": " << run.err;
    }
    // The folder variable and the helper functions must come before the generated calls, which use
    // both.
    std::string script = "var d = \"" + dir.File("files") + "\";\n" + kScript;
    std::string expected;
    for (std::size_t c = 0; c < std::size(kClasses); ++c) {
        // One object serves all rows of its class; assigning o again for the next class is
        // harmless because each row's function runs as soon as it is passed.
        script += "var o = new ActiveXObject(\"" + std::string(kClasses[c]) + "\");\n";
        for (std::size_t i = 0; i < std::size(kLines); ++i) {
            const Line& l = kLines[i];
            // A member the class lacks is skipped before either text grows, so script and expected
            // output stay in step. Tags use the row's index in the table, so a skipped row leaves
            // a gap in the numbers and a mismatch still points to its row.
            const ControlInterface::Row& row = ControlInterface::Member(l.member);
            if (row.In(kBindings[c]) == ControlInterface::kAbsent)
                continue;
            // Methods pass null in place of a property name, so the script neither reads a value
            // before and after nor adds "kept" or "now".
            const bool property = row.member.kind != DispKind::Method;
            const std::string tag = std::string(kClasses[c]) + " " + std::to_string(i);
            // The expression is pasted in as the body of a function, so it runs inside the try
            // block of line. For a class that has the member, row 0 becomes a call with the tag
            // ending in 0, the name EditorWindowLeft and the body "o.EditorWindowLeft = 12.0;",
            // and its expected line ends in "0 ok now 12".
            script += "line(\"" + tag + "\", o, " + (property ? "\"" + std::string(l.member) + "\"" : "null") +
                      ", function () { " + l.call + "; });\n";
            expected += tag + " " + l.answer + "\n";
        }
    }
    const std::string path = dir.File("script.js");
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely written before the host opens it.
    std::ofstream(path) << script;
    const HostRun run = RunHost(CORVANE_SCRIPT, {QString::fromStdString(path)}, registry, {}, dir.File("files"));
    // Checked ahead of the output so that a script that broke off shows its error text and not
    // just a long difference between two listings.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // One comparison covers all classes and rows, their order included, so a missing or additional
    // line fails as well.
    EXPECT_EQ(run.out, expected);
    // No refused name made a file: not "1.#QNAN", "7", nor the name cut at its null.
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("files")));
}

} // namespace argument_conversion_test
