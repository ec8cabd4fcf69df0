// The drawing control in process, driven through its dispatch interface by name as a host
// drives it: the persistent properties in the stream and the property bag, the Execute
// commands and their effect on the control's lists, the scene's dimensions and the
// preview's painted extent.
#include "common/application/CommandIds.h"
#include "ControlTestDrawings.h"
#include "DispatchByName.h"
#include "FilePermissionsBind.h"
#include "SavingChild.h"
#include "TempDir.h"
#include "platform/base/CReplacementFile.h"
#include "TemporarySwap.h"
#include "control/CControlDoc.h"
#include "control/CQvdrawXCtrl.h"
#include "common/application/CheckDrawingFileHeader.h"
#include "common/shapes/kDxfImport.h"
#include "control/CControlEditorFrame.h"
#include "control/CDrawControlModule.h"
#include "common/application/kEnvironment.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/editor/kDrawingIntWnd.h"
#include "common/editor/kSpinnerWnd.h"
#include "platform/ui/CCommandRouter.h"
#include "ScreenAt96Dpi.h"
#include "control/kPrintJob.h"
#include "ExternalImageTools.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "platform/services/PaperCodes.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kLayer.h"
#include "common/shapes/kCfWrap.h"
#include "platform/gdi/CPrintJob.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/olectl/CDCHandleTable.h"
#include "platform/services/Printers.h"
#include "common/application/kSettings.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "platform/com/CAutomationException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingBackEnd.h"
#include "platform/olectl/CPropertyBag.h"
#include "platform/ui/ScriptedBlockingUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <filesystem>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

std::string Text(const VARIANT& value)
{
    VARIANT text;
    if (FAILED(VariantChangeType(&text, &value, VARIANT_ALPHABOOL, VT_BSTR)))
        return "(vt " + std::to_string(value.vt) + ")";
    std::string result = Utf8FromBstr(text.bstrVal);
    VariantClear(&text);
    return result;
}

class CQvdrawXCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override { control = new CQvdrawXCtrl; }
    void TearDown() override { control->Release(); }

    IDispatch* Dispatch() { return control; }
    std::string Get(const std::string& name)
    {
        VARIANT value = InvokeByName(Dispatch(), name, DISPATCH_PROPERTYGET);
        std::string text = Text(value);
        VariantClear(&value);
        return text;
    }
    void Put(const std::string& name, VARIANT value) { InvokeByName(Dispatch(), name, DISPATCH_PROPERTYPUT, {value}); }
    // Runs a method; its result as text, or "error CODE: text".
    std::string Run(const std::string& name, std::vector<VARIANT> arguments = {})
    {
        try {
            VARIANT value = InvokeByName(Dispatch(), name, DISPATCH_METHOD, std::move(arguments));
            std::string text = value.vt == VT_EMPTY ? "" : Text(value);
            VariantClear(&value);
            return text;
        } catch (const CAutomationException& error) {
            return "error " + std::to_string(error.GetCode() & 0xFFFF) + ": " + error.GetDescription();
        }
    }

    CQvdrawXCtrl* control = nullptr;
};

const char* const kProperties[] = {"PrintRectangleLeft", "PrintRectangleRight", "PrintRectangleTop",
                                   "PrintRectangleBottom", "PrintRectangleMargin", "EditorWindowLeft",
                                   "EditorWindowRight", "EditorWindowTop", "EditorWindowBottom",
                                   "ShowDrawingTemplates", "MaximizeEditorWindow"};

TEST_F(CQvdrawXCtrlTest, PersistentPropertiesTravelThroughTheStreamAndTheBag)
{
    // Golden stream of a fresh control: version, extent, BackColor, then the properties in
    // the exchange's order (the print rectangle left, top, right, bottom).
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(control->Save(&stream, true), S_OK);
    std::vector<std::uint8_t> golden;
    const auto add = [&golden](const void* data, std::size_t size) {
        golden.insert(golden.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    };
    const std::uint32_t head[] = {0x20001, 2540, 2540, 0x80000005, 1};
    add(head, sizeof head);
    const std::int16_t window[] = {10, 780, 10, 580};
    add(window, sizeof window);
    const float print[] = {1.0f, 1.0f, 7.5f, 10.0f, 0.2f};
    add(print, sizeof print);
    const std::int32_t templates = 1;
    add(&templates, sizeof templates);
    EXPECT_EQ(stream, golden);

    // Every property changed, saved both ways, and read back into fresh controls.
    const std::vector<std::pair<const char*, VARIANT>> values = {
        {"PrintRectangleLeft", VariantFromR4(1.5f)},    {"PrintRectangleRight", VariantFromR4(8.25f)},
        {"PrintRectangleTop", VariantFromR4(0.5f)},     {"PrintRectangleBottom", VariantFromR4(9.75f)},
        {"PrintRectangleMargin", VariantFromR4(0.3f)},  {"EditorWindowLeft", VariantFromI2(-5)},
        {"EditorWindowRight", VariantFromI2(1200)},     {"EditorWindowTop", VariantFromI2(20)},
        {"EditorWindowBottom", VariantFromI2(900)},     {"ShowDrawingTemplates", VariantFromBool(false)},
        {"MaximizeEditorWindow", VariantFromBool(false)}, {"BackColor", VariantFromI4(0x00336699)},
    };
    for (const auto& [name, value] : values) {
        control->SetModifiedFlag(false);
        Put(name, value);
        EXPECT_TRUE(control->IsModified()) << name;
    }
    std::map<std::string, std::string> written;
    for (const auto& [name, value] : values)
        written[name] = Get(name);
    EXPECT_EQ(written["PrintRectangleLeft"], "1.5");
    EXPECT_EQ(written["EditorWindowLeft"], "-5");
    EXPECT_EQ(written["MaximizeEditorWindow"], "False");

    stream.clear();
    ASSERT_EQ(control->Save(&stream, true), S_OK);
    CPropertyBag bag;
    ASSERT_EQ(control->Save(&bag, true), S_OK);
    for (const char* name : kProperties)
        EXPECT_NE(bag.Read(name), nullptr) << name;

    for (int form = 0; form < 2; ++form) {
        auto* other = new CQvdrawXCtrl;
        ASSERT_EQ(form == 0 ? other->Load(stream) : other->Load(bag), S_OK);
        for (const auto& [name, value] : values) {
            VARIANT read = InvokeByName(other, name, DISPATCH_PROPERTYGET);
            EXPECT_EQ(Text(read), written[name]) << name << " form " << form;
            VariantClear(&read);
        }
        other->Release();
    }

    // A stream cut short is refused and the control keeps what it had.
    auto* other = new CQvdrawXCtrl;
    std::vector<std::uint8_t> cut(stream.begin(), stream.end() - 3);
    EXPECT_NE(other->Load(cut), S_OK);
    EXPECT_FLOAT_EQ(other->m_fPrintRectangleLeft, 1.0f);
    EXPECT_EQ(other->m_bShowDrawingTemplates, TRUE);
    other->Release();
}

// A container's reset (a new control's InitNew): every persistent property back to its
// default, the drawing emptied to fresh default contents, the painted extent emptied.
TEST_F(CQvdrawXCtrlTest, ResetPutsThePropertiesBackAndEmptiesTheDrawing)
{
    std::vector<std::uint8_t> fresh;
    ASSERT_EQ(control->Save(&fresh, false), S_OK);
    Put("EditorWindowLeft", VariantFromI2(300));
    Put("PrintRectangleMargin", VariantFromR4(0.75f));
    Put("MaximizeEditorWindow", VariantFromBool(false));
    Put("BackColor", VariantFromI4(0x00112233));
    TempDir dir;
    ASSERT_TRUE(WriteSceneFile(dir.File("scene.qvd")));
    EXPECT_EQ(Run("LoadFromFile", {VariantFromString(dir.File("scene.qvd"))}), "");
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC(RecordingBackEnd::DefaultInfo()));
    const RECT bounds{0, 0, 300, 200};
    control->OnDraw(dc, bounds);
    ASSERT_FALSE(control->GetPaintedExtent().IsEmpty());

    ASSERT_EQ(control->InitNew(), S_OK);
    std::vector<std::uint8_t> reset;
    ASSERT_EQ(control->Save(&reset, false), S_OK);
    EXPECT_EQ(reset, fresh);
    EXPECT_EQ(Get("PrintRectangleMargin"), "0.2");
    EXPECT_EQ(Get("IsDrawingEmpty"), "True");
    EXPECT_TRUE(control->GetPaintedExtent().IsEmpty());
    EXPECT_FALSE(control->IsModified());
}

