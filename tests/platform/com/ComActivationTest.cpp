// Activation of the sample server as a client meets it: registered by its own entry point,
// created by ProgID, called by name, its events received, and its module unloaded once
// nothing holds it. Two modules carrying the same static library keep their copies apart.
#include "platform/com/CDispatchObject.h"
#include "platform/com/CRegistry.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ICatRegister.h"
#include "platform/com/IClassFactory.h"

#include "MemberTable.h"
#include "RegistryText.h"
#include "ModuleEntryPoint.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// The result of the lookup is not checked: for a name the object does not know, DISPID_UNKNOWN
// goes on to Invoke, and the failure shows up in the caller's hr.
DISPID IdOf(IDispatch* object, const char16_t* name)
{
    const OLECHAR* names[] = {name};
    DISPID id = DISPID_UNKNOWN;
    object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
    return id;
}

// Owns what a call returned and frees it at the end of the scope, also when an ASSERT leaves the
// test early. In the counter test that happens after the module has been unloaded, so freeing a
// value must not depend on code in the module that made it.
struct Result
{
    HRESULT hr = S_OK;
    VARIANT value;
    EXCEPINFO exception;
    ~Result()
    {
        VariantClear(&value);
        ClearExcepInfo(&exception);
    }
};

// Takes the arguments in the order a caller would write them and clears them after the call, so
// strings and arrays are handed over and must not be freed again by the test. The outcome goes
// into out, which should be a fresh Result for each call.
void CallByName(IDispatch* object, const char16_t* name, WORD16 flags, std::vector<VARIANT> args, Result& out)
{
    // Automation passes arguments last first. For Fail(1860, text) the array holds the text at
    // index 0 and 1860 at index 1.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                      static_cast<std::uint32_t>(reversed.size()), 0};
    if (flags & DISPATCH_PROPERTYPUT) {
        // A property put must name its new value with DISPID_PROPERTYPUT. params keeps only the
        // address of put, so put has to live until Invoke returns.
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    out.hr = object->Invoke(IdOf(object, name), GUID_NULL, 0, flags, &params, &out.value, &out.exception, nullptr);
    for (VARIANT& v : reversed)
        VariantClear(&v);
}

// An event sink that records what it receives.
class RecordingSink : public IDispatch
{
public:
    // One pair for each event: the member id and the event's argument, in order of arrival.
    std::vector<std::pair<DISPID, std::int32_t>> received;
    // Starts at 1 for the test that declares the sink. The object lives on the stack, so Release
    // only counts and deletes nothing, and the count shows whether a connection gave back what it
    // took.
    ULONG references = 1;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        // The sink does not answer to the identifier of a particular event interface, so a
        // connection point has to make do with IDispatch.
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetTypeInfoCount(std::uint32_t* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const OLECHAR* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD16, DISPPARAMS* params, VARIANT*, EXCEPINFO*, std::uint32_t*) override
    {
        // lVal is read without a look at the type, which fits the single VT_I4 argument of
        // Changed. With several arguments index 0 would be the last one. An event without
        // arguments is recorded as 0.
        received.emplace_back(id, params->cArgs ? params->rgvarg[0].lVal : 0);
        return S_OK;
    }
};

class ComActivationTest : public ::testing::Test
{
protected:
    // The fixture's members exist before SetUp runs, so both registrations go into this test's own
    // registry file. If one fails, the test body does not run.
    void SetUp() override
    {
        ASSERT_EQ(CallModuleEntryPoint(CORVANE_COM_LIBRARY, "DllRegisterServer"), S_OK);
        ASSERT_EQ(CallModuleEntryPoint(CORVANE_COUNTER_MODULE, "DllRegisterServer"), S_OK);
    }

    // The caller owns the returned reference. EXPECT does not stop the test, so a failed creation
    // can return null, and callers check for that before using the object.
    IDispatch* Create(const char* progId)
    {
        CLSID clsid;
        EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        IDispatch* object = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object)),
                  S_OK);
        return object;
    }

    TempDir dir;
    ScopedEnv env{"CORVANE_REGISTRY", dir.File("registry.ini")};
};

