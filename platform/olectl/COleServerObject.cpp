#include "COleServerObject.h"
#include "platform/base/CMemFile.h"
#include "platform/com/CComModule.h"
#include "platform/com/CBusLink.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ComBoundary.h"
#include "platform/com/ComLocalServer.h"
#include "COleObjectProxy.h"
#include "platform/oleserver/COleServerDoc.h"
#include "platform/oleserver/COleServerItem.h"
#include <QTimer>
#include <cstdio>
#include <limits>
#include <unistd.h>

// Hears what the program serving the document tells and passes it to its object while
// that holds it (the program may hold the relay a little longer than the object lives).
class COleServerObject::CAdviseRelay : public IAdviseSink
{
public:
    explicit CAdviseRelay(COleServerObject* owner) : m_owner(owner) {}
    virtual ~CAdviseRelay() = default;
    void Detach() { m_owner = nullptr; }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IAdviseSink)
            return *object = nullptr, E_NOINTERFACE;
        *object = static_cast<IAdviseSink*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    void OnDataChange(const std::vector<std::uint8_t>& nativeData) override
    {
        if (m_owner)
            m_owner->OnRemoteDataChange(nativeData);
    }
    void OnSave() override
    {
        if (m_owner)
            m_owner->OnRemoteSave();
    }
    void OnClose() override
    {
        if (m_owner)
            m_owner->OnRemoteClose();
    }

private:
    COleServerObject* m_owner;
    std::atomic<ULONG> m_references{1};
};

COleServerObject::COleServerObject(CComModule& module, REFCLSID clsid, std::unique_ptr<COleServerDoc> document)
    : m_module(module), m_clsid(clsid), m_pDocument(std::move(document))
{
    m_module.Lock();
    if (m_pDocument)
        m_pDocument->SetShowHandler([this](bool show) { return ShowInServer(show); });
}

COleServerObject::~COleServerObject()
{
    UnwatchContainers();
    m_serverWatch.reset();
    Close();
    m_sinks.clear();
    m_pDocument.reset();
    m_module.Unlock();
}

std::vector<std::string> COleServerObject::OpenArguments(const std::string& storageFile,
                                                         const std::string& containerName)
{
    // The program watches this process: when the container ends, the user hears that
    // updates reach it no more.
    return {"-Embedding", "-Item", storageFile, "-Container", containerName, "-ContainerProcess",
            std::to_string(getpid())};
}

HRESULT COleServerObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleObject)
        *object = static_cast<IOleObject*>(this);
    else if (iid == IID_IDataObject)
        *object = static_cast<IDataObject*>(this);
    else if (iid == IID_IPersistStreamInit)
        *object = static_cast<IPersistStreamInit*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG COleServerObject::AddRef()
{
    return ++m_references;
}

ULONG COleServerObject::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT COleServerObject::SetClientSite(IOleClientSite* site)
{
    m_pSite = CComPtr<IOleClientSite>(site);
    return S_OK;
}

HRESULT COleServerObject::Close()
{
    DropRemote(true);
    return SetClientSite(nullptr);
}

HRESULT COleServerObject::SetHostNames(const std::string& containerName)
{
    m_containerName = containerName;
    return S_OK;
}

HRESULT COleServerObject::Advise(IAdviseSink* sink, DWORD* connection)
{
    if (!sink || !connection)
        return E_POINTER;
    *connection = m_nextConnection++;
    m_sinks[*connection] = CComPtr<IAdviseSink>(sink);
    m_bContainerAdvised = true;
    return S_OK;
}

HRESULT COleServerObject::Unadvise(DWORD connection)
{
    if (!m_sinks.erase(connection))
        return CONNECT_E_NOCONNECTION;
    // The last container let go: nothing the program sends reaches anyone now. Told from
    // the event loop, as the container's call is still being answered.
    if (m_sinks.empty() && m_onContainerGone)
        QTimer::singleShot(0, [this, alive = CComPtr<IUnknown>(static_cast<IOleObject*>(this))] { OnContainerGone(); });
    return S_OK;
}

bool COleServerObject::IsContainerReachable() const
{
    if (m_bContainerGone || (m_bContainerAdvised && m_sinks.empty()))
        return false;
    // The watch may not have heard yet: every container over the bus is asked for now.
    for (const auto& [connection, sink] : m_sinks) {
        const CBusObjectRef ref = CBusLink::RefOf(sink.Get());
        if (!ref.IsNull() && CBusLink::NameOwner(ref.service).isEmpty())
            return false;
    }
    return true;
}