TEST_F(CQvdrawXCtrlTest, ReadOnlyPropertiesRefuseWritesAndTellTheDrawingAndVersion)
{
    EXPECT_EQ(Get("IsDrawingEmpty"), "True");
    for (const char* name : {"IsDrawingEmpty", "QvdrawVersion"}) {
        try {
            Put(name, VariantFromBool(false));
            ADD_FAILURE() << name << " took a value";
        } catch (const CAutomationException& error) {
            EXPECT_EQ(static_cast<std::uint32_t>(error.GetCode()), 0x800A017Fu) << name;
        }
    }
    // In process the control's code is the test program's, whose file has the version.
    EXPECT_EQ(Get("QvdrawVersion"), "2.0.0.0");

    TempDir dir;
    ASSERT_TRUE(WriteSceneFile(dir.File("scene.qvd")));
    EXPECT_EQ(Run("LoadFromFile", {VariantFromString(dir.File("scene.qvd") + "   ")}), "");
    EXPECT_EQ(Get("IsDrawingEmpty"), "False");
    EXPECT_FALSE(control->IsModified());
    EXPECT_EQ(Run("EraseDrawing"), "");
    EXPECT_EQ(Get("IsDrawingEmpty"), "True");
    EXPECT_TRUE(control->IsModified());
}

// A file that does not load or import is named after the member's own text, with the
// system's reason when it could not be read; the drawing the control had stays.
TEST_F(CQvdrawXCtrlTest, FilesThatDoNotReadAreNamedWithTheSystemsReason)
{
    TempDir dir;
    ASSERT_TRUE(WriteSceneFile(dir.File("scene.qvd")));
    ASSERT_EQ(Run("LoadFromFile", {VariantFromString(dir.File("scene.qvd"))}), "");
    const std::string before = Run("StoreToString");
    const auto saved = ReadFileBytes(dir.File("scene.qvd"));
    std::ofstream(dir.File("cut.qvd"), std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size() / 2));
    std::ofstream(dir.File("cut.dxf")) << "0\nSECTION\n2\nENTITIES\n1O\n0\n";
    for (const char* name : {"folder.qvd", "folder.txt", "folder.dxf"})
        std::filesystem::create_directory(dir.File(name));
    for (const char* name : {"locked.qvd", "locked.dxf"}) {
        std::filesystem::copy_file(dir.File(name[7] == 'q' ? "scene.qvd" : "cut.dxf"), dir.File(name));
        std::filesystem::permissions(dir.File(name), std::filesystem::perms::none);
    }
    const std::string damaged = DrawingFileHeaderMessage(kDrawingFileNotADrawing);
    const auto load = [&dir](const std::string& name, const std::string& why) {
        return "error 1300: Unable to open " + dir.File(name) + "\n" + dir.File(name) + ": " + why;
    };
    const auto import = [&dir](const std::string& name, const std::string& why) {
        return "error 1610: Error opening " + dir.File(name) + "\n" + dir.File(name) + ": " + why;
    };
    const struct {
        const char* member;
        const char* name;
        std::string expected;
    } cases[] = {
        {"LoadFromFile", "none.qvd", load("none.qvd", std::strerror(ENOENT))},
        {"LoadFromFile", "none.txt", load("none.txt", std::strerror(ENOENT))},
        {"LoadFromFile", "folder.qvd", load("folder.qvd", std::strerror(EISDIR))},
        {"LoadFromFile", "folder.txt", load("folder.txt", std::strerror(EISDIR))},
        {"LoadFromFile", "locked.qvd", load("locked.qvd", std::strerror(EACCES))},
        {"LoadFromFile", "cut.qvd", "error 1300: " + damaged + "\n" + dir.File("cut.qvd")},
        {"ImportFromFile", "none.dxf", import("none.dxf", std::strerror(ENOENT))},
        {"ImportFromFile", "folder.dxf", import("folder.dxf", std::strerror(EISDIR))},
        {"ImportFromFile", "locked.dxf", import("locked.dxf", std::strerror(EACCES))},
        {"ImportFromFile", "cut.dxf", "error 1610: " + kDxfImport::FormatErrorText(5) + "\n" + dir.File("cut.dxf")},
    };
    // Held to the files' permissions, as a user is, though the tests may run as root.
    FilePermissionsBind bind;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name).rfind("locked", 0) == 0 && std::ifstream(dir.File(c.name)).good()) {
            std::printf("%s: this user reads a file without read permission, not tried\n", c.name);
            continue;
        }
        EXPECT_EQ(Run(c.member, {VariantFromString(dir.File(c.name))}), c.expected);
        EXPECT_EQ(Run("StoreToString"), before);
    }
}

