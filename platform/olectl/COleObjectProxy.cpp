#include "COleObjectProxy.h"

#include "CAdviseSinkProxy.h"
#include "CDataObjectProxy.h"
#include "CPersistStreamProxy.h"
#include "platform/com/CBusMarshal.h"
#include "platform/com/CComPtr.h"

namespace {

template <class Proxy, class Interface>
CBusProxyMaker MakerOf()
{
    return [](std::shared_ptr<CBusRemoteObject> remote) -> IUnknown* {
        return static_cast<Interface*>(new Proxy(std::move(remote)));
    };
}

} // namespace

void COleObjectProxy::RegisterEmbeddingInterfaces()
{
    CBusLink::RegisterInterface(IID_IOleObject, MakerOf<COleObjectProxy, IOleObject>(), COleObjectProxy::Stub);
    CBusLink::RegisterInterface(IID_IDataObject, MakerOf<CDataObjectProxy, IDataObject>(), CDataObjectProxy::Stub);
    CBusLink::RegisterInterface(IID_IPersistStreamInit, MakerOf<CPersistStreamProxy, IPersistStreamInit>(),
                                CPersistStreamProxy::Stub);
    CBusLink::RegisterInterface(IID_IAdviseSink, MakerOf<CAdviseSinkProxy, IAdviseSink>(), CAdviseSinkProxy::Stub);
}

HRESULT COleObjectProxy::Stub(IUnknown* target, const QString& member, const QVariantList& in, QVariantList& out,
                              const QString& peer)
{
    auto* object = static_cast<IOleObject*>(target);
    if (member == QLatin1String("DoVerb") && in.size() == 1) {
        // A verb is a number as the proxy sends it; a text or another type read as one
        // would become the primary verb.
        if (in[0].metaType() != QMetaType::fromType<int>())
            return OLEOBJ_E_INVALIDVERB;
        return object->DoVerb(in[0].toInt());
    }
    if (member == QLatin1String("GetExtent") && in.size() == 1) {
        SIZE size{0, 0};
        const HRESULT hr = object->GetExtent(in[0].toUInt(), &size);
        out = {int(size.cx), int(size.cy)};
        return hr;
    }
    // The option decides what becomes of the user's changes: nothing else stands for it.
    if (member == QLatin1String("Close") && in.size() == 1)
        return in[0].metaType() == QMetaType::fromType<uint>() ? object->Close(in[0].toUInt()) : E_INVALIDARG;
    if (member == QLatin1String("SetHostNames") && in.size() == 1)
        return object->SetHostNames(in[0].toString().toStdString());
    if (member == QLatin1String("Advise") && in.size() == 2) {
        // Only a sink of the caller's own: a sink named elsewhere would take the object's
        // updates to another process, or stand for a container that never was.
        const CBusObjectRef ref = CBusMarshal::ReadRef(in, 0);
        if (ref.service != peer)
            return E_ACCESSDENIED;
        CComPtr<IAdviseSink> sink;
        HRESULT hr = CBusLink::Import(ref, IID_IAdviseSink, sink.Receive(), false);
        if (FAILED(hr) || !sink)
            return FAILED(hr) ? hr : E_INVALIDARG;
        DWORD connection = 0;
        hr = object->Advise(sink.Get(), &connection);
        out = {uint(connection)};
        return hr;
    }
    if (member == QLatin1String("Unadvise") && in.size() == 1)
        return object->Unadvise(in[0].toUInt());
    return E_NOTIMPL;
}

COleObjectProxy::COleObjectProxy(std::shared_ptr<CBusRemoteObject> remote) : TBusProxy(std::move(remote), IID_IOleObject)
{
}

HRESULT COleObjectProxy::SetClientSite(IOleClientSite* site)
{
    // The site's calls would run back into the waiting container; its name goes instead.
    std::string name;
    if (site && SUCCEEDED(site->GetContainerName(&name)))
        return SetHostNames(name);
    return S_OK;
}

HRESULT COleObjectProxy::DoVerb(LONG verb)
{
    return Call("DoVerb", {int(verb)});
}

HRESULT COleObjectProxy::GetExtent(DWORD aspect, SIZE* himetric)
{
    if (!himetric)
        return E_POINTER;
    QVariantList out;
    const HRESULT hr = Call("GetExtent", {uint(aspect)}, &out);
    if (SUCCEEDED(hr)) {
        if (out.size() != 2)
            return RPC_E_SERVERFAULT;
        *himetric = SIZE{out[0].toInt(), out[1].toInt()};
    }
    return hr;
}

HRESULT COleObjectProxy::Close(DWORD saveOption)
{
    // The program answers once the window's fate is decided: a prompt waits for the user
    // as long as the user takes (the program's end still ends the wait).
    return Call("Close", {uint(saveOption)}, nullptr,
                saveOption == OLECLOSE_PROMPTSAVE ? CBusLink::kNoTimeout : -1);
}

HRESULT COleObjectProxy::SetHostNames(const std::string& containerName)
{
    return Call("SetHostNames", {QString::fromStdString(containerName)});
}

HRESULT COleObjectProxy::Advise(IAdviseSink* sink, DWORD* connection)
{
    if (!sink || !connection)
        return E_POINTER;
    *connection = 0;
    QVariantList out;
    const HRESULT hr = Call("Advise", CBusMarshal::WriteRef(CBusLink::Export(sink, GetObjectRef().service)), &out);
    if (SUCCEEDED(hr) && out.size() == 1)
        *connection = out[0].toUInt();
    return hr;
}

HRESULT COleObjectProxy::Unadvise(DWORD connection)
{
    return Call("Unadvise", {uint(connection)});
}
