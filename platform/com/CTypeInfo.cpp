/*
 * Serves the description of one dispatch interface from a member table that it refers to and does
 * not copy. Callers read the attributes, then walk the members by index below memberCount, or go
 * from names to ids to descriptions. The object holds a reference on its owner for its whole life;
 * its own count starts at one for the creator, and Release destroys it at zero.
 */
#include "CTypeInfo.h"

#include "ComBoundary.h"

#include <utility>

CTypeInfo::CTypeInfo(const CDispatchTable& table, TypeAttributes attributes, IUnknown* owner)
    : m_table(table), m_attributes(std::move(attributes)), m_owner(owner)
{
    // Replaces whatever count the caller passed, so memberCount equals the bound GetMember checks:
    // with 3 members, indexes 0 to 2 succeed.
    m_attributes.memberCount = static_cast<std::uint32_t>(table.Members().size());
    if (m_owner)
        m_owner->AddRef();
}

CTypeInfo::~CTypeInfo()
{
    if (m_owner)
        m_owner->Release();
}

HRESULT CTypeInfo::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ITypeInfo) {
        *object = static_cast<ITypeInfo*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CTypeInfo::AddRef() { return ++m_references; }

ULONG CTypeInfo::Release()
{
    // Kept in a local because m_references no longer exists once delete this has run.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CTypeInfo::GetTypeAttr(TypeAttributes* attributes)
{
    if (!attributes)
        return E_POINTER;
    return GuardEntryPoint([&] {
        *attributes = m_attributes;
        return S_OK;
    });
}

HRESULT CTypeInfo::GetMember(std::uint32_t index, MemberDescription* member)
{
    if (!member)
        return E_POINTER;
    if (index >= m_table.Members().size())
        return TYPE_E_ELEMENTNOTFOUND;
    return GuardEntryPoint([&] {
        *member = m_table.Members()[index];
        return S_OK;
    });
}

HRESULT CTypeInfo::GetMemberById(DISPID id, MemberDescription* member)
{
    if (!member)
        return E_POINTER;
    const MemberDescription* found = m_table.Find(id);
    if (!found)
        return TYPE_E_ELEMENTNOTFOUND;
    return GuardEntryPoint([&] {
        *member = *found;
        return S_OK;
    });
}

HRESULT CTypeInfo::GetIDsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids)
{
    return m_table.GetIDsOfNames(names, count, ids);
}
