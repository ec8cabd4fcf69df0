/*
 * Turns an event that an object fires through Invoke into a call of a script function, by way of
 * the event interface's description and the host. The sink counts its own references and deletes
 * itself at zero. It keeps the description alive with a reference, but holds the host by a plain
 * C++ reference, so the host must outlive it.
 */
#include "CScriptEventSink.h"

#include "CScriptHost.h"
#include "ScriptValues.h"

#include <utility>

CScriptEventSink::CScriptEventSink(CScriptHost& host, ITypeInfo* events, QString prefix)
    : m_host(host), m_events(events), m_prefix(std::move(prefix))
{
    m_events->AddRef();
}

CScriptEventSink::~CScriptEventSink() { m_events->Release(); }

HRESULT CScriptEventSink::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CScriptEventSink::AddRef() { return ++m_references; }

ULONG CScriptEventSink::Release()
{
    // Kept in a local, since no member can be read after the delete.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CScriptEventSink::GetTypeInfoCount(std::uint32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CScriptEventSink::GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT CScriptEventSink::GetIDsOfNames(REFIID, const OLECHAR* const*, std::uint32_t, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT CScriptEventSink::Invoke(DISPID id, REFIID, LCID, WORD16, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                 std::uint32_t*)
{
    MemberDescription event;
    if (FAILED(m_events->GetMemberById(id, &event)))
        return DISP_E_MEMBERNOTFOUND;
    QJSValueList arguments;
    if (params) {
        // Automation passes arguments last first: with three, elements 2, 1 and 0 are read, which
        // gives the script's order.
        for (std::uint32_t i = params->cArgs; i > 0; --i)
            arguments.append(FromVariant(m_host.Engine(), params->rgvarg[i - 1],
                                         [this](IDispatch* object) { return m_host.Wrap(object); }));
    }
    m_host.CallHandler(m_prefix + QString::fromStdString(event.name), arguments);
    return S_OK;
}