TEST_F(CQvdrawXCtrlTest, SceneDimensionsInFeetOrMetresFromBoundsThenFromThePaintedExtent)
{
    TempDir dir;
    ASSERT_TRUE(WriteSceneFile(dir.File("scene.qvd")));
    ASSERT_EQ(Run("LoadFromFile", {VariantFromString(dir.File("scene.qvd"))}), "");
    // The drawing's bounds (the rectangles and their outlines), 100 logical units to the
    // foot; metres only for a text that starts with a capital M.
    SRect extent;
    control->GetDocument()->GetWrkBk()->GetDrawingAt(0)->GetBounds(extent);
    const double feetWide = (double(extent.right) - extent.left) / 100.0;
    const double feetHigh = (double(extent.top) - extent.bottom) / 100.0;
    EXPECT_NEAR(feetWide, 55.0, 0.1);
    const auto dimension = [this](int which, const char* units) {
        return std::stod(Run("GetSceneDimension", {VariantFromI2(std::int16_t(which)), VariantFromString(units)}));
    };
    EXPECT_NEAR(dimension(0, "Feet"), feetWide, 1e-4);
    EXPECT_NEAR(dimension(1, "feet"), feetHigh, 1e-4);
    EXPECT_NEAR(dimension(0, "meters"), feetWide, 1e-4);
    EXPECT_NEAR(dimension(0, "Meters"), feetWide * 0.3048, 1e-4);
    EXPECT_NEAR(dimension(1, "M"), feetHigh * 0.3048, 1e-4);

    // A paint fits the drawing into the bounds and keeps what it fitted.
    QImage canvas(300, 200, QImage::Format_ARGB32_Premultiplied);
    CDC dc;
    dc.CreateImageDC(&canvas, 96);
    const RECT bounds{0, 0, 300, 200};
    control->OnDraw(dc, bounds);
    const SRect painted = control->GetPaintedExtent();
    EXPECT_FALSE(painted.IsEmpty());
    EXPECT_LE(painted.left, -3000);
    EXPECT_GE(painted.right, 2500);
    // The frame is black; the middle of the second rectangle is drawn over the background.
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::black));
    const float width = std::stof(Run("GetSceneDimension", {VariantFromI2(0), VariantFromString("Feet")}));
    EXPECT_FLOAT_EQ(width, (double(painted.right) - painted.left) / 100.0);
}

TEST_F(CQvdrawXCtrlTest, ExecuteCommandsSetTheListsAndUnknownOnesRaise1860)
{
    kTemplateLists& lists = control->GetTemplateLists();
    struct Case
    {
        const char* command;
        VARIANT parm;
        std::string result;
        std::function<void()> check;
    };
    TempDir dir;
    const std::string a = dir.Path() + "/a", b = dir.Path() + "/b";
    const std::vector<std::string> profileSets = lists.GetStreetToolSets();
    const std::vector<std::string> profileGroups = lists.GetSymbolGroups();
    std::vector<Case> cases;
    cases.push_back({"SelectTemplateFolders", VariantFromString("Folder1=" + a + ";Folder1Label=First;Folder2=" + b +
                                                                ";Folder2Label=Second;Folder4=" + a),
                     "0", [&] {
                         ASSERT_EQ(lists.GetTemplateFolders().size(), 2u);
                         EXPECT_EQ(lists.GetTemplateFolders()[0], a);
                         EXPECT_EQ(lists.GetFolderLabels()[1], "Second");
                     }});
    cases.push_back({"SelectTemplateFolders", VariantFromI4(7), "0",
                     [&] { EXPECT_EQ(lists.GetTemplateFolders().size(), 2u); }});
    cases.push_back({"SelectEmptyTemplate", VariantFromString(a + "/blank.qvd"), "0",
                     [&] { EXPECT_EQ(lists.GetDefaultTemplate(), a + "/blank.qvd"); }});
    cases.push_back({"SelectStreetTools", VariantFromString("Set1=" + a + "/two.qvds;Set2=" + b + "/four.qvds"), "0",
                     [&] {
                         EXPECT_EQ(lists.GetStreetToolSets(),
                                   (std::vector<std::string>{a + "/two.qvds", b + "/four.qvds"}));
                     }});
    cases.push_back({"SelectStreetTools", VariantFromString("+"), "0",
                     [&] { EXPECT_EQ(lists.GetStreetToolSets(), profileSets); }});
    cases.push_back({"SelectSymbolSets", VariantFromString("Group1=" + a + "/cars.qvds"), "0",
                     [&] { EXPECT_EQ(lists.GetSymbolGroups(), std::vector<std::string>{a + "/cars.qvds"}); }});
    cases.push_back({"SelectSymbolSets", VariantFromString(""), "0",
                     [&] { EXPECT_EQ(lists.GetSymbolGroups(), profileGroups); }});
    cases.push_back({"NotifyNames", VariantFromString("Class=Street;Name1=Main St;Name2=Oak Ave"), "0", [&] {
                         std::vector<std::string> names;
                         lists.GetNameList("Street", names);
                         EXPECT_EQ(names, (std::vector<std::string>{"Main St", "Oak Ave"}));
                     }});
    cases.push_back({"NotifyNames", VariantFromString("Class=Street"), "0", [&] {
                         std::vector<std::string> names;
                         lists.GetNameList("Street", names);
                         EXPECT_TRUE(names.empty());
                     }});
    cases.push_back({"selectTemplateFolders", VariantFromString(""),
                     "error 1860: Unrecognized Execute command: selectTemplateFolders", [] {}});
    cases.push_back({"Zap", VariantFromI4(0), "error 1860: Unrecognized Execute command: Zap", [] {}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Run("Execute", {VariantFromString(c.command), c.parm}), c.result);
        c.check();
    }
}

TEST_F(CQvdrawXCtrlTest, TheAboutBoxIsTheProgramsAndTheEditorCallEndsQuietly)
{
    ScriptedBlockingUi ui;
    EXPECT_EQ(Run("AboutBox"), "");
    ASSERT_EQ(ui.dialogTitles.size(), 1u);
    // An empty drawing asks for a template first; cancelling the chooser closes the
    // editor at once and the call returns normally, the drawing untouched.
    EXPECT_EQ(Run("OpenDrawingEditor"), "");
    ASSERT_EQ(ui.dialogTitles.size(), 2u);
    EXPECT_EQ(ui.dialogTitles[1], "New Drawing");
    EXPECT_EQ(Get("IsDrawingEmpty"), "True");
    EXPECT_FALSE(control->IsEditorOpen());
    EXPECT_FALSE(kDrawingIntWnd::IsWindowClassRegistered());
    EXPECT_FALSE(kSpinnerWnd::IsWindowClassRegistered());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<CControlEditorFrame*>(top), nullptr);
}

