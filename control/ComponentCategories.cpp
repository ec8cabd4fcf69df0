/*
 * Both functions obtain an in-process category manager from COM, return the failure code if that
 * fails, and otherwise return the status of a single registration call.
 */
#include "ComponentCategories.h"
#include "platform/com/CCategoryManager.h"
#include "platform/com/CComPtr.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ICatRegister.h"

namespace {

constexpr LCID kCategoryLocale = 0x409;

// The caller's smart pointer receives the reference and releases it on every return path.
HRESULT CreateManager(CComPtr<ICatRegister>& manager)
{
    return CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                            manager.Receive());
}

} // namespace

HRESULT RegisterComponentCategory(const CATID& catid, const std::string& description)
{
    CComPtr<ICatRegister> manager;
    const HRESULT hr = CreateManager(manager);
    if (FAILED(hr))
        return hr;
    CATEGORYINFO info;
    info.catid = catid;
    info.lcid = kCategoryLocale;
    // The system's description field holds 128 characters including the terminating null, so
    // longer text must be cut first.
    info.description = CCategoryManager::CutDescription(description);
    return manager->RegisterCategories(1, &info);
}

HRESULT RegisterClassImplCategory(REFCLSID clsid, const CATID& catid)
{
    CComPtr<ICatRegister> manager;
    const HRESULT hr = CreateManager(manager);
    if (FAILED(hr))
        return hr;
    return manager->RegisterClassImplCategories(clsid, 1, &catid);
}
