// The internet edition as web pages and installers meet it: libqvdrawix.so registered
// through corvane-regsvr in both safe categories (and without the categories manager),
// installed beside libqvdrawx.so with the print page shared, and driven from a page's
// script in corvane-script --page, where only its reduced interface is there.
#include "ControlTestDrawings.h"
#include "HostProcess.h"
#include "RegistryText.h"
#include "HostUserFolders.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "control/CControlDoc.h"
#include "platform/com/CRegistry.h"
#include "platform/com/ICatRegister.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Checks the internet edition from outside: host programs run against a registry file in the
// test's temporary folder, and the cases read back exit codes, printed text and that file. A case
// registers libraries in a chosen order, takes a snapshot of the registry, then unregisters again
// or scripts the control. Registration state passes from step to step through the file, so the
// order of calls within a case matters. The layer's library goes in before the control's module,
// because the categories manager is one of its classes.
const CLSID kInternetClsid = GUID::FromText("{DF1EF9A5-EF1C-4D58-AC3A-7A060DB99E75}");
// The standard control's ids let the cases tell the editions apart: absent while the internet
// edition is alone, present beside it when both are installed.
const CLSID kStandardClsid = GUID::FromText("{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}");
const CLSID kInternetPageClsid = GUID::FromText("{7FF6526C-1F67-4E19-B4D1-3279A30F5143}");
const CLSID kStandardPageClsid = GUID::FromText("{E7341457-6CAD-4BC0-A3C9-D8839DC00379}");
// Both editions register this one class id for their print page, so removing one edition must hand
// the class over to the other instead of deleting it.
const CLSID kPrintPageClsid = GUID::FromText("{02565E69-74CE-4C45-BB37-A8F38E87F3B3}");
const GUID kInternetTypeLib = GUID::FromText("{3C720E78-AF5B-441C-8356-AD82DF5AC827}");

class QvdrawIXModuleTest : public ::testing::Test, protected HostUserFolders
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("system"));
        std::filesystem::create_directories(dir.File("config"));
    }

    // Every run in a case uses the same registry file, so a later run sees what earlier ones
    // registered.
    HostRun Regsvr(const QStringList& arguments) { return RunHost(CORVANE_REGSVR, arguments, Registry()); }
    // The assertion ends this helper, not the case that called it; the case goes on to its own
    // checks. The helper returns void because a fatal assertion needs that.
    void Register(const char* library)
    {
        const HostRun run = Regsvr({library});
        ASSERT_EQ(run.exitCode, 0) << library << ": " << run.err;
    }
    void Unregister(const char* library)
    {
        const HostRun run = Regsvr({QStringLiteral("-u"), library});
        ASSERT_EQ(run.exitCode, 0) << library << ": " << run.err;
    }
    // With page set to false the same source runs as an ordinary script, without the safety check
    // on creation that a page's script meets.
    HostRun PageScript(const std::string& source, bool page = true)
    {
        const std::string path = dir.File("page.js");
        // The stream is a temporary, closed at the end of this statement, so the whole script is
        // on disk before the host starts. A second call in the same case overwrites the first
        // script.
        std::ofstream(path) << source;
        QStringList arguments;
        if (page)
            arguments << QStringLiteral("--page");
        arguments << QString::fromStdString(path);
        return RunHost(CORVANE_SCRIPT, arguments, Registry());
    }
    // The container's property frame for the control of the ProgID, on its print page.
    HostRun OpenPrintPage(const std::string& progId)
    {
        // Page 1 is the print page, counting from 0, and field 9112 shows PrintRectangleRight.
        // Cancel closes the frame without applying anything, so opening the page leaves the
        // control as it was.
        const std::string script = "create " + progId + "\nproperties\npage 1\nfield 9112\npress Cancel\n";
        return RunHost(CORVANE_TESTCONTAINER, {}, Registry(), QByteArray::fromStdString(script));
    }
    // Returns a copy read at this moment. After another registration or removal it must be called
    // again, or the checks would look at the old state.
    RegistryContents Contents()
    {
        // CRegistry finds its file through this variable, so the test process has to be pointed at
        // the file the host processes write, for the length of the call.
        ScopedEnv scoped("CORVANE_REGISTRY", Registry());
        RegistryContents contents;
        EXPECT_TRUE(CRegistry::Load(contents));
        return contents;
    }
    std::string Registry() const { return dir.File("registry.ini"); }
    // The folder of a library depends on where it was built, so the checks compare the last part
    // of the path.
    static std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

};

