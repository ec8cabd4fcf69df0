// A container hosting the sample lamp control from its module: created by ProgID with its
// initialisation stream, called by dispatch identifier through the site, its events
// received, its modal notice honoured, created in place of a dialog template's item whose
// window class is its class identifier, and drawing into a device context passed by number.
#include "platform/com/CRegistry.h"
#include "platform/com/ComActivation.h"
#include "platform/gdi/CDC.h"
#include "platform/olectl/CDCHandleTable.h"
#include "platform/olectl/COleControlContainer.h"
#include "platform/services/DialogResource.h"
#include "platform/ui/CDialogTemplate.h"

#include "MemberTable.h"
#include "ModuleEntryPoint.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Each test gets a temporary directory, a registry setting pointing into it, a host window and a
// container. The members are constructed before SetUp runs, so the module registers itself with
// the setting already in place.
class COleControlSiteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(CallModuleEntryPoint(CORVANE_LAMP_MODULE, "DllRegisterServer"), S_OK);
        window.resize(300, 200);
    }

    void TearDown() override
    {
        // The order matters: resetting the container gives up its controls, and only then can the
        // library call find the module unused. With the two swapped, the module would still be in
        // use when asked to go and the check below would fail.
        container.reset();
        CoFreeUnusedLibraries();
        EXPECT_FALSE(CoIsModuleLoaded(CORVANE_LAMP_MODULE)) << "released controls let their module go";
    }

    // Creates the lamp under identifier 100 at a fixed place, optionally from a saved stream. A
    // failure is recorded but does not stop the test, since a fatal assertion cannot be used in a
    // function that returns a value; the result may then be null.
    COleControlSite* Create(const std::vector<std::uint8_t>* stream = nullptr)
    {
        HRESULT hr = S_OK;
        COleControlSite* site = container->CreateControl("CorvaneTest.Lamp", 100, QRect(10, 10, 80, 60), stream, &hr);
        EXPECT_EQ(hr, S_OK);
        return site;
    }

    TempDir dir;
    // Must stay below dir, whose path it uses.
    ScopedEnv env{"CORVANE_REGISTRY", dir.File("registry.ini")};
    QWidget window;
    // Declared after the window it is built on, so it is also destroyed before it, even when
    // TearDown has not reset it.
    std::unique_ptr<COleControlContainer> container = std::make_unique<COleControlContainer>(window);
};

TEST_F(COleControlSiteTest, TheSiteCallsTheControlByDispatchIdentifier)
{
    COleControlSite* site = Create();
    ASSERT_NE(site, nullptr);
    ASSERT_NE(site->GetWindow(), nullptr);
    EXPECT_EQ(site->GetWindow()->geometry(), QRect(10, 10, 80, 60));
    // The type information spells this name Brightness; finding it in lower case shows that the
    // lookup ignores case.
    const DISPID brightness = site->GetIDOfName("brightness");
    EXPECT_EQ(brightness, 2);
    EXPECT_EQ(site->GetIDOfName("NoSuchThing"), DISPID_UNKNOWN);

    // Widened and narrowed as the wrapper calls of the automation object do.
    site->SetProperty(3, VariantFromR8(0.75));
    // The property is a VT_R4, so the double written above was narrowed on the way in. 0.75 has an
    // exact binary form and loses nothing by it.
    VARIANT ratio = site->GetProperty(3, VT_R4);
    EXPECT_EQ(ratio.vt, VT_R4);
    EXPECT_FLOAT_EQ(ratio.fltVal, 0.75f);
    site->SetProperty(brightness, VariantFromI2(7));
    // Asking for VT_BSTR converts the stored short 7 to the text "7". The caller owns the returned
    // string and has to clear it.
    VARIANT read = site->GetProperty(brightness, VT_BSTR);
    EXPECT_EQ(Utf8FromBstr(read.bstrVal), "7");
    VariantClear(&read);

    VARIANT lit;
    // The first Toggle of a fresh lamp lights it and returns the new state.
    site->InvokeHelper(6, DISPATCH_METHOD, VT_BOOL, &lit, {});
    EXPECT_EQ(lit.boolVal, VARIANT_TRUE);

    try {
        site->SetProperty(5, VariantFromBool(false));
        // Reached only when the call did not throw; without it a silently accepted write would
        // pass the test.
        ADD_FAILURE() << "writing a read-only property must throw";
    } catch (const COleDispatchException& error) {
        EXPECT_EQ(error.GetCode(), MakeHResult(0x800A017F));
        EXPECT_EQ(error.GetDescription(), "Property is read-only");
    }
    try {
        // No device context was entered in the table under 12345, so DrawTo has nothing to draw
        // into. The arguments stand in declared order, the handle first, and not reversed as in
        // DISPPARAMS.
        site->InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr, {VariantFromI4(12345), VariantFromI2(5), VariantFromI2(5)});
        ADD_FAILURE() << "an unknown device context must be refused";
    } catch (const COleDispatchException& error) {
        EXPECT_EQ(error.GetCode(), MakeHResult(0x800A0802));
        EXPECT_EQ(error.GetDescription(), "Drawing access error");
    }
    try {
        // Brightness is a VT_I2 and "bright" does not convert to one. The failed conversion also
        // arrives as an exception, with the plain dispatch code in it.
        site->InvokeHelper(2, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {VariantFromString("bright")});
        ADD_FAILURE() << "a text that is no number must be refused";
    } catch (const COleDispatchException& error) {
        EXPECT_EQ(error.GetCode(), DISP_E_TYPEMISMATCH);
    }
}

