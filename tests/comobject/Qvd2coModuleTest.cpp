// The automation object as script hosts load it: libqvd2co.so registered through
// corvane-regsvr, created by its ProgID from corvane-script, every member of its dispatch
// map called by name and reaching the standard control hidden in its dialog; the
// control's errors reaching the script as the control raised them; two objects, two
// drawings; and, with the standard control not registered or its module gone, every member
// raising why.
#include "HostProcess.h"
#include "RegistryText.h"
#include "HostUserFolders.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Registers nothing by itself, since the tests differ in what must be registered: the real
// control, a recording one, or none. The temporary folder dir comes from the HostUserFolders base.
class Qvd2coModuleTest : public ::testing::Test, protected HostUserFolders
{
protected:
    // The sample drawing is copied beside the script so that scripts reach it as d + "/scene.dxf"
    // and the files they write stay out of the source tree.
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("system"));
        std::filesystem::create_directories(dir.File("config"));
        std::filesystem::copy_file(CORVANE_SOURCE_DIR "/tests/fuzz/corpus/dxf/scene.dxf", dir.File("scene.dxf"));
    }

    // Takes the registry path as an argument, unlike Script, because the registration test also
    // aims it at a path that cannot be written.
    HostRun Regsvr(const QStringList& arguments, const std::string& registry)
    {
        return RunHost(CORVANE_REGSVR, arguments, registry);
    }
    // The script with the test's folder as the variable d.
    HostRun Script(const std::string& source)
    {
        const std::string path = dir.File("script.js");
        // The temporary stream is destroyed at the end of this statement, which writes out and
        // closes the file before the host opens it. A second call in the same test replaces the
        // earlier script.
        std::ofstream(path) << "var d = \"" << dir.Path() << "\";\n" << source;
        return RunHost(CORVANE_SCRIPT, {QString::fromStdString(path)}, Registry());
    }
    std::string Registry() const { return dir.File("registry.ini"); }
    // ASSERT_EQ needs a void function and leaves only this helper. After a failed registration the
    // failure is recorded and the calling test goes on.
    void Register(const char* module)
    {
        const HostRun run = Regsvr({module}, Registry());
        ASSERT_EQ(run.exitCode, 0) << module << ": " << run.err;
    }
    // The usual set: COM library, standard control, then the automation object that creates the
    // control. Tests that need another control or none call Register themselves.
    void RegisterAll()
    {
        Register(CORVANE_COM_LIBRARY);
        Register(CORVANE_QVDRAWX_MODULE);
        Register(CORVANE_QVD2CO_MODULE);
    }
};

// Prints what a call returned, or the code and text of what it raised.
const char kReport[] = R"JS(
function report(what, f) {
    try { var r = f(); console.log(what, "ok", r === undefined ? "" : r); }
    catch (e) { console.log(what, e.number & 0xFFFF, JSON.stringify(e.description)); }
}
)JS";

// Reads each of the eleven properties, writes it and reads it again.
const char kWriteEveryProperty[] = R"JS(
function writeEveryProperty(o) {
    var names = ["PrintRectangleLeft", "PrintRectangleRight", "PrintRectangleTop", "PrintRectangleBottom",
                 "PrintRectangleMargin", "EditorWindowLeft", "EditorWindowRight", "EditorWindowTop",
                 "EditorWindowBottom", "ShowDrawingTemplates", "MaximizeEditorWindow"];
    var values = [1.25, 8, 0.5, 9.5, 0.25, 30, 900, 40, 700, false, false];
    for (var i = 0; i < names.length; ++i) {
        var before = o[names[i]];
        o[names[i]] = values[i];
        console.log(names[i], before, o[names[i]]);
    }
}
)JS";

