/*
 * Turns each IPersistStreamInit call into a named message with a list of arguments, and on the
 * other side turns that message back into a call on the real object. The member names, argument
 * counts and argument order the methods send must match what Stub tests for. Streams travel as the
 * byte values CBusMarshal makes from them.
 */
#include "CPersistStreamProxy.h"

#include "platform/com/CBusMarshal.h"

HRESULT CPersistStreamProxy::Stub(IUnknown* target, const QString& member, const QVariantList& in,
                                  QVariantList& out, const QString&)
{
    auto* object = static_cast<IPersistStreamInit*>(target);
    if (member == QLatin1String("InitNew"))
        return object->InitNew();
    if (member == QLatin1String("Load") && in.size() == 1)
        return object->Load(CBusMarshal::DataOf(in[0]));
    // The bytes go back beside the status even when the save failed; the proxy's Save ignores them
    // then.
    if (member == QLatin1String("Save") && in.size() == 1) {
        std::vector<std::uint8_t> stream;
        const HRESULT hr = object->Save(&stream, in[0].toBool());
        out = {CBusMarshal::BytesOf(stream)};
        return hr;
    }
    if (member == QLatin1String("IsDirty"))
        return object->IsDirty();
    return E_NOTIMPL;
}

CPersistStreamProxy::CPersistStreamProxy(std::shared_ptr<CBusRemoteObject> remote)
    : TBusProxy(std::move(remote), IID_IPersistStreamInit)
{
}

HRESULT CPersistStreamProxy::InitNew()
{
    return Call("InitNew", {});
}

HRESULT CPersistStreamProxy::Load(const std::vector<std::uint8_t>& stream)
{
    return Call("Load", {CBusMarshal::BytesOf(stream)});
}

HRESULT CPersistStreamProxy::Save(std::vector<std::uint8_t>* stream, bool clearDirty)
{
    if (!stream)
        return E_POINTER;
    // Cleared before the call, so a failed call or a reply without exactly one value leaves an
    // empty stream, not old bytes.
    stream->clear();
    QVariantList out;
    const HRESULT hr = Call("Save", {clearDirty}, &out);
    if (SUCCEEDED(hr) && out.size() == 1)
        *stream = CBusMarshal::DataOf(out[0]);
    return hr;
}

HRESULT CPersistStreamProxy::IsDirty()
{
    return Call("IsDirty", {});
}
