#pragma once
// IAdviseSink across the link: a server's notifications, sent without waiting for an
// answer.
#include "OleEmbedding.h"
#include "platform/com/CBusProxy.h"

class CAdviseSinkProxy : public TBusProxy<IAdviseSink>
{
public:
    // What the server's side does with a call of the interface.
    static HRESULT Stub(IUnknown* object, const QString& member, const QVariantList& in, QVariantList& out,
                        const QString& peer);
    explicit CAdviseSinkProxy(std::shared_ptr<CBusRemoteObject> remote);
    void OnDataChange(const std::vector<std::uint8_t>& nativeData) override;
    void OnSave() override;
    void OnClose() override;
};