// StoreToFile and ExportToFile never overwrite, not even a file another program makes under
// the name while the control's own waits to take it: that file is kept whole and the call
// says the file exists, for each way a file is written.
TEST_F(CQvdrawXCtrlTest, AFileAnotherProgramMakesMeanwhileIsKept)
{
    TempDir dir;
    ASSERT_TRUE(WriteSceneFile(dir.File("scene.qvd")));
    ASSERT_EQ(Run("LoadFromFile", {VariantFromString(dir.File("scene.qvd"))}), "");
    struct HookGuard {
        ~HookGuard() { CReplacementFile::SetStepHook(nullptr); }
    } guard;
    const auto store = [this](const std::string& path) { return Run("StoreToFile", {VariantFromString(path)}); };
    const auto exportTo = [this](const std::string& path) {
        return Run("ExportToFile", {VariantFromString(path), VariantFromI2(24), VariantFromI2(50), VariantFromR4(4),
                                    VariantFromR4(3), VariantFromR4(0.2f), VariantFromString("")});
    };
    const std::string stored = "error 1400: StoreToFile:  File already exists";
    const std::string exported = "error 1500: ExportToFile: File already exists";
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> call;
        const std::string& expected;
    } cases[] = {
        {"stored.qvd", store, stored},
        {"stored.txt", store, stored},
        {"picture.png", exportTo, exported},
        {"picture.emf", exportTo, exported},
        {"picture.wmf", exportTo, exported},
    };
    const std::string theirs = "the other program's file";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        bool raced = false;
        CReplacementFile::SetStepHook([&](CReplacementFile::Step step, const std::string&) {
            if (step != CReplacementFile::Step::Written)
                return;
            SavingChild other([&](const std::function<void()>& done) {
                std::ofstream(path, std::ios::binary) << theirs;
                done();
            });
            raced = other.IsHalfway();
        });
        EXPECT_EQ(c.call(path), c.expected);
        CReplacementFile::SetStepHook(nullptr);
        EXPECT_TRUE(raced);
        const std::vector<unsigned char> kept = ReadFileBytes(path);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), theirs);
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    // Without another program the names are the control's.
    EXPECT_EQ(store(dir.File("mine.qvd")), "");
    EXPECT_EQ(exportTo(dir.File("mine.wmf")), "");
    EXPECT_EQ(ReadFileBytes(dir.File("mine.qvd")), ReadFileBytes(dir.File("scene.qvd")));
}

// Another user who may write to the folder swaps the file StoreToFile or ExportToFile is
// writing, at any step, for a link to a private file or a file of their own: the call
// fails with the write failure's text, the file and the reason, no file takes the name,
// and nothing is followed.
TEST_F(CQvdrawXCtrlTest, ASwappedFileFailsStoreAndExportAndTouchesNothing)
{
    TempDir scene;
    ASSERT_TRUE(WriteSceneFile(scene.File("scene.qvd")));
    ASSERT_EQ(Run("LoadFromFile", {VariantFromString(scene.File("scene.qvd"))}), "");
    const auto store = [this](const std::string& path) { return Run("StoreToFile", {VariantFromString(path)}); };
    const auto exportTo = [this](const std::string& path) {
        return Run("ExportToFile", {VariantFromString(path), VariantFromI2(24), VariantFromI2(50), VariantFromR4(4),
                                    VariantFromR4(3), VariantFromR4(0.2f), VariantFromString("")});
    };
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> call;
        const char* lead; // the error's start, before the file
    } cases[] = {
        {"stored.qvd", store, "error 1410: Archive write failure in StoreToFile\n"},
        {"stored.txt", store, "error 1410: Archive write failure in StoreToFile\n"},
        {"picture.png", exportTo, "error 1510: ExportToFile: Unable to create output file\nFile Name: "},
        {"picture.emf", exportTo, "error 1510: ExportToFile: Enhmetafile Copy failed (116)\nFile Name: "},
        {"picture.wmf", exportTo, "error 1510: ExportToFile: Error creating metafile picture\nFile Name: "},
    };
    const mode_t callersMask = ::umask(022);
    for (const auto& c : cases) {
        for (const TemporarySwap::Case& swapCase : TemporarySwap::Cases()) {
            SCOPED_TRACE(std::string(c.name) + ": " + swapCase.name);
            TempDir dir;
            const std::string path = dir.File(c.name);
            TemporarySwap swap(swapCase);
            const std::string error = c.call(path);
            if (swap.SwapsNothing()) {
                EXPECT_EQ(error, "");
                EXPECT_FALSE(ReadFileBytes(path).empty());
                EXPECT_EQ(TemporarySwap::ModeOf(path), 0644u);
                continue;
            }
            EXPECT_EQ(error.rfind(c.lead, 0), 0u) << error;
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_TRUE(error.ends_with(TemporarySwap::Reason())) << error;
            EXPECT_TRUE(swap.LeftAlone());
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        }
    }
    ::umask(callersMask);
}

TEST(CQvdrawXCtrl, EditorRectangleWithinTheDesktopOrTheWholeDesktop)
{
    const RECT desktop{0, 0, 1280, 1024};
    struct Case
    {
        int left, top, right, bottom;
        RECT expected;
    };
    const Case cases[] = {
        {10, 10, 780, 580, {10, 10, 780, 580}},        // the defaults
        {-50, -20, 700, 500, {0, 0, 700, 500}},        // negative left and top raised to 0
        {100, 100, 1500, 1200, {100, 100, 1280, 1024}}, // right and bottom clamped to the desktop
        {10, 10, 509, 580, {0, 0, 1280, 1024}},        // 499 wide
        {10, 10, 510, 580, {10, 10, 510, 580}},        // 500 wide
        {10, 10, 780, 409, {0, 0, 1280, 1024}},        // 399 high
        {10, 10, 780, 410, {10, 10, 780, 410}},        // 400 high
        {800, 10, 100, 580, {0, 0, 1280, 1024}},       // left beyond right
        {10, 600, 780, 100, {0, 0, 1280, 1024}},       // top beyond bottom
        {-600, 10, -50, 580, {0, 0, 1280, 1024}},      // raised left passes a negative right
        {900, 700, 1500, 1200, {0, 0, 1280, 1024}},    // clamped to less than 500 x 400
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top) + "," + std::to_string(c.right) + "," +
                     std::to_string(c.bottom));
        const RECT rect = CQvdrawXCtrl::EditorWindowRect(desktop, c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

// The editor opened on a drawing: what shows while it is open, and what the host finds
// after it closed.
class CQvdrawXCtrlEditorTest : public CQvdrawXCtrlTest
{
protected:
    void SetUp() override
    {
        CQvdrawXCtrlTest::SetUp();
        ASSERT_TRUE(WriteSceneFile(dir.File("scene.qvd")));
        ASSERT_EQ(Run("LoadFromFile", {VariantFromString(dir.File("scene.qvd"))}), "");
    }
    static CControlEditorFrame* OpenFrame()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* frame = dynamic_cast<CControlEditorFrame*>(top); frame && frame->isVisible())
                return frame;
        }
        return nullptr;
    }
    // Runs the editor by open(); while it is open, inside() runs once the frame loops,
    // then Close Drawing ends it.
    static void RunEditorBy(const std::function<void()>& open,
                            const std::function<void(CControlEditorFrame&)>& inside)
    {
        bool ran = false;
        std::function<void()> poll;
        poll = [&] {
            // Once the loop's first idle step gave the edit window its drawing.
            CControlEditorFrame* frame = OpenFrame();
            if (!frame || !frame->IsInModalLoop() || !frame->GetEditWnd()->GetDrawing()) {
                QTimer::singleShot(10, poll);
                return;
            }
            ran = true;
            inside(*frame);
            frame->GetRouter().Execute(kCmdIdCloseDrawing);
        };
        QTimer::singleShot(0, poll);
        open();
        EXPECT_TRUE(ran);
    }
    void RunEditor(const std::function<void(CControlEditorFrame&)>& inside)
    {
        RunEditorBy([this] { EXPECT_EQ(Run("OpenDrawingEditor"), ""); }, inside);
    }

    ScreenAt96Dpi screen;
    TempDir dir;
};