void COleServerObject::WatchContainer(std::function<void()> onGone)
{
    UnwatchContainers();
    m_onContainerGone = std::move(onGone);
    if (!m_onContainerGone)
        return;
    for (const auto& [connection, sink] : m_sinks) {
        const CBusObjectRef ref = CBusLink::RefOf(sink.Get());
        if (!ref.IsNull())
            m_containerWatches.push_back(CBusLink::WatchPeer(ref.service, [this] { OnContainerGone(); }));
    }
}

void COleServerObject::OnContainerGone()
{
    if (m_bContainerGone)
        return;
    m_bContainerGone = true;
    UnwatchContainers();
    if (std::function<void()> onGone = std::move(m_onContainerGone))
        onGone();
}

void COleServerObject::UnwatchContainers()
{
    for (const int watch : m_containerWatches) {
        if (watch)
            CBusLink::Unwatch(watch);
    }
    m_containerWatches.clear();
}

bool COleServerObject::SendUpdate(const std::vector<std::uint8_t>& nativeData)
{
    // A container that has gone hears nothing: the update is not reported as delivered.
    if (!IsContainerReachable())
        return false;
    if (FAILED(Load(nativeData)))
        return false;
    // A sink may let go of the object while it is told: the list is copied first.
    const auto sinks = m_sinks;
    for (const auto& [connection, sink] : sinks)
        sink->OnDataChange(nativeData);
    for (const auto& [connection, sink] : sinks)
        sink->OnSave();
    return true;
}

void COleServerObject::SendClose()
{
    const auto sinks = m_sinks;
    for (const auto& [connection, sink] : sinks)
        sink->OnClose();
}

bool COleServerObject::ShowThroughLink()
{
    // Open already: the program brings its window forward.
    if (m_pRemote) {
        if (SUCCEEDED(m_startResult = m_pRemote->DoVerb(OLEIVERB_SHOW)))
            return true;
        // That program is gone or does not answer: the drawing goes to a new one.
        DropRemote(false);
    }
    COleObjectProxy::RegisterEmbeddingInterfaces();
    COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
    std::vector<BYTE> stream;
    std::string name;
    if (!item || !item->SaveEmbedding(stream) || !m_pSite || FAILED(m_pSite->GetContainerName(&name))) {
        m_startResult = E_FAIL;
        return false;
    }
    CComPtr<IOleObject> remote;
    m_startResult = CoCreateInstance(m_clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IOleObject, remote.Receive());
    if (FAILED(m_startResult))
        return false;
    CComPtr<IPersistStreamInit> persist = remote.Query<IPersistStreamInit>(IID_IPersistStreamInit);
    if (!persist) {
        m_startResult = E_NOINTERFACE;
        return false;
    }
    m_pRelay = CComPtr<CAdviseRelay>::Attach(new CAdviseRelay(this));
    if (FAILED(m_startResult = persist->Load(stream)) || FAILED(m_startResult = remote->SetHostNames(name)) ||
        FAILED(m_startResult = remote->Advise(m_pRelay.Get(), &m_remoteConnection))) {
        m_pRelay->Detach();
        m_pRelay.Reset();
        return false;
    }
    m_pRemote = remote;
    m_remoteWatch = CBusLink::WatchPeer(CBusLink::RefOf(remote.Get()).service, [this] {
        m_remoteWatch = 0;
        OnRemoteLost();
    });
    if (FAILED(m_startResult = m_pRemote->DoVerb(OLEIVERB_OPEN))) {
        DropRemote(true);
        return false;
    }
    m_pSite->OnShowWindow(true);
    return true;
}

void COleServerObject::DropRemote(bool calls)
{
    if (m_remoteWatch)
        CBusLink::Unwatch(m_remoteWatch);
    m_remoteWatch = 0;
    if (m_pRelay)
        m_pRelay->Detach();
    m_pRelay.Reset();
    if (m_pRemote && calls)
        m_pRemote->Unadvise(m_remoteConnection);
    m_remoteConnection = 0;
    m_pRemote.Reset();
}

void COleServerObject::OnRemoteDataChange(const std::vector<std::uint8_t>& nativeData)
{
    // The program's data is read as the container's stream is: whole or not at all.
    if (FAILED(Load(nativeData)))
        return;
    const auto sinks = m_sinks;
    for (const auto& [connection, sink] : sinks)
        sink->OnDataChange(nativeData);
}

void COleServerObject::OnRemoteSave()
{
    if (m_pSite)
        m_pSite->SaveObject();
    const auto sinks = m_sinks;
    for (const auto& [connection, sink] : sinks)
        sink->OnSave();
}

void COleServerObject::OnRemoteClose()
{
    DropRemote(false);
    if (m_pSite)
        m_pSite->OnShowWindow(false);
    const auto sinks = m_sinks;
    for (const auto& [connection, sink] : sinks)
        sink->OnClose();
}

