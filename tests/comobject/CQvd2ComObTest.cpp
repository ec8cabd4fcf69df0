// The automation object in process, over the real standard control: its interface
// identifier answered with its IDispatch, the module lock it holds while it lives, and
// OpenDrawingEditor, which brings the object's application forward before the control's
// editor opens, so that the editor window has the focus; the host dialog stays hidden.
#include "comobject/CAutomationModule.h"
#include "comobject/CQvd2ComOb.h"
#include "platform/com/ComActivation.h"

#include "ModuleEntryPoint.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <filesystem>

namespace {

class CQvd2ComObTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("system"));
        std::filesystem::create_directories(dir.File("config"));
        TheAutomationModule().InitInstance();
        ASSERT_EQ(CallModuleEntryPoint(CORVANE_QVDRAWX_MODULE, "DllRegisterServer"), S_OK);
    }
    void TearDown() override { CoFreeUnusedLibraries(); }

    // Calls a member by name as a script host does; the result as text, or "error CODE".
    static std::string Call(IDispatch* object, const char* name, WORD16 flags, std::vector<VARIANT> arguments = {})
    {
        const std::u16string text = QString::fromLatin1(name).toStdU16String();
        const OLECHAR* names[] = {text.c_str()};
        DISPID id = DISPID_UNKNOWN;
        if (FAILED(object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id)))
            return "unknown";
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        DISPID named = DISPID_PROPERTYPUT;
        const bool put = flags == DISPATCH_PROPERTYPUT;
        DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), put ? &named : nullptr,
                          static_cast<std::uint32_t>(reversed.size()), put ? 1u : 0u};
        VARIANT result;
        EXCEPINFO exception;
        const HRESULT hr = object->Invoke(id, GUID_NULL, 0, flags, &params, &result, &exception, nullptr);
        for (VARIANT& v : reversed)
            VariantClear(&v);
        ClearExcepInfo(&exception);
        if (FAILED(hr))
            return "error " + std::to_string(hr);
        VARIANT shown;
        VariantChangeType(&shown, &result, VARIANT_ALPHABOOL, VT_BSTR);
        std::string value = result.vt == VT_EMPTY ? "" : Utf8FromBstr(shown.bstrVal);
        VariantClear(&shown);
        VariantClear(&result);
        return value;
    }

    TempDir dir;
    ScopedEnv registry{"CORVANE_REGISTRY", dir.File("registry.ini")};
    ScopedEnv system{"CORVANE_SYSTEM_DIR", dir.File("system")};
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config")};
    ScopedEnv data{"XDG_DATA_HOME", dir.File("data")};
    ScopedEnv cache{"XDG_CACHE_HOME", dir.File("cache")};
};

TEST_F(CQvd2ComObTest, TheObjectAnswersItsInterfaceAndHoldsTheModuleWhileItLives)
{
    CComModule& module = TheAutomationModule().Com();
    const long before = module.GetLockCount();
    auto* object = new CQvd2ComOb;
    EXPECT_EQ(module.GetLockCount(), before + 1);
    EXPECT_EQ(module.CanUnloadNow(), S_FALSE);
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(object->QueryInterface(GUID::FromText("{BF9E1189-97FE-4F7F-A307-E55F25E20F1C}"),
                                     reinterpret_cast<void**>(&dispatch)),
              S_OK);
    EXPECT_EQ(dispatch, static_cast<IDispatch*>(object));
    dispatch->Release();
    ASSERT_NE(object->GetHostDialog(), nullptr);
    EXPECT_NE(object->Control(), nullptr);
    EXPECT_EQ(Call(object, "isdrawingempty", DISPATCH_PROPERTYGET), "True");
    EXPECT_EQ(Call(object, "BackColor", DISPATCH_PROPERTYGET), "unknown");
    object->Release();
    EXPECT_EQ(module.GetLockCount(), before);
    CoFreeUnusedLibraries();
    EXPECT_FALSE(CoIsModuleLoaded(CORVANE_QVDRAWX_MODULE)) << "the object let go of its control";
}

TEST_F(CQvd2ComObTest, OpenDrawingEditorOpensTheControlsEditorWithTheFocus)
{
    auto* object = new CQvd2ComOb;
    ASSERT_NE(object->Control(), nullptr);
    EXPECT_EQ(Call(object, "ShowDrawingTemplates", DISPATCH_PROPERTYPUT, {VariantFromBool(false)}), "");
    EXPECT_EQ(Call(object, "MaximizeEditorWindow", DISPATCH_PROPERTYPUT, {VariantFromBool(false)}), "");
    bool opened = false;
    bool active = false;
    bool hostHidden = false;
    QString activeTitle;
    // Looks for the editor while the call runs its loop, and closes it.
    QTimer poll;
    poll.setInterval(10);
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowTitle().startsWith(QStringLiteral("Corvane Draw"))) {
                // The window system activates it a moment after it shows.
                if (QApplication::activeWindow() != top && ++tries < 500)
                    return;
                opened = true;
                active = QApplication::activeWindow() == top;
                if (!active)
                    activeTitle = QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : "none";
                hostHidden = !object->GetHostDialog()->isVisible();
                top->close();
                return;
            }
        }
        // Not found within the bound: whatever came up is closed, and the test fails.
        if (++tries > 3000) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    top->close();
        }
    });
    poll.start();
    EXPECT_EQ(Call(object, "OpenDrawingEditor", DISPATCH_METHOD), "");
    poll.stop();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(active) << activeTitle.toStdString();
    EXPECT_TRUE(hostHidden);
    // The host dialog is usable again once the editor has closed.
    EXPECT_TRUE(object->GetHostDialog()->isEnabled());
    object->Release();
}

} // namespace