TEST_F(CQvdrawXCtrlEditorTest, OpensAtThePropertiesAndGivesTheHostItsDrawingBack)
{
    ScriptedBlockingUi ui;
    Put("MaximizeEditorWindow", VariantFromBool(false));
    Put("EditorWindowLeft", VariantFromI2(20));
    Put("EditorWindowTop", VariantFromI2(30));
    Put("EditorWindowRight", VariantFromI2(620));
    Put("EditorWindowBottom", VariantFromI2(480));
    const auto storedText = [this] {
        VARIANT value = InvokeByName(Dispatch(), "StoreToString", DISPATCH_METHOD);
        const std::string text = Text(value);
        VariantClear(&value);
        return text;
    };
    // The text form's bytes: two letters a byte, low four bits first.
    const auto textBytes = [](const std::string& text) {
        std::vector<unsigned char> bytes(text.size() / 2);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>((text[2 * i] - 'A') | ((text[2 * i + 1] - 'A') << 4));
        return bytes;
    };
    std::string stored;
    const std::string given = storedText();

    RunEditor([&](CControlEditorFrame& frame) {
        EXPECT_TRUE(control->IsEditorOpen());
        EXPECT_EQ(frame.windowTitle(), "Corvane Draw");
        EXPECT_FALSE(frame.isMaximized());
        EXPECT_EQ(frame.frameGeometry().topLeft(), QPoint(20, 30));
        EXPECT_EQ(frame.frameGeometry().size(), QSize(600, 450));
        // The drawing is the control's, attached on the first idle step.
        EXPECT_EQ(frame.GetDocument(), control->GetDocument());
        EXPECT_NE(frame.GetEditWnd()->GetDrawing(), nullptr);
        // No load pulls the drawing away from the open editor; erasing leaves it too.
        const std::string refused = "The drawing cannot be replaced while the drawing editor is open";
        EXPECT_EQ(Run("LoadFromString", {VariantFromString("AAAA")}), "error 1200: " + refused);
        EXPECT_EQ(Run("LoadFromFile", {VariantFromString(dir.File("scene.qvd"))}), "error 1300: " + refused);
        EXPECT_EQ(Run("EraseDrawing"), "");
        EXPECT_EQ(Get("IsDrawingEmpty"), "False");
        // A copy saved from the editor is the document; what the host receives stays.
        stored = storedText();
        ui.fileNames.push_back(dir.File("copy.qvd"));
        ASSERT_TRUE(frame.GetRouter().Execute(kCmdIdFileSaveAs));
        EXPECT_EQ(ReadFileBytes(dir.File("copy.qvd")), textBytes(stored));
        EXPECT_EQ(storedText(), stored);
        // The module's colour palette exists once an editor came to the front.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&frame, &activate);
        EXPECT_NE(TheControlModule().GetPalette(), nullptr);
    });
    EXPECT_FALSE(control->IsEditorOpen());
    EXPECT_EQ(OpenFrame(), nullptr);
    // Opened and closed without an edit: the host gets back the very bytes it gave,
    // though the open editor had fitted the view state the drawing stores.
    EXPECT_NE(stored, given) << "the open editor left the stored drawing as it was";
    EXPECT_EQ(storedText(), given);
    EXPECT_FALSE(kDrawingIntWnd::IsWindowClassRegistered());

    // An edit is kept, with whatever the editor changed along with it.
    std::string edited;
    RunEditor([&](CControlEditorFrame& frame) {
        ASSERT_TRUE(frame.GetRouter().Execute(kCmdIdIncreaseText));
        edited = storedText();
    });
    EXPECT_NE(edited, stored);
    EXPECT_EQ(storedText(), edited);
}

// A container that lets the control go while its editor is open: the control stays
// until the editor closes, so the frame keeps editing a live document, and goes then.
TEST_F(CQvdrawXCtrlEditorTest, StaysAliveWhileTheEditorRunsWhenTheContainerReleasesIt)
{
    ScriptedBlockingUi ui;
    auto* other = new CQvdrawXCtrl;
    VARIANT loaded = InvokeByName(other, "LoadFromFile", DISPATCH_METHOD, {VariantFromString(dir.File("scene.qvd"))});
    VariantClear(&loaded);
    CControlDoc* document = other->GetDocument();
    RunEditorBy([other] { other->OpenDrawingEditor(); }, [&](CControlEditorFrame& frame) {
        // The container's only reference goes; the editor's hold is what is left.
        EXPECT_EQ(other->Release(), 1u);
        EXPECT_EQ(frame.GetDocument(), document);
        EXPECT_NE(frame.GetDrawing(), nullptr);
    });
    EXPECT_EQ(OpenFrame(), nullptr);
}

TEST_F(CQvdrawXCtrlEditorTest, MaximisedWhenAskedAndTheDesktopForARectangleTooSmall)
{
    ScriptedBlockingUi ui;
    Put("MaximizeEditorWindow", VariantFromBool(true));
    RunEditor([](CControlEditorFrame& frame) { EXPECT_TRUE(frame.isMaximized()); });

    Put("MaximizeEditorWindow", VariantFromBool(false));
    Put("EditorWindowRight", VariantFromI2(300));
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    RunEditor([&](CControlEditorFrame& frame) {
        EXPECT_FALSE(frame.isMaximized());
        EXPECT_EQ(frame.frameGeometry(), desktop);
    });
}

