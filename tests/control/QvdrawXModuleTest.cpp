// The drawing control as hosts load it: libqvdrawx.so registered and unregistered through
// corvane-regsvr, and every member of its interface called by name from corvane-script,
// with each error code and text as a script meets it.
#include "ControlTestDrawings.h"
#include "HostProcess.h"
#include "RegistryText.h"
#include "HostUserFolders.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "control/CControlDoc.h"
#include "ExternalImageTools.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QColor>
#include <map>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include <QDir>

namespace {

// The reader's text for data that is not a drawing, as a script's JSON shows it.
const std::string kDamaged = "Error: Unable to read this drawing.\\nThis file was not created by Corvane Draw or "
                             "the drawing has been corrupted. ";

// Drives the standard control through the same programs a user or installer would run: the
// registration tool, the script host and the test container. A case registers the control in a
// registry file of its own, feeds a script to one of the hosts, and compares everything the host
// printed with the expected text. Files written on the way, such as stored drawings, a printed PDF
// and screenshots, are then opened and checked too. The scripts catch or report expected errors
// and carry on, so one run covers many calls, and later lines depend on the state that earlier
// ones left behind.
class QvdrawXModuleTest : public ::testing::Test, protected HostUserFolders
{
protected:
    // The pictures go to a folder fixed by the build instead of the case's temporary folder. It
    // may already exist from an earlier run, which mkpath accepts.
    static std::string ScreenshotFolder()
    {
        QDir().mkpath(CORVANE_SCREENSHOT_DIR);
        return CORVANE_SCREENSHOT_DIR;
    }
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("system"));
        std::filesystem::create_directories(dir.File("config"));
    }

    // The registry path is a parameter here, unlike in Script, so that a case can also name a file
    // that cannot be written.
    HostRun Regsvr(const QStringList& arguments, const std::string& registry)
    {
        return RunHost(CORVANE_REGSVR, arguments, registry);
    }
    HostRun Script(const std::string& source)
    {
        const std::string path = dir.File("script.js");
        // The temporary stream closes at the end of the statement, so the host finds a complete
        // file.
        std::ofstream(path) << source;
        return RunHost(CORVANE_SCRIPT, {QString::fromStdString(path)}, Registry());
    }
    std::string Registry() const { return dir.File("registry.ini"); }
    // The layer's library is registered before the control's module. An assertion that fails here
    // returns from the helper, not from the case.
    void RegisterAll()
    {
        ASSERT_EQ(Regsvr({CORVANE_COM_LIBRARY}, Registry()).exitCode, 0);
        const HostRun run = Regsvr({CORVANE_QVDRAWX_MODULE}, Registry());
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
};