void COleServerObject::OnRemoteLost()
{
    DropRemote(false);
    std::fprintf(stderr, "embedding: the server program has ended\n");
    if (m_pSite) {
        m_pSite->OnShowWindow(false);
        m_pSite->OnServerError(RPC_E_DISCONNECTED);
    }
}

bool COleServerObject::ShowInServer(bool show)
{
    if (!show)
        return true;
    if (CoIsLocalServerLinkAvailable())
        return ShowThroughLink();
    // The program started before still has the drawing open: that window is the user's.
    if (CoIsLocalServerRunning(m_serverProcess))
        return true;
    std::string file;
    std::string name;
    if (!m_pSite || FAILED(m_pSite->SaveObject()) || FAILED(m_pSite->GetStorageFile(&file)) || file.empty() ||
        FAILED(m_pSite->GetContainerName(&name))) {
        m_startResult = E_FAIL;
        return false;
    }
    m_startResult = CoStartLocalServer(m_clsid, OpenArguments(file, name), &m_serverProcess);
    if (FAILED(m_startResult))
        return false;
    m_pSite->OnShowWindow(true);
    if (!m_serverWatch) {
        m_serverWatch = std::make_unique<QTimer>();
        QObject::connect(m_serverWatch.get(), &QTimer::timeout, [this] {
            if (!CoIsLocalServerRunning(m_serverProcess))
                OnServerEnded();
        });
    }
    m_serverWatch->start(kServerWatchMs);
    return true;
}

void COleServerObject::OnServerEnded()
{
    m_serverWatch->stop();
    m_serverProcess = 0;
    if (m_pSite)
        m_pSite->OnShowWindow(false);
}

HRESULT COleServerObject::DoVerb(LONG verb)
{
    if (!COleServerItem::IsServedVerb(verb))
        return OLEOBJ_E_INVALIDVERB;
    // The document's code runs here: nothing it throws goes back to the container.
    return GuardEntryPoint([&] {
        COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
        if (!item)
            return E_FAIL;
        m_startResult = S_OK;
        if (item->OnDoVerb(verb))
            return S_OK;
        return FAILED(m_startResult) ? m_startResult : E_FAIL;
    });
}

HRESULT COleServerObject::GetExtent(DWORD aspect, SIZE* himetric)
{
    if (!himetric)
        return E_POINTER;
    return GuardEntryPoint([&] {
        COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
        SIZE size{0, 0};
        if (!item || !item->OnGetExtent(static_cast<DVASPECT>(aspect), size))
            return OLE_E_BLANK;
        *himetric = size;
        return S_OK;
    });
}

HRESULT COleServerObject::GetData(UINT format, DWORD aspect, std::vector<std::uint8_t>* data)
{
    if (!data)
        return E_POINTER;
    data->clear();
    if (format != CF_ENHMETAFILE)
        return DV_E_FORMATETC;
    const HRESULT hr = GuardEntryPoint([&] {
        COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
        if (!item || !item->GetEnhMetafileData(static_cast<DVASPECT>(aspect), *data))
            return OLE_E_BLANK;
        return S_OK;
    });
    if (FAILED(hr))
        data->clear();
    return hr;
}

HRESULT COleServerObject::InitNew()
{
    return GuardEntryPoint([&] {
        if (!m_pDocument || !m_pDocument->OnNewEmbedding())
            return E_FAIL;
        m_bDirty = true;
        return S_OK;
    });
}

HRESULT COleServerObject::Load(const std::vector<std::uint8_t>& stream)
{
    if (!m_pDocument)
        return E_FAIL;
    if (stream.size() > std::numeric_limits<UINT>::max())
        return E_OUTOFMEMORY;
    // The container's file is outside data: the document's checked reader takes it whole
    // or not at all.
    return GuardEntryPoint([&] {
        CMemFile file(stream.data(), static_cast<UINT>(stream.size()));
        std::string error;
        if (!m_pDocument->OnOpenEmbedding(file, error)) {
            std::fprintf(stderr, "embedding: the stream is refused: %s\n", error.c_str());
            return E_FAIL;
        }
        m_bDirty = false;
        return S_OK;
    });
}

HRESULT COleServerObject::Save(std::vector<std::uint8_t>* stream, bool clearDirty)
{
    if (!stream)
        return E_POINTER;
    const HRESULT hr = GuardEntryPoint([&] {
        COleServerItem* item = m_pDocument ? m_pDocument->GetEmbeddedItem() : nullptr;
        if (!item || !item->SaveEmbedding(*stream))
            return E_FAIL;
        if (clearDirty)
            m_bDirty = false;
        return S_OK;
    });
    // A save that broke off hands out no part of a stream.
    if (FAILED(hr))
        stream->clear();
    return hr;
}

HRESULT COleServerObject::IsDirty()
{
    return m_bDirty ? S_OK : S_FALSE;
}
