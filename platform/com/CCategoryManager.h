#pragma once
// The component categories manager: records category descriptions and the categories a
// class implements in the registry. A class of this library, made by activation.
#include "ComApi.h"
#include "ICatRegister.h"
#include <atomic>
#include <string>

class CComModule;

class CORVANE_COM_API CCategoryManager final : public ICatRegister
{
public:
    static constexpr std::size_t kMaxDescription = 127;

    explicit CCategoryManager(CComModule& module);

    // The description's first 127 characters (code points), never cut inside one.
    static std::string CutDescription(const std::string& text);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT RegisterCategories(std::uint32_t count, const CATEGORYINFO* categories) override;
    HRESULT UnRegisterCategories(std::uint32_t count, const CATID* categories) override;
    HRESULT RegisterClassImplCategories(REFCLSID clsid, std::uint32_t count, const CATID* categories) override;
    HRESULT UnRegisterClassImplCategories(REFCLSID clsid, std::uint32_t count, const CATID* categories) override;

private:
    ~CCategoryManager();

    CComModule& m_module;
    std::atomic<ULONG> m_references{1};
};
