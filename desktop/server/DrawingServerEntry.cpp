// The drawing server module's class factory and its four entry points. The module starts
// (engine services, the program's settings) before any entry point does its work.
// Registration records the module and, as the program that opens embedded drawings, the
// program beside it.
#include "desktop/CDrawingServerModule.h"
#include "platform/com/CClassFactory.h"
#include "platform/com/ComBoundary.h"

namespace {

CDrawingServerModule& Module()
{
    CDrawingServerModule& module = TheDrawingServerModule();
    module.InitInstance();
    return module;
}

CClassFactory g_drawingFactory(TheDrawingServerModule().Com(),
                               ClassInfo{GUID::FromText(CDrawingServerModule::kClsid), CDrawingServerModule::kProgId,
                                         CDrawingServerModule::kTypeName, "Apartment", 0, 0, false, GUID_NULL, "",
                                         CDrawingServerModule::kProgramName},
                               [] { return Module().CreateObject(); });

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return GuardEntryPoint([&] { return Module().Com().GetClassObject(clsid, iid, object); });
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    return GuardEntryPoint([] { return TheDrawingServerModule().Com().CanUnloadNow(); });
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    return GuardEntryPoint([] { return FAILED(Module().Com().RegisterServer()) ? SELFREG_E_CLASS : S_OK; });
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    return GuardEntryPoint([] { return FAILED(Module().Com().UnregisterServer()) ? SELFREG_E_CLASS : S_OK; });
}