// The layer's library is left out on purpose of this order of steps: the standard control takes no
// safe category, so its module registers without the categories manager.
TEST_F(QvdrawXModuleTest, RegistrationWritesTheClassesAndTypeLibraryAndTakesThemBack)
{
    const HostRun run = Regsvr({CORVANE_QVDRAWX_MODULE}, Registry());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string once = ReadRegistryText(Registry());
    // These are plain searches in the file's text: they show that each value was written, not
    // which entry holds it. MiscStatus=131473 is 0x20191, the value the internet edition's class
    // has too.
    for (const char* expected :
         {"{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}", "QVDRAWX.QvdrawXCtrl.1", "QVD Standard Control 2.1", "Apartment",
          "MiscStatus=131473", "{A0553CFB-7FDE-48E9-A719-400C7A2E5DAA}", "2.1", "QVD Standard Control Module 2.1",
          "{E7341457-6CAD-4BC0-A3C9-D8839DC00379}", "QVDRAWX.QvdrawXPropPage.1", "QVD Standard 2.1 Property Page",
          "{02565E69-74CE-4C45-BB37-A8F38E87F3B3}", "QVDRAWX.PropPagePrint", "QVD Standard 2.1 Print Properties Page"})
        EXPECT_NE(once.find(expected), std::string::npos) << expected << "\n" << once;
    EXPECT_NE(once.find("libqvdrawx.so"), std::string::npos) << once;

    // Twice: the same file. Unregistered: nothing of it left, also a second time.
    ASSERT_EQ(Regsvr({CORVANE_QVDRAWX_MODULE}, Registry()).exitCode, 0);
    // Equal text means that the second registration replaced the entries with the same ones and
    // added nothing.
    EXPECT_EQ(ReadRegistryText(Registry()), once);
    for (int i = 0; i < 2; ++i) {
        // On the second pass there is nothing left to remove, and that still has to end with exit
        // code 0.
        const HostRun removed = Regsvr({QStringLiteral("-u"), CORVANE_QVDRAWX_MODULE}, Registry());
        EXPECT_EQ(removed.exitCode, 0) << removed.err;
        const std::string left = ReadRegistryText(Registry());
        // Short pieces are enough: "QVDRAWX" catches the ProgIDs of the control and of both pages,
        // and the first eight digits catch each id wherever it is used.
        for (const char* gone : {"FD1FBD2D", "QVDRAWX", "A0553CFB", "E7341457", "02565E69"})
            EXPECT_EQ(left.find(gone), std::string::npos) << gone << "\n" << left;
    }

    // A registry that cannot be written: the type library's code.
    std::ofstream(dir.File("plain")) << "not a folder";
    // The parent "plain" is an ordinary file, so no file can be opened or created below it. This
    // holds whatever rights the test runs with, which a read-only folder would not ensure.
    const std::string blocked = dir.File("plain/registry.ini");
    const HostRun refused = Regsvr({CORVANE_QVDRAWX_MODULE}, blocked);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("DllRegisterServer"), std::string::npos) << refused.err;
    // The tool's message has to carry both the entry point that failed and its code, so both are
    // looked for.
    EXPECT_NE(refused.err.find("0x80040200"), std::string::npos) << refused.err;
    // Removing fails with the same code as registering: a registry that cannot be written must not
    // be reported as a successful removal.
    const HostRun unrefused = Regsvr({QStringLiteral("-u"), CORVANE_QVDRAWX_MODULE}, blocked);
    EXPECT_EQ(unrefused.exitCode, 1);
    EXPECT_NE(unrefused.err.find("0x80040200"), std::string::npos) << unrefused.err;
}

TEST_F(QvdrawXModuleTest, AScriptReachesEveryPropertyByName)
{
    RegisterAll();
    // The names and values arrays run in parallel, so an entry added to one needs its partner at
    // the same index. Each line prints the value of a new control, then the value read back after
    // the write. The two read-only properties are tried separately, inside a try block, since an
    // uncaught error would end the script.
    const HostRun run = Script(R"JS(
var c = new ActiveXObject("QVDRAWX.QvdrawXCtrl.1");
var names = ["PrintRectangleLeft", "PrintRectangleRight", "PrintRectangleTop", "PrintRectangleBottom",
             "PrintRectangleMargin", "EditorWindowLeft", "EditorWindowRight", "EditorWindowTop",
             "EditorWindowBottom", "ShowDrawingTemplates", "MaximizeEditorWindow", "BackColor"];
var values = [1.25, 8, 0.5, 9.5, 0.25, 30, 900, 40, 700, false, false, 255];
for (var i = 0; i < names.length; ++i) {
    var before = c[names[i]];
    c[names[i]] = values[i];
    console.log(names[i], before, c[names[i]]);
}
console.log("IsDrawingEmpty", c.IsDrawingEmpty);
console.log("QvdrawVersion", c.QvdrawVersion);
["IsDrawingEmpty", "QvdrawVersion"].forEach(function (name) {
    try { c[name] = 1; console.log(name, "took a value"); }
    catch (e) { console.log(name, (e.number >>> 0).toString(16), e.description); }
});
)JS");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The margin is held in single precision: 0.2 has no exact form there and prints as
    // 0.20000000298023224, while 0.25 is exact and comes back unchanged. The lines follow the
    // order of the script's names array.
    EXPECT_EQ(run.out, "PrintRectangleLeft 1 1.25\n"
                       "PrintRectangleRight 7.5 8\n"
                       "PrintRectangleTop 1 0.5\n"
                       "PrintRectangleBottom 10 9.5\n"
                       "PrintRectangleMargin 0.20000000298023224 0.25\n"
                       "EditorWindowLeft 10 30\n"
                       "EditorWindowRight 780 900\n"
                       "EditorWindowTop 10 40\n"
                       "EditorWindowBottom 580 700\n"
                       "ShowDrawingTemplates true false\n"
                       "MaximizeEditorWindow true false\n"
                       "BackColor -2147483643 255\n"
                       "IsDrawingEmpty true\n"
                       "QvdrawVersion 2.0.0.0\n"
                       "IsDrawingEmpty 800a017f Property is read-only\n"
                       "QvdrawVersion 800a017f Property is read-only\n");
}

