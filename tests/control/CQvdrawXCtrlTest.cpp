// The drawing control in process, driven through its dispatch interface by name as a host
// drives it: the persistent properties in the stream and the property bag, the Execute
// commands and their effect on the control's lists, the scene's dimensions and the
// preview's painted extent.
#include "ControlTestDrawings.h"
#include "TempDir.h"
#include "control/CControlDoc.h"
#include "control/CQvdrawXCtrl.h"
#include "common/application/kSettings.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "platform/com/CAutomationException.h"
#include "platform/gdi/CDC.h"
#include "platform/olectl/CPropertyBag.h"
#include "platform/ui/ScriptedBlockingUi.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <functional>
#include <map>

namespace {

// Calls a member by name; arguments in declaration order. Failures throw.
VARIANT Call(IDispatch* object, const std::string& name, WORD16 flags, std::vector<VARIANT> arguments = {})
{
    const std::u16string wide(name.begin(), name.end());
    const OLECHAR* names[] = {wide.c_str()};
    DISPID id = 0;
    HRESULT hr = object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
    if (FAILED(hr))
        throw CAutomationException(hr, "unknown name " + name);
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params;
    params.rgvarg = reversed.data();
    params.cArgs = static_cast<std::uint32_t>(reversed.size());
    DISPID put = DISPID_PROPERTYPUT;
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    EXCEPINFO exception{};
    hr = object->Invoke(id, GUID_NULL, 0, flags, &params, &result, &exception, nullptr);
    for (VARIANT& argument : arguments)
        VariantClear(&argument);
    if (FAILED(hr))
        throw ExceptionFromInvoke(hr, exception);
    return result;
}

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
        VARIANT value = Call(Dispatch(), name, DISPATCH_PROPERTYGET);
        std::string text = Text(value);
        VariantClear(&value);
        return text;
    }
    void Put(const std::string& name, VARIANT value) { Call(Dispatch(), name, DISPATCH_PROPERTYPUT, {value}); }
    // Runs a method; its result as text, or "error CODE: text".
    std::string Run(const std::string& name, std::vector<VARIANT> arguments = {})
    {
        try {
            VARIANT value = Call(Dispatch(), name, DISPATCH_METHOD, std::move(arguments));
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
            VARIANT read = Call(other, name, DISPATCH_PROPERTYGET);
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
    // The editor's frame is not built yet: the call returns as a frame that could not be
    // made, with the drawing untouched.
    EXPECT_EQ(Run("OpenDrawingEditor"), "");
    EXPECT_EQ(Get("IsDrawingEmpty"), "True");
    EXPECT_FALSE(control->IsEditorOpen());
}

} // namespace