TEST_F(Qvd2coModuleTest, RegistrationWritesTheClassAndAlwaysAnswersSuccess)
{
    const HostRun run = Regsvr({CORVANE_QVD2CO_MODULE}, Registry());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The whole registry text is kept so that the second registration can be compared byte for
    // byte: it must neither add a duplicate nor change a value.
    const std::string once = ReadRegistryText(Registry());
    for (const char* expected : {"{D43C8693-1FC9-4A08-A73B-1F58E72ED3DD}", "QVD2CO.QVD", "libqvd2co.so", "Apartment"})
        EXPECT_NE(once.find(expected), std::string::npos) << expected << "\n" << once;
    // Clients bind by name: no type library.
    EXPECT_EQ(once.find("TypeLib"), std::string::npos) << once;

    ASSERT_EQ(Regsvr({CORVANE_QVD2CO_MODULE}, Registry()).exitCode, 0);
    EXPECT_EQ(ReadRegistryText(Registry()), once);
    // The second round unregisters a class that is already gone, which must succeed just as the
    // first did and leave no trace of the class identifier or ProgID.
    for (int i = 0; i < 2; ++i) {
        const HostRun removed = Regsvr({QStringLiteral("-u"), CORVANE_QVD2CO_MODULE}, Registry());
        EXPECT_EQ(removed.exitCode, 0) << removed.err;
        const std::string left = ReadRegistryText(Registry());
        for (const char* gone : {"D43C8693", "QVD2CO"})
            EXPECT_EQ(left.find(gone), std::string::npos) << gone << "\n" << left;
    }

    // A registry that cannot be written (its folder is a file): registering still says
    // success, unregistering says the class failed.
    std::ofstream(dir.File("plain")) << "not a folder";
    // A path that runs through a plain file cannot be created by anyone, the superuser included,
    // so this case does not depend on who runs the tests as one built on permissions would.
    const std::string blocked = dir.File("plain/registry.ini");
    const HostRun registered = Regsvr({CORVANE_QVD2CO_MODULE}, blocked);
    EXPECT_EQ(registered.exitCode, 0) << registered.err;
    EXPECT_NE(registered.out.find("DllRegisterServer in "), std::string::npos) << registered.out;
    // Proves that the success reported above was not a real write. For a path that runs through a
    // plain file, exists() answers false instead of throwing.
    EXPECT_FALSE(std::filesystem::exists(blocked));
    const HostRun unregistered = Regsvr({QStringLiteral("-u"), CORVANE_QVD2CO_MODULE}, blocked);
    EXPECT_EQ(unregistered.exitCode, 1);
    EXPECT_NE(unregistered.err.find("0x80040201"), std::string::npos) << unregistered.err;
}

TEST_F(Qvd2coModuleTest, AScriptReachesEveryPropertyOfTheHiddenControlByName)
{
    // The real control is registered, so the values printed first are the defaults that a script
    // meets on a new object.
    RegisterAll();
    // The lengths written (1.25, 8, 0.5, 9.5, 0.25) are exact in a float, so they read back
    // unchanged. The read-only properties and the text given for a short check that a refused
    // write raises instead of being dropped.
    const HostRun run = Script(std::string(kReport) + kWriteEveryProperty + R"JS(
var o = new ActiveXObject("QVD2CO.QVD");
writeEveryProperty(o);
console.log("IsDrawingEmpty", o.IsDrawingEmpty);
console.log("QvdrawVersion", o.QvdrawVersion);
["IsDrawingEmpty", "QvdrawVersion"].forEach(function (name) {
    report("write " + name, function () { o[name] = 1; });
});
report("text as short", function () { o.EditorWindowLeft = "many"; });
report("BackColor", function () { return typeof o.BackColor; });
var c = new ActiveXObject("QVDRAWX.QvdrawXCtrl.1");
console.log(String(o), Object.keys(o).length, String(c), Object.keys(c).length);
report("AboutBox", function () { return "AboutBox" in o; });
)JS");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // report prints the low 16 bits of the error number: a type mismatch, 80020005 in hexadecimal,
    // shows as 5. The default margin is 0.2 held in a float and widened to a double, hence
    // 0.20000000298023224. The object has 27 names, 13 properties and 14 methods; the control has
    // BackColor and AboutBox besides, so 29. An unknown name reads as undefined and raises
    // nothing.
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
                       "IsDrawingEmpty true\n"
                       "QvdrawVersion 2.0.0.0\n"
                       "write IsDrawingEmpty 383 \"Property is read-only\"\n"
                       "write QvdrawVersion 383 \"Property is read-only\"\n"
                       "text as short 5 \"Type mismatch\"\n"
                       "BackColor ok undefined\n"
                       "[object QVD2CO.QVD] 27 [object QVDRAWX.QvdrawXCtrl.1] 29\n"
                       "AboutBox ok false\n");
}

