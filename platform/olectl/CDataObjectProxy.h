#pragma once
// IDataObject across the link: the picture of a remote embedded object.
#include "OleEmbedding.h"
#include "platform/com/CBusProxy.h"

class CDataObjectProxy : public TBusProxy<IDataObject>
{
public:
    // What the server's side does with a call of the interface.
    static HRESULT Stub(IUnknown* object, const QString& member, const QVariantList& in, QVariantList& out,
                        const QString& peer);
    explicit CDataObjectProxy(std::shared_ptr<CBusRemoteObject> remote);
    HRESULT GetData(UINT format, DWORD aspect, std::vector<std::uint8_t>* data) override;
};
