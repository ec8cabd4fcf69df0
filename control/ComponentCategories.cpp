#include "ComponentCategories.h"
#include "platform/com/CCategoryManager.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ICatRegister.h"

namespace {

constexpr LCID kCategoryLocale = 0x409;

HRESULT CreateManager(ICatRegister** manager)
{
    *manager = nullptr;
    return CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                            reinterpret_cast<void**>(manager));
}

} // namespace

HRESULT RegisterComponentCategory(const CATID& catid, const std::string& description)
{
    ICatRegister* manager = nullptr;
    HRESULT hr = CreateManager(&manager);
    if (FAILED(hr))
        return hr;
    CATEGORYINFO info;
    info.catid = catid;
    info.lcid = kCategoryLocale;
    info.description = CCategoryManager::CutDescription(description);
    hr = manager->RegisterCategories(1, &info);
    manager->Release();
    return hr;
}

HRESULT RegisterClassImplCategory(REFCLSID clsid, const CATID& catid)
{
    ICatRegister* manager = nullptr;
    HRESULT hr = CreateManager(&manager);
    if (SUCCEEDED(hr))
        hr = manager->RegisterClassImplCategories(clsid, 1, &catid);
    if (manager)
        manager->Release();
    return hr;
}
