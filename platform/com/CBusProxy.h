#pragma once
// The caller's side of one interface of a remote object: counts its own references, keeps
// the remote object while it lives, and asks the remote object for other interfaces. A
// proxy of an interface derives from TBusProxy<Interface> and turns each method into a
// Call of the link.
#include "CBusLink.h"

#include <atomic>
#include <memory>

template <class Interface>
class TBusProxy : public Interface, public IBusProxy
{
public:
    TBusProxy(std::shared_ptr<CBusRemoteObject> remote, REFIID iid) : m_remote(std::move(remote)), m_iid(iid) {}
    virtual ~TBusProxy() = default;
    TBusProxy(const TBusProxy&) = delete;
    TBusProxy& operator=(const TBusProxy&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == m_iid || iid == IID_IUnknown)
            *object = static_cast<Interface*>(this);
        else if (iid == IID_IBusProxy)
            *object = static_cast<IBusProxy*>(this);
        else
            return CBusLink::QueryRemote(m_remote, iid, object);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    CBusObjectRef GetObjectRef() const override { return m_remote->Ref(); }

protected:
    HRESULT Call(const QString& member, const QVariantList& in, QVariantList* out = nullptr, int timeoutMs = -1) const
    {
        return m_remote->Call(m_iid, member, in, out, timeoutMs);
    }
    void Post(const QString& member, const QVariantList& in) const { m_remote->Post(m_iid, member, in); }

private:
    std::shared_ptr<CBusRemoteObject> m_remote;
    IID m_iid;
    std::atomic<ULONG> m_references{1};
};
