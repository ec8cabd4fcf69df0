// An interface described as data and its code bound by name: a described member without
// code, or code for a member not described, is listed, and a module serving such an
// interface refuses to start (no class object, no registration). Members another binding of
// the same interface offers may have code here without being bound.
#include "platform/com/CClassFactory.h"
#include "platform/com/CComModule.h"
#include "platform/com/CComPtr.h"
#include "platform/com/CDispatchTable.h"

#include <gtest/gtest.h>

namespace com_module_test {

struct Thing
{
    std::int32_t size = 3;
};

InterfaceDescription Described()
{
    InterfaceDescription description;
    description.members = {
        {"Grow", 1, DispKind::Method, VT_I4, {VT_I4}, {"By"}, "", 10},
        {"Size", 2, DispKind::Property, VT_I4, {}, {}, "", 20},
        {"Kind", 3, DispKind::ReadOnlyProperty, VT_BSTR, {}, {}, "", 30},
    };
    description.withheld = {"Shrink"};
    return description;
}

DispatchHandlers<Thing> Code()
{
    DispatchHandlers<Thing> h;
    h.Method("Grow", [](Thing& t, DispatchCall& call) {
        t.size += call.I4(0);
        call.SetResult(VariantFromI4(t.size));
    });
    h.Property("Size", [](Thing& t) { return VariantFromI4(t.size); },
               [](Thing& t, const VARIANT& v) { t.size = v.lVal; });
    h.Property("Kind", [](Thing&) { return VariantFromString("box"); });
    // Offered elsewhere only: its code is not bound here.
    h.Method("Shrink", [](Thing& t, DispatchCall&) { --t.size; });
    return h;
}

TEST(CComModuleTest, CodeAndDescriptionMustMatchOrTheModuleDoesNotStart)
{
    const CDispatchMap<Thing> matched(Described(), Code());
    EXPECT_TRUE(matched.Problems().empty());
    ASSERT_EQ(matched.Members().size(), 3u);
    const OLECHAR* shrink[] = {u"Shrink"};
    DISPID id = 0;
    EXPECT_EQ(matched.GetIDsOfNames(shrink, 1, &id), DISP_E_UNKNOWNNAME) << "a withheld member is not offered";
    Thing thing;
    VARIANT by = VariantFromI4(4);
    DISPPARAMS params{&by, nullptr, 1, 0};
    VARIANT result;
    EXPECT_EQ(matched.Invoke(&thing, 1, DISPATCH_METHOD, &params, &result, nullptr, nullptr, "Test.Thing"), S_OK);
    EXPECT_EQ(result.lVal, 7);

    DispatchHandlers<Thing> wrong = Code();
    wrong.Property("Kind", nullptr);
    wrong.Method("Explode", [](Thing&, DispatchCall&) {});
    wrong.Property("Size", [](Thing& t) { return VariantFromI4(t.size); });
    const CDispatchMap<Thing> mismatched(Described(), wrong);
    EXPECT_EQ(mismatched.Problems(),
              (std::vector<std::string>{"no write for the property Size", "no code for the read-only property Kind",
                                        "code for Explode, which the interface does not describe"}));

    CComModule module(&module);
    CClassFactory factory(module,
                          ClassInfo{GUID::FromText("{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5A1}"), "", "Thing", "Apartment"},
                          [] { return static_cast<IUnknown*>(nullptr); });
    module.CheckInterface("_DThing", matched);
    CComPtr<IUnknown> object;
    EXPECT_EQ(module.GetClassObject(factory.GetInfo().clsid, IID_IUnknown, object.Receive()), S_OK);
    object.Reset();
    module.CheckInterface("_DThing", mismatched);
    EXPECT_EQ(module.GetStartProblems().size(), 3u);
    EXPECT_EQ(module.GetStartProblems()[0], "_DThing: no write for the property Size");
    EXPECT_EQ(module.GetClassObject(factory.GetInfo().clsid, IID_IUnknown, object.Receive()), E_UNEXPECTED);
    EXPECT_FALSE(object);
    EXPECT_EQ(module.RegisterServer(), SELFREG_E_CLASS) << "nothing is registered";
    EXPECT_EQ(module.GetLockCount(), 0);
}

} // namespace com_module_test
