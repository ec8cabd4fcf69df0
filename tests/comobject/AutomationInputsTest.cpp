// The three automation classes as a script reaches them, fed numbers no member can honour:
// every numeric property and argument of the control, its internet edition and the
// automation object (found in the interface's description, so a member added later is
// fed too) gets NaN, +-Infinity, 0, -5 and 1e30 with the other arguments sound. Each
// answer is checked against this test's table, the same for all three classes; a refused
// value changes nothing (a property keeps its value, no picture is written). Then every
// code and text those calls and a few other failures raise is looked up in the error
// tables of docs/automation.md, so the reference says what the objects say.
#include "HostProcess.h"
#include "HostUserFolders.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "common/automation/ControlInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace automation_inputs_test {

// The values, as the script writes them and as the answers name them.
const std::array<const char*, 6> kValues = {"NaN", "Infinity", "-Infinity", "0", "-5", "1e30"};

const char kScript[] = R"JS(
var values = [NaN, Infinity, -Infinity, 0, -5, 1e30];
var names = ["NaN", "Infinity", "-Infinity", "0", "-5", "1e30"];
var pictures = 0;
// What a call raised: its status code and the first line of its text.
function outcome(f) {
    try { f(); return "ok"; }
    catch (e) { return (e.number >>> 0).toString(16) + " " + String(e.description).split("\n")[0]; }
}
function property(tag, o, name) {
    for (var i = 0; i < values.length; ++i) {
        var before = o[name];
        var r = outcome(function () { o[name] = values[i]; });
        var after = o[name];
        console.log(tag, name, names[i], r, after === before ? "kept" : "now " + after);
        o[name] = before;
    }
}
function method(tag, o, name, index, sound) {
    for (var i = 0; i < values.length; ++i) {
        var a = sound();
        a[index] = values[i];
        console.log(tag, name + "[" + index + "]", names[i], outcome(function () { o[name].apply(o, a); }));
    }
}
function sound(name) {
    switch (name) {
    case "GetSceneDimension": return function () { return [0, "Feet"]; };
    case "ExportToFile": return function () { return [d + "/p" + (pictures++) + ".png", 24, 50, 4, 3, 0.2, ""]; };
    case "PrintEx": return function () { return ["", "", 1, 1, 7.5, 10, ""]; };
    case "PrintDirect": return function () { return [0, 0]; };
    }
    throw new Error("no sound arguments for " + name);
}
// Other failures, their whole text.
function failure(tag, f) {
    try { f(); console.log("other", tag, "no error"); }
    catch (e) { console.log("other", tag, (e.number >>> 0).toString(16), JSON.stringify(String(e.description))); }
}
)JS";

bool IsNumber(VARTYPE type) { return type == VT_R4 || type == VT_R8 || type == VT_I2 || type == VT_I4; }

struct ClassUnderTest
{
    const char* progId;
    ControlBinding binding;
};

const ClassUnderTest kClasses[] = {{"QVDRAWX.QvdrawXCtrl.1", ControlBinding::Standard},
                                   {"QVDRAWIX.QvdrawIXCtrl.1", ControlBinding::Internet},
                                   {"QVD2CO.QVD", ControlBinding::Object}};

// The script's calls for every numeric slot the class offers; the slots' names in order.
std::string Calls(const ClassUnderTest& c, std::vector<std::string>& slots)
{
    std::string calls = "var o = new ActiveXObject(\"" + std::string(c.progId) + "\");\n";
    // A drawing to export, where the class can take one from a file.
    if (ControlInterface::Member("ImportFromFile").In(c.binding) != ControlInterface::kAbsent)
        calls += "o.ImportFromFile(\"" CORVANE_SOURCE_DIR "/tests/fuzz/corpus/dxf/scene.dxf\");\n";
    for (const ControlInterface::Row& row : ControlInterface::Rows()) {
        if (row.In(c.binding) == ControlInterface::kAbsent)
            continue;
        const MemberDescription& m = row.member;
        if (m.kind == DispKind::Property && IsNumber(m.result)) {
            calls += "property(\"" + std::string(c.progId) + "\", o, \"" + m.name + "\");\n";
            slots.push_back(m.name);
        }
        if (m.kind != DispKind::Method)
            continue;
        for (std::size_t i = 0; i < m.arguments.size(); ++i) {
            if (!IsNumber(m.arguments[i]))
                continue;
            calls += "method(\"" + std::string(c.progId) + "\", o, \"" + m.name + "\", " + std::to_string(i) +
                     ", sound(\"" + m.name + "\"));\n";
            slots.push_back(m.name + "[" + std::to_string(i) + "]");
        }
    }
    return calls;
}

