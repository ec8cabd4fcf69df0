/*
 * Writes component categories to the registry through CRegistry, one call for each array element.
 * The four registering methods share one shape: check the array pointer, then loop inside
 * GuardEntryPoint and stop at the first failure. The object locks its module from construction to
 * destruction, so the module counts as in use until the last Release deletes the object.
 */
#include "CCategoryManager.h"

#include "CComModule.h"
#include "CRegistry.h"
#include "ComBoundary.h"

CCategoryManager::CCategoryManager(CComModule& module) : m_module(module) { m_module.Lock(); }

CCategoryManager::~CCategoryManager() { m_module.Unlock(); }

std::string CCategoryManager::CutDescription(const std::string& text)
{
    std::size_t end = 0;
    // n counts characters while end counts bytes. Each round takes one lead byte and then the
    // UTF-8 continuation bytes (10xxxxxx) after it: for C3 A9, end moves by 2 and n by 1, since A9
    // & C0 is 80. The cut so falls between characters, and a text of 127 or fewer comes back
    // whole.
    for (std::size_t n = 0; end < text.size() && n < kMaxDescription; ++n) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}

HRESULT CCategoryManager::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ICatRegister) {
        *object = static_cast<ICatRegister*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CCategoryManager::AddRef() { return ++m_references; }

ULONG CCategoryManager::Release()
{
    // Kept in a local because m_references is gone once the object has deleted itself.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CCategoryManager::RegisterCategories(std::uint32_t count, const CATEGORYINFO* categories)
{
    // A null array is accepted with a count of 0: the loop then does nothing and the answer is
    // S_OK.
    if (count && !categories)
        return E_POINTER;
    return GuardEntryPoint([&] {
        for (std::uint32_t i = 0; i < count; ++i) {
            const HRESULT hr = CRegistry::RegisterCategory(categories[i].catid, categories[i].lcid,
                                                           CutDescription(categories[i].description));
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    });
}

HRESULT CCategoryManager::UnRegisterCategories(std::uint32_t count, const CATID* categories)
{
    if (count && !categories)
        return E_POINTER;
    return GuardEntryPoint([&] {
        for (std::uint32_t i = 0; i < count; ++i) {
            const HRESULT hr = CRegistry::UnregisterCategory(categories[i]);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    });
}

HRESULT CCategoryManager::RegisterClassImplCategories(REFCLSID clsid, std::uint32_t count, const CATID* categories)
{
    if (count && !categories)
        return E_POINTER;
    return GuardEntryPoint([&] {
        for (std::uint32_t i = 0; i < count; ++i) {
            // Nothing is rolled back here: if the second of three categories fails, the first
            // stays recorded and the third is not tried.
            const HRESULT hr = CRegistry::RegisterClassCategory(clsid, categories[i]);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    });
}

HRESULT CCategoryManager::UnRegisterClassImplCategories(REFCLSID clsid, std::uint32_t count, const CATID* categories)
{
    if (count && !categories)
        return E_POINTER;
    return GuardEntryPoint([&] {
        for (std::uint32_t i = 0; i < count; ++i) {
            const HRESULT hr = CRegistry::UnregisterClassCategory(clsid, categories[i]);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    });
}