TEST_F(QvdrawIXModuleTest, RegistersTheEditionInBothSafeCategoriesAndUnregistersOnlyTheClass)
{
    // Without this step the module would still register, but with no categories, and the category
    // checks below would fail.
    Register(CORVANE_COM_LIBRARY);
    Register(CORVANE_QVDRAWIX_MODULE);
    // The file's full text is kept to be compared after the second registration.
    const std::string once = ReadRegistryText(Registry());
    RegistryContents contents = Contents();

    // Counted before it is looked up: the subscript below would quietly add an empty entry for a
    // missing class, and the failures would then name fields instead of the missing class.
    ASSERT_EQ(contents.classes.count(kInternetClsid), 1u) << once;
    const RegistryClass& control = contents.classes[kInternetClsid];
    EXPECT_EQ(FileName(control.library), "libqvdrawix.so");
    EXPECT_EQ(control.progId, "QVDRAWIX.QvdrawIXCtrl.1");
    EXPECT_EQ(control.typeName, "QVD Internet Control 2.1");
    EXPECT_EQ(control.threadingModel, "Apartment");
    // In decimal this is 131473, the same value the standard control's registration shows as
    // MiscStatus.
    EXPECT_EQ(control.miscStatus, 0x20191u);
    EXPECT_EQ(control.toolboxBitmap, 1);
    EXPECT_TRUE(control.control);
    EXPECT_EQ(control.typeLib, kInternetTypeLib);
    EXPECT_EQ(control.typeLibVersion, "2.1");
    // The vectors are compared in order, so scripting must be recorded before initializing, with
    // no duplicate of either.
    EXPECT_EQ(control.categories, (std::vector<CATID>{CATID_SafeForScripting, CATID_SafeForInitializing}));
    // Comparing the whole map also shows that there is no text for a second locale.
    EXPECT_EQ(contents.categories[CATID_SafeForScripting],
              (std::map<LCID, std::string>{{0x409, "Controls that are safely scriptable"}}));
    EXPECT_EQ(contents.categories[CATID_SafeForInitializing],
              (std::map<LCID, std::string>{{0x409, "Controls safely initializable from persistent data"}}));

    const RegistryClass& general = contents.classes[kInternetPageClsid];
    EXPECT_EQ(general.progId, "QVDRAWIX.QvdrawIXPropPage.1");
    EXPECT_EQ(FileName(general.library), "libqvdrawix.so");
    EXPECT_TRUE(general.categories.empty());
    // The print page keeps the standard edition's ProgID and type name even when the internet
    // module registers it, since both editions share the class.
    const RegistryClass& print = contents.classes[kPrintPageClsid];
    EXPECT_EQ(print.progId, "QVDRAWX.PropPagePrint");
    EXPECT_EQ(print.typeName, "QVD Standard 2.1 Print Properties Page");
    EXPECT_EQ(contents.progIds["QVDRAWIX.QvdrawIXCtrl.1"], kInternetClsid);

    // Type libraries are keyed by id and version together, so another version of the same library
    // would be a separate entry.
    ASSERT_EQ(contents.typeLibs.count({kInternetTypeLib, "2.1"}), 1u) << once;
    const RegistryTypeLib& library = contents.typeLibs[{kInternetTypeLib, "2.1"}];
    EXPECT_EQ(library.helpString, "QVD Internet Control Module 2.1");
    EXPECT_EQ(library.helpFile, "qvdrawixdev.chm");
    EXPECT_EQ(library.lcid, 0x409u);
    // Nothing of the standard control.
    EXPECT_EQ(contents.classes.count(kStandardClsid), 0u);
    EXPECT_EQ(contents.classes.count(kStandardPageClsid), 0u);

    // Twice: the same file.
    Register(CORVANE_QVDRAWIX_MODULE);
    // Comparing the complete text shows that registering again neither repeats an entry nor
    // changes one.
    EXPECT_EQ(ReadRegistryText(Registry()), once);

    // Unregistered, also a second time: the classes and the type library go, the category
    // descriptions stay.
    for (int i = 0; i < 2; ++i) {
        // The helper asserts exit code 0, so the second pass also shows that removing what is
        // already gone counts as success.
        Unregister(CORVANE_QVDRAWIX_MODULE);
        contents = Contents();
        // The print page goes as well here, because the standard edition is not installed to take
        // it over.
        for (const CLSID& gone : {kInternetClsid, kInternetPageClsid, kPrintPageClsid})
            EXPECT_EQ(contents.classes.count(gone), 0u) << gone.ToString();
        EXPECT_TRUE(contents.typeLibs.empty());
        EXPECT_EQ(contents.progIds.count("QVDRAWIX.QvdrawIXCtrl.1"), 0u);
        // The two that stay are scripting and initializing; other controls may belong to the same
        // categories.
        EXPECT_EQ(contents.categories.size(), 2u);
    }
}