// A stand-in registered as the standard control prints each call as it arrives: the
// control's own dispatch identifier (the object's 12 and 13 are the control's 13 and 14),
// the kind of call and the argument types the control declares (a float property written
// as a double, as the class library widens it).
TEST_F(Qvd2coModuleTest, EveryMemberIsForwardedWithTheControlsIdentifierAndTypes)
{
    Register(CORVANE_COM_LIBRARY);
    // Takes the place of the QVDRAWX module, which must not be registered here as well: the object
    // has to create the recording control when it asks for the standard one.
    Register(CORVANE_RECORDING_CONTROL_MODULE);
    Register(CORVANE_QVD2CO_MODULE);
    // The script marks its own lines with "=", and the control's lines start with "control". Both
    // land in one output in the order they happen, so the comparison checks the call, its
    // arguments and the returned value together.
    const HostRun run = Script(R"JS(
var o = new ActiveXObject("QVD2CO.QVD");
[["PrintRectangleLeft", 1.25], ["PrintRectangleRight", 8], ["PrintRectangleTop", 0.5],
 ["PrintRectangleBottom", 9.5], ["PrintRectangleMargin", 0.25], ["EditorWindowLeft", 30],
 ["EditorWindowRight", 900], ["EditorWindowTop", 40], ["EditorWindowBottom", 700],
 ["ShowDrawingTemplates", false], ["MaximizeEditorWindow", false]].forEach(function (p) {
    o[p[0]] = p[1];
    console.log("=", p[0], o[p[0]]);
});
console.log("=", "IsDrawingEmpty", o.IsDrawingEmpty);
console.log("=", "QvdrawVersion", o.QvdrawVersion);
[["OpenDrawingEditor", []], ["EraseDrawing", []], ["LoadFromByteArray", [new Uint8Array([1, 2, 3]).buffer]],
 ["LoadFromString", ["ABCD"]], ["LoadFromFile", ["a.qvd"]], ["StoreToByteArray", []], ["StoreToString", []],
 ["StoreToFile", ["b.qvd"]], ["Execute", ["SelectStreetTools", "+"]], ["GetSceneDimension", [1, "M"]],
 ["ImportFromFile", ["c.dxf"]], ["ExportToFile", ["d.png", 24, 50, 4, 3, 0.5, "q"]],
 ["PrintEx", ["P", "TilePages=2", 1, 1.5, 7.5, 10, "PrtBorder=0"]], ["PrintDirect", [4097, 1]]].forEach(function (c) {
    var r = o[c[0]].apply(o, c[1]);
    console.log("=", c[0], r === undefined ? "" : r);
});
try { o.Execute("Zap", "x"); } catch (e) { console.log("=", (e.number >>> 0).toString(16), e.description); }
)JS");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first line shows the control being given its initial state before any member is used:
    // editor 10 780 10 580 and print 1 7.5 1 10 0.2 are left, right, top, bottom and the margin.
    // After that each written property shows one put and one get, so a read goes to the control
    // and is not answered from a copy in the object. A method without a result leaves a space
    // before the line break, because the script prints an empty string after the name.
    EXPECT_EQ(run.out, "control loaded 52 bytes: extent 6509 x 4075, back FFFFFF, maximize 1, editor 10 780 10 580, "
                       "print 1 7.5 1 10 0.2, templates 1\n"
                       "control 1 put R8:1.25\ncontrol 1 get\n= PrintRectangleLeft 1.25\n"
                       "control 2 put R8:8\ncontrol 2 get\n= PrintRectangleRight 8\n"
                       "control 3 put R8:0.5\ncontrol 3 get\n= PrintRectangleTop 0.5\n"
                       "control 4 put R8:9.5\ncontrol 4 get\n= PrintRectangleBottom 9.5\n"
                       "control 5 put R8:0.25\ncontrol 5 get\n= PrintRectangleMargin 0.25\n"
                       "control 6 put I2:30\ncontrol 6 get\n= EditorWindowLeft 30\n"
                       "control 7 put I2:900\ncontrol 7 get\n= EditorWindowRight 900\n"
                       "control 8 put I2:40\ncontrol 8 get\n= EditorWindowTop 40\n"
                       "control 9 put I2:700\ncontrol 9 get\n= EditorWindowBottom 700\n"
                       "control 10 put BOOL:0\ncontrol 10 get\n= ShowDrawingTemplates false\n"
                       "control 11 put BOOL:0\ncontrol 11 get\n= MaximizeEditorWindow false\n"
                       "control 13 get\n= IsDrawingEmpty false\n"
                       "control 14 get\n= QvdrawVersion 9.8.7.6\n"
                       "control 15 call\n= OpenDrawingEditor \n"
                       "control 16 call\n= EraseDrawing \n"
                       "control 17 call BYTES:3\n= LoadFromByteArray \n"
                       "control 18 call BSTR:ABCD\n= LoadFromString \n"
                       "control 19 call BSTR:a.qvd\n= LoadFromFile \n"
                       "control 20 call\n= StoreToByteArray stored bytes\n"
                       "control 21 call\n= StoreToString stored text\n"
                       "control 22 call BSTR:b.qvd\n= StoreToFile \n"
                       "control 23 call BSTR:SelectStreetTools BSTR:+\n= Execute +\n"
                       "control 24 call I2:1 BSTR:M\n= GetSceneDimension 12.5\n"
                       "control 25 call BSTR:c.dxf\n= ImportFromFile \n"
                       "control 26 call BSTR:d.png I2:24 I2:50 R4:4 R4:3 R4:0.5 BSTR:q\n= ExportToFile \n"
                       "control 27 call BSTR:P BSTR:TilePages=2 R4:1 R4:1.5 R4:7.5 R4:10 BSTR:PrtBorder=0\n= PrintEx 3\n"
                       "control 28 call I4:4097 I2:1\n= PrintDirect \n"
                       "control 23 call BSTR:Zap BSTR:x\n= 800a0744 Unrecognized Execute command: Zap\n");
}

