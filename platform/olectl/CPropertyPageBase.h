#pragma once
// What every property page does alike: its reference count, its interfaces and the
// objects it edits (each held by a reference while the page has them).
#include "OleInterfaces.h"
#include "platform/com/CComPtr.h"

#include <atomic>
#include <vector>

class CPropertyPageBase : public IPropertyPage
{
public:
    CPropertyPageBase() = default;
    virtual ~CPropertyPageBase();
    CPropertyPageBase(const CPropertyPageBase&) = delete;
    CPropertyPageBase& operator=(const CPropertyPageBase&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetObjects(std::uint32_t count, IDispatch* const* objects) override;

protected:
    std::vector<IDispatch*> Objects() const;

private:
    std::vector<CComPtr<IDispatch>> m_objects;
    std::atomic<ULONG> m_references{1};
};
