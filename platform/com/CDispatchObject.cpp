/*
 * Answers IDispatch calls by passing them to a dispatch table bound to the derived object, and
 * manages that object's lifetime. The count starts at one, so the creator owns the first
 * reference, and the Release that reaches zero deletes the object. A connection point exists only
 * after EnableEvents; until then FireEvent does nothing and the container interface is not offered
 * here.
 */
#include "CDispatchObject.h"

#include "CComModule.h"
#include "CComPtr.h"
#include "CTypeInfo.h"
#include "ComBoundary.h"

#include <utility>

CDispatchObject::CDispatchObject(CComModule& module, DispatchTarget target, TypeAttributes dispatchType,
                                 std::string source)
    : m_module(module), m_target(target), m_dispatchType(std::move(dispatchType)), m_source(std::move(source))
{
    m_module.Lock();
}

CDispatchObject::~CDispatchObject()
{
    // The sinks are released while the object still holds its module lock.
    m_events.reset();
    m_module.Unlock();
}

void CDispatchObject::EnableEvents(const CDispatchTable& events, TypeAttributes eventType)
{
    // A second call destroys the earlier point and releases its sinks. Call it before a client can
    // fetch a point, since references to a point count on this object and do not keep the point
    // itself alive.
    m_events = std::make_unique<CConnectionPoint>(static_cast<IDispatch&>(*this), events, std::move(eventType));
}

HRESULT CDispatchObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The null check keeps an object without a dispatch type identifier from answering to an
    // all-zero iid.
    if (iid == IID_IUnknown || iid == IID_IDispatch || (!m_dispatchType.guid.IsNull() && iid == m_dispatchType.guid)) {
        *object = static_cast<IDispatch*>(this);
    } else if (iid == IID_IConnectionPointContainer && m_events) {
        *object = static_cast<IConnectionPointContainer*>(this);
    } else {
        // Returns without the AddRef below, so an override that succeeds must add the reference
        // itself.
        return QueryExtraInterface(iid, object);
    }
    AddRef();
    return S_OK;
}

HRESULT CDispatchObject::QueryExtraInterface(REFIID, void** object)
{
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CDispatchObject::AddRef() { return ++m_references; }

ULONG CDispatchObject::Release()
{
    // Kept in a local, since no member may be read once the object is deleted.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CDispatchObject::GetTypeInfoCount(std::uint32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT CDispatchObject::GetTypeInfo(std::uint32_t index, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    // GetTypeInfoCount reports one description, so 0 is the only valid index.
    if (index != 0)
        return DISP_E_BADINDEX;
    return GuardEntryPoint([&] {
        *info = new CTypeInfo(m_target.Table(), m_dispatchType, static_cast<IDispatch*>(this));
        return S_OK;
    });
}

HRESULT CDispatchObject::GetIDsOfNames(REFIID iid, const OLECHAR* const* names, std::uint32_t count, LCID,
                                       DISPID* ids)
{
    if (!iid.IsNull())
        return DISP_E_UNKNOWNINTERFACE;
    return m_target.Table().GetIDsOfNames(names, count, ids);
}

HRESULT CDispatchObject::Invoke(DISPID id, REFIID iid, LCID, WORD16 flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* exception, std::uint32_t* argError)
{
    if (!iid.IsNull())
        return DISP_E_UNKNOWNINTERFACE;
    // The object stays alive through a call that drops the caller's last reference; the
    // table's Invoke lets nothing through, and the hold is released on every path.
    const CComPtr<IDispatch> hold(this);
    return m_target.Invoke(id, flags, params, result, exception, argError, m_source);
}

HRESULT CDispatchObject::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    IID events;
    // The reference added below counts on this object, so a caller's Release of the point may
    // delete both.
    if (!m_events || FAILED(m_events->GetConnectionInterface(&events)) || !(events == iid))
        return CONNECT_E_NOCONNECTION;
    *point = m_events.get();
    (*point)->AddRef();
    return S_OK;
}

HRESULT CDispatchObject::GetDefaultConnectionPoint(IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (!m_events)
        return CONNECT_E_NOCONNECTION;
    *point = m_events.get();
    (*point)->AddRef();
    return S_OK;
}

void CDispatchObject::FireEvent(DISPID id, const std::vector<VARIANT>& arguments)
{
    if (m_events)
        m_events->Fire(id, arguments);
}
