/*
 * Passes GetData across the link: the proxy sends format and aspect, Stub calls the real object
 * and returns its bytes as the single out value, with the HRESULT beside them.
 */
#include "CDataObjectProxy.h"

#include "platform/com/CBusMarshal.h"

HRESULT CDataObjectProxy::Stub(IUnknown* target, const QString& member, const QVariantList& in,
                               QVariantList& out, const QString&)
{
    auto* object = static_cast<IDataObject*>(target);
    if (member == QLatin1String("GetData") && in.size() == 2) {
        std::vector<std::uint8_t> data;
        const HRESULT hr = object->GetData(in[0].toUInt(), in[1].toUInt(), &data);
        out = {CBusMarshal::BytesOf(data)};
        return hr;
    }
    return E_NOTIMPL;
}

CDataObjectProxy::CDataObjectProxy(std::shared_ptr<CBusRemoteObject> remote) : TBusProxy(std::move(remote), IID_IDataObject)
{
}

HRESULT CDataObjectProxy::GetData(UINT format, DWORD aspect, std::vector<std::uint8_t>* data)
{
    if (!data)
        return E_POINTER;
    // Cleared first, so a failed call or an answer of another shape leaves the caller with empty
    // data.
    data->clear();
    QVariantList out;
    const HRESULT hr = Call("GetData", {uint(format), uint(aspect)}, &out);
    if (SUCCEEDED(hr) && out.size() == 1)
        *data = CBusMarshal::DataOf(out[0]);
    return hr;
}
