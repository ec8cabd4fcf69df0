// The module's class factory and its four entry points. The module starts (control
// containment) before any entry point does its work.
#include "comobject/CAutomationModule.h"
#include "comobject/CQvd2ComOb.h"
#include "platform/com/CClassFactory.h"
#include "platform/com/ComBoundary.h"

namespace {

CAutomationModule& Module()
{
    CAutomationModule& module = TheAutomationModule();
    module.InitInstance();
    // The interface's description and its code are checked once, as the module starts.
    static const bool checked = [&module] {
        module.Com().CheckInterface(CQvd2ComOb::kProgId, CQvd2ComOb::Table());
        return true;
    }();
    (void)checked;
    return module;
}

// Registered under its ProgID as its type name; it has no type library.
CClassFactory g_objectFactory(TheAutomationModule().Com(),
                              ClassInfo{GUID::FromText(CQvd2ComOb::kClsid), CQvd2ComOb::kProgId, CQvd2ComOb::kProgId,
                                        "Apartment", 0, 0, false, GUID_NULL, ""},
                              [] {
                                  Module();
                                  return static_cast<IUnknown*>(static_cast<IDispatch*>(new CQvd2ComOb));
                              });

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return GuardEntryPoint([&] { return Module().Com().GetClassObject(clsid, iid, object); });
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    return GuardEntryPoint([] { return TheAutomationModule().Com().CanUnloadNow(); });
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    return GuardEntryPoint([] { return Module().RegisterServer(); });
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    return GuardEntryPoint([] { return Module().UnregisterServer(); });
}
