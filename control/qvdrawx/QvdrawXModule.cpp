// The module's class factories and its four entry points, built once per edition: the
// standard control, or with CORVANE_INTERNET_EDITION the internet edition. The module
// starts (settings, profile, clipboard formats) before any entry point does its work.
#include "control/CControlClassFactory.h"
#include "control/CDrawControlModule.h"
#include "control/CPrintPageFactory.h"
#include "control/CPropPagePrint.h"
#include "platform/com/ComBoundary.h"
#ifdef CORVANE_INTERNET_EDITION
#include "control/CQvdrawIXCtrl.h"
#include "control/CQvdrawIXPropPage.h"
using Control = CQvdrawIXCtrl;
using GeneralPage = CQvdrawIXPropPage;
#else
#include "control/CQvdrawXCtrl.h"
#include "control/CQvdrawXPropPage.h"
using Control = CQvdrawXCtrl;
using GeneralPage = CQvdrawXPropPage;
#endif

namespace {

// Gives the module in its started state. The edition is set before InitInstance, and both calls
// are made each time, not just the first.
CDrawControlModule& Module()
{
    CDrawControlModule& module = TheControlModule();
    module.SetEdition(Control::ClassEdition());
    module.InitInstance();
    // The interface's description and its code are checked once, as the module starts.
    static const bool checked = [&module] {
        // The static's initializer runs at the first call; if a check throws, the static stays
        // uninitialized and the next call checks again.
        module.Com().CheckInterface(Control::ClassEdition().dispatchName, Control::Table(Control::ClassEdition()));
        module.Com().CheckInterface(Control::ClassEdition().eventName, Control::Events());
        return true;
    }();
    (void)checked;
    return module;
}

const CControlEdition& Edition()
{
    return Control::ClassEdition();
}

// The factories are globals built while the library loads, so they take TheControlModule()
// directly; Module() here would start the module at load. The cast goes by way of IDispatch to
// name one IUnknown base, as a direct cast is ambiguous in a class that inherits several
// interfaces.
CControlClassFactory g_controlFactory(TheControlModule().Com(), Edition(),
                                      [] { return static_cast<IUnknown*>(static_cast<IDispatch*>(new Control)); });

// Module() stands inside the lambda, so the start happens when a page is made and not when the
// factory is.
CClassFactory g_generalPageFactory(TheControlModule().Com(),
                                   ClassInfo{GUID::FromText(Edition().generalPageClsid), Edition().generalPageProgId,
                                             Edition().generalPageTypeName, "Apartment", 0, 0, false, GUID_NULL, ""},
                                   [] { return static_cast<IUnknown*>(new GeneralPage(Module().Com())); });

CPrintPageFactory g_printPageFactory(TheControlModule().Com(), Edition(),
                                     [] { return static_cast<IUnknown*>(new CPropPagePrint(Module().Com())); });

} // namespace

// C linkage and default visibility keep the name unmangled and exported, so a host can look it up.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return GuardEntryPoint([&] { return Module().Com().GetClassObject(clsid, iid, object); });
}

// Asks TheControlModule() and not Module(), so that a question about unloading does not start the
// module.
extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    return GuardEntryPoint([] { return TheControlModule().Com().CanUnloadNow(); });
}

// Goes through Module(), so the edition is set before anything is registered.
extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    return GuardEntryPoint([] { return Module().RegisterServer(); });
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    return GuardEntryPoint([] { return Module().UnregisterServer(); });
}
