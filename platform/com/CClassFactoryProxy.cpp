#include "CClassFactoryProxy.h"

#include "CBusMarshal.h"
#include "CComPtr.h"

namespace {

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
    if (member == QLatin1String("LockServer") && in.size() == 1)
        return factory->LockServer(in[0].toBool());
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
    if (ref.IsNull())
        return RPC_E_SERVERFAULT;
    // Made for iid: the object has it.
    return CBusLink::Import(ref, iid, object, false);
}

HRESULT CClassFactoryProxy::LockServer(bool lock)
{
    return Call("LockServer", {lock});
}