// The object's loads and imports of a file that does not read say what the control says:
// the file after the member's text, and the system's reason when it could not be read.
TEST_F(Qvd2coModuleTest, FilesThatDoNotReadAreNamedWithTheSystemsReason)
{
    RegisterAll();
    // Readable but not a drawing, so the expected message speaks of the contents and carries no
    // system reason.
    std::ofstream(dir.File("damaged.qvd")) << "no drawing";
    std::ofstream(dir.File("damaged.dxf")) << "0\nSECTION\n2\nENTITIES\n1O\n0\n";
    // Folders with a drawing's extension: the path exists and the extension is accepted, yet
    // reading fails with EISDIR rather than ENOENT.
    for (const char* name : {"folder.qvd", "folder.dxf"})
        std::filesystem::create_directory(dir.File(name));
    const std::string d = dir.Path();
    // Builds the message for a file the system refuses: the member's text with the path, then a
    // second line with the path and the reason. For none.qvd that is "800a0514 Unable to open
    // D/none.qvd", then "D/none.qvd: " and the text of ENOENT, where D is the test's folder. Using
    // strerror keeps the wording that of the platform.
    const auto unreadable = [&d](const char* text, const std::string& name, int reason) {
        return std::string(text) + d + "/" + name + "\n" + d + "/" + name + ": " + std::strerror(reason) + "\n";
    };
    // expected is what the script prints after "same ": the error number in hexadecimal, a space,
    // the description and the final line break.
    struct Case {
        const char* member;
        std::string name;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"LoadFromFile", "none.qvd", unreadable("800a0514 Unable to open ", "none.qvd", ENOENT)},
        {"LoadFromFile", "folder.qvd", unreadable("800a0514 Unable to open ", "folder.qvd", EISDIR)},
        {"LoadFromFile", "damaged.qvd",
         "800a0514 Error: Unable to read this drawing.\nThis file was not created by Corvane Draw or the drawing has "
         "been corrupted. \n" + d + "/damaged.qvd\n"},
        {"ImportFromFile", "none.dxf", unreadable("800a064a Error opening ", "none.dxf", ENOENT)},
        {"ImportFromFile", "folder.dxf", unreadable("800a064a Error opening ", "folder.dxf", EISDIR)},
        {"ImportFromFile", "damaged.dxf",
         "800a064a Import: Format error reading DXF file at line 5\n" + d + "/damaged.dxf\n"},
    };
    // The script host is a program of its own: the superuser's reads pass over the
    // permissions there, so the unreadable files are tried only as another user.
    if (::geteuid() != 0) {
        // The files are created and filled first, and the permissions are taken away afterwards,
        // since a file without any could not be opened for writing by this user.
        for (const char* name : {"locked.qvd", "locked.dxf"}) {
            std::ofstream(dir.File(name)) << "x";
            std::filesystem::permissions(dir.File(name), std::filesystem::perms::none);
        }
        cases.push_back({"LoadFromFile", "locked.qvd", unreadable("800a0514 Unable to open ", "locked.qvd", EACCES)});
        cases.push_back({"ImportFromFile", "locked.dxf", unreadable("800a064a Error opening ", "locked.dxf", EACCES)});
    } else {
        std::printf("running as the superuser: the files without read permission are tried by the control's test\n");
    }
    // The object and a control of its own both import the same scene, so that each failing call
    // meets them in the same state. The stored text is taken before the failures, to be compared
    // once they are over.
    std::string calls = "var o = new ActiveXObject(\"QVD2CO.QVD\");\n"
                        "var c = new ActiveXObject(\"QVDRAWX.QvdrawXCtrl.1\");\n"
                        "o.ImportFromFile(d + \"/scene.dxf\");\nc.ImportFromFile(d + \"/scene.dxf\");\n"
                        "var text = o.StoreToString();\n";
    std::string expected;
    // One pass adds both the call and its expected line, which keeps the two in step when a case
    // is added. The none.qvd case adds compare("LoadFromFile", "none.qvd") and the line starting
    // "LoadFromFile same 800a0514".
    for (const Case& c : cases) {
        calls += std::string("compare(\"") + c.member + "\", \"" + c.name + "\");\n";
        expected += std::string(c.member) + " same " + c.expected;
    }
    // A load or import that fails must leave the drawing already held as it was: storing it again
    // has to give the same text.
    calls += "console.log(\"kept\", o.StoreToString() === text);\n";
    // The helpers come first although they use o and c, which the appended calls declare. The
    // names are looked up when compare runs, and by then both objects exist.
    const HostRun run = Script(std::string(R"JS(
function raised(target, member, name) {
    try { target[member](d + "/" + name); return "no error"; }
    catch (e) { return (e.number >>> 0).toString(16) + " " + e.description; }
}
function compare(member, name) {
    var fromObject = raised(o, member, name), fromControl = raised(c, member, name);
    console.log(member, fromObject === fromControl ? "same" : "differs: " + fromControl, fromObject);
}
)JS") + calls);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // compare prints "same" only when number and description agree between object and control.
    // Otherwise it prints the control's answer too, so a failure here shows both sides.
    EXPECT_EQ(run.out, expected + "kept true\n");
}