TEST_F(CQvdrawXCtrlTest, AnEmptyDrawingWithoutTemplatesOpensTheEditorDirectly)
{
    ScriptedBlockingUi ui;
    Put("ShowDrawingTemplates", VariantFromBool(false));
    bool opened = false;
    std::function<void()> poll = [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* frame = dynamic_cast<CControlEditorFrame*>(top); frame && frame->IsInModalLoop()) {
                opened = true;
                frame->close();
                return;
            }
        }
        QTimer::singleShot(10, poll);
    };
    QTimer::singleShot(0, poll);
    EXPECT_EQ(Run("OpenDrawingEditor"), "");
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ui.dialogTitles.empty());
}

// PrintEx and PrintDirect on printers that write PDF files, read back by pdfinfo and as
// pictures; the system itself has no printer.
class CQvdrawXCtrlPrintTest : public CQvdrawXCtrlTest
{
protected:
    void SetUp() override
    {
        CQvdrawXCtrlTest::SetUp();
        ASSERT_TRUE(WriteSceneFile(dir.File("scene.qvd")));
        ASSERT_EQ(Run("LoadFromFile", {VariantFromString(dir.File("scene.qvd"))}), "");
    }
    void TearDown() override
    {
        TheApp().SetPrinterHandles(nullptr, nullptr);
        CQvdrawXCtrlTest::TearDown();
    }
    // The PDF writer on the file, letter paper, becomes the application's printer.
    std::string UsePdfPrinter(const std::string& name)
    {
        const std::string path = dir.File(name);
        std::unique_ptr<QPrinter> printer = CreatePdfPrinter(path);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        TheApp().TakePrinter(*printer);
        return path;
    }
    // PrintEx by name with the print rectangle of a letter page less an inch each side.
    std::string PrintEx(const std::string& printer, const std::string& scale, const std::string& options,
                        float left = 1.0f, float top = 1.0f, float right = 7.5f, float bottom = 10.0f)
    {
        return Run("PrintEx", {VariantFromString(printer), VariantFromString(scale), VariantFromR4(left),
                               VariantFromR4(top), VariantFromR4(right), VariantFromR4(bottom),
                               VariantFromString(options)});
    }
    // The part of the picture that is dark: its bounding box, empty when nothing is.
    static QRect DarkBox(const QImage& image, const QRect& within)
    {
        return ExternalImageTools::DrawnRect(image, within, 128);
    }
    // Kept with the screenshots, to be looked at.
    static void SaveShot(const QImage& image, const char* name)
    {
        QDir().mkpath(CORVANE_SCREENSHOT_DIR);
        image.save(QString(CORVANE_SCREENSHOT_DIR) + "/" + name + ".png");
    }

    TempDir dir;
    FakePrinters printers;
};

TEST_F(CQvdrawXCtrlPrintTest, EachScaleOptionPrintsItsPagesOfLetterPaper)
{
    // What the job offers for the scene on this page: the one-page scale and the grids.
    std::unique_ptr<kDrawing> copy(
        static_cast<kDrawing*>(control->GetDocument()->GetWrkBk()->GetDrawingAt(0)->Clone()));
    UsePdfPrinter("measure.pdf");
    kPrintJob job(copy.get(), 120, "QVD", "1 in", "1 in", "1 in", "1 in", kPrintNoProgress | kPrintBorder);
    const auto& options = job.GetTileOptions();
    ASSERT_GE(options.size(), 3u);
    EXPECT_EQ(options.back()->m_strLabel, "Fit to 1 page ");
    EXPECT_EQ(options.back()->m_nScale, job.GetOnePageScale());
    EXPECT_EQ(job.GetMaxScale(), 2 * job.GetOnePageScale());
    for (std::size_t i = 1; i < options.size(); ++i) {
        EXPECT_LT(options[i]->m_nAcross * options[i]->m_nDown, options[i - 1]->m_nAcross * options[i - 1]->m_nDown);
        EXPECT_GT(options[i]->m_nScale, options[i - 1]->m_nScale);
    }
    EXPECT_EQ(options.front()->m_nScale, job.GetMinScale());
    const int most = options.front()->m_nAcross * options.front()->m_nDown;
    // The grid of the most pages not above the wish.
    const auto pagesFor = [&options](int wanted) {
        int pages = 0;
        for (const auto& option : options)
            if (option->m_nAcross * option->m_nDown <= wanted)
                pages = std::max(pages, option->m_nAcross * option->m_nDown);
        return pages;
    };
    EXPECT_EQ(pagesFor(1), 1);

    struct Case
    {
        const char* scale;
        const char* options;
        int pages;
    };
    const Case cases[] = {
        {"", "", 1},                                // fit: the one-page scale
        {"TilePages=1", "", 1},
        {"TilePages=4", "", pagesFor(4)},
        {"TilePages=5", "", pagesFor(5)},
        {"TilePages=100", "PrtTrimMarks=0", most},
        {"Scale=10", "", most},                    // raised to the smallest denominator
        {"Scale=100000", "", 1},                   // lowered to twice the one-page one
        {"", "PrtColor=0", 1},                     // monochrome
        {"TilePages=4", "PrtBorder=0;PrtScale=0", pagesFor(4)},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scale) + " / " + c.options);
        const std::string pdf = UsePdfPrinter("printed" + std::to_string(++file) + ".pdf");
        EXPECT_EQ(PrintEx("", c.scale, c.options), std::to_string(c.pages));
        EXPECT_EQ(ExternalImageTools::PdfPageCount(pdf), c.pages);
        const QSizeF size = ExternalImageTools::PdfPageSize(pdf);
        EXPECT_NEAR(size.width(), 612.0, 0.5);
        EXPECT_NEAR(size.height(), 792.0, 0.5);
    }
    EXPECT_GT(pagesFor(4), 1);
    // The drawing's own scale is never changed by printing.
    EXPECT_EQ(control->GetDocument()->GetWrkBk()->GetDrawingAt(0)->GetScale().m_dRatio, 10.0);

    // An empty drawing prints one page, whatever the grid asked for.
    EXPECT_EQ(Run("EraseDrawing"), "");
    const std::string empty = UsePdfPrinter("empty.pdf");
    EXPECT_EQ(PrintEx("", "TilePages=4", ""), "1");
    EXPECT_EQ(ExternalImageTools::PdfPageCount(empty), 1);
}

