// The module's class factories and its four entry points. The module starts (settings,
// profile, clipboard formats) before any entry point does its work.
#include "control/CDrawControlModule.h"
#include "control/CPropPagePrint.h"
#include "control/CQvdrawXCtrl.h"
#include "control/CQvdrawXPropPage.h"
#include "platform/com/CClassFactory.h"

namespace {

CDrawControlModule& Module()
{
    CDrawControlModule& module = TheControlModule();
    module.InitInstance();
    return module;
}

ClassInfo PageInfo(const char* clsid, const char* progId, const char* typeName)
{
    return ClassInfo{GUID::FromText(clsid), progId, typeName, "Apartment", 0, 0, false, GUID_NULL, ""};
}

CClassFactory g_controlFactory(TheControlModule().Com(),
                               ClassInfo{GUID::FromText(CQvdrawXCtrl::kClsid), CQvdrawXCtrl::kProgId,
                                         CQvdrawXCtrl::kTypeName, "Apartment", CQvdrawXCtrl::kMiscStatus, 1, true,
                                         GUID::FromText(CQvdrawXCtrl::kTypeLib), "2.1"},
                               [] { return static_cast<IUnknown*>(static_cast<IDispatch*>(new CQvdrawXCtrl)); });

CClassFactory g_generalPageFactory(TheControlModule().Com(),
                                   PageInfo(CQvdrawXPropPage::kClsid, CQvdrawXPropPage::kProgId,
                                            CQvdrawXPropPage::kTypeName),
                                   [] { return static_cast<IUnknown*>(new CQvdrawXPropPage(Module().Com())); });

CClassFactory g_printPageFactory(TheControlModule().Com(),
                                 PageInfo(CPropPagePrint::kClsid, CPropPagePrint::kProgId, CPropPagePrint::kTypeName),
                                 [] { return static_cast<IUnknown*>(new CPropPagePrint(Module().Com())); });

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return Module().Com().GetClassObject(clsid, iid, object);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    return TheControlModule().Com().CanUnloadNow();
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    return Module().RegisterServer();
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    return Module().UnregisterServer();
}
