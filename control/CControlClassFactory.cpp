/*
 * Builds the class record of one edition's control and writes its registry entries. An update that
 * registers an edition marked safeForPages handles two categories first, then the base factory
 * does the class itself.
 */
#include "CControlClassFactory.h"
#include "CQvdrawXCtrl.h"
#include "ComponentCategories.h"
#include "platform/com/ICatRegister.h"

#include <utility>

namespace {

ClassInfo ControlInfo(const CControlEdition& edition)
{
    return ClassInfo{GUID::FromText(edition.clsid), edition.progId, edition.typeName, "Apartment",
                     CQvdrawXCtrl::kMiscStatus, 1, true, GUID::FromText(edition.typeLib), "2.1"};
}

// The class is recorded as implementing the category only when the category is described.
void RegisterSafeCategory(REFCLSID clsid, const CATID& catid, const char* description)
{
    if (SUCCEEDED(RegisterComponentCategory(catid, description)))
        RegisterClassImplCategory(clsid, catid);
}

} // namespace

// The base is built before m_edition is bound, so ControlInfo must read the parameter. Only a
// reference is kept: the edition has to outlive the factory, as the static records of
// CControlEdition do.
CControlClassFactory::CControlClassFactory(CComModule& module, const CControlEdition& edition, Creator create)
    : CClassFactory(module, ControlInfo(edition), std::move(create)), m_edition(edition)
{
}

HRESULT CControlClassFactory::UpdateRegistry(bool registering)
{
    if (registering && m_edition.safeForPages) {
        RegisterSafeCategory(GetInfo().clsid, CATID_SafeForScripting, kScriptableText);
        RegisterSafeCategory(GetInfo().clsid, CATID_SafeForInitializing, kInitializableText);
    }
    return CClassFactory::UpdateRegistry(registering);
}
