#pragma once
// IPersistStreamInit across the link: a remote embedded object's native data in and out.
#include "OleEmbedding.h"
#include "platform/com/CBusProxy.h"

class CPersistStreamProxy : public TBusProxy<IPersistStreamInit>
{
public:
    // What the server's side does with a call of the interface.
    static HRESULT Stub(IUnknown* object, const QString& member, const QVariantList& in, QVariantList& out,
                        const QString& peer);
    explicit CPersistStreamProxy(std::shared_ptr<CBusRemoteObject> remote);
    HRESULT InitNew() override;
    HRESULT Load(const std::vector<std::uint8_t>& stream) override;
    HRESULT Save(std::vector<std::uint8_t>* stream, bool clearDirty) override;
    HRESULT IsDirty() override;
};
