// Nothing a member throws leaves Invoke: a standard exception, a read past the call's
// arguments and a throw of anything else each come back as DISP_E_EXCEPTION with a code and
// a text, with the object's reference count and the arguments' references as they were.
#include "platform/com/CClassFactory.h"
#include "platform/com/CComModule.h"
#include "platform/com/CComPtr.h"
#include "platform/com/CComVariant.h"
#include "platform/com/CDispatchObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace dispatch_object_test {

// An object an argument refers to, counting its references.
struct Probe final : IUnknown
{
    ULONG references = 1;
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
};

CComModule g_module(&g_module);

class Breaker : public CDispatchObject
{
public:
    Breaker() : CDispatchObject(g_module, Table(), TypeAttributes{}, "Test.Breaker", this) {}

    static const CDispatchMap<Breaker>& Table()
    {
        static const CDispatchMap<Breaker> table = [] {
            CDispatchMap<Breaker> t;
            t.Method("Break", 1, VT_EMPTY, {VT_VARIANT, VT_BSTR},
                     [](Breaker&, DispatchCall&) { throw std::runtime_error("the gauge broke"); });
            t.Method("ReadPast", 2, VT_I4, {VT_VARIANT, VT_BSTR}, [](Breaker&, DispatchCall& call) {
                call.SetResult(VariantFromString("a result made before the fault"));
                call.SetResult(VariantFromI4(call.I4(5)));
            });
            t.Method("ThrowAnything", 3, VT_EMPTY, {VT_VARIANT, VT_BSTR}, [](Breaker&, DispatchCall&) { throw 42; });
            return t;
        }();
        return table;
    }
};

TEST(CDispatchObjectTest, WhateverAMemberThrowsEndsInInvokeWithEverythingReleased)
{
    struct Case
    {
        const char* name;
        HRESULT code;
        const char* text; // null: any text but an empty one
    };
    const Case cases[] = {
        {"Break", E_FAIL, "the gauge broke"},
        {"ReadPast", E_FAIL, nullptr},
        {"ThrowAnything", E_UNEXPECTED, "Unexpected error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        {
            const CComPtr<Breaker> object = CComPtr<Breaker>::Attach(new Breaker);
            EXPECT_EQ(g_module.GetLockCount(), 1);
            const std::u16string name(c.name, c.name + std::char_traits<char>::length(c.name));
            const OLECHAR* names[] = {name.c_str()};
            DISPID id = DISPID_UNKNOWN;
            ASSERT_EQ(object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK);

            // The platform's order: the last argument first. The caller owns them; the
            // probe's one reference is the argument's.
            VARIANT thing;
            thing.vt = VT_UNKNOWN;
            thing.punkVal = &probe;
            VARIANT arguments[] = {VariantFromString("text"), thing};
            DISPPARAMS params{arguments, nullptr, 2, 0};
            CComVariant result;
            EXCEPINFO exception;
            const HRESULT hr = object->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &params, result.Receive(),
                                              &exception, nullptr);
            EXPECT_EQ(hr, DISP_E_EXCEPTION);
            EXPECT_EQ(exception.scode, c.code);
            const std::string text = Utf8FromBstr(exception.bstrDescription);
            if (c.text)
                EXPECT_EQ(text, c.text);
            else
                EXPECT_FALSE(text.empty());
            EXPECT_EQ(Utf8FromBstr(exception.bstrSource), "Test.Breaker");
            EXPECT_EQ(result.Type(), VT_EMPTY) << "nothing of a failed call is handed out";
            ClearExcepInfo(&exception);
            VariantClear(&arguments[0]);

            EXPECT_EQ(probe.references, 1u) << "the call's copy of the argument was released";
            EXPECT_EQ(object->AddRef(), 2u) << "the call's hold on the object was released";
            object->Release();
        }
        EXPECT_EQ(g_module.GetLockCount(), 0) << "the object went away with its last reference";
    }
}

// The interface's names end at their first null character: asked through it, "Break\0junk"
// finds Break. Asked by its whole text, such a name names nothing, the member's name or an
// argument's, while the names around it are still found.
TEST(CDispatchObjectTest, ANameHoldingANullCharacterNamesNoMember)
{
    using namespace std::string_literals;
    const CComPtr<Breaker> object = CComPtr<Breaker>::Attach(new Breaker);
    const std::u16string cut = u"Break\0junk"s;
    const OLECHAR* names[] = {cut.c_str()};
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 1);

    std::vector<DISPID> ids;
    EXPECT_EQ(DispatchIdsOfNames(object.Get(), {cut}, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids, std::vector<DISPID>{DISPID_UNKNOWN});
    EXPECT_EQ(DispatchIdsOfNames(object.Get(), {u"readpast"}, ids), S_OK);
    EXPECT_EQ(ids, std::vector<DISPID>{2});
    EXPECT_EQ(DispatchIdsOfNames(object.Get(), {u"ReadPast", u"x\0"s}, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids, (std::vector<DISPID>{2, DISPID_UNKNOWN}));
    EXPECT_EQ(DispatchIdsOfNames(object.Get(), {}, ids), E_INVALIDARG);
}

TEST(CDispatchObjectTest, AFactoryWhoseObjectCannotBeMadeAnswersWithACode)
{
    CComModule module(&module);
    const auto factory = [&module](CClassFactory::Creator create) {
        return std::make_unique<CClassFactory>(
            module, ClassInfo{GUID::FromText("{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5A0}"), "", "Breaking", "Apartment"},
            std::move(create));
    };
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory([]() -> IUnknown* { throw std::runtime_error("no"); })->CreateInstance(nullptr, IID_IUnknown,
                                                                                            &object),
              E_FAIL);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(factory([]() -> IUnknown* { throw std::bad_alloc(); })->CreateInstance(nullptr, IID_IUnknown, &object),
              E_OUTOFMEMORY);
    EXPECT_EQ(module.GetLockCount(), 0);
}

} // namespace dispatch_object_test
