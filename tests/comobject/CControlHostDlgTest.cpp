// The hidden host dialog as the automation object makes it: template 9000 with the
// standard control in place of item 9000, set up by the item's initialisation stream; the
// control reached only through the registry and its dispatch interface.
#include "comobject/CControlHostDlg.h"
#include "comobject/CAutomationModule.h"
#include "platform/com/ComActivation.h"
#include "platform/olectl/COleControlContainer.h"
#include "platform/ui/CDialogTemplate.h"

#include "ModuleEntryPoint.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <utility>

namespace {

// Google Test builds a new fixture for each test, so the registry file and directories one test
// fills are not those of the next. The environment is redirected by the member initialisers,
// before SetUp runs.
class CControlHostDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The directories come before InitInstance, which runs with the variables already pointing
        // at them.
        std::filesystem::create_directories(dir.File("system"));
        std::filesystem::create_directories(dir.File("config"));
        TheAutomationModule().InitInstance();
    }
    // Runs while the members still exist, and also after an ASSERT has left a test early, so
    // modules are released while the environment still points into this test's directory.
    void TearDown() override { CoFreeUnusedLibraries(); }

    // Must stay the first member: the initialisers below call dir.File, and members are built in
    // declaration order and destroyed in reverse, so the directory outlives the variables that
    // name it.
    TempDir dir;
    ScopedEnv registry{"CORVANE_REGISTRY", dir.File("registry.ini")};
    ScopedEnv system{"CORVANE_SYSTEM_DIR", dir.File("system")};
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config")};
    ScopedEnv data{"XDG_DATA_HOME", dir.File("data")};
    ScopedEnv cache{"XDG_CACHE_HOME", dir.File("cache")};
};

TEST_F(CControlHostDlgTest, TheItemsInitialisationIsTheControlsStreamWithItsDefaults)
{
    // Little-endian, in the control's exchange order: version, extent, BackColor, then
    // MaximizeEditorWindow, the editor window (left, right, top, bottom), the print
    // rectangle (left, top, right, bottom, margin) and ShowDrawingTemplates.
    const std::vector<std::uint8_t> expected = {
        0x01, 0x00, 0x02, 0x00, 0x6D, 0x19, 0x00, 0x00, 0xEB, 0x0F, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00,
        0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x0C, 0x03, 0x0A, 0x00, 0x44, 0x02, 0x00, 0x00, 0x80, 0x3F,
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0xF0, 0x40, 0x00, 0x00, 0x20, 0x41, 0xCD, 0xCC, 0x4C, 0x3E,
        0x01, 0x00, 0x00, 0x00};
    // The bytes tie in with the values read back in the next test: 6D 19 00 00 is 0x196D, 6509,
    // the extent's width; 0C 03 is 0x030C, 780, the editor window's right edge; 00 00 F0 40 is the
    // float 7.5, the print rectangle's right.
    EXPECT_EQ(CControlHostDlg::ControlInitialisation(), expected);

    const DialogResource dialog = CControlHostDlg::Template();
    EXPECT_EQ(dialog.id, 9000u);
    EXPECT_EQ(dialog.caption, "QVD Host");
    EXPECT_EQ(QRect(dialog.x, dialog.y, dialog.cx, dialog.cy), QRect(0, 0, 137, 91));
    EXPECT_EQ(dialog.fontSize, 8);
    EXPECT_EQ(dialog.fontFace, "MS Sans Serif");
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(dialog.items.size(), 1u);
    const DialogItemResource& item = dialog.items.front();
    EXPECT_EQ(item.id, 9000u);
    EXPECT_EQ(item.windowClass, "{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}");
    // The item leaves a margin of 7 on all sides of the dialog: 7 + 123 + 7 = 137 across and 7 +
    // 77 + 7 = 91 down.
    EXPECT_EQ(QRect(item.x, item.y, item.cx, item.cy), QRect(7, 7, 123, 77));
    EXPECT_EQ(item.style, 0x50010000u);
}