TEST_F(Qvd2coModuleTest, EveryMethodReachesTheControlAndItsErrorsArriveUnchanged)
{
    RegisterAll();
    // An existing file that the store and export calls must refuse to overwrite.
    std::ofstream(dir.File("exists.qvd")) << "x";
    // Creating and destroying the stream leaves a file of zero length, which has a message of its
    // own, different from that for a damaged drawing.
    std::ofstream(dir.File("empty.txt"));
    // Well-formed DXF pairs but no shapes, so the import gets through the file and then reports
    // that it found none. The same name with a trailing space is refused earlier, for its
    // extension.
    std::ofstream(dir.File("bad.dxf")) << "0\nSECTION\n2\nNOPE\n";
    // The first half takes one drawing through text, bytes and file, erasing it before each load
    // so that a false IsDrawingEmpty proves the load worked; the last store must equal the first
    // text. The second half makes each failing call on the object and on a separate control loaded
    // with the same drawing. The rounding writes follow the "kept" line because they succeed and
    // change the values, and the erasing comes last because the earlier cases need a drawing.
    const HostRun run = Script(std::string(kReport) + R"JS(
var o = new ActiveXObject("QVD2CO.QVD");
report("import", function () { o.ImportFromFile(d + "/scene.dxf"); return o.IsDrawingEmpty; });
console.log("width", o.GetSceneDimension(0, "Feet") > 1, "metres", o.GetSceneDimension(0, "M") < o.GetSceneDimension(0, "Feet"));
var text = o.StoreToString();
var bytes = o.StoreToByteArray();
console.log("text", typeof text, text.length > 100, "bytes", bytes.byteLength * 2 === text.length);
report("store file", function () { o.StoreToFile(d + "/scene.qvd"); });
report("export", function () { o.ExportToFile(d + "/scene.png", 24, 50, 4, 3, 0.2, ""); });
report("execute", function () { return o.Execute("SelectStreetTools", "+"); });
report("erase", function () { o.EraseDrawing(); return o.IsDrawingEmpty; });
report("load string", function () { o.LoadFromString(text); return o.IsDrawingEmpty; });
o.EraseDrawing();
report("load bytes", function () { o.LoadFromByteArray(bytes); return o.IsDrawingEmpty; });
o.EraseDrawing();
report("load file", function () { o.LoadFromFile(d + "/scene.qvd"); return o.IsDrawingEmpty; });
report("same text", function () { return o.StoreToString() === text; });

// Each failing call made on the object and on a control of its own: the same code and text.
var c = new ActiveXObject("QVDRAWX.QvdrawXCtrl.1");
c.LoadFromString(text);
var failing = [
    ["LoadFromByteArray", [new Uint8Array([1, 2, 3]).buffer]],
    ["LoadFromString", ["ABCD"]],
    ["LoadFromFile", [d + "/none.qvd"]],
    ["StoreToFile", [d + "/exists.qvd"]],
    ["StoreToFile", [d + "/no/such/folder.qvd"]],
    ["ExportToFile", [d + "/exists.qvd", 24, 50, 4, 3, 0.2, ""]],
    ["ExportToFile", [d + "/pic.xyz", 24, 50, 4, 3, 0.2, ""]],
    ["ImportFromFile", [d + "/bad.dxf "]],
    ["ImportFromFile", [d + "/bad.dxf"]],
    ["Execute", ["Zap", ""]],
    ["GetSceneDimension", ["wide", "Feet"]],
    ["PrintEx", [" No Such Printer ", "", 1, 1, 7.5, 10, ""]],
    ["PrintEx", ["", "TilePages=2", 1, 1, 7.5, 10, ""]],
    ["PrintDirect", [12345, 1]],
    // Each says what is wrong in the member's words.
    ["LoadFromFile", [" "]],
    ["LoadFromFile", [d + "/empty.txt"]],
    ["StoreToFile", [""]],
    ["ExportToFile", ["", 24, 50, 4, 3, 0.2, ""]],
    ["ExportToFile", [d + "/huge.png", 24, 1200, 20, 20, 0.2, ""]],
    ["ExportToFile", [d + "/q.jpg", 24, 50, 4, 3, 0.2, "Quality=high"]],
    ["PrintEx", ["", "TilePages=abc", 1, 1, 7.5, 10, ""]],
    ["PrintEx", ["", "TilePages=4.5", 1, 1, 7.5, 10, ""]],
    ["PrintEx", ["", "Scale=1:100", 1, 1, 7.5, 10, ""]],
    ["PrintEx", ["", "", 1, 1, 7.5, 10, "PrtBorder=yes"]],
    ["=PrintRectangleLeft", 1e30]
];
function raised(target, call) {
    try {
        if (call[0].charAt(0) === "=")
            target[call[0].substring(1)] = call[1];
        else
            target[call[0]].apply(target, call[1]);
        return "no error";
    } catch (e) {
        return (e.number >>> 0).toString(16) + " " + e.description;
    }
}
function compare(call) {
    var fromObject = raised(o, call), fromControl = raised(c, call);
    console.log(call[0], fromObject === fromControl ? "same" : "differs: " + fromControl, fromObject);
}
failing.forEach(compare);
console.log("kept", o.EditorWindowLeft, o.EditorWindowBottom, c.EditorWindowLeft, o.IsDrawingEmpty);
// A fraction for a screen coordinate is rounded half to even, by the object as by the control.
compare(["=EditorWindowLeft", 3.7]);
compare(["=EditorWindowBottom", "600.5"]);
console.log("rounded", o.EditorWindowLeft, o.EditorWindowBottom, c.EditorWindowLeft, c.EditorWindowBottom);
o.EditorWindowLeft = 12.0;
console.log("whole", o.EditorWindowLeft);
// An empty drawing has no picture in any format.
o.EraseDrawing();
c.EraseDrawing();
compare(["ExportToFile", [d + "/empty.png", 24, 50, 4, 3, 0.2, ""]]);
compare(["ExportToFile", [d + "/empty.emf", 24, 50, 4, 3, 0.2, ""]]);
)JS");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string d = dir.Path();
    // Descriptions contain line breaks, so one case can fill several lines: an export refused with
    // 800a05e6 for its extension adds the file name, settings and options. The printer name is
    // reported without the spaces around it, and a file name of one space counts as none given.
    // "kept 10 580 10 false" shows that the refused calls changed no editor coordinate printed
    // there and did not empty the drawing. Rounding half to even turns 3.7 into 4 and "600.5" into
    // 600.
    EXPECT_EQ(run.out,
              "import ok false\n"
              "width true metres true\n"
              "text string true bytes true\n"
              "store file ok \n"
              "export ok \n"
              "execute ok 0\n"
              "erase ok true\n"
              "load string ok false\n"
              "load bytes ok false\n"
              "load file ok false\n"
              "same text ok true\n"
              "LoadFromByteArray same 800a044c Error: Unable to read this drawing.\n"
              "This file was not created by Corvane Draw or the drawing has been corrupted. \n"
              "LoadFromString same 800a04b0 Error: Unable to read this drawing.\n"
              "This file was not created by Corvane Draw or the drawing has been corrupted. \n"
              "LoadFromFile same 800a0514 Unable to open " + d + "/none.qvd\n" + d + "/none.qvd: " + std::strerror(ENOENT) + "\n"
              "StoreToFile same 800a0578 StoreToFile:  File already exists\n"
              "StoreToFile same 800a0578 StoreToFile Err: 3\n"
              "ExportToFile same 800a05dc ExportToFile: File already exists\n"
              "ExportToFile same 800a05e6 ExportToFile: Unsupported file extension\n"
              "File Name: " + d + "/pic.xyz\n"
              "Settings: 24, 50\n"
              "Options: \n"
              "ImportFromFile same 800a0640 Drawing import error: Unrecognized file extension\n"
              "ImportFromFile same 800a064a No shapes found in import file\n" + d + "/bad.dxf\n"
              "Execute same 800a0744 Unrecognized Execute command: Zap\n"
              "GetSceneDimension same 80020005 Type mismatch\n"
              "PrintEx same 800a07da Printer cannot be accessed: No Such Printer\n"
              "PrintEx same 800a07e4 Printer cannot be accessed\n"
              "PrintDirect same 80070057 PrintDirect: unknown device context handle 12345\n"
              "LoadFromFile same 800a0514 LoadFromFile: No file name given\n"
              "LoadFromFile same 800a0514 The file is empty: " + d + "/empty.txt\n"
              "StoreToFile same 800a0578 StoreToFile: No file name given\n"
              "ExportToFile same 800a05dc ExportToFile: No file name given\n"
              "ExportToFile same 800a05e6 ExportToFile: The picture is too large: lower the resolution or the size\n"
              "File Name: " + d + "/huge.png\n"
              "Settings: 24, 1200\n"
              "Options: \n"
              "ExportToFile same 800a05e6 ExportToFile: Quality setting (high) is not a whole number\n"
              "PrintEx same 800a080c TilePages setting (abc) is not a whole number\n"
              "PrintEx same 800a080c TilePages setting (4.5) is not a whole number\n"
              "PrintEx same 800a080c Scale setting (1:100) is not a whole number\n"
              "PrintEx same 800a080c PrtBorder setting (yes) is not a whole number\n"
              "=PrintRectangleLeft same 80070057 PrintRectangleLeft: 1e+30 is not a length on paper\n"
              "kept 10 580 10 false\n"
              "=EditorWindowLeft same no error\n"
              "=EditorWindowBottom same no error\n"
              "rounded 4 600 4 600\n"
              "whole 12\n"
              "ExportToFile same 800a05e6 ExportToFile: The drawing is empty: there is nothing to export\n"
              "File Name: " + d + "/empty.png\n"
              "Settings: 24, 50\n"
              "Options: \n"
              "ExportToFile same 800a05e6 ExportToFile: The drawing is empty: there is nothing to export\n"
              "File Name: " + d + "/empty.emf\n"
              "Settings: 24, 50\n"
              "Options: \n");
    // The one export in the script that succeeds must really have written its picture.
    EXPECT_TRUE(std::filesystem::exists(dir.File("scene.png")));
    // A refused export must leave no file behind, not even an empty or partial one, whether the
    // size, the options or the empty drawing was the reason.
    for (const char* name : {"huge.png", "q.jpg", "empty.png", "empty.emf"})
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
}