TEST_F(COleControlSiteTest, TheInitialisationStreamSetsUpTheControlAndDamagedOnesAreRefused)
{
    COleControlSite* first = Create();
    VARIANT porch = VariantFromString("porch");
    first->SetProperty(4, porch);
    VariantClear(&porch);
    first->SetProperty(1, VariantFromBool(true));
    IPersistStreamInit* persist = nullptr;
    // QueryInterface adds a reference, given back below once the stream is saved. If it were kept,
    // the control would outlive its container and TearDown would find the module still loaded.
    ASSERT_EQ(first->GetDispatch()->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)), S_OK);
    std::vector<std::uint8_t> stream;
    persist->Save(&stream, true);
    persist->Release();

    HRESULT hr = S_OK;
    COleControlSite* second = container->CreateControl("CorvaneTest.Lamp", 101, QRect(0, 0, 50, 50), &stream, &hr);
    ASSERT_NE(second, nullptr);
    VARIANT label = second->GetProperty(4, VT_BSTR);
    EXPECT_EQ(Utf8FromBstr(label.bstrVal), "porch");
    VariantClear(&label);
    // The label came from the stream, yet the control counts as unmodified: loading is not a
    // change.
    VARIANT modified = second->GetProperty(5, VT_BOOL);
    EXPECT_EQ(modified.boolVal, VARIANT_FALSE);

    // One missing byte at the end is enough to refuse the whole stream. The caller then gets null
    // and E_FAIL, and no half-made site stays behind under identifier 102.
    stream.resize(stream.size() - 1);
    EXPECT_EQ(container->CreateControl("CorvaneTest.Lamp", 102, QRect(0, 0, 50, 50), &stream, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(container->FindSite(102), nullptr);
}

TEST_F(COleControlSiteTest, EventsReachTheContainerAndTheWindowFiresTheStockOnes)
{
    COleControlSite* site = Create();
    std::vector<std::string> events;
    // The handler turns each event into one line, its name followed by its arguments as text, so
    // that names, values and order can be compared in a single check.
    ASSERT_EQ(site->AdviseEvents([&](DISPID id, const std::vector<const VARIANT*>& args) {
        std::string text = site->GetEventName(id);
        for (const VARIANT* arg : args) {
            VARIANT s;
            // A boolean converts to its number, so VARIANT_TRUE is recorded as -1, as in "Toggled
            // -1".
            VariantChangeType(&s, arg, 0, VT_BSTR);
            text += " " + Utf8FromBstr(s.bstrVal);
            VariantClear(&s);
        }
        events.push_back(text);
    }),
              S_OK);
    // Toggle makes the control fire an event of its own; the two mouse events below yield the
    // stock ones.
    site->InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, {});
    window.show();
    QWidget* lamp = site->GetWindow();
    // The left button with Shift held at (5, 6) is expected as "MouseDown 1 1 5 6": button, shift
    // state, then the position within the control.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 6), lamp->mapToGlobal(QPointF(5, 6)), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(lamp, &press);
    // A double click must give DblClick alone; an additional MouseDown would show up as a fourth
    // entry.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 6), lamp->mapToGlobal(QPointF(5, 6)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lamp, &twice);
    EXPECT_EQ(events, (std::vector<std::string>{"Toggled -1", "MouseDown 1 1 5 6", "DblClick"}));
}