TEST_F(QvdrawXModuleTest, AScriptMovesTheDrawingThroughEveryFormAndMeetsEveryError)
{
    RegisterAll();
    ASSERT_TRUE(WriteSceneFile(dir.File("scene.qvd")));
    // The bytes of the desktop program's save are the measure for every stored form below.
    const auto saved = ReadFileBytes(dir.File("scene.qvd"));
    // A file that is already there, to show that storing and exporting refuse to overwrite.
    std::ofstream(dir.File("exists.qvd")) << "x";
    // It has the outline of a DXF file but no shapes, so the import gets as far as reading it and
    // then finds nothing to take.
    std::ofstream(dir.File("bad.dxf")) << "0\nSECTION\n2\nNOPE\n";
    // The copy gets an upper-case extension, to show at the end of the script that the import
    // recognises it as well.
    std::filesystem::copy_file(CORVANE_SOURCE_DIR "/tests/fuzz/corpus/dxf/scene.dxf", dir.File("scene.DXF"));
    // The first half of a valid drawing begins correctly and then breaks off, so the reader fails
    // part of the way through and not at the first bytes.
    std::ofstream(dir.File("cut.qvd"), std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size() / 2));
    const std::string d = dir.Path();
    // Most labels are the code expected from that call, and report prints the low 16 bits of the
    // error number. The drawing is erased before each reload, so "false" for IsDrawingEmpty proves
    // that this load brought it back. Some arguments carry blanks on purpose: loading and storing
    // accept a path with trailing ones, while the import rejects "bad.dxf " for its extension.
    // Execute commands are case-sensitive, as the lower-case "selectStreetTools" shows.
    const HostRun run = Script(R"JS(
var d = ")JS" + d + R"JS(";
var c = new ActiveXObject("QVDRAWX.QvdrawXCtrl.1");
function report(what, f) {
    try { var r = f(); console.log(what, "ok", r === undefined ? "" : r); }
    catch (e) { console.log(what, e.number & 0xFFFF, JSON.stringify(e.description)); }
}
report("load file", function () { c.LoadFromFile(d + "/scene.qvd  "); });
console.log("empty", c.IsDrawingEmpty, "width", c.GetSceneDimension(0, "Feet"), "height", c.GetSceneDimension(1, "ft"));
var text = c.StoreToString();
var bytes = c.StoreToByteArray();
console.log("text", typeof text, text.length, text.substr(0, 8), "bytes", bytes.byteLength);
report("store file", function () { c.StoreToFile(d + "/out.qvd"); });
report("store text file", function () { c.StoreToFile(d + "/out.txt "); });
report("erase", function () { c.EraseDrawing(); });
console.log("empty", c.IsDrawingEmpty);
report("load string", function () { c.LoadFromString(text); return c.IsDrawingEmpty; });
c.EraseDrawing();
report("load bytes", function () { c.LoadFromByteArray(bytes); return c.IsDrawingEmpty; });
c.EraseDrawing();
report("load text file", function () { c.LoadFromFile(d + "/out.txt"); return c.IsDrawingEmpty; });
report("execute", function () { return c.Execute("SelectStreetTools", "+"); });
report("export", function () { c.ExportToFile(d + "/pic.png", 24, 50, 4, 3, 0.2, ""); });
report("import", function () { c.ImportFromFile(d + "/bad.dxf"); });
report("1100", function () { c.LoadFromByteArray(new Uint8Array([1, 2, 3]).buffer); });
report("1100 type", function () { c.LoadFromByteArray("ABCD"); });
report("1200", function () { c.LoadFromString(text.substr(0, 100)); });
report("1200 type", function () { c.LoadFromString(12); });
report("1300", function () { c.LoadFromFile(d + "/cut.qvd"); });
report("1300 missing", function () { c.LoadFromFile(d + "/none.qvd"); });
report("1400", function () { c.StoreToFile(d + "/exists.qvd"); });
report("1400 path", function () { c.StoreToFile(d + "/no/such/folder.qvd"); });
report("1410", function () { c.StoreToFile("/proc/corvane-store.qvd"); });
report("1500", function () { c.ExportToFile(d + "/exists.qvd", 24, 50, 4, 3, 0.2, ""); });
report("1510", function () { c.ExportToFile(d + "/pic.xyz", 24, 50, 4, 3, 0.2, ""); });
report("1600", function () { c.ImportFromFile(d + "/bad.dxf "); });
report("1610", function () { c.ImportFromFile(d + "/bad.DXF"); });
report("1860", function () { c.Execute("selectStreetTools", ""); });
report("2010", function () { return c.PrintEx(" No Such Printer ", "", 1, 1, 7.5, 10, ""); });
report("2020", function () { return c.PrintEx("", "TilePages=2", 1, 1, 7.5, 10, "PrtBorder=0"); });
report("print direct none", function () { c.PrintDirect(0, 0); });
report("print direct unknown", function () { c.PrintDirect(12345, 1); });
console.log("still", c.IsDrawingEmpty, c.GetSceneDimension(0, "Feet"));
c.EraseDrawing();
report("import upper case", function () { c.ImportFromFile(d + "/scene.DXF"); return c.IsDrawingEmpty; });
)JS");
    // An error outside report would end the script with another exit code, so this is checked
    // before the text.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The text form takes two letters for a byte, hence twice the file's size. In the format
    // errors, 8 is the variant type of a string and 3 that of a 32-bit integer, the types the
    // script passed. Code 87 is the low half of 0x80070057. System messages come from strerror, so
    // they match the machine's own wording. The width on the "still" line equals the first one:
    // none of the failed calls changed the drawing.
    EXPECT_EQ(run.out,
              "load file ok \n"
              "empty false width 55.02000045776367 height 24.020000457763672\n"
              "text string " + std::to_string(2 * saved.size()) + " GABFGFEE bytes " + std::to_string(saved.size()) + "\n"
              "store file ok \n"
              "store text file ok \n"
              "erase ok \n"
              "empty true\n"
              "load string ok false\n"
              "load bytes ok false\n"
              "load text file ok false\n"
              "execute ok 0\n"
              "export ok \n"
              "import 1610 \"No shapes found in import file\\n" + d + "/bad.dxf\"\n"
              "1100 1100 \"" + kDamaged + "\"\n"
              "1100 type 1100 \"Variant format err - should be VT_UI1 | VT_ARRAY, is 8\"\n"
              "1200 1200 \"" + kDamaged + "\"\n"
              "1200 type 1200 \"Variant format err - should be VT_BSTR or VT_BSTRT, is 3\"\n"
              "1300 1300 \"" + kDamaged + "\\n" + d + "/cut.qvd\"\n"
              "1300 missing 1300 \"Unable to open " + d + "/none.qvd\\n" + d + "/none.qvd: " + std::strerror(ENOENT) + "\"\n"
              "1400 1400 \"StoreToFile:  File already exists\"\n"
              "1400 path 1400 \"StoreToFile Err: 3\"\n"
              "1410 1410 \"Unable to open /proc/corvane-store.qvd\\n" + std::strerror(ENOENT) + "\"\n"
              "1500 1500 \"ExportToFile: File already exists\"\n"
              "1510 1510 \"ExportToFile: Unsupported file extension\\nFile Name: " + d + "/pic.xyz\\nSettings: 24, 50\\nOptions: \"\n"
              "1600 1600 \"Drawing import error: Unrecognized file extension\"\n"
              "1610 1610 \"Error opening " + d + "/bad.DXF\\n" + d + "/bad.DXF: " + std::strerror(ENOENT) + "\"\n"
              "1860 1860 \"Unrecognized Execute command: selectStreetTools\"\n"
              "2010 2010 \"Printer cannot be accessed: No Such Printer\"\n"
              "2020 2020 \"Printer cannot be accessed\"\n"
              "print direct none ok \n"
              "print direct unknown 87 \"PrintDirect: unknown device context handle 12345\"\n"
              "still false 55.02000045776367\n"
              "import upper case ok false\n");
    // The picture was written; the failed loads left the drawing as it was.
    EXPECT_TRUE(std::filesystem::exists(dir.File("pic.png")));
    // Every stored form is the desktop program's save.
    const auto out = ReadFileBytes(dir.File("out.qvd"));
    // Loading a drawing and storing it again must give the same bytes, not merely an equivalent
    // drawing.
    EXPECT_EQ(out, saved);
    const auto letters = ReadFileBytes(dir.File("out.txt"));
    // The .txt extension made StoreToFile write the letter form. The blank after it in the script
    // did not become part of the file's name, or this file would not be found.
    EXPECT_EQ(std::string(letters.begin(), letters.end()), CControlDoc::EncodeText(saved.data(), saved.size()));
}

