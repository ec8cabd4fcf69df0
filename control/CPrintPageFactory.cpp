/*
 * Registers the print page's class as any factory does, but on unregistering looks first whether
 * the other edition's control is still registered and, if so, hands the shared page over to that
 * module instead of removing it.
 */
#include "CPrintPageFactory.h"
#include "CPropPagePrint.h"
#include "platform/com/CComModule.h"
#include "platform/com/CRegistry.h"

#include <utility>

CPrintPageFactory::CPrintPageFactory(CComModule& module, const CControlEdition& edition, Creator create)
    : CClassFactory(module,
                    ClassInfo{GUID::FromText(CPropPagePrint::kClsid), CPropPagePrint::kProgId,
                              CPropPagePrint::kTypeName, "Apartment", 0, 0, false, GUID_NULL, ""},
                    std::move(create)),
      m_edition(edition)
{
}

HRESULT CPrintPageFactory::UpdateRegistry(bool registering)
{
    if (registering)
        return CClassFactory::UpdateRegistry(true);
    const std::optional<RegistryClass> other = CRegistry::FindClass(GUID::FromText(m_edition.otherControlClsid));
    // A class entry without a library path cannot serve the page, so it counts as not registered.
    if (!other || other->library.empty())
        return CClassFactory::UpdateRegistry(false);
    // The other control still shows this page: keep it, in the other module when this one
    // served it.
    std::optional<RegistryClass> page = CRegistry::FindClass(GetInfo().clsid);
    // A page already gone, or served by another module, is left untouched and counts as success.
    if (!page || page->library != GetModule().GetModulePath())
        return S_OK;
    page->library = other->library;
    return CRegistry::RegisterClass(*page);
}