TEST_F(CQvdrawXCtrlPrintTest, AFittedPrintLooksForItsScaleAloneAndPrintsThePlainPage)
{
    // The same scale as the whole search's one-page option, with and without kept extents.
    std::unique_ptr<kDrawing> copy(
        static_cast<kDrawing*>(control->GetDocument()->GetWrkBk()->GetDrawingAt(0)->Clone()));
    UsePdfPrinter("measure.pdf");
    int alone = 0;
    {
        kPrintJob job(copy.get(), 120, "QVD", "1 in", "1 in", "1 in", "1 in", kPrintNoProgress | kPrintBorder);
        alone = job.GetOnePageScale();
    }
    kPrintJob whole(copy.get(), 120, "QVD", "1 in", "1 in", "1 in", "1 in", kPrintNoProgress | kPrintBorder);
    ASSERT_FALSE(whole.GetTileOptions().empty());
    EXPECT_EQ(alone, whole.GetTileOptions().back()->m_nScale);
    EXPECT_EQ(alone, whole.GetOnePageScale());

    // The page printed from kept extents is the page the plain path prints, caption and
    // scale included.
    const auto print = [this](const std::string& name) {
        const std::string pdf = UsePdfPrinter(name + ".pdf");
        EXPECT_EQ(PrintEx("", "", ""), "1");
        return ExternalImageTools::RasterPdfPage(pdf, 1, 100, dir.File(name)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage kept = print("kept");
    kEnvironment& environment = kEnvironment::Module();
    const kEnvironment::Shortcuts shortcuts = environment.GetShortcuts();
    kEnvironment::Shortcuts plainPath = shortcuts;
    plainPath.reusingExtents = false;
    environment.SetShortcuts(plainPath);
    const QImage plain = print("plain");
    environment.SetShortcuts(shortcuts);
    ASSERT_FALSE(kept.isNull());
    SaveShot(kept, "control_printex_fitted");
    EXPECT_FALSE(DarkBox(kept, kept.rect()).isEmpty());
    EXPECT_TRUE(kept == plain);
}

TEST_F(CQvdrawXCtrlPrintTest, TheCaptionSitsInsideTheBorderOrBelowThePrintableArea)
{
    // One page at 50 dpi: the printable area ends 1 in above the bottom edge (row 500).
    const std::string framed = UsePdfPrinter("framed.pdf");
    ASSERT_EQ(PrintEx("", "", "PrintJobName=Scene 7"), "1");
    const QImage inside = ExternalImageTools::RasterPdfPage(framed, 1, 50, dir.File("framed"));
    const std::string open = UsePdfPrinter("open.pdf");
    ASSERT_EQ(PrintEx("", "", "PrintJobName=Scene 7;PrtBorder=0"), "1");
    const QImage below = ExternalImageTools::RasterPdfPage(open, 1, 50, dir.File("open"));
    ASSERT_FALSE(inside.isNull());
    ASSERT_FALSE(below.isNull());
    SaveShot(inside, "control_printex_border");
    SaveShot(below, "control_printex_no_border");
    // The right half of the page just below and just above the printable bottom, left of
    // the border's right line (7.5 in).
    const QRect under(250, 502, 120, 20);
    const QRect over(250, 470, 120, 27);
    EXPECT_TRUE(DarkBox(inside, under).isEmpty());
    EXPECT_FALSE(DarkBox(inside, over).isEmpty()) << "the caption inside the bottom-right corner";
    EXPECT_FALSE(DarkBox(below, under).isEmpty()) << "the caption below the printable area";
    EXPECT_TRUE(DarkBox(below, over).isEmpty());
    // The border runs along the margins: a dark line 1 in from the left edge, above the
    // drawing.
    EXPECT_FALSE(DarkBox(inside, QRect(49, 100, 3, 80)).isEmpty());
    EXPECT_TRUE(DarkBox(below, QRect(49, 100, 3, 80)).isEmpty());
}

TEST_F(CQvdrawXCtrlPrintTest, MonochromePrintsColoursInGrey)
{
    // A green rectangle (a black outline over a solid green fill) beside the scene.
    auto* filled = new kCfWrap(SRect(-1000, 1400, 0, 700));
    filled->GetStyle().SetPresetStyle(6);
    control->GetDocument()->GetWrkBk()->GetDrawingAt(0)->FindLayer("Sketch")->AddShape(filled, false);
    // The printed page in colour at 50 dpi.
    const auto print = [this](const std::string& name, const std::string& options) {
        const std::string pdf = UsePdfPrinter(name + ".pdf");
        EXPECT_EQ(PrintEx("", "", options), "1");
        const QImage page = ExternalImageTools::Convert(
            "pdftoppm", "-r 50 -png -singlefile '" + pdf + "' '" + dir.File(name) + "'", dir.File(name) + ".png");
        SaveShot(page, ("control_printex_" + name).c_str());
        return page.convertToFormat(QImage::Format_RGB32);
    };
    const QImage colour = print("colour", "");
    const QImage grey = print("grey", "PrtColor=0");
    ASSERT_EQ(colour.size(), grey.size());
    QRect green;
    for (int y = 0; y < colour.height(); ++y)
        for (int x = 0; x < colour.width(); ++x)
            if (qGreen(colour.pixel(x, y)) > 200 && qRed(colour.pixel(x, y)) < 60)
                green |= QRect(x, y, 1, 1);
    ASSERT_GT(green.width(), 10) << "the fill prints green in colour";
    // Monochrome: the same place in the darker of the two greys, and nothing green.
    EXPECT_EQ(QColor(grey.pixel(green.center())), QColor(0x80, 0x80, 0x80));
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = grey.pixel(x, y);
            ASSERT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)) << x << "," << y;
        }
}

// A drawing set up for its own paper prints on it whatever the printer was set up with:
// legal paper turned, measured on that page; the printer keeps its own letter afterwards.
TEST_F(CQvdrawXCtrlPrintTest, PrintExPutsTheDrawingsPaperOnThePrinter)
{
    kPrtSettingsDrawing settings;
    settings.m_strPrinterName = "No such printer";
    settings.m_nPaperSize = DMPAPER_LEGAL;
    settings.m_nOrientation = DMORIENT_LANDSCAPE;
    control->GetDocument()->GetWrkBk()->GetDrawingAt(0)->SetPrintSettings(settings);
    const std::string pdf = UsePdfPrinter("legal.pdf");
    // A rectangle 10 in from the left edge: letter paper leaves no print area there.
    EXPECT_EQ(PrintEx("", "", "", 10.0f, 1.0f, 13.0f, 7.5f), "1");
    const QSizeF size = ExternalImageTools::PdfPageSize(pdf);
    EXPECT_NEAR(size.width(), 14 * 72, 0.5);
    EXPECT_NEAR(size.height(), 8.5 * 72, 0.5);
    DEVMODE mode;
    ASSERT_TRUE(TheApp().GetPrinterDevMode(mode));
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
}