TEST_F(QvdrawXModuleTest, TheContainersPrinterContextTakesTheDrawingByItsNumber)
{
    RegisterAll();
    ASSERT_TRUE(WriteSceneFile(dir.File("scene.qvd")));
    const std::string pdf = dir.File("direct.pdf");
    // The container's first context gets the table's first number.
    const std::string script = "create QVDRAWX.QvdrawXCtrl.1\n"
                               "call LoadFromFile " + dir.File("scene.qvd") + "\n"
                               "set PrintRectangleLeft 2\n"
                               "set PrintRectangleRight 6\n"
                               "set PrintRectangleTop 3\n"
                               "set PrintRectangleBottom 5\n"
                               "set PrintRectangleMargin 0\n"
                               "printdc " + pdf + "\n"
                               "call PrintDirect 4097 0\n"
                               "call PrintDirect 4098 0\n"
                               "enddc 4097\n"
                               "enddc 4097\n"
                               "call PrintDirect 4097 0\n";
    // The container reads its commands from standard input. A failing call is printed as an error
    // line and the next command still runs, so the exit code stays 0.
    const HostRun run = RunHost(CORVANE_TESTCONTAINER, {}, Registry(), QByteArray::fromStdString(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The number 4098 was never given out and 4097 is already ended at the last call; both must be
    // refused in the same way. Ending a context twice is reported too.
    EXPECT_EQ(run.out, "created QVDRAWX.QvdrawXCtrl.1\n"
                       "LoadFromFile returned (empty)\n"
                       "set PrintRectangleLeft\n"
                       "set PrintRectangleRight\n"
                       "set PrintRectangleTop\n"
                       "set PrintRectangleBottom\n"
                       "set PrintRectangleMargin\n"
                       "dc 4097\n"
                       "PrintDirect returned (empty)\n"
                       "error 0x80070057: PrintDirect: unknown device context handle 4098\n"
                       "ended 4097\n"
                       "error: no context 4097\n"
                       "error 0x80070057: PrintDirect: unknown device context handle 4097\n");
    // The scene (55 ft by 24 ft) fills the rectangle's 4 in width from 2 in to 6 in and is
    // centred on its middle, 4 in from the top of the page.
    const QImage page = ExternalImageTools::RasterPdfPage(pdf, 1, 100, dir.File("direct"));
    // Checked first, since the measurements below mean nothing without a picture.
    ASSERT_FALSE(page.isNull());
    const QRect drawn = ExternalImageTools::DrawnRect(page, page.rect(), 128);
    // The page is drawn at 100 dots to the inch, so the rectangle's left edge at 2 in lies at 200
    // and its right edge at 6 in at 600.
    EXPECT_NEAR(drawn.left(), 200, 3);
    EXPECT_NEAR(drawn.right(), 600, 3);
    // The rectangle runs from 3 in to 5 in, so its middle is at 4 in, or 400 dots.
    EXPECT_NEAR((drawn.top() + drawn.bottom()) / 2.0, 400, 4);
    // The width sets the size: at 4 in wide the scene is 4 x 24 / 55, about 1.75 in high, which
    // fits into the 2 in available. That gives about 175 dots.
    EXPECT_NEAR(drawn.height(), 400 * 24.0 / 55.0, 6);
}

// A user of the container opens the control's Properties: the general, print and colour
// pages in the property frame, each pictured; entries typed on two pages and a colour
// picked reach the control's properties on Apply, a wrong entry keeps the frame open with
// the standard prompt, and Cancel keeps what was applied.
TEST_F(QvdrawXModuleTest, TheContainerShowsThePropertyPagesAndTheyWriteTheProperties)
{
    RegisterAll();
    const std::string shots = ScreenshotFolder();
    // EditorWindowLeft is set to 40 first, so field 9107 must show the control's current value and
    // not a default. Apply comes after entries on all three pages, so entries on pages no longer
    // in front have to be written as well. The first OK meets the wrong entry "high" and raises
    // the prompt, the second OK closes that prompt, and Cancel then closes the frame.
    const std::string script = "create QVDRAWX.QvdrawXCtrl.1\n"
                               "set EditorWindowLeft 40\n"
                               "properties\n"
                               "field 9107\n"
                               "field 9106\n"
                               "screenshot " + shots + "/control-properties-general.png\n"
                               "type 9107 55\n"
                               "check 9109 0\n"
                               "page 1\n"
                               "field 9112\n"
                               "type 9112 8.25\n"
                               "screenshot " + shots + "/control-properties-print.png\n"
                               "page 2\n"
                               "press Navy\n"
                               "screenshot " + shots + "/control-properties-colors.png\n"
                               "press Apply\n"
                               "page 0\n"
                               "type 9108 high\n"
                               "press OK\n"
                               "modal\n"
                               "press OK\n"
                               "field 9108\n"
                               "press Cancel\n"
                               "get EditorWindowLeft\n"
                               "get EditorWindowTop\n"
                               "get ShowDrawingTemplates\n"
                               "get PrintRectangleRight\n"
                               "get BackColor\n";
    const HostRun run = RunHost(CORVANE_TESTCONTAINER, {}, Registry(), QByteArray::fromStdString(script));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The frame's end is told when its loop has returned, after the line that closed it.
    std::string out = run.out;
    // The position of this line can vary, so it is checked by itself and cut out; what remains can
    // be compared as a whole.
    const std::size_t closed = out.find("properties closed\n");
    ASSERT_NE(closed, std::string::npos) << out;
    // If "pressed Cancel" were missing, find would return the largest possible value and this
    // comparison would fail as well.
    EXPECT_GT(closed, out.find("pressed Cancel"));
    out.erase(closed, std::string("properties closed\n").size());
    // The wrong entry's prompt came up in a message box over the frame, whatever its title.
    const std::regex prompt("modal [^\n]*: Please enter an integer\\.\n");
    EXPECT_TRUE(std::regex_search(out, prompt)) << out;
    // The title is dropped from the line so that the full comparison below does not depend on it.
    out = std::regex_replace(out, prompt, "modal: Please enter an integer.\n");
    // Left has the applied 55, while Top is still 10: the rejected "high" never reached the
    // control. Navy reads back as 8388608, which is 128 x 65536, because blue is the third byte of
    // the colour value.
    EXPECT_EQ(out, "created QVDRAWX.QvdrawXCtrl.1\n"
                       "set EditorWindowLeft\n"
                       "9107 = 40\n"
                       "9106 = 1\n"
                       "saved " + shots + "/control-properties-general.png\n"
                       "typed 9107\n"
                       "checked 9109 0\n"
                       "page Print\n"
                       "9112 = 7.5\n"
                       "typed 9112\n"
                       "saved " + shots + "/control-properties-print.png\n"
                       "page Colors\n"
                       "pressed Navy\n"
                       "saved " + shots + "/control-properties-colors.png\n"
                       "pressed Apply\n"
                       "page General\n"
                       "typed 9108\n"
                       "pressed OK\n"
                       "modal: Please enter an integer.\n"
                       "pressed OK\n"
                       "9108 = high\n"
                       "pressed Cancel\n"
                       "EditorWindowLeft = 55\n"
                       "EditorWindowTop = 10\n"
                       "ShowDrawingTemplates = False\n"
                       "PrintRectangleRight = 8.25\n"
                       "BackColor = 8388608\n");
    // A picture that is missing or cannot be read has width and height 0, so the size checks catch
    // that too.
    for (const char* name : {"general", "print", "colors"}) {
        const QImage picture(QString::fromStdString(shots + "/control-properties-" + name + ".png"));
        EXPECT_GT(picture.width(), 300) << name;
        EXPECT_GT(picture.height(), 150) << name;
    }
}

// A host program in a folder of its own, with a "share" folder beside it, and a template
// folder it names: the control finds the shipped content beside its module (New Drawing
// offers the shipped groups and the host's), shows the program's picture in its About
// box, and writes nothing into the host's folder or the template folder; the icon cache
// of the host's templates goes to the user's cache folder.
TEST_F(QvdrawXModuleTest, AHostFindsTheShippedContentAndItsFoldersStayUntouched)
{
    RegisterAll();
    // With this variable out of the environment, the control has to find the shipped content from
    // the place of its own module.
    ScopedEnv noSystem{"CORVANE_SYSTEM_DIR", std::nullopt};
    namespace fs = std::filesystem;
    const std::string host = dir.File("host");
    fs::create_directories(host + "/share");
    // A lure: a settings file in the host's own share folder that names that folder as the system
    // folder. If the control followed it, the shipped template groups would be missing from the
    // list below.
    std::ofstream(host + "/share/qvd2xs.ini") << "[Symbolics]\nSysFldr=" << host << "/share\n";
    const std::string container = host + "/corvane-testcontainer";
    // The container is copied so that the running program's own folder is the host folder, with
    // the lure beside it.
    fs::copy_file(CORVANE_TESTCONTAINER, container);
    fs::permissions(container, fs::perms::owner_all);
    const std::string templates = dir.File("templates");
    fs::create_directories(templates);
    // A real drawing is needed in the template folder, so that there is an icon to make and cache.
    ASSERT_TRUE(WriteSceneFile(templates + "/scene.qvd"));
    // Maps each path below a folder to its contents. Folders are listed with empty contents, so a
    // new empty folder, a removed file and a changed byte all make two results differ.
    const auto tree = [](const std::string& folder) {
        std::map<std::string, std::vector<unsigned char>> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            files[entry.path().string()] = entry.is_regular_file() ? ReadFileBytes(entry.path().string())
                                                                   : std::vector<unsigned char>();
        return files;
    };
    // Both snapshots are taken after the folders are fully set up and before the container starts,
    // so a difference can come only from the run.
    const auto hostBefore = tree(host);
    const auto templatesBefore = tree(templates);

    const std::string about = ScreenshotFolder() + "/control-about-box.png";
    // A picture left by an earlier run is removed, so the one loaded at the end must come from
    // this run. Removing a file that is not there is no error.
    fs::remove(about);
    // The template folder has to be named before the editor is opened, because New Drawing lists
    // its groups when it appears. Each modal box is closed before the next command, and the
    // control is released last.
    const std::string script = "create QVDRAWX.QvdrawXCtrl.1\n"
                               "call Execute SelectTemplateFolders \"+;Folder1=" + templates + ";Folder1Label=Host\"\n"
                               "call OpenDrawingEditor\n"
                               "modal\n"
                               "list 211\n"
                               "press Cancel\n"
                               "call AboutBox\n"
                               "modal\n"
                               "screenshot " + about + "\n"
                               "press OK\n"
                               "release\n";
    const HostRun run = RunHost(container.c_str(), {}, Registry(), QByteArray::fromStdString(script), host);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The host's group comes after the three shipped ones, under the label given in the script.
    EXPECT_NE(run.out.find("modal New Drawing\n211: US Templates | Metric Templates | Saved Templates | Host\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("OpenDrawingEditor returned"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("modal About"), std::string::npos) << run.out;

    // Compared inside EXPECT_TRUE so that a failure prints the short message and not the bytes of
    // every file, the copied container included.
    EXPECT_TRUE(tree(host) == hostBefore) << "the host's folder changed";
    EXPECT_TRUE(tree(templates) == templatesBefore) << "the template folder changed";
    bool cached = false;
    // The cache's folder name is matched by its "templates-" part and the file by its exact name,
    // so the rest of the path may vary.
    for (const auto& [path, bytes] : tree(dir.File("cache")))
        cached = cached || (path.find("templates-") != std::string::npos && fs::path(path).filename() == "icons.qvi");
    EXPECT_TRUE(cached) << "no icon cache of the host's templates in the user's cache folder";
    // The settings file was made in the user's configuration folder, not beside the host.
    EXPECT_TRUE(fs::exists(dir.File("config") + "/Halvorn/QVD2/XS/qvd2xs.ini"));

    // The About box carries the program's picture: a band of colour above its texts.
    const QImage shot(QString::fromStdString(about));
    // A missing screenshot is reported here; without this the pixel count would be 0 and blame the
    // About box.
    ASSERT_FALSE(shot.isNull());
    int coloured = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The spread between the strongest and weakest channel separates colour from grey:
            // (200, 200, 200) gives 0 and is not counted, (0, 0, 128) gives 128 and is. The
            // comparison is evaluated before the addition, so each coloured pixel adds 1.
            coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
        }
    }
    // The limit equals a patch of 100 by 50 pixels, more than a few coloured details would give.
    EXPECT_GT(coloured, 5000) << "the About box shows no picture";
}

} // namespace
