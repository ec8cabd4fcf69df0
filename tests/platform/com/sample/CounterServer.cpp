// A small in-process server that proves the automation layer before the control exists: a
// counter object with methods, properties, a read-only property, an event and an error.
// Built twice (COUNTER_TWIN 0 and 1) with different identifiers, both linking one static
// library, to show that two modules keep their copies of it apart; and once more with code
// out of step with its description (COUNTER_BROKEN), a module that must refuse to start.
#include "TwinState.h"
#include "platform/com/CClassFactory.h"
#include "platform/com/CComModule.h"
#include "platform/com/CDispatchObject.h"

#include <cstdio>
#include <cstring>

#ifndef COUNTER_TWIN
#define COUNTER_TWIN 0
#endif
#ifndef COUNTER_BROKEN
#define COUNTER_BROKEN 0
#endif

namespace {

#if COUNTER_TWIN
const char* const kClsid = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5F7}";
const char* const kProgId = "CorvaneTest.CounterTwin";
#elif COUNTER_BROKEN
const char* const kClsid = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5FA}";
const char* const kProgId = "CorvaneTest.CounterBroken";
#else
const char* const kClsid = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E5F6}";
const char* const kProgId = "CorvaneTest.Counter";
#endif
const char* const kTypeLib = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E500}";
const char* const kDispatchIid = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E501}";
const char* const kEventIid = "{5E0C3F7A-1B2D-4C6E-8F90-A1B2C3D4E502}";

constexpr DISPID kChanged = 1;

// Says so when the module leaves the process, so a host can watch it unload.
struct UnloadNotice
{
    ~UnloadNotice()
    {
        std::printf("counter module unloaded\n");
        std::fflush(stdout);
    }
} g_unloadNotice;

CComModule g_module(&g_module);

class CCounter : public CDispatchObject
{
public:
    CCounter();

    std::int32_t m_value = 0;
    std::int16_t m_step = 1;
    std::string m_name = "counter";

    static const CDispatchMap<CCounter>& Table();
    static const CDispatchMap<CCounter>& Events();
};

// The counter's interfaces, described once: the tables, the type information and the
// module's check at its start all come from here.
InterfaceDescription CounterInterface()
{
    InterfaceDescription description;
    description.members = {
        {"Value", 1, DispKind::Property, VT_I4, {}, {}, "The count", 10},
        {"Step", 2, DispKind::Property, VT_I2, {}, {}, "Added by each Increment", 20},
        {"Name", 3, DispKind::Property, VT_BSTR, {}, {}, "A name", 30},
        {"Version", 4, DispKind::ReadOnlyProperty, VT_BSTR, {}, {}, "The server's version", 40},
        {"Increment", 5, DispKind::Method, VT_I4, {VT_I2}, {"Times"}, "Adds times Step to the count and fires Changed",
         50},
        {"Describe", 6, DispKind::Method, VT_BSTR, {VT_I2, VT_R4, VT_BOOL, VT_BSTR}, {"Short", "Float", "Flag", "Text"},
         "Shows its arguments as they arrived", 60},
        {"Fail", 7, DispKind::Method, VT_EMPTY, {VT_I4, VT_BSTR}, {"Code", "Text"},
         "Raises an error with the code and text", 70},
        {"ByteCount", 8, DispKind::Method, VT_I4, {VT_VARIANT}, {"Bytes"}, "The number of bytes of a byte array", 80},
        {"MakeBytes", 9, DispKind::Method, VT_VARIANT, {VT_I4}, {"Count"}, "A byte array 0, 1, 2, ...", 90},
        {"TwinBump", 10, DispKind::Method, VT_I4, {}, {}, "Counts in this module's copy of a shared library", 100},
    };
    return description;
}

InterfaceDescription CounterEvents()
{
    InterfaceDescription description;
    description.members = {
        {"Changed", kChanged, DispKind::Method, VT_EMPTY, {VT_I4}, {"Value"}, "The count changed", 200},
    };
    return description;
}