TEST_F(QvdrawIXModuleTest, WithoutTheCategoriesManagerTheClassIsStillRegistered)
{
    // The manager is a registered class of the layer's library: taken away here.
    Register(CORVANE_COM_LIBRARY);
    // Registering first and then removing leaves a registry file that exists but holds no
    // categories manager.
    Unregister(CORVANE_COM_LIBRARY);
    const HostRun run = Regsvr({CORVANE_QVDRAWIX_MODULE});
    // The failing category steps must not fail the registration as a whole; a control without its
    // safe marks is still usable by ordinary hosts.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    RegistryContents contents = Contents();
    ASSERT_EQ(contents.classes.count(kInternetClsid), 1u);
    EXPECT_EQ(FileName(contents.classes[kInternetClsid].library), "libqvdrawix.so");
    EXPECT_TRUE(contents.classes[kInternetClsid].categories.empty());
    // Neither the class's membership nor the category descriptions were written, since both go
    // through the manager.
    EXPECT_TRUE(contents.categories.empty());

    // Registered, but not marked safe: a page may not create it; a script that is no page may.
    const std::string script = "var c = new ActiveXObject(\"QVDRAWIX.QvdrawIXCtrl.1\");\n"
                               "console.log(\"created\", c.IsDrawingEmpty);\n";
    // The same source is run twice, first as a page and then as a plain script, so the difference
    // in outcome comes from the page switch alone.
    const HostRun refused = PageScript(script);
    EXPECT_EQ(refused.exitCode, 1);
    // The message names the ProgID, which shows that creation was refused for the missing mark and
    // not because the class could not be found.
    EXPECT_NE(refused.err.find("not marked safe for scripting: QVDRAWIX.QvdrawIXCtrl.1"), std::string::npos)
        << refused.err;
    const HostRun plain = PageScript(script, false);
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out, "created true\n");

    Unregister(CORVANE_QVDRAWIX_MODULE);
    contents = Contents();
    // The registry can be checked for being completely empty here, because the layer's library was
    // already unregistered above.
    EXPECT_TRUE(contents.classes.empty());
    EXPECT_TRUE(contents.progIds.empty());
    EXPECT_TRUE(contents.typeLibs.empty());
}

// Both editions installed: they share the print page class and nothing else, and taking
// either away leaves the other whole, its print page included, in either order.
TEST_F(QvdrawIXModuleTest, BothEditionsInstallSideBySideSharingOnlyThePrintPage)
{
    Register(CORVANE_COM_LIBRARY);
    Register(CORVANE_QVDRAWX_MODULE);
    // The baseline is taken before the internet edition arrives, to be compared once that edition
    // has gone again.
    const std::string standardAlone = ReadRegistryText(Registry());
    Register(CORVANE_QVDRAWIX_MODULE);
    RegistryContents contents = Contents();
    // The shared print page appears once among the five classes, although two modules registered
    // it.
    for (const CLSID& clsid : {kStandardClsid, kStandardPageClsid, kInternetClsid, kInternetPageClsid, kPrintPageClsid})
        EXPECT_EQ(contents.classes.count(clsid), 1u) << clsid.ToString();
    // Each edition brings its own type library; the print page class is shared, its editions'
    // libraries are not.
    EXPECT_EQ(contents.typeLibs.size(), 2u);
    // Only the internet edition is marked safe for pages.
    EXPECT_TRUE(contents.classes[kStandardClsid].categories.empty());
    EXPECT_EQ(contents.classes[kInternetClsid].categories.size(), 2u);
    // Each control's own classes live in its own module.
    EXPECT_EQ(FileName(contents.classes[kStandardClsid].library), "libqvdrawx.so");
    EXPECT_EQ(FileName(contents.classes[kStandardPageClsid].library), "libqvdrawx.so");
    EXPECT_EQ(FileName(contents.classes[kInternetPageClsid].library), "libqvdrawix.so");

    // The internet edition goes: the standard control keeps everything it had, its print
    // page now served by its own module again.
    Unregister(CORVANE_QVDRAWIX_MODULE);
    contents = Contents();
    ASSERT_EQ(contents.classes.count(kPrintPageClsid), 1u);
    // The record survives the removal but now points at the remaining module; pointing at the
    // removed one would leave the standard control with a page that cannot be loaded.
    EXPECT_EQ(FileName(contents.classes[kPrintPageClsid].library), "libqvdrawx.so");
    EXPECT_EQ(contents.classes.count(kInternetClsid), 0u);
    EXPECT_EQ(contents.classes.count(kInternetPageClsid), 0u);
    // What is left besides the category descriptions is the standard control's registration.
    contents.categories.clear();
    // The category descriptions had to be cleared first: they outlive the internet edition and the
    // baseline has none. After that, formatting the contents must give the baseline's text
    // exactly.
    EXPECT_EQ(CRegistry::Format(contents), standardAlone);
    // Opening the page shows that the record really works, beyond naming the right file. The 7.5
    // below is PrintRectangleRight's value in a new control.
    const HostRun standardPage = OpenPrintPage("QVDRAWX.QvdrawXCtrl.1");
    ASSERT_EQ(standardPage.exitCode, 0) << standardPage.err;
    EXPECT_NE(standardPage.out.find("page Print\n9112 = 7.5\n"), std::string::npos) << standardPage.out;

    // The other way round: the standard control goes, the internet edition keeps the page.
    Register(CORVANE_QVDRAWIX_MODULE);
    // The internet edition was registered again just before, so the page must now move to it when
    // the standard edition leaves.
    Unregister(CORVANE_QVDRAWX_MODULE);
    contents = Contents();
    ASSERT_EQ(contents.classes.count(kPrintPageClsid), 1u);
    EXPECT_EQ(FileName(contents.classes[kPrintPageClsid].library), "libqvdrawix.so");
    EXPECT_EQ(contents.classes.count(kStandardClsid), 0u);
    EXPECT_EQ(contents.classes.count(kStandardPageClsid), 0u);
    const HostRun internetPage = OpenPrintPage("QVDRAWIX.QvdrawIXCtrl.1");
    ASSERT_EQ(internetPage.exitCode, 0) << internetPage.err;
    EXPECT_NE(internetPage.out.find("page Print\n9112 = 7.5\n"), std::string::npos) << internetPage.out;

    // The last one out takes the shared page with it.
    Unregister(CORVANE_QVDRAWIX_MODULE);
    contents = Contents();
    EXPECT_EQ(contents.classes.count(kPrintPageClsid), 0u);
    // The ProgID has to go with the class, or it would lead to an id that is no longer registered.
    EXPECT_EQ(contents.progIds.count("QVDRAWX.PropPagePrint"), 0u);
}

