/*
 * Carries sink notifications by name: the proxy's methods post a member name with its arguments,
 * and Stub turns that name back into a call on the real sink. The names and argument counts on
 * both sides must agree, or Stub answers E_NOTIMPL.
 */
#include "CAdviseSinkProxy.h"

#include "platform/com/CBusMarshal.h"

HRESULT CAdviseSinkProxy::Stub(IUnknown* target, const QString& member, const QVariantList& in,
                               QVariantList&, const QString&)
{
    // Unchecked cast: the target must already be an IAdviseSink pointer.
    auto* sink = static_cast<IAdviseSink*>(target);
    if (member == QLatin1String("OnDataChange") && in.size() == 1)
        sink->OnDataChange(CBusMarshal::DataOf(in[0]));
    else if (member == QLatin1String("OnSave"))
        sink->OnSave();
    else if (member == QLatin1String("OnClose"))
        sink->OnClose();
    else
        return E_NOTIMPL;
    return S_OK;
}

CAdviseSinkProxy::CAdviseSinkProxy(std::shared_ptr<CBusRemoteObject> remote) : TBusProxy(std::move(remote), IID_IAdviseSink)
{
}

void CAdviseSinkProxy::OnDataChange(const std::vector<std::uint8_t>& nativeData)
{
    Post("OnDataChange", {CBusMarshal::BytesOf(nativeData)});
}

void CAdviseSinkProxy::OnSave()
{
    Post("OnSave", {});
}

void CAdviseSinkProxy::OnClose()
{
    Post("OnClose", {});
}