TEST_F(COleControlSiteTest, AModalDialogOfTheControlDisablesTheContainersWindow)
{
    COleControlSite* site = Create();
    window.show();
    // Member 7 is BeginModal and member 8 below is EndModal. The window has to be disabled between
    // the two calls and usable again after the second.
    site->InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, {});
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(container->IsInModalDialog());
    site->InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, {});
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(container->IsInModalDialog());
}

TEST_F(COleControlSiteTest, ATemplateItemOfTheControlsClassBecomesTheControl)
{
    COleControlSite* source = Create();
    // The value 77 is the mark by which the control made from the template shows that it was
    // loaded from this stream.
    source->SetProperty(2, VariantFromI2(77));
    IPersistStreamInit* persist = nullptr;
    source->GetDispatch()->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist));
    std::vector<std::uint8_t> stream;
    persist->Save(&stream, true);
    persist->Release();
    // The source is gone before the dialog is built, so its state can reach the new control only
    // through the saved bytes.
    container->DestroySite(100);

    DialogResource dialog;
    dialog.id = 9990;
    dialog.cx = 137;
    dialog.cy = 91;
    dialog.caption = "QVD Host";
    DialogItemResource item;
    item.id = 9000;
    item.kind = "CONTROL";
    // A class identifier in braces in place of a window class name makes this item a control
    // instead of an ordinary window.
    item.windowClass = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5F8}";
    item.x = 7;
    item.y = 7;
    item.cx = 123;
    item.cy = 77;
    dialog.items.push_back(item);
    SetDialogResource(dialog);

    QWidget host;
    COleControlContainer hosted(host);
    // The streams are keyed by item identifier, so item 9000 is initialised with the bytes saved
    // above.
    ASSERT_TRUE(hosted.CreateFromTemplate(9990, {{9000, stream}}));
    COleControlSite* site = hosted.FindSite(9000);
    ASSERT_NE(site, nullptr);
    // The control's window answers to the item's identifier, so code that looks up dialog items
    // finds it like any other.
    EXPECT_EQ(CDialogTemplate::GetDlgItem(host, 9000), site->GetWindow());
    // The template gives dialog units, which have to be mapped to pixels before they can be
    // compared with a window's geometry.
    EXPECT_EQ(site->GetWindow()->geometry(), CDialogTemplate::MapDialogRect(7, 7, 123, 77));
    VARIANT brightness = site->GetProperty(2, VT_I2);
    EXPECT_EQ(brightness.iVal, 77);
    // No template was set under 9991, so creation reports failure.
    EXPECT_FALSE(hosted.CreateFromTemplate(9991, {}));
}

TEST_F(COleControlSiteTest, ACallersDeviceContextTravelsAsANumberTheTableHolds)
{
    COleControlSite* site = Create();
    // The lamp is lit first so that it draws yellow, which stands out from the white image.
    site->SetProperty(1, VariantFromBool(true));
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(&image));
    // The number stands in for the context in a call that can only carry automation types. It is
    // valid from Add to Remove; its neighbour and 0 find nothing.
    const std::uint32_t handle = CDCHandleTable::Add(dc);
    EXPECT_EQ(CDCHandleTable::Find(handle), &dc);
    EXPECT_EQ(CDCHandleTable::Find(handle + 1), nullptr);
    EXPECT_EQ(CDCHandleTable::Find(0), nullptr);
    site->InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr,
                       {VariantFromI4(static_cast<std::int32_t>(handle)), VariantFromI2(40), VariantFromI2(40)});
    // The entry is removed before the context is deleted, so the number never leads to a context
    // that is gone.
    CDCHandleTable::Remove(handle);
    dc.DeleteDC();
    // The centre of the 40 by 40 area passed to DrawTo.
    EXPECT_EQ(image.pixelColor(20, 20), QColor(255, 255, 0)) << "the lit lamp";
    EXPECT_EQ(CDCHandleTable::Find(handle), nullptr);
}