TEST_F(CControlHostDlgTest, TheHiddenDialogHostsTheControlSetUpByItsStream)
{
    // Puts the control's class into this test's own registry; without this step the host finds no
    // class to create, as the last test shows.
    ASSERT_EQ(CallModuleEntryPoint(CORVANE_QVDRAWX_MODULE, "DllRegisterServer"), S_OK);
    {
        // The inner block ends the dialog's life before the module check at the end of the test; a
        // host still alive there would keep the control's module loaded.
        CControlHostDlg host;
        EXPECT_FALSE(host.isVisible());
        EXPECT_EQ(host.windowTitle(), "QVD Host");
        CQvdrawX& control = host.GetControl();
        ASSERT_TRUE(control.HasControl());
        COleControlSite* site = control.GetSite();
        EXPECT_EQ(site->GetID(), 9000u);
        ASSERT_NE(site->GetWindow(), nullptr);
        EXPECT_EQ(CDialogTemplate::GetDlgItem(host, 9000), site->GetWindow());
        // The template's rectangle is in dialog units, so the expected pixels come from the same
        // mapping instead of fixed numbers.
        EXPECT_EQ(site->GetWindow()->geometry(), CDialogTemplate::MapDialogRect(7, 7, 123, 77));
        SIZE extent{};
        ASSERT_EQ(site->GetControl()->GetExtent(&extent), S_OK);
        EXPECT_EQ(extent.cx, 6509);
        EXPECT_EQ(extent.cy, 4075);

        // What the stream set, read back by the control's dispatch identifiers; the stock
        // BackColor would be the window colour without it.
        struct Case
        {
            DISPID id;
            VARTYPE type;
            double value; // TRUE reads as -1
        };
        // The identifiers run left, right, top, bottom for both rectangles, while the stream holds
        // the print rectangle as left, top, right, bottom. So 7.5, third in the stream, is read as
        // identifier 2, and the top, 1.0, as identifier 3.
        const Case cases[] = {{-501, VT_I4, 0xFFFFFF}, {1, VT_R4, 1.0},    {2, VT_R4, 7.5},    {3, VT_R4, 1.0},
                              {4, VT_R4, 10.0},        {5, VT_R4, 0.2f},   {6, VT_I2, 10},     {7, VT_I2, 780},
                              {8, VT_I2, 10},          {9, VT_I2, 580},    {10, VT_BOOL, -1},  {11, VT_BOOL, -1},
                              {13, VT_BOOL, -1}};
        for (const Case& c : cases) {
            VARIANT value = control.GetProperty(c.id, c.type);
            EXPECT_EQ(value.vt, c.type) << c.id;
            VARIANT number;
            // Converting to VT_R8 lets one comparison serve integers, floats and booleans. The
            // margin is expected as 0.2f, since the stored float widened to double is not equal to
            // the double 0.2.
            ASSERT_EQ(VariantChangeType(&number, &value, 0, VT_R8), S_OK) << c.id;
            EXPECT_DOUBLE_EQ(number.dblVal, c.value) << c.id;
        }
        // Written by name and read by identifier, so both routes must lead to the same property;
        // 0.5 differs from the 0.2 the stream had set.
        control.Put("PrintRectangleMargin", VariantFromR4(0.5f));
        VARIANT margin = control.GetProperty(5, VT_R4);
        EXPECT_FLOAT_EQ(margin.fltVal, 0.5f);
    }
    // The dialog let go of its control, so nothing holds the control's module.
    CoFreeUnusedLibraries();
    // Unloading depends on the module's own count of live objects, so a reference leaked by the
    // host or wrapper would show here.
    EXPECT_FALSE(CoIsModuleLoaded(CORVANE_QVDRAWX_MODULE));
}

TEST_F(CControlHostDlgTest, TheWrapperCreatesTheControlAnywhereAndPassesItsErrorsOn)
{
    ASSERT_EQ(CallModuleEntryPoint(CORVANE_QVDRAWX_MODULE, "DllRegisterServer"), S_OK);
    {
        // Declaration order matters: the wrapper goes first, then the container, then the window
        // the container was built on.
        QWidget window;
        COleControlContainer container(window);
        CQvdrawX control;
        // No template is involved here: the rectangle is already in pixels and must come back
        // unchanged as the window's geometry.
        ASSERT_TRUE(control.Create(container, QRect(5, 6, 100, 80), 42));
        EXPECT_EQ(control.GetSite(), container.FindSite(42));
        EXPECT_EQ(control.GetSite()->GetWindow()->geometry(), QRect(5, 6, 100, 80));
        control.Put("EditorWindowLeft", VariantFromI2(33));
        control.Put("ShowDrawingTemplates", VariantFromBool(false));
        EXPECT_EQ(control.GetProperty(6, VT_I2).iVal, 33);
        EXPECT_EQ(control.GetProperty(10, VT_BOOL).boolVal, VARIANT_FALSE);
        EXPECT_EQ(control.Get("QvdrawVersion").Text(), "2.0.0.0");
        const CComVariant dimension =
            control.Call("GetSceneDimension", {CComVariant(VariantFromI2(0)), CComVariant(VariantFromString("Feet"))});
        EXPECT_EQ(dimension.Type(), VT_R4);
        EXPECT_FLOAT_EQ(dimension.Get().fltVal, 0.0f);
        try {
            control.Call("Execute", {CComVariant(VariantFromString("Zap")), CComVariant()});
            ADD_FAILURE() << "the control's error must come through";
        } catch (const COleDispatchException& error) {
            EXPECT_EQ(error.GetCode(), MakeHResult(0x800A0744));
            EXPECT_EQ(error.GetDescription(), "Unrecognized Execute command: Zap");
        }
    }
    CoFreeUnusedLibraries();
    EXPECT_FALSE(CoIsModuleLoaded(CORVANE_QVDRAWX_MODULE));
}