// A page's script: the members of the reduced interface work by name; the file, byte-array
// and device-context members are not there (undefined, as any missing member) and calling
// one fails with the script's error naming it, writing nothing.
TEST_F(QvdrawIXModuleTest, APageScriptsTheReducedInterfaceAndMeetsNoFileMember)
{
    Register(CORVANE_COM_LIBRARY);
    Register(CORVANE_QVDRAWIX_MODULE);
    ASSERT_TRUE(WriteSceneFile(dir.File("scene.qvd")));
    const auto saved = ReadFileBytes(dir.File("scene.qvd"));
    // This is both the input for LoadFromString and the exact text StoreToString must give back.
    // It is placed straight into a script string literal below.
    const std::string text = CControlDoc::EncodeText(saved.data(), saved.size());
    const std::string d = dir.Path();
    // The raw string is closed and reopened around the path and the encoded drawing. The script's
    // report function tells two kinds of error apart: one with a number comes from the control and
    // is printed in hexadecimal, one without is the script engine's own. Two properties are set by
    // the object passed at creation, which is why the loop leaves them out.
    const HostRun run = PageScript(R"JS(
var d = ")JS" + d + R"JS(";
var scene = ")JS" + text + R"JS(";
function report(what, f) {
    try { var r = f(); console.log(what, "ok", r === undefined ? "" : r); }
    catch (e) {
        if (e.number === undefined)
            console.log(what, e.name, JSON.stringify(e.message));
        else
            console.log(what, (e.number >>> 0).toString(16), JSON.stringify(e.description));
    }
}
var c = new ActiveXObject("QVDRAWIX.QvdrawIXCtrl.1", { PrintRectangleLeft: 1.5, MaximizeEditorWindow: false });
console.log("initialised", c.PrintRectangleLeft, c.MaximizeEditorWindow, c.IsDrawingEmpty);
var names = ["PrintRectangleRight", "PrintRectangleTop", "PrintRectangleBottom", "PrintRectangleMargin",
             "EditorWindowLeft", "EditorWindowRight", "EditorWindowTop", "EditorWindowBottom",
             "ShowDrawingTemplates", "BackColor"];
var values = [8, 0.5, 9.5, 0.25, 30, 900, 40, 700, false, 255];
for (var i = 0; i < names.length; ++i) {
    var before = c[names[i]];
    c[names[i]] = values[i];
    console.log(names[i], before, c[names[i]]);
}
report("write IsDrawingEmpty", function () { c.IsDrawingEmpty = false; });
report("write QvdrawVersion", function () { c.QvdrawVersion = "9"; });
report("load", function () { c.LoadFromString(scene); return c.IsDrawingEmpty; });
report("width", function () { return c.GetSceneDimension(0, "Feet"); });
report("height", function () { return c.GetSceneDimension(1, "Metres"); });
report("store", function () { return c.StoreToString() === scene; });
report("execute", function () { return c.Execute("NotifyNames", "Class=Street;Name1=Main St"); });
report("print", function () { return c.PrintEx("", "", 1, 1, 7.5, 10, ""); });
report("damaged", function () { c.LoadFromString(scene.substr(0, 60)); });
report("kept", function () { return c.StoreToString() === scene; });
report("unknown command", function () { c.Execute("LoadFromFile", d + "/scene.qvd"); });
report("LoadFromFile", function () { c.LoadFromFile(d + "/scene.qvd"); });
report("StoreToFile", function () { c.StoreToFile(d + "/stored.qvd"); });
report("ImportFromFile", function () { c.ImportFromFile(d + "/scene.dxf"); });
report("ExportToFile", function () { c.ExportToFile(d + "/exported.png", 24, 50, 4, 3, 0.2, ""); });
report("PrintDirect", function () { c.PrintDirect(4097, 0); });
report("LoadFromByteArray", function () { c.LoadFromByteArray(new Uint8Array([1, 2, 3]).buffer); });
report("StoreToByteArray", function () { return c.StoreToByteArray(); });
report("erase", function () { c.EraseDrawing(); return c.IsDrawingEmpty; });
)JS");
    // The calls expected to fail are caught by report, so exit code 0 means the script ran to its
    // last line.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto unknown = [](const char* name) {
        // A missing member reads as undefined, so calling it is a TypeError raised in the script,
        // before any call reaches the control.
        return std::string(name) + " TypeError \"Property '" + name +
               "' of object [object QVDRAWIX.QvdrawIXCtrl.1] is not a function\"\n";
    };
    // The low 16 bits of a control's error are its code: 800a04b0 ends in 0x4b0, which is 1200.
    // The height is the scene's 24.02 feet times 0.3048, or about 7.3213 metres. The line "kept ok
    // true" shows that the damaged load left the earlier drawing in place.
    EXPECT_EQ(run.out, "initialised 1.5 false true\n"
                       "PrintRectangleRight 7.5 8\n"
                       "PrintRectangleTop 1 0.5\n"
                       "PrintRectangleBottom 10 9.5\n"
                       "PrintRectangleMargin 0.20000000298023224 0.25\n"
                       "EditorWindowLeft 10 30\n"
                       "EditorWindowRight 780 900\n"
                       "EditorWindowTop 10 40\n"
                       "EditorWindowBottom 580 700\n"
                       "ShowDrawingTemplates true false\n"
                       "BackColor -2147483643 255\n"
                       "write IsDrawingEmpty 800a017f \"Property is read-only\"\n"
                       "write QvdrawVersion 800a017f \"Property is read-only\"\n"
                       "load ok false\n"
                       "width ok 55.02000045776367\n"
                       "height ok 7.321296215057373\n"
                       "store ok true\n"
                       "execute ok 0\n"
                       "print 800a07e4 \"Printer cannot be accessed\"\n"
                       "damaged 800a04b0 \"Error: Unable to read this drawing.\\nThis file was not created by Corvane "
                       "Draw or the drawing has been corrupted. \"\n"
                       "kept ok true\n"
                       "unknown command 800a0744 \"Unrecognized Execute command: LoadFromFile\"\n" +
                           unknown("LoadFromFile") + unknown("StoreToFile") + unknown("ImportFromFile") +
                           unknown("ExportToFile") + unknown("PrintDirect") + unknown("LoadFromByteArray") +
                           unknown("StoreToByteArray") + "erase ok true\n");
    // These are the files the refused calls named as targets, so finding one would mean a call had
    // got through.
    for (const char* name : {"stored.qvd", "exported.png"})
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;

    // The standard control is no page's: not marked safe for scripting.
    Register(CORVANE_QVDRAWX_MODULE);
    // The edition is registered and could be created by an ordinary script; a page is refused
    // because the class carries no safe category.
    const HostRun standard = PageScript("new ActiveXObject(\"QVDRAWX.QvdrawXCtrl.1\");\n");
    EXPECT_EQ(standard.exitCode, 1);
    EXPECT_NE(standard.err.find("not marked safe for scripting: QVDRAWX.QvdrawXCtrl.1"), std::string::npos)
        << standard.err;
}

} // namespace