using Answers = std::array<std::string, 6>;

const std::string kOverflow = "8002000a Out of present range";

// "NAME: VALUE is not MEANING" for the value as the objects write it.
std::string NotA(const std::string& name, const char* value, const std::string& meaning)
{
    return "80070057 " + name + ": " + value + " is not " + meaning;
}

// The six answers of a number checked against its limits: refused, or accept (0, -5).
Answers Limited(const std::string& name, const std::string& meaning, const std::string& zero,
                const std::string& minusFive)
{
    return {NotA(name, "nan", meaning), NotA(name, "inf", meaning), NotA(name, "-inf", meaning), zero, minusFive,
            NotA(name, "1e+30", meaning)};
}

// The six answers of a whole number: anything but a finite number in range overflows.
Answers Whole(const std::string& zero, const std::string& minusFive)
{
    return {kOverflow, kOverflow, kOverflow, zero, minusFive, kOverflow};
}

// A property's answers: the write's, then whether the value was kept.
Answers Property(Answers written)
{
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] += written[i] == "ok" ? std::string(" now ") + kValues[i] : " kept";
    return written;
}

const std::map<std::string, Answers>& Expected()
{
    const std::string edge = "a length on paper", margin = "a margin on paper", size = "a size on paper";
    // This machine's hosts see no printer: a print with sound numbers stops there.
    const std::string noPrinter = "800a07e4 Printer cannot be accessed";
    const std::string badBits = "800a05e6 Export: BitsPerPixel must be one of: 1, 8, 24";
    const std::string badResolution = "800a05e6 Export: PixelsPerInch must be in the range 25 - 1200";
    static const std::map<std::string, Answers> expected = {
        {"PrintRectangleLeft", Property(Limited("PrintRectangleLeft", edge, "ok", "ok"))},
        {"PrintRectangleRight", Property(Limited("PrintRectangleRight", edge, "ok", "ok"))},
        {"PrintRectangleTop", Property(Limited("PrintRectangleTop", edge, "ok", "ok"))},
        {"PrintRectangleBottom", Property(Limited("PrintRectangleBottom", edge, "ok", "ok"))},
        {"PrintRectangleMargin",
         Property(Limited("PrintRectangleMargin", margin, "ok", NotA("PrintRectangleMargin", "-5", margin)))},
        {"EditorWindowLeft", Property(Whole("ok", "ok"))},
        {"EditorWindowRight", Property(Whole("ok", "ok"))},
        {"EditorWindowTop", Property(Whole("ok", "ok"))},
        {"EditorWindowBottom", Property(Whole("ok", "ok"))},
        {"BackColor", Property(Whole("ok", "80070057 BackColor: -5 is not a colour"))},
        {"GetSceneDimension[0]", Whole("ok", "ok")},
        {"ExportToFile[1]", Whole(badBits, badBits)},
        {"ExportToFile[2]", Whole(badResolution, badResolution)},
        {"ExportToFile[3]", Limited("Width", size, NotA("Width", "0", size), NotA("Width", "-5", size))},
        {"ExportToFile[4]", Limited("Height", size, NotA("Height", "0", size), NotA("Height", "-5", size))},
        {"ExportToFile[5]", Limited("Margin", margin, "ok", NotA("Margin", "-5", margin))},
        {"PrintEx[2]", Limited("PrintRectangleLeft", edge, noPrinter, noPrinter)},
        {"PrintEx[3]", Limited("PrintRectangleTop", edge, noPrinter, noPrinter)},
        {"PrintEx[4]", Limited("PrintRectangleRight", edge, noPrinter, noPrinter)},
        {"PrintEx[5]", Limited("PrintRectangleBottom", edge, noPrinter, noPrinter)},
        {"PrintDirect[0]", Whole("ok", "80070057 PrintDirect: unknown device context handle 4294967291")},
        {"PrintDirect[1]", Whole("ok", "ok")},
    };
    return expected;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A documented text as a pattern: its placeholders (NAME, VALUE, TEXT, %d, %u) stand for
// what the objects put there, "\n" for a line break.
std::regex Pattern(const std::string& documented)
{
    std::string pattern;
    for (std::size_t i = 0; i < documented.size(); ++i) {
        const auto at = [&](const char* word) { return documented.compare(i, std::strlen(word), word) == 0; };
        if (at("NAME")) {
            pattern += "[^\\n]+";
            i += 3;
        } else if (at("VALUE")) {
            pattern += "\\S+";
            i += 4;
        } else if (at("TEXT")) {
            pattern += "[^\\n]*";
            i += 3;
        } else if (at("%d")) {
            pattern += "-?[0-9]+";
            ++i;
        } else if (at("%u")) {
            pattern += "[0-9]+";
            ++i;
        } else if (at("\\n")) {
            pattern += "\\n";
            ++i;
        } else if (std::strchr("\\^$.|?*+()[]{}", documented[i])) {
            pattern += std::string("\\") + documented[i];
        } else {
            pattern += documented[i];
        }
    }
    return std::regex(pattern);
}

// The quoted texts of a piece of the reference; a quote that runs over a line break of the
// page reads with a blank there, as the page shows it.
std::vector<std::string> Quoted(const std::string& text)
{
    std::vector<std::string> quoted;
    const std::regex quote("\"([^\"]*)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), quote), end; it != end; ++it) {
        std::string one = (*it)[1];
        std::replace(one.begin(), one.end(), '\n', ' ');
        quoted.push_back(one);
    }
    return quoted;
}

// The error tables of the reference: each status code with the texts its rows give, and
// the texts of the paragraphs a row refers to ("the load's message", "the export's message").
std::multimap<std::string, std::string> DocumentedErrors()
{
    const std::string reference = ReadText(CORVANE_SOURCE_DIR "/docs/automation.md");
    const std::size_t start = reference.find("\n## Errors\n");
    const std::string section = reference.substr(start, reference.find("\n## ", start + 1) - start);
    const auto paragraph = [&reference](const std::string& opening) {
        const std::size_t at = reference.find("\n" + opening);
        return at == std::string::npos ? std::string() : reference.substr(at, reference.find("\n\n", at + 1) - at);
    };
    const std::string loads = paragraph("The load's messages");
    const std::string exports = paragraph("The export's messages");
    std::multimap<std::string, std::string> documented;
    const std::regex row("\\n\\| [^|]+ \\| (0x[0-9A-F]{8}) \\| [^|]+ \\| ([^\\n]*) \\|");
    for (std::sregex_iterator it(section.begin(), section.end(), row), end; it != end; ++it) {
        std::string status = (*it)[1];
        for (char& c : status)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::vector<std::string> texts = Quoted((*it)[2]);
        const std::string said = (*it)[2];
        if (said.find("the load's message") != std::string::npos)
            for (const std::string& text : Quoted(loads))
                texts.push_back(text);
        if (said.find("the export's message") != std::string::npos)
            for (const std::string& text : Quoted(exports))
                texts.push_back(text);
        for (const std::string& text : texts)
            documented.emplace(status.substr(2), text);
    }
    return documented;
}

// True when the reference gives the status code with the text: a one-line documented text
// stands for the first line of what is raised (the lines after it are told around it), one
// of several lines for all of it.
bool Documented(const std::multimap<std::string, std::string>& documented, const std::string& status,
                const std::string& text)
{
    const auto [begin, end] = documented.equal_range(status);
    for (auto it = begin; it != end; ++it) {
        const bool lines = it->second.find("\\n") != std::string::npos;
        if (std::regex_match(lines ? text : text.substr(0, text.find('\n')), Pattern(it->second)))
            return true;
    }
    return false;
}

class AutomationInputsTest : public ::testing::Test, protected HostUserFolders
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("system"));
        std::filesystem::create_directories(dir.File("config"));
        std::filesystem::create_directories(dir.File("pictures"));
    }
    HostRun Script(const std::string& source, const std::string& registry)
    {
        const std::string path = dir.File("script.js");
        std::ofstream(path) << "var d = \"" << dir.File("pictures") << "\";\n" << kScript << source;
        return RunHost(CORVANE_SCRIPT, {QString::fromStdString(path)}, registry);
    }
    void Register(const std::vector<const char*>& modules, const std::string& registry)
    {
        for (const char* module : modules) {
            const HostRun run = RunHost(CORVANE_REGSVR, {module}, registry);
            ASSERT_EQ(run.exitCode, 0) << module << ": " << run.err;
        }
    }
};