TEST_F(Qvd2coModuleTest, TwoObjectsHoldTwoIndependentDrawings)
{
    RegisterAll();
    // Erasing a after its text went into b shows that b holds a drawing of its own and not a
    // reference to that of a. Each object then has one property changed, and the other object is
    // read for the same one.
    const HostRun run = Script(R"JS(
var a = new ActiveXObject("QVD2CO.QVD");
var b = new ActiveXObject("QVD2CO.QVD");
a.ImportFromFile(d + "/scene.dxf");
console.log("imported into a:", a.IsDrawingEmpty, b.IsDrawingEmpty);
b.LoadFromString(a.StoreToString());
a.EraseDrawing();
console.log("a erased:", a.IsDrawingEmpty, b.IsDrawingEmpty);
a.PrintRectangleLeft = 2;
b.EditorWindowTop = 99;
console.log("properties:", a.PrintRectangleLeft, b.PrintRectangleLeft, a.EditorWindowTop, b.EditorWindowTop);
)JS");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // a reads back 2 while b keeps the default 1 for the left edge, and a keeps the default 10
    // while b reads 99 for the editor's top.
    EXPECT_EQ(run.out, "imported into a: false true\n"
                       "a erased: true false\n"
                       "properties: 2 1 10 99\n");
}

TEST_F(Qvd2coModuleTest, WithoutTheStandardControlEveryMemberSaysWhy)
{
    // Every member, read, written and called, as a script meets it: each raises the reason
    // the object has no control, and nothing is written.
    const std::string everyMember = std::string(kReport) + R"JS(
var o = new ActiveXObject("QVD2CO.QVD");
var properties = ["PrintRectangleLeft", "PrintRectangleRight", "PrintRectangleTop", "PrintRectangleBottom",
                  "PrintRectangleMargin", "EditorWindowLeft", "EditorWindowRight", "EditorWindowTop",
                  "EditorWindowBottom", "ShowDrawingTemplates", "MaximizeEditorWindow", "IsDrawingEmpty",
                  "QvdrawVersion"];
properties.forEach(function (name) { report("read " + name, function () { return o[name]; }); });
properties.slice(0, 11).forEach(function (name) { report("write " + name, function () { o[name] = 1; }); });
report("OpenDrawingEditor", function () { return o.OpenDrawingEditor(); });
report("EraseDrawing", function () { return o.EraseDrawing(); });
report("LoadFromByteArray", function () { return o.LoadFromByteArray(new Uint8Array([1, 2, 3]).buffer); });
report("LoadFromString", function () { return o.LoadFromString("ABCD"); });
report("LoadFromFile", function () { return o.LoadFromFile(d + "/none.qvd"); });
report("StoreToByteArray", function () { return o.StoreToByteArray(); });
report("StoreToString", function () { return o.StoreToString(); });
report("StoreToFile", function () { return o.StoreToFile(d + "/stored.qvd"); });
report("Execute", function () { return o.Execute("SelectStreetTools", "+"); });
report("GetSceneDimension", function () { return o.GetSceneDimension(0, "Feet"); });
report("ImportFromFile", function () { return o.ImportFromFile(d + "/scene.dxf"); });
report("ExportToFile", function () { return o.ExportToFile(d + "/scene.png", 24, 50, 4, 3, 0.2, ""); });
report("PrintEx", function () { return o.PrintEx("", "", 1, 1, 7.5, 10, ""); });
report("PrintDirect", function () { return o.PrintDirect(0, 1); });
)JS";
    // Builds the complete output for one reason: 13 reads, 11 writes and 14 method calls, 38
    // lines. why holds the number and the quoted description as report prints them, so the first
    // line reads "read PrintRectangleLeft 340" followed by the quoted text.
    const auto expected = [](const std::string& why) {
        std::string lines;
        // The order must be that of the script's own list, because the output is compared as a
        // single text.
        const std::string properties[] = {"PrintRectangleLeft",  "PrintRectangleRight",  "PrintRectangleTop",
                                          "PrintRectangleBottom", "PrintRectangleMargin", "EditorWindowLeft",
                                          "EditorWindowRight",   "EditorWindowTop",      "EditorWindowBottom",
                                          "ShowDrawingTemplates", "MaximizeEditorWindow", "IsDrawingEmpty",
                                          "QvdrawVersion"};
        std::vector<std::string> calls;
        for (const std::string& name : properties)
            calls.push_back("read " + name);
        // Stops before IsDrawingEmpty and QvdrawVersion, the last two names. They are read-only,
        // so writing them raises 383 for that reason when the control is there, and the script
        // writes just the first eleven as well.
        for (std::size_t i = 0; i < 11; ++i)
            calls.push_back("write " + properties[i]);
        for (const char* method : {"OpenDrawingEditor", "EraseDrawing", "LoadFromByteArray", "LoadFromString",
                                   "LoadFromFile", "StoreToByteArray", "StoreToString", "StoreToFile", "Execute",
                                   "GetSceneDimension", "ImportFromFile", "ExportToFile", "PrintEx", "PrintDirect"})
            calls.push_back(method);
        for (const std::string& call : calls)
            lines += call + " " + why + "\n";
        return lines;
    };
    // Opens the quotation mark that JSON.stringify puts around a description. The reason added in
    // each comparison below closes it.
    const std::string cannot = "\"The drawing control {FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52} cannot be created: ";

    // The control is not registered.
    Register(CORVANE_COM_LIBRARY);
    // The object registers and can be created without the control; the missing class shows when
    // its members are used.
    Register(CORVANE_QVD2CO_MODULE);
    const HostRun unregistered = Script(everyMember);
    // The script itself succeeds, as report catches what each member raises and prints it.
    ASSERT_EQ(unregistered.exitCode, 0) << unregistered.err;
    EXPECT_EQ(unregistered.out, expected("340 " + cannot + "Class not registered\""));

    // The control is registered, but its module is gone.
    Register(CORVANE_QVDRAWX_MODULE);
    // The control is registered properly first and its path then edited in the registry text, so
    // the class is still found and only the loading of its module fails.
    std::string registry = ReadRegistryText(Registry());
    const std::string module = CORVANE_QVDRAWX_MODULE;
    // The search resumes at the place just replaced, so the new path must not contain the old one
    // or the loop would not end.
    for (std::size_t at = registry.find(module); at != std::string::npos; at = registry.find(module, at))
        registry.replace(at, module.size(), dir.File("gone/libqvdrawx.so"));
    // The stream closes at the end of this statement, so the changed registry is on disk before
    // the next script runs.
    std::ofstream(Registry(), std::ios::binary | std::ios::trunc) << registry;
    const HostRun missing = Script(everyMember);
    ASSERT_EQ(missing.exitCode, 0) << missing.err;
    // The number changes from 340 to 504 along with the text, so a script can tell a control that
    // is not registered from one whose module cannot be loaded.
    EXPECT_EQ(missing.out, expected("504 " + cannot + "The module of the class could not be loaded\""));

    // Covers both runs: StoreToFile and ExportToFile raised before creating their files.
    EXPECT_FALSE(std::filesystem::exists(dir.File("stored.qvd")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("scene.png")));
}

} // namespace
