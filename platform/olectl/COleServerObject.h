#pragma once
// The embedded object a server module hands to containers: it serves the embedded item of
// one document (platform/oleserver) through the embedding interfaces. The container's
// stream loads and saves the document, the item gives the extent and the picture as an
// enhanced metafile, and the verbs that show the document start the class's server
// program on the container's storage file ("-Embedding -Item FILE -Container NAME"), once
// while it runs; the program writes its updates into that file, which the container
// watches, and the site hears when the program has ended.
#include "OleEmbedding.h"
#include "platform/com/CComPtr.h"
#include "platform/com/GUID.h"
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CComModule;
class COleServerDoc;
class QTimer;

class COleServerObject : public IOleObject, public IDataObject, public IPersistStreamInit
{
public:
    // The object holds a lock on its module while it lives; clsid: the class whose server
    // program opens the document.
    static constexpr int kServerWatchMs = 250;
    COleServerObject(CComModule& module, REFCLSID clsid, std::unique_ptr<COleServerDoc> document);
    virtual ~COleServerObject();
    COleServerObject(const COleServerObject&) = delete;
    COleServerObject& operator=(const COleServerObject&) = delete;

    // The arguments the server program is started with to open the document.
    static std::vector<std::string> OpenArguments(const std::string& storageFile, const std::string& containerName);

    COleServerDoc* GetDocument() const { return m_pDocument.get(); }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IOleObject
    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT DoVerb(LONG verb) override;
    HRESULT GetExtent(DWORD aspect, SIZE* himetric) override;
    HRESULT Close() override;

    // IDataObject
    HRESULT GetData(UINT format, DWORD aspect, std::vector<std::uint8_t>* data) override;

    // IPersistStreamInit: the container's stream of the object.
    HRESULT InitNew() override;
    HRESULT Load(const std::vector<std::uint8_t>& stream) override;
    HRESULT Save(std::vector<std::uint8_t>* stream, bool clearDirty) override;
    HRESULT IsDirty() override;

private:
    // The document shown in the server program (hiding leaves the user's window alone).
    bool ShowInServer(bool show);
    // The server program ended: the site is told its window has gone.
    void OnServerEnded();

    CComModule& m_module;
    CLSID m_clsid;
    std::unique_ptr<COleServerDoc> m_pDocument;
    CComPtr<IOleClientSite> m_pSite;
    HRESULT m_startResult = S_OK;
    // The server program this object started; while it runs, showing starts no second one
    // (two programs on one file would each write over the other's work).
    int m_serverProcess = 0;
    // Looks whether the server program still runs (the event loop's, while it runs).
    std::unique_ptr<QTimer> m_serverWatch;
    bool m_bDirty = false;
    std::atomic<ULONG> m_references{1};
};