TEST_F(COleControlSiteTest, TheLampsTypeInformationIsWhatItsContainersExpect)
{
    using K = DispKind;
    COleControlSite* site = Create();
    ASSERT_NE(site, nullptr);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(site->GetDispatch()->GetTypeInfo(0, 0, &info), S_OK);
    // Clients bind to these identifiers and types, so changing a row here means breaking
    // containers built against the control.
    ExpectMembers(*info, {
                             {"Lit", 1, K::Property, VT_BOOL, {}, 0},
                             {"Brightness", 2, K::Property, VT_I2, {}, 0},
                             {"Ratio", 3, K::Property, VT_R4, {}, 0},
                             {"Label", 4, K::Property, VT_BSTR, {}, 0},
                             {"Modified", 5, K::ReadOnlyProperty, VT_BOOL, {}, 0},
                             {"Toggle", 6, K::Method, VT_BOOL, {}, 0},
                             {"BeginModal", 7, K::Method, VT_EMPTY, {}, 0},
                             {"EndModal", 8, K::Method, VT_EMPTY, {}, 0},
                             {"DrawTo", 9, K::Method, VT_EMPTY, {VT_I4, VT_I2, VT_I2}, 0},
                             {"Reset", 10, K::Method, VT_EMPTY, {}, 0},
                             {"BackColor", -501, K::Property, VT_I4, {}, 0},
                         });
    info->Release();
    // The events have type information of their own, reached through the default connection point.
    // Each interface obtained on the way carries a reference that is released at the end.
    IConnectionPointContainer* points = nullptr;
    ASSERT_EQ(site->GetDispatch()->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)),
              S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(points->GetDefaultConnectionPoint(&point), S_OK);
    ITypeInfo* events = nullptr;
    ASSERT_EQ(point->GetEventTypeInfo(&events), S_OK);
    ExpectMembers(*events, {
                               {"DblClick", -601, K::Method, VT_EMPTY, {}, 0},
                               {"MouseDown", -605, K::Method, VT_EMPTY, {VT_I2, VT_I2, VT_I4, VT_I4}, 0},
                               {"Toggled", 1, K::Method, VT_EMPTY, {VT_BOOL}, 0},
                           });
    events->Release();
    point->Release();
    points->Release();
}

TEST_F(COleControlSiteTest, TheSiteAnswersTheAmbientPropertiesItsContainerHolds)
{
    EXPECT_TRUE(COleControlSite::AmbientProperties().Problems().empty());
    COleControlSite* site = Create();
    ASSERT_NE(site, nullptr);
    // Read back as text below, this is 1193046, the decimal form of 0x123456.
    container->SetAmbientBackColor(0x123456);
    container->SetUserMode(false);
    struct Ambient
    {
        DISPID id;
        HRESULT hr;
        const char* text; // as VT_BSTR
        VARTYPE type;
    };
    // The name Control100 is formed from the site's identifier 100, and -709 reads 0 because user
    // mode was switched off above. The last two rows are identifiers the site does not answer.
    const Ambient ambients[] = {
        {-701, S_OK, "1193046", VT_I4},
        {-702, S_OK, "Control100", VT_BSTR},
        {-704, S_OK, "0", VT_I4},
        {-705, S_OK, "1033", VT_I4},
        {-709, S_OK, "0", VT_BOOL},
        {-703, DISP_E_MEMBERNOTFOUND, "", VT_EMPTY},
        {1, DISP_E_MEMBERNOTFOUND, "", VT_EMPTY},
    };
    for (const Ambient& ambient : ambients) {
        SCOPED_TRACE(ambient.id);
        // Starting from a 7 instead of an empty value shows that a refused call empties the result
        // and does not leave the old content in place.
        CComVariant value(VariantFromI4(7));
        EXPECT_EQ(site->GetAmbientProperty(ambient.id, value.Receive()), ambient.hr);
        EXPECT_EQ(value.Type(), ambient.type);
        EXPECT_EQ(value.Type() == VT_EMPTY ? "" : value.Text(), ambient.text);
    }
    CComVariant stale(VariantFromString("stale"));
    // Detach passes ownership of the string to the plain VARIANT. Nothing here clears it
    // afterwards, because the call itself has to free it.
    VARIANT handed = stale.Detach();
    EXPECT_EQ(site->GetAmbientProperty(-703, &handed), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(handed.vt, VT_EMPTY) << "what the caller held is freed and emptied";
    EXPECT_EQ(site->GetAmbientProperty(-701, nullptr), E_POINTER);
}

} // namespace