TEST_F(ComActivationTest, ACounterIsCreatedByProgIdCalledAndUnloadedWhenReleased)
{
    IDispatch* counter = Create("CorvaneTest.Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(CoIsModuleLoaded(CORVANE_COUNTER_MODULE));

    Result put;
    // The lower-case name must find Step, and the string "3" must be converted to the property's
    // VT_I2.
    CallByName(counter, u"step", DISPATCH_PROPERTYPUT, {VariantFromString("3")}, put);
    EXPECT_EQ(put.hr, S_OK);
    Result increment;
    CallByName(counter, u"Increment", DISPATCH_METHOD, {VariantFromR8(2.0)}, increment);
    EXPECT_EQ(increment.hr, S_OK);
    EXPECT_EQ(increment.value.vt, VT_I4);
    // The double 2.0 is converted to VT_I2 as well, and 6 is the step of 3 taken twice from a new
    // counter.
    EXPECT_EQ(increment.value.lVal, 6);

    Result readOnly;
    CallByName(counter, u"Version", DISPATCH_PROPERTYPUT, {VariantFromString("2.0")}, readOnly);
    // Writing a read-only property is reported as an exception with its own code in scode, not as
    // an unknown member.
    EXPECT_EQ(readOnly.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(readOnly.exception.scode, CTL_E_SETNOTSUPPORTED);

    Result failure;
    CallByName(counter, u"Fail", DISPATCH_METHOD, {VariantFromI4(1860), VariantFromString("Unrecognized Execute command: Q")},
               failure);
    EXPECT_EQ(failure.hr, DISP_E_EXCEPTION);
    // The low 16 bits carry the number given to Fail: 0x0744 is 1860. The upper half, 0x800A,
    // marks it as a failure code.
    EXPECT_EQ(failure.exception.scode, MakeHResult(0x800A0744));
    EXPECT_EQ(Utf8FromBstr(failure.exception.bstrDescription), "Unrecognized Execute command: Q");
    EXPECT_EQ(Utf8FromBstr(failure.exception.bstrSource), "CorvaneTest.Counter");

    // A byte array made in the module is freed here, and one made here is read there.
    Result bytes;
    CallByName(counter, u"MakeBytes", DISPATCH_METHOD, {VariantFromI4(5)}, bytes);
    ASSERT_EQ(bytes.value.vt, VT_ARRAY | VT_UI1);
    VARIANT copy;
    // CallByName clears its arguments, so it gets a copy of its own and bytes keeps the original
    // array until the end of the test.
    VariantCopy(&copy, &bytes.value);
    Result count;
    CallByName(counter, u"ByteCount", DISPATCH_METHOD, {copy}, count);
    EXPECT_EQ(count.value.lVal, 5);

    // Releasing the last reference does not unload the module. That waits for
    // CoFreeUnusedLibraries, so the state is checked before and after that call.
    counter->Release();
    EXPECT_TRUE(CoIsModuleLoaded(CORVANE_COUNTER_MODULE));
    CoFreeUnusedLibraries();
    EXPECT_FALSE(CoIsModuleLoaded(CORVANE_COUNTER_MODULE));
}

TEST_F(ComActivationTest, EventsReachAnAdvisedSinkUntilUnadvised)
{
    IDispatch* counter = Create("CorvaneTest.Counter");
    ASSERT_NE(counter, nullptr);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(counter->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->GetDefaultConnectionPoint(&point), S_OK);
    ITypeInfo* events = nullptr;
    ASSERT_EQ(point->GetEventTypeInfo(&events), S_OK);
    MemberDescription event;
    // The event's id is looked up in the type information first, because the sink is told the id
    // and not the name.
    ASSERT_EQ(events->GetMemberById(1, &event), S_OK);
    EXPECT_EQ(event.name, "Changed");
    events->Release();

    RecordingSink sink;
    std::uint32_t cookie = 0;
    // The connection takes its own reference to the sink. The cookie identifies this connection
    // and is the only way to end it.
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    Result first;
    CallByName(counter, u"Increment", DISPATCH_METHOD, {VariantFromI2(4)}, first);
    ASSERT_EQ(sink.received.size(), 1u);
    EXPECT_EQ(sink.received[0], std::make_pair(DISPID(1), std::int32_t(4)));
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    // The cookie is spent after the first Unadvise, and using it again is an error rather than a
    // silent success.
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    Result second;
    CallByName(counter, u"Increment", DISPATCH_METHOD, {VariantFromI2(4)}, second);
    // The counter was incremented again, so a second entry here would mean that the ended
    // connection still delivers.
    EXPECT_EQ(sink.received.size(), 1u);
    // Back at 1: the connection has dropped its references, so the sink can leave the stack
    // without a pointer to it remaining.
    EXPECT_EQ(sink.references, 1u);
    // The point, the container and the counter all come from the module, so each must be released
    // before CoFreeUnusedLibraries can unload it.
    point->Release();
    container->Release();
    counter->Release();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(CoIsModuleLoaded(CORVANE_COUNTER_MODULE));
}

TEST_F(ComActivationTest, TheCountersTypeInformationIsWhatItsClientsExpect)
{
    using K = DispKind;
    IDispatch* counter = Create("CorvaneTest.Counter");
    ASSERT_NE(counter, nullptr);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(counter->GetTypeInfo(0, 0, &info), S_OK);
    // Parameter types stand in the order of the call, not reversed as in DISPPARAMS: Fail takes
    // VT_I4 and then VT_BSTR.
    ExpectMembers(*info, {
                             {"Value", 1, K::Property, VT_I4, {}, 10},
                             {"Step", 2, K::Property, VT_I2, {}, 20},
                             {"Name", 3, K::Property, VT_BSTR, {}, 30},
                             {"Version", 4, K::ReadOnlyProperty, VT_BSTR, {}, 40},
                             {"Increment", 5, K::Method, VT_I4, {VT_I2}, 50},
                             {"Describe", 6, K::Method, VT_BSTR, {VT_I2, VT_R4, VT_BOOL, VT_BSTR}, 60},
                             {"Fail", 7, K::Method, VT_EMPTY, {VT_I4, VT_BSTR}, 70},
                             {"ByteCount", 8, K::Method, VT_I4, {VT_VARIANT}, 80},
                             {"MakeBytes", 9, K::Method, VT_VARIANT, {VT_I4}, 90},
                             {"TwinBump", 10, K::Method, VT_I4, {}, 100},
                         });
    info->Release();
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(counter->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->GetDefaultConnectionPoint(&point), S_OK);
    ITypeInfo* events = nullptr;
    ASSERT_EQ(point->GetEventTypeInfo(&events), S_OK);
    // Changed has id 1, as Value does above. The events have type information of their own, so the
    // two numbers do not clash.
    ExpectMembers(*events, {{"Changed", 1, K::Method, VT_EMPTY, {VT_I4}, 200}});
    events->Release();
    point->Release();
    container->Release();
    counter->Release();
}

TEST_F(ComActivationTest, AModuleWhoseCodeDiffersFromItsDescriptionDoesNotStart)
{
    const std::string path = dir.File("registry.ini");
    // The file already holds what SetUp registered, so the comparison is with that text and not
    // with an empty file.
    const std::string registered = ReadRegistryText(path);
    EXPECT_EQ(CallModuleEntryPoint(CORVANE_COUNTER_BROKEN_MODULE, "DllRegisterServer"), SELFREG_E_TYPELIB);
    EXPECT_EQ(ReadRegistryText(path), registered) << "nothing of it registered, its type library neither";

    // Registration was refused, so activation cannot find this module, and the test loads it by
    // path to ask its entry point directly. RTLD_LOCAL keeps its symbols from serving modules
    // loaded later.
    void* module = dlopen(CORVANE_COUNTER_BROKEN_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr);
    const auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(dlsym(module, "DllGetClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    void* factory = nullptr;
    EXPECT_EQ(getClassObject(GUID::FromText("{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5FA}"), IID_IClassFactory, &factory),
              E_UNEXPECTED);
    // The refusal must not leave a half-made factory in the out pointer.
    EXPECT_EQ(factory, nullptr);
    dlclose(module);
}

TEST_F(ComActivationTest, TheCategoriesManagerIsARegisteredClassThatCanBeTakenAway)
{
    ICatRegister* manager = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                               reinterpret_cast<void**>(&manager)),
              S_OK);
    CATEGORYINFO info;
    info.catid = CATID_SafeForScripting;
    info.lcid = 0x409;
    // 200 characters go in and 127 are kept, which matches the 128-character description field of
    // a Windows CATEGORYINFO with its terminating zero.
    info.description = std::string(200, 'x');
    EXPECT_EQ(manager->RegisterCategories(1, &info), S_OK);
    CLSID counter;
    ASSERT_EQ(CLSIDFromProgID("CorvaneTest.Counter", &counter), S_OK);
    EXPECT_EQ(manager->RegisterClassImplCategories(counter, 1, &CATID_SafeForScripting), S_OK);
    // Released before the library that provides the manager is unregistered further down.
    manager->Release();
    EXPECT_TRUE(CRegistry::ClassImplements(counter, CATID_SafeForScripting));
    RegistryContents contents;
    ASSERT_TRUE(CRegistry::Load(contents));
    // The index operators add an empty entry where none exists, so a category that was not stored
    // fails here with size 0 instead of crashing.
    EXPECT_EQ(contents.categories[CATID_SafeForScripting][0x409].size(), 127u);

    ASSERT_EQ(CallModuleEntryPoint(CORVANE_COM_LIBRARY, "DllUnregisterServer"), S_OK);
    ICatRegister* gone = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                               reinterpret_cast<void**>(&gone)),
              REGDB_E_CLASSNOTREG);
}