TEST_F(AutomationInputsTest, EveryNumberIsCheckedWhereItEntersAndTheReferenceSaysWhatIsRaised)
{
    const std::string registry = dir.File("registry.ini");
    Register({CORVANE_COM_LIBRARY, CORVANE_QVDRAWX_MODULE, CORVANE_QVDRAWIX_MODULE, CORVANE_QVD2CO_MODULE}, registry);
    std::string calls;
    std::string expected;
    int pictures = 0;
    for (const ClassUnderTest& c : kClasses) {
        std::vector<std::string> slots;
        calls += Calls(c, slots);
        for (const std::string& slot : slots) {
            const auto found = Expected().find(slot);
            ASSERT_NE(found, Expected().end()) << "no answers for " << slot << " of " << c.progId;
            for (std::size_t i = 0; i < kValues.size(); ++i) {
                expected += std::string(c.progId) + " " + slot + " " + kValues[i] + " " + found->second[i] + "\n";
                pictures += slot.rfind("ExportToFile", 0) == 0 && found->second[i] == "ok";
            }
        }
    }
    // The failures besides the numbers, one of each kind of text the reference gives.
    calls += R"JS(
failure("damaged", function () { o.LoadFromString("ABCD"); });
failure("write to a method", function () { o.EraseDrawing = 1; });
failure("read-only", function () { o.IsDrawingEmpty = false; });
failure("type", function () { o.GetSceneDimension("wide", "Feet"); });
failure("missing", function () { o.LoadFromFile(d + "/../none.qvd"); });
o.StoreToFile(d + "/../stored.qvd");
failure("exists", function () { o.StoreToFile(d + "/../stored.qvd"); });
failure("no name", function () { o.StoreToFile(" "); });
failure("export option", function () { o.ExportToFile(d + "/../q.jpg", 24, 50, 4, 3, 0.2, "Quality=high"); });
failure("extension", function () { o.ImportFromFile(d + "/../scene.txt"); });
failure("command", function () { o.Execute("Zap", ""); });
failure("printer", function () { o.PrintEx(" No Such Printer ", "", 1, 1, 7.5, 10, ""); });
failure("setting", function () { o.PrintEx("", "TilePages=abc", 1, 1, 7.5, 10, ""); });
failure("no room", function () { o.ExportToFile(d + "/room.png", 24, 50, 4, 3, 1.5, ""); });
)JS";
    const HostRun run = Script(calls, registry);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string answers, others;
    for (const std::string& line : Lines(run.out))
        (line.rfind("other ", 0) == 0 ? others : answers) += line + "\n";
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(others, "other damaged 800a04b0 \"Error: Unable to read this drawing.\\nThis file was not created by "
                      "Corvane Draw or the drawing has been corrupted. \"\n"
                      "other write to a method 80020003 \"Member not found\"\n"
                      "other read-only 800a017f \"Property is read-only\"\n"
                      "other type 80020005 \"Type mismatch\"\n"
                      "other missing 800a0514 \"Unable to open " + dir.File("pictures/../none.qvd") + "\\n" +
                      dir.File("pictures/../none.qvd") + ": " + std::strerror(ENOENT) + "\"\n"
                      "other exists 800a0578 \"StoreToFile:  File already exists\"\n"
                      "other no name 800a0578 \"StoreToFile: No file name given\"\n"
                      "other export option 800a05e6 \"ExportToFile: Quality setting (high) is not a whole number\"\n"
                      "other extension 800a0640 \"Drawing import error: Unrecognized file extension\"\n"
                      "other command 800a0744 \"Unrecognized Execute command: Zap\"\n"
                      "other printer 800a07da \"Printer cannot be accessed: No Such Printer\"\n"
                      "other setting 800a080c \"TilePages setting (abc) is not a whole number\"\n"
                      "other no room 80070057 \"Margin: 1.5 leaves no room for the drawing in 4 by 3 inches\"\n");
    // Only the sound exports wrote a picture.
    const auto written = std::distance(std::filesystem::directory_iterator(dir.File("pictures")),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(written, pictures);

    // The automation object without its control: every member says why.
    const std::string bare = dir.File("bare-registry.ini");
    Register({CORVANE_COM_LIBRARY, CORVANE_QVD2CO_MODULE}, bare);
    const HostRun alone = Script("var o = new ActiveXObject(\"QVD2CO.QVD\");\n"
                                 "failure(\"no control\", function () { o.EraseDrawing(); });\n",
                                 bare);
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(alone.out, "other no control 80040154 \"The drawing control {FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52} "
                         "cannot be created: Class not registered\"\n");

    // Every code and text raised, as the reference gives it.
    const std::multimap<std::string, std::string> documented = DocumentedErrors();
    ASSERT_FALSE(documented.empty());
    const std::regex answer("^\\S+ \\S+ \\S+ ([0-9a-f]{8}) (.*?)( kept)?$");
    const std::regex other("^other .* ([0-9a-f]{8}) \"(.*)\"$");
    for (const std::string& line : Lines(run.out + alone.out)) {
        std::smatch match;
        if (!std::regex_match(line, match, line.rfind("other ", 0) == 0 ? other : answer))
            continue;
        std::string text = match[2];
        for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
            text.replace(at, 2, "\n");
        EXPECT_TRUE(Documented(documented, match[1], text)) << "not in the reference: " << match[1] << " " << text;
    }
}

} // namespace automation_inputs_test
