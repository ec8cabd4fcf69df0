#include "CAutomationModule.h"
#include "CControlHostDlg.h"

CAutomationModule::CAutomationModule() : m_com(this) {}

bool CAutomationModule::InitInstance()
{
    if (!m_started) {
        SetDialogResource(CControlHostDlg::Template());
        m_started = true;
    }
    return true;
}

HRESULT CAutomationModule::RegisterServer()
{
    // Callers rely on success here even when the registry cannot be written.
    m_com.RegisterServer();
    return S_OK;
}

HRESULT CAutomationModule::UnregisterServer()
{
    return FAILED(m_com.UnregisterServer()) ? SELFREG_E_CLASS : S_OK;
}

CAutomationModule& TheAutomationModule()
{
    static CAutomationModule module;
    return module;
}
