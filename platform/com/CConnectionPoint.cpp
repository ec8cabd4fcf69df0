/*
 * Keeps a list of event sinks, each with a cookie and one reference, and sends a fired event to
 * them one after another. Advise adds an entry, Unadvise removes the one with the cookie, and
 * destruction releases whatever is left. AddRef and Release go to the owner, so a client holding
 * the point keeps the whole object alive.
 */
#include "CConnectionPoint.h"

#include "CComPtr.h"
#include "CTypeInfo.h"
#include "ComBoundary.h"

#include <utility>

CConnectionPoint::CConnectionPoint(IUnknown& owner, const CDispatchTable& events, TypeAttributes type)
    : m_owner(owner), m_events(events), m_type(std::move(type))
{
}

CConnectionPoint::~CConnectionPoint() { UnadviseAll(); }

HRESULT CConnectionPoint::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CConnectionPoint::AddRef() { return m_owner.AddRef(); }

ULONG CConnectionPoint::Release() { return m_owner.Release(); }

HRESULT CConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = m_type.guid;
    return S_OK;
}

HRESULT CConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    return GuardEntryPoint([&] {
        CComPtr<IDispatch> dispatch;
        // Asks for the event interface first, then for plain IDispatch, so a sink that offers only
        // IDispatch can still connect.
        if (FAILED(sink->QueryInterface(m_type.guid, dispatch.Receive())) &&
            FAILED(sink->QueryInterface(IID_IDispatch, dispatch.Receive())))
            return CONNECT_E_CANNOTCONNECT;
        // Stored while dispatch still holds the reference: if push_back throws, the smart pointer
        // releases the sink.
        m_sinks.push_back({m_nextCookie, dispatch.Get()});
        // The list holds the reference from here on; Unadvise and the destructor release it.
        dispatch.Detach();
        *cookie = m_nextCookie++;
        return S_OK;
    });
}

HRESULT CConnectionPoint::Unadvise(std::uint32_t cookie)
{
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
        if (it->cookie == cookie) {
            // Taken out of the list before the release, because a sink's last Release may run code
            // that calls back into this list.
            IDispatch* sink = it->sink;
            m_sinks.erase(it);
            sink->Release();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT CConnectionPoint::GetEventTypeInfo(ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = new CTypeInfo(m_events, m_type, &m_owner);
    return S_OK;
}

void CConnectionPoint::Fire(DISPID id, const std::vector<VARIANT>& arguments)
{
    // A sink may unadvise while it handles the event: fire to a held copy of the list.
    std::vector<IDispatch*> sinks;
    for (const Sink& sink : m_sinks) {
        sink.sink->AddRef();
        sinks.push_back(sink.sink);
    }
    // Invoke expects the last argument first: {a, b, c} goes out as {c, b, a}. These are plain
    // copies of the VARIANTs, so the caller still owns their contents.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<std::uint32_t>(reversed.size());
    for (IDispatch* sink : sinks) {
        EXCEPINFO exception;
        sink->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &exception, nullptr);
        ClearExcepInfo(&exception);
        sink->Release();
    }
}

void CConnectionPoint::UnadviseAll()
{
    std::vector<Sink> sinks;
    // Emptied by the swap before a Release runs, so a sink that calls Unadvise meanwhile finds no
    // entry and is not released twice.
    sinks.swap(m_sinks);
    for (const Sink& sink : sinks)
        sink.sink->Release();
}
