#pragma once
// The type information of a dispatch or event interface, read from its dispatch table.
#include "CDispatchTable.h"
#include "ComApi.h"
#include "ITypeInfo.h"
#include <atomic>

class CORVANE_COM_API CTypeInfo final : public ITypeInfo
{
public:
    // The table must outlive the object (tables are static data of their module, and the
    // module stays loaded while the object lives: it holds a module lock through owner).
    CTypeInfo(const CDispatchTable& table, TypeAttributes attributes, IUnknown* owner);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetTypeAttr(TypeAttributes* attributes) override;
    HRESULT GetMember(std::uint32_t index, MemberDescription* member) override;
    HRESULT GetMemberById(DISPID id, MemberDescription* member) override;
    HRESULT GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids) override;

private:
    ~CTypeInfo();

    const CDispatchTable& m_table;
    TypeAttributes m_attributes;
    IUnknown* m_owner;
    std::atomic<ULONG> m_references{1};
};