TEST_F(CQvdrawXCtrlPrintTest, ErrorsOfPrintExAsOneTable)
{
    const std::string longName(300, 'P');
    struct Case
    {
        std::function<std::string()> call;
        std::string expected;
    };
    const Case cases[] = {
        {[&] { return PrintEx(" No Such Printer ", "", ""); }, "error 2010: Printer cannot be accessed: No Such Printer"},
        {[&] { return PrintEx(longName, "", ""); }, "error 2010: Printer cannot be accessed: " + longName},
        {[&] { return PrintEx("", "", ""); }, "error 2020: Printer cannot be accessed"},
        {[&] { UsePdfPrinter("a.pdf"); return PrintEx("", "", "", 1.0f, 1.0f, 2.9f, 10.0f); },
         "error 2030: Insufficient print area"},
        {[&] { UsePdfPrinter("b.pdf"); return PrintEx("", "", "", 1.0f, 1.0f, 7.5f, 2.9f); },
         "error 2040: Insufficient print area"},
        {[&] { UsePdfPrinter("c.pdf"); return PrintEx("", "", "", 1.0f, 1.0f, 2.0f, 2.0f); },
         "error 2040: Insufficient print area"},
        {[&] { UsePdfPrinter("d.pdf"); return PrintEx("", "TilePages=0", ""); },
         "error 2060: TilePages setting (0) out of range"},
        {[&] { UsePdfPrinter("e.pdf"); return PrintEx("", "TilePages=101", ""); },
         "error 2060: TilePages setting (101) out of range"},
        {[&] { UsePdfPrinter("f.pdf"); return PrintEx("", "TilePages=-3;Scale=120", ""); },
         "error 2060: TilePages setting (-3) out of range"},
        // No scale is 1 : 0 or less (the job would print the smallest scale over many pages).
        {[&] { UsePdfPrinter("s0.pdf"); return PrintEx("", "Scale=0", ""); },
         "error 2060: Scale setting (0) out of range"},
        {[&] { UsePdfPrinter("s5.pdf"); return PrintEx("", "Scale=-5", ""); },
         "error 2060: Scale setting (-5) out of range"},
        // A job the printer's file does not take counts no page, and says which file and why.
        {[&] { UsePdfPrinter("missing/m.pdf"); return PrintEx("", "", ""); },
         "error 2020: Printer cannot be accessed: printing to \"" + dir.File("missing/m.pdf") +
             "\" failed: No such file or directory"},
        // A print rectangle wider than the paper leaves no right margin, not a negative one.
        {[&] { UsePdfPrinter("g.pdf"); return PrintEx("", "", "", 1.0f, 1.0f, 20.0f, 10.0f); }, "1"},
    };
    for (const Case& c : cases) {
        TheApp().SetPrinterHandles(nullptr, nullptr);
        EXPECT_EQ(c.call(), c.expected);
    }
    // Nothing was printed by a refused call.
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf", "f.pdf", "s0.pdf", "s5.pdf"})
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    EXPECT_EQ(ExternalImageTools::PdfPageCount(dir.File("g.pdf")), 1);

    // A document without a drawing at the control's position.
    {
        CCorvaneDoc none(ModuleEnvironment(), new kWrkBk);
        ASSERT_EQ(none.SaveToPath(dir.File("none.qvd")), 1);
    }
    ASSERT_EQ(Run("LoadFromFile", {VariantFromString(dir.File("none.qvd"))}), "");
    UsePdfPrinter("h.pdf");
    EXPECT_EQ(PrintEx("", "", ""), "error 2050: Drawing access error");
    EXPECT_EQ(Run("PrintDirect", {VariantFromI4(0), VariantFromI2(0)}), "");
    // Nothing to export or to import into is said as the print says it, not reported done.
    EXPECT_EQ(Run("ExportToFile", {VariantFromString(dir.File("none.png")), VariantFromI2(24), VariantFromI2(50),
                                   VariantFromR4(4), VariantFromR4(3), VariantFromR4(0.2f), VariantFromString("")}),
              "error 1510: Drawing access error");
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.png")));
    std::ofstream(dir.File("line.dxf")) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n";
    EXPECT_EQ(Run("ImportFromFile", {VariantFromString(dir.File("line.dxf"))}), "error 1610: Drawing access error");
}

TEST_F(CQvdrawXCtrlPrintTest, PrintDirectDrawsIntoTheCallersContextAtThePrintRectangle)
{
    // The caller's printer writes a PDF; 600 dpi with a quarter inch it cannot print.
    const auto printDirect = [this](const std::string& pdf, std::int16_t monochrome) {
        CPrinterDC dc;
        EXPECT_TRUE(dc.CreatePdfPrinterDC(pdf));
        CPrintJob job(dc);
        EXPECT_TRUE(job.Start("Host"));
        EXPECT_TRUE(job.StartPage());
        const std::uint32_t handle = CDCHandleTable::Add(dc);
        const std::string result = Run("PrintDirect", {VariantFromI4(std::int32_t(handle)), VariantFromI2(monochrome)});
        CDCHandleTable::Remove(handle);
        job.End();
        return result;
    };
    EXPECT_EQ(printDirect(dir.File("direct.pdf"), 0), "");
    const QImage page = ExternalImageTools::RasterPdfPage(dir.File("direct.pdf"), 1, 100, dir.File("direct"));
    ASSERT_FALSE(page.isNull());
    SaveShot(page, "control_printdirect");
    // The scene is wide: it fills the print rectangle's width less the margin, from 1.2 in
    // to 7.3 in, and is centred between its top and bottom, 1 in and 10 in.
    const QRect box = DarkBox(page, page.rect());
    EXPECT_NEAR(box.left(), 120, 3);
    EXPECT_NEAR(box.right(), 730, 3);
    EXPECT_NEAR((box.top() + box.bottom()) / 2.0, 550, 4);
    EXPECT_EQ(control->GetPaintedExtent().IsEmpty(), false);

    // A left edge inside the unprintable quarter inch starts at the printable edge.
    Put("PrintRectangleLeft", VariantFromR4(0.1f));
    Put("PrintRectangleMargin", VariantFromR4(0.0f));
    EXPECT_EQ(printDirect(dir.File("edge.pdf"), 1), "");
    const QImage edge = ExternalImageTools::RasterPdfPage(dir.File("edge.pdf"), 1, 100, dir.File("edge"));
    ASSERT_FALSE(edge.isNull());
    SaveShot(edge, "control_printdirect_edge");
    const QRect edgeBox = DarkBox(edge, edge.rect());
    EXPECT_NEAR(edgeBox.left(), 25, 3);
    EXPECT_NEAR(edgeBox.right(), 25 + 740, 3);

    // A number the table does not hold is refused, never used.
    EXPECT_EQ(Run("PrintDirect", {VariantFromI4(0x7FFF1234), VariantFromI2(0)}),
              "error 87: PrintDirect: unknown device context handle 2147422772");
}

} // namespace
