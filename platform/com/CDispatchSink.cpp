/*
 * Receives events through Invoke and passes them to a stored function, with a reference count of
 * its own that starts at one for the creator. It answers only to IUnknown and IDispatch, so
 * CConnectionPoint::Advise reaches it through its IDispatch fallback. Names and type information
 * are not offered; events arrive by identifier.
 */
#include "CDispatchSink.h"

#include "ComBoundary.h"

#include <utility>

CDispatchSink::CDispatchSink(Handler handler) : m_handler(std::move(handler)) {}

CDispatchSink::~CDispatchSink() = default;

HRESULT CDispatchSink::QueryInterface(REFIID iid, void** object)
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

ULONG CDispatchSink::AddRef() { return ++m_references; }

ULONG CDispatchSink::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CDispatchSink::GetTypeInfoCount(std::uint32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CDispatchSink::GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT CDispatchSink::GetIDsOfNames(REFIID, const OLECHAR* const*, std::uint32_t, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT CDispatchSink::Invoke(DISPID id, REFIID, LCID, WORD16, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                              std::uint32_t*)
{
    return GuardEntryPoint([&] {
        // The pointers refer to the caller's array, so a handler must not keep them after it
        // returns. With cArgs at 3 they name rgvarg[2], rgvarg[1], rgvarg[0].
        std::vector<const VARIANT*> arguments;
        if (params && params->rgvarg) {
            // Declaration order: the platform passes the last argument first.
            for (std::uint32_t i = params->cArgs; i > 0; --i)
                arguments.push_back(&params->rgvarg[i - 1]);
        }
        // Without a handler the event is still accepted with S_OK.
        if (m_handler)
            m_handler(id, arguments);
        return S_OK;
    });
}
