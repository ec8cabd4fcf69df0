#pragma once
// The module of the automation object: its lock count and class factories, and its start,
// which makes control containment available (the host dialog's template, whose item
// becomes the standard control). The module links no drawing code: it reaches the control
// only by creating it through the registry and calling it through IDispatch.
#include "platform/com/CComModule.h"

class CAutomationModule
{
public:
    CAutomationModule();
    CAutomationModule(const CAutomationModule&) = delete;
    CAutomationModule& operator=(const CAutomationModule&) = delete;

    // Run once before anything of the module is used: registers the host dialog's
    // template for control containment. The class factories need no registering at run
    // time here: activation reaches them through DllGetClassObject. Returns true.
    bool InitInstance();

    // Writes every class factory's registry entry; S_OK whatever the outcome.
    HRESULT RegisterServer();
    // Removes them; SELFREG_E_CLASS when one cannot be removed.
    HRESULT UnregisterServer();

    CComModule& Com() { return m_com; }

private:
    CComModule m_com;
    bool m_started = false;
};

// The module of this copy of the automation object's code.
CAutomationModule& TheAutomationModule();