DispatchHandlers<CCounter> CounterCode()
{
    using C = CCounter;
    DispatchHandlers<C> h;
    h.Property("Value", [](C& c) { return VariantFromI4(c.m_value); },
               [](C& c, const VARIANT& v) { c.m_value = v.lVal; });
    h.Property("Step", [](C& c) { return VariantFromI2(c.m_step); }, [](C& c, const VARIANT& v) { c.m_step = v.iVal; });
    h.Property("Name", [](C& c) { return VariantFromString(c.m_name); },
               [](C& c, const VARIANT& v) { c.m_name = Utf8FromBstr(v.bstrVal); });
    h.Property("Version", [](C&) { return VariantFromString("1.0"); });
    h.Method("Increment", [](C& c, DispatchCall& call) {
        c.m_value += std::int32_t(call.I2(0)) * c.m_step;
        c.FireEvent(kChanged, {VariantFromI4(c.m_value)});
        call.SetResult(VariantFromI4(c.m_value));
    });
    h.Method("Describe", [](C&, DispatchCall& call) {
        char text[256];
        std::snprintf(text, sizeof text, "%d|%g|%s|%s", call.I2(0), double(call.R4(1)), call.Bool(2) ? "true" : "false",
                      call.Text(3).c_str());
        call.SetResult(VariantFromString(text));
    });
    h.Method("Fail", [](C&, DispatchCall& call) { ThrowError(call.I4(0), call.Text(1), 70); });
    h.Method("ByteCount", [](C&, DispatchCall& call) {
        const VARIANT& data = call.Arg(0);
        if (data.vt != (VT_ARRAY | VT_UI1))
            ThrowError(1100, "Not a byte array");
        std::int32_t low = 0, high = -1;
        SafeArrayGetLBound(data.parray, 1, &low);
        SafeArrayGetUBound(data.parray, 1, &high);
        call.SetResult(VariantFromI4(high - low + 1));
    });
    h.Method("MakeBytes", [](C&, DispatchCall& call) {
        const std::int32_t count = call.I4(0);
        if (count < 0 || count > 1 << 20)
            ThrowError(1200, "Count out of range");
        VARIANT result;
        result.vt = VT_ARRAY | VT_UI1;
        result.parray = SafeArrayCreateVector(VT_UI1, 0, std::uint32_t(count));
        void* data = nullptr;
        SafeArrayAccessData(result.parray, &data);
        for (std::int32_t i = 0; i < count; ++i)
            static_cast<unsigned char*>(data)[i] = static_cast<unsigned char>(i);
        SafeArrayUnaccessData(result.parray);
        call.SetResult(result);
    });
#if COUNTER_BROKEN
    // Code out of step with the description: a described member left without code, and
    // code for a member nobody described.
    h.Method("Reset", [](C& c, DispatchCall&) { c.m_value = 0; });
#else
    // The copy of the shared static library this module carries.
    h.Method("TwinBump", [](C&, DispatchCall& call) { call.SetResult(VariantFromI4(TwinBump())); });
#endif
    return h;
}

const CDispatchMap<CCounter>& CCounter::Table()
{
    static const CDispatchMap<CCounter> table(CounterInterface(), CounterCode());
    return table;
}

const CDispatchMap<CCounter>& CCounter::Events()
{
    static const CDispatchMap<CCounter> events = CDispatchMap<CCounter>::Events(CounterEvents());
    return events;
}

// Checked as the module is loaded: a module whose code and description differ hands out
// no class object and registers nothing.
const bool g_checked = [] {
    g_module.CheckInterface("_DCounter", CCounter::Table());
    g_module.CheckInterface("_DCounterEvents", CCounter::Events());
    return true;
}();

TypeAttributes MakeType(const char* iid, const char* name)
{
    TypeAttributes type;
    type.guid = GUID::FromText(iid);
    type.majorVersion = 1;
    type.name = name;
    type.helpString = name;
    return type;
}

CCounter::CCounter() : CDispatchObject(g_module, Table(), MakeType(kDispatchIid, "_DCounter"), kProgId, this)
{
    EnableEvents(Events(), MakeType(kEventIid, "_DCounterEvents"));
}

CClassFactory g_factory(g_module,
                        ClassInfo{GUID::FromText(kClsid), kProgId, "Corvane Test Counter", "Apartment", 0, 0, false,
                                  GUID::FromText(kTypeLib), "1.0"},
                        [] { return static_cast<IUnknown*>(static_cast<IDispatch*>(new CCounter)); });

} // namespace

CORVANE_MODULE_ENTRY_POINTS(g_module)

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    return GuardEntryPoint([] {
        TypeLibInfo typeLib;
        typeLib.guid = GUID::FromText(kTypeLib);
        typeLib.helpString = "Corvane Test Counter 1.0";
        if (FAILED(g_module.RegisterTypeLib(typeLib)))
            return SELFREG_E_TYPELIB;
        return g_module.RegisterServer();
    });
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    return GuardEntryPoint([] {
        if (FAILED(g_module.UnregisterTypeLib(GUID::FromText(kTypeLib), 1, 0, 0)))
            return SELFREG_E_TYPELIB;
        return g_module.UnregisterServer();
    });
}