// Each typed member reaches the control's own member: what one sets another reads back.
TEST_F(CControlHostDlgTest, TheWrappersMembersReachTheControlsOwn)
{
    ASSERT_EQ(CallModuleEntryPoint(CORVANE_QVDRAWX_MODULE, "DllRegisterServer"), S_OK);
    {
        QWidget window;
        COleControlContainer container(window);
        CQvdrawX control;
        ASSERT_TRUE(control.Create(container, QRect(0, 0, 100, 80), 7));
        // The numbers differ from one another, so a setter bound to a neighbour's identifier shows
        // up below. The floats are exact in binary.
        control.SetPrintRectangleLeft(1.25f);
        control.SetPrintRectangleRight(7.5f);
        control.SetPrintRectangleTop(0.5f);
        control.SetPrintRectangleBottom(10.0f);
        control.SetPrintRectangleMargin(0.125f);
        control.SetEditorWindowLeft(11);
        control.SetEditorWindowRight(222);
        control.SetEditorWindowTop(33);
        control.SetEditorWindowBottom(444);
        control.SetShowDrawingTemplates(FALSE);
        control.SetMaximizeEditorWindow(FALSE);
        // Read through raw identifiers rather than typed getters, so a wrong identifier in the
        // wrapper cannot hide by being used both ways.
        const std::pair<DISPID, float> floats[] = {{1, 1.25f}, {2, 7.5f}, {3, 0.5f}, {4, 10.0f}, {5, 0.125f}};
        for (const auto& [id, value] : floats)
            EXPECT_FLOAT_EQ(control.GetProperty(id, VT_R4).fltVal, value) << id;
        const std::pair<DISPID, short> shorts[] = {{6, 11}, {7, 222}, {8, 33}, {9, 444}};
        for (const auto& [id, value] : shorts)
            EXPECT_EQ(control.GetProperty(id, VT_I2).iVal, value) << id;
        EXPECT_EQ(control.GetProperty(10, VT_BOOL).boolVal, VARIANT_FALSE);
        EXPECT_EQ(control.GetProperty(11, VT_BOOL).boolVal, VARIANT_FALSE);
        EXPECT_EQ(control.GetQvdrawVersion(), "2.0.0.0");
        EXPECT_FLOAT_EQ(control.GetSceneDimension(0, "Feet"), 0.0f);

        // A drawing stored one way loads back the other, and through a file.
        const CComVariant text = control.StoreToString();
        const CComVariant bytes = control.StoreToByteArray();
        EXPECT_EQ(text.Type(), VT_BSTR);
        EXPECT_NE(bytes.Type(), VT_EMPTY);
        // Both forms were taken before either load, so they describe the same drawing. The loads
        // have no check of their own; an exception escaping from one fails the test.
        control.LoadFromString(text);
        control.LoadFromByteArray(bytes);
        const std::string path = dir.File("stored.qvd");
        control.StoreToFile(path);
        // The file did not exist in this test's directory before, so its presence shows that
        // StoreToFile wrote it.
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        control.LoadFromFile(path);
        try {
            control.Execute("Zap", CComVariant());
            ADD_FAILURE() << "the control's error must come through";
        } catch (const COleDispatchException& error) {
            EXPECT_EQ(error.GetDescription(), "Unrecognized Execute command: Zap");
        }
    }
    CoFreeUnusedLibraries();
}

TEST_F(CControlHostDlgTest, WithoutTheStandardControlTheWrapperHasNothingToCall)
{
    // Nothing was registered in this test, so creating the control fails, yet the dialog is still
    // constructed and can be asked for the reason.
    CControlHostDlg host;
    EXPECT_FALSE(host.GetControl().HasControl());
    EXPECT_EQ(host.GetContainer()->FindSite(9000), nullptr);
    // Why, for the object to tell its client.
    EXPECT_EQ(host.GetControlResult(), REGDB_E_CLASSNOTREG);
    try {
        host.GetControl().Call("EraseDrawing");
        ADD_FAILURE() << "an unbound wrapper must not pretend to call";
    } catch (const COleDispatchException& error) {
        // The wrapper raises its own code for having no control; the cause of the failed creation
        // stays with the dialog's GetControlResult.
        EXPECT_EQ(error.GetCode(), E_UNEXPECTED);
    }
}

} // namespace
