#pragma once
// The embedding interfaces across the link between processes: an embedded object served by
// a program of its own (IOleObject, IDataObject, IPersistStreamInit) and the advise sinks it
// tells of its changes (IAdviseSink, whose notifications wait for no answer). The site stays
// in the container's process: the object hears the container's name by SetHostNames.
#include "OleEmbedding.h"
#include "platform/com/CBusProxy.h"

class COleObjectProxy : public TBusProxy<IOleObject>
{
public:
    // What the server's side does with a call of the interface.
    static HRESULT Stub(IUnknown* object, const QString& member, const QVariantList& in, QVariantList& out,
                        const QString& peer);
    explicit COleObjectProxy(std::shared_ptr<CBusRemoteObject> remote);

    // Tells the link how the embedding interfaces cross it (both sides); again is harmless.
    static void RegisterEmbeddingInterfaces();

    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT DoVerb(LONG verb) override;
    HRESULT GetExtent(DWORD aspect, SIZE* himetric) override;
    HRESULT Close(DWORD saveOption) override;
    HRESULT SetHostNames(const std::string& containerName) override;
    HRESULT Advise(IAdviseSink* sink, DWORD* connection) override;
    HRESULT Unadvise(DWORD connection) override;
};