TEST_F(ComActivationTest, RegistrationIsRepeatableAndUndoneExactly)
{
    const std::string path = dir.File("registry.ini");
    // SetUp has registered both modules once already, so the call below is the second registration
    // of the counter.
    const std::string registered = ReadRegistryText(path);
    ASSERT_EQ(CallModuleEntryPoint(CORVANE_COUNTER_MODULE, "DllRegisterServer"), S_OK);
    EXPECT_EQ(ReadRegistryText(path), registered);
    ASSERT_EQ(CallModuleEntryPoint(CORVANE_COUNTER_MODULE, "DllUnregisterServer"), S_OK);
    ASSERT_EQ(CallModuleEntryPoint(CORVANE_COM_LIBRARY, "DllUnregisterServer"), S_OK);
    // Unregistering leaves the file in place with its heading line, and no empty sections stay
    // behind.
    EXPECT_EQ(ReadRegistryText(path), "; Classes registered for this user. Written by the automation layer.\n");
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID("CorvaneTest.Counter", &clsid), REGDB_E_CLASSNOTREG);
}

TEST_F(ComActivationTest, OnlyAbsolutePathsOfRegularFilesAreLoaded)
{
    RegistryClass entry;
    entry.clsid = GUID::FromText("{11111111-2222-3333-4444-555555555555}");
    entry.progId = "Test.Folder";
    // A folder has an absolute path, so registration accepts it. That it is no regular file comes
    // out when the class is activated.
    entry.library = dir.Path();
    ASSERT_EQ(CRegistry::RegisterClass(entry), S_OK);
    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(entry.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
              CO_E_DLLNOTFOUND);
    entry.library = dir.File("missing.so");
    ASSERT_EQ(CRegistry::RegisterClass(entry), S_OK);
    EXPECT_EQ(CoCreateInstance(entry.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
              CO_E_DLLNOTFOUND);
    // A relative path in the file is skipped as it is read, so the class has no library.
    std::ofstream(dir.File("registry.ini"), std::ios::app)
        << "[CLSID {11111111-2222-3333-4444-555555555556}]\nLibrary=libcorvanecom.so\n";
    // The temporary stream above closes at the end of its statement, so the added section is on
    // disk before this call. The answer is "not registered" and not "library not found", because
    // no library was read.
    EXPECT_EQ(CoCreateInstance(GUID::FromText("{11111111-2222-3333-4444-555555555556}"), nullptr, CLSCTX_INPROC_SERVER,
                               IID_IUnknown, reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CheckedLibraryPath("libcorvanecom.so"), "");
    // An accepted path comes back in canonical form, with symbolic links resolved.
    EXPECT_EQ(CheckedLibraryPath(CORVANE_COM_LIBRARY), std::filesystem::canonical(CORVANE_COM_LIBRARY).string());
}

TEST_F(ComActivationTest, ALocalServerStartsWithItsArgumentsAsTheyStand)
{
    // The server: a script that writes its arguments, one a line, when it is started.
    const std::string script = dir.File("server.sh");
    const std::string out = dir.File("arguments.txt");
    // The script writes to a .part file and renames it when done, so once the final name exists
    // its text is complete and the wait below cannot read half of it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << out << ".part' && mv '" << out << ".part' '"
                          << out << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    RegistryClass entry;
    entry.clsid = GUID::FromText("{11111111-2222-3333-4444-555555555557}");
    entry.progId = "Test.Server";
    entry.localServer = script;
    ASSERT_EQ(CRegistry::RegisterClass(entry), S_OK);
    EXPECT_NE(ReadRegistryText(dir.File("registry.ini")).find("LocalServer=" + script + "\n"), std::string::npos);
    EXPECT_EQ(CRegistry::FindClass(entry.clsid)->localServer, script);

    // A space, shell syntax and an empty string: a shell in between would split, run or drop them.
    // The empty argument is the reason the expected text ends in a blank line.
    const std::vector<std::string> arguments{"-Embedding", "-Item", dir.File("a b.qvd"), "$(touch x); rm -rf y", ""};
    int process = 0;
    ASSERT_EQ(CoStartLocalServer(entry.clsid, arguments, &process), S_OK);
    EXPECT_GT(process, 0);
    // The server runs on its own: wait (bounded) for what it wrote.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The wait lasts at most 500 * 20 ms, about 10 seconds. If the server never wrote, the file
    // does not open, text stays empty and the comparison fails instead of hanging.
    std::ifstream written(out);
    std::stringstream text;
    text << written.rdbuf();
    EXPECT_EQ(text.str(), "-Embedding\n-Item\n" + dir.File("a b.qvd") + "\n$(touch x); rm -rf y\n\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
    // Once the script has ended its process no longer runs.
    for (int i = 0; i < 500 && CoIsLocalServerRunning(process); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(CoIsLocalServerRunning(process));
    // 0 is the value process had before the start and stands for no server, so the answer must be
    // no.
    EXPECT_FALSE(CoIsLocalServerRunning(0));

    // Not executable, missing, relative, or no local server at all.
    std::filesystem::permissions(script, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(CoStartLocalServer(entry.clsid, {}), CO_E_SERVER_EXEC_FAILURE);
    entry.localServer = dir.File("missing");
    ASSERT_EQ(CRegistry::RegisterClass(entry), S_OK);
    EXPECT_EQ(CoStartLocalServer(entry.clsid, {}), CO_E_SERVER_EXEC_FAILURE);
    entry.localServer = "server.sh";
    // A relative server path is refused at registration, so the entry with the missing file stays
    // until the next successful call replaces it.
    EXPECT_EQ(CRegistry::RegisterClass(entry), E_INVALIDARG);
    entry.localServer.clear();
    // A class with neither library nor local server can be registered, but starting it gives the
    // same error as an unknown class.
    ASSERT_EQ(CRegistry::RegisterClass(entry), S_OK);
    EXPECT_EQ(CoStartLocalServer(entry.clsid, {}), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoStartLocalServer(GUID::FromText("{11111111-2222-3333-4444-555555555558}"), {}), REGDB_E_CLASSNOTREG);
}

TEST_F(ComActivationTest, TwoModulesWithTheSameStaticLibraryKeepTheirCopiesApart)
{
    ASSERT_EQ(CallModuleEntryPoint(CORVANE_COUNTER_TWIN_MODULE, "DllRegisterServer"), S_OK);
    IDispatch* first = Create("CorvaneTest.Counter");
    IDispatch* second = Create("CorvaneTest.CounterTwin");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::vector<std::int32_t> counts;
    // The calls alternate between the objects. Separate copies of the library count 1, 2 and 3 for
    // the first and 1 and 2 for the second; one shared copy would give 1, 2, 3, 4, 5.
    for (IDispatch* object : {first, first, second, first, second}) {
        Result bump;
        CallByName(object, u"TwinBump", DISPATCH_METHOD, {}, bump);
        counts.push_back(bump.value.lVal);
    }
    EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 2, 1, 3, 2}));
    first->Release();
    second->Release();
    CoFreeUnusedLibraries();
}

} // namespace
