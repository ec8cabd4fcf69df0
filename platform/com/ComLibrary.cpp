// The library's own module: it offers the component categories manager as a class, and
// registers it like any module registers its classes.
#include "CCategoryManager.h"
#include "CClassFactory.h"
#include "CComModule.h"

namespace {

CComModule g_module(&g_module);

CClassFactory g_categoryManager(g_module,
                                ClassInfo{CLSID_StdComponentCategoriesMgr, "", "Component Categories Manager", "Both",
                                          0, 0, false, GUID_NULL, ""},
                                [] { return static_cast<IUnknown*>(new CCategoryManager(g_module)); });

} // namespace

CORVANE_MODULE_ENTRY_POINTS(g_module)

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    return GuardEntryPoint([] { return g_module.RegisterServer(); });
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    return GuardEntryPoint([] { return g_module.UnregisterServer(); });
}
