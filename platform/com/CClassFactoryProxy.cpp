/*
 * Carries IClassFactory over the link in both directions. On the client's side CClassFactoryProxy
 * turns each method into a call; on the server's side FactoryStub runs it on the real factory and
 * exports new objects to the caller. LockServer goes through LockFor, which counts locks by peer
 * and factory in HeldLocks, so that ReleasePeerLocks can give back what a departed peer still
 * held.
 */
#include "CClassFactoryProxy.h"

#include "CBusMarshal.h"
#include "CComPtr.h"

#include <map>

namespace {

// The locks each peer holds on this process's class objects, let go when the peer leaves
// the bus: a client that locks and ends without unlocking holds the program no longer.
struct PeerLock
{
    // Keeps the factory referenced while locks on it are recorded, so the bare pointer used as the
    // map key stays valid.
    CComPtr<IClassFactory> factory;
    int count = 0;
};

struct PeerLocks
{
    int watch = 0;
    std::map<IClassFactory*, PeerLock> locks;
};

std::map<QString, PeerLocks>& HeldLocks()
{
    static std::map<QString, PeerLocks> held;
    return held;
}

void ReleasePeerLocks(const QString& peer)
{
    const auto found = HeldLocks().find(peer);
    if (found == HeldLocks().end())
        return;
    // Taken out first: an unlock may end the program's use of the link.
    const PeerLocks gone = std::move(found->second);
    HeldLocks().erase(found);
    for (const auto& [factory, lock] : gone.locks) {
        for (int i = 0; i < lock.count; ++i)
            factory->LockServer(false);
    }
}

HRESULT LockFor(IClassFactory* factory, const QString& peer, bool lock)
{
    auto& held = HeldLocks();
    if (lock) {
        // The factory is locked before anything is recorded, so a refused lock leaves no count
        // that would later be undone.
        const HRESULT hr = factory->LockServer(true);
        if (FAILED(hr))
            return hr;
        PeerLocks& locks = held[peer];
        // One watch serves a peer for all the factories it locks; 0 means none is set yet.
        if (!locks.watch)
            locks.watch = CBusLink::WatchPeer(peer, [peer] { ReleasePeerLocks(peer); });
        PeerLock& entry = locks.locks[factory];
        if (!entry.factory)
            entry.factory = CComPtr<IClassFactory>(factory);
        ++entry.count;
        return hr;
    }
    // A peer lets go only of its own locks.
    const auto locks = held.find(peer);
    if (locks == held.end())
        return E_UNEXPECTED;
    const auto entry = locks->second.locks.find(factory);
    if (entry == locks->second.locks.end())
        return E_UNEXPECTED;
    const CComPtr<IClassFactory> kept = entry->second.factory;
    // On a peer's last unlock the count goes from 1 to 0, the entry goes, and with no other
    // factory locked the watch and the peer go too. The real unlock comes last, as it may set off
    // the module's notification; kept holds the factory until then.
    if (--entry->second.count == 0)
        locks->second.locks.erase(entry);
    if (locks->second.locks.empty()) {
        CBusLink::Unwatch(locks->second.watch);
        held.erase(locks);
    }
    return kept->LockServer(false);
}

HRESULT FactoryStub(IUnknown* object, const QString& member, const QVariantList& in, QVariantList& out, const QString& peer)
{
    auto* factory = static_cast<IClassFactory*>(object);
    if (member == QLatin1String("CreateInstance") && in.size() == 1) {
        const auto iid = GUID::Parse(in[0].toString().toStdString());
        if (!iid)
            return E_INVALIDARG;
        CComPtr<IUnknown> made;
        const HRESULT hr = factory->CreateInstance(nullptr, *iid, made.Receive());
        if (FAILED(hr))
            return hr;
        out = CBusMarshal::WriteRef(CBusLink::Export(made.Get(), peer));
        return hr;
    }
    // The argument must be a real bool: toBool would also convert numbers and texts, so other
    // types fall through to E_NOTIMPL.
    if (member == QLatin1String("LockServer") && in.size() == 1 && in[0].metaType() == QMetaType::fromType<bool>())
        return LockFor(factory, peer, in[0].toBool());
    return E_NOTIMPL;
}

} // namespace

CClassFactoryProxy::CClassFactoryProxy(std::shared_ptr<CBusRemoteObject> remote)
    : TBusProxy(std::move(remote), IID_IClassFactory)
{
}

void CClassFactoryProxy::RegisterOnLink()
{
    CBusLink::RegisterInterface(
        IID_IClassFactory, [](std::shared_ptr<CBusRemoteObject> remote) -> IUnknown* {
            return static_cast<IClassFactory*>(new CClassFactoryProxy(std::move(remote)));
        },
        FactoryStub);
}

HRESULT CClassFactoryProxy::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    QVariantList out;
    const HRESULT hr = Call("CreateInstance", {QString::fromStdString(StringFromGUID(iid))}, &out);
    if (FAILED(hr))
        return hr;
    const CBusObjectRef ref = CBusMarshal::ReadRef(out, 0);
    // A call can succeed and still bring back no usable reference; that counts as a server fault,
    // and the client's pointer stays null.
    if (ref.IsNull())
        return RPC_E_SERVERFAULT;
    // Made for iid: the object has it.
    return CBusLink::Import(ref, iid, object, false);
}

HRESULT CClassFactoryProxy::LockServer(bool lock)
{
    return Call("LockServer", {lock});
}
